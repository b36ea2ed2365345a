#include "shell/shell.h"
#include "shell/single_instance.h"
#include "shell/shell_options.h"
#include "platform/log/log.h"

#include <QApplication>

#include <cstdio>

namespace {

QStringList argumentList(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace

int main(int argc, char **argv)
{
    // Parsed before the application object exists: --help and usage errors need no display.
    const quellory::ShellCommandLine commandLine = quellory::parseShellCommandLine(argumentList(argc, argv));
    switch (commandLine.action) {
    case quellory::ShellCommandLine::Action::ShowHelp:
        std::fputs(qPrintable(commandLine.text), stdout);
        return commandLine.exitCode();
    case quellory::ShellCommandLine::Action::Fail:
        std::fprintf(stderr, "quellory: %s\n", qPrintable(commandLine.text));
        return commandLine.exitCode();
    case quellory::ShellCommandLine::Action::Run:
        break;
    }

    // Only a message to the running instance: no display, no window.
    if (commandLine.options.syncNow) {
        QCoreApplication core(argc, argv);
        const std::optional<QString> notSynced = quellory::SingleInstance().handOffSyncNow();
        if (!notSynced) {
            std::fputs("quellory: no running instance to sync\n", stderr);
            return 1;
        }
        if (notSynced->isEmpty())
            return 0;
        std::fprintf(stderr, "quellory: not synced: %s\n", qPrintable(*notSynced));
        return 1;
    }

    if (commandLine.options.share) {
        QCoreApplication core(argc, argv);
        if (quellory::SingleInstance().handOffShare(*commandLine.options.share,
                                                    commandLine.options.shareToToday))
            return 0;
        std::fputs("quellory: no running instance to take the text\n", stderr);
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quellory"));
    QApplication::setApplicationVersion(QStringLiteral(QUELLORY_VERSION));
    quellory::configureLogFile();
    quellory::installQtMessageHandler();

    // A second start hands its request to the running instance and ends here.
    quellory::SingleInstance instance;
    if (instance.handOff(commandLine.options.link))
        return 0;
    instance.listen();

    // Quitting goes through the quit coordinator: a hidden main window with the tray on is no quit.
    QApplication::setQuitOnLastWindowClosed(false);
    quellory::Shell shell(commandLine.options);
    QObject::connect(&instance, &quellory::SingleInstance::activationRequested, &shell, &quellory::Shell::activate);
    instance.setSyncNowHandler([&shell] { return shell.syncNow(); });
    QObject::connect(&instance, &quellory::SingleInstance::shareRequested, &shell, &quellory::Shell::share);
    if (!shell.openMainWindow()) {
        std::fprintf(stderr, "quellory: the main window could not be loaded\n");
        return 1;
    }
    shell.startDesktop();
    return QApplication::exec();
}
