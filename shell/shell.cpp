#include "shell/shell.h"

#include <QCoreApplication>

namespace quellory {

Shell::Shell(ShellOptions options) : m_options(std::move(options)) {}

Shell::~Shell()
{
    // Windows go first: their endpoints and engines may still reach the bus and the channels.
    m_windows.clear();
}

WindowContext *Shell::openMainWindow()
{
    auto context = std::make_unique<WindowContext>(m_options.serverUrl, QStringLiteral("main"), &m_windowBus);
    // The boot's own steps decide on "--autostart", so it sees the command line as given.
    const bool booted = QCoro::waitFor(context->bootMainWindow(QCoreApplication::arguments()));
    const bool fallbackShown =
        context->engine().findChild<QObject *>(QStringLiteral("fallbackApp"), Qt::FindDirectChildrenOnly);
    if (!booted && !fallbackShown)
        return nullptr;
    m_windows.push_back(std::move(context));
    return m_windows.back().get();
}

} // namespace quellory
