#include "shell/shell.h"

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
    if (!context->loadRootPage())
        return nullptr;
    m_windows.push_back(std::move(context));
    return m_windows.back().get();
}

} // namespace quellory
