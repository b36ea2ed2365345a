/*
 * Runs the service as a console program: it checks the options, starts the service, announces its
 * URL and stays in the Qt event loop until SIGINT or SIGTERM. The order of the start matters,
 * because the URL is known only once the service listens, and it goes to the file and to stdout
 * after that. A signal reaches the event loop through a socket pair, since a signal handler may
 * not call Qt itself. Exit code 2 stands for bad options, 1 for a failure while starting or
 * running.
 */
#include "tools/stand-in-service/chat_routes.h"
#include "tools/stand-in-service/provider_sign_ins.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSaveFile>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Global because a signal handler gets no context. onSignal writes to end 1 and the notifier reads
// from end 0.
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // write is among the few calls allowed in a signal handler. One byte is enough to wake the
    // notifier; its value is not looked at.
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM quit the event loop, so the service closes its port and database cleanly.
void quitOnSignals(QCoreApplication &app)
{
    // Without the pair no handler is installed, and the signals keep their default effect of
    // ending the process at once.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte;
        // The byte has to be taken out, or the socket stays readable and the notifier fires again.
        [[maybe_unused]] const auto read = ::read(signalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Lets system calls that the signal interrupts carry on where possible instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool writeUrlFile(const QString &path, const QString &url)
{
    QSaveFile file(path); // written whole or not at all: scripts poll for it
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(url.toUtf8() + '\n');
    // commit also fails when the write before it failed, so its result covers both.
    return file.commit();
}

// Returns the exit code so that main can report and leave in one statement.
int fail(const QString &message)
{
    std::fprintf(stderr, "quellory-stand-in-service: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quellory-stand-in-service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A loopback stand-in for the Quellory service."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port on 127.0.0.1 (0: any free port)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption urlFileOption(QStringLiteral("url-file"),
                                           QStringLiteral("Write the base URL to this file once listening."),
                                           QStringLiteral("file"));
    const QCommandLineOption databaseOption(QStringLiteral("database"),
                                            QStringLiteral("SQLite file for the data (default: in memory)."),
                                            QStringLiteral("path"));
    const QCommandLineOption tokenLifetimeOption(QStringLiteral("access-token-lifetime"),
                                                 QStringLiteral("Seconds an access token stays valid."),
                                                 QStringLiteral("seconds"), QStringLiteral("900"));
    const QCommandLineOption providersOption(QStringLiteral("providers"),
                                             QStringLiteral("Offer Google and Apple sign-in through simulated pages."));
    parser.addOptions({portOption, urlFileOption, databaseOption, tokenLifetimeOption, providersOption});
    // parse and not process, which would end the program with its own exit code on a bad option.
    // In return, help has to be handled by hand below.
    if (!parser.parse(app.arguments())) {
        std::fprintf(stderr, "quellory-stand-in-service: %s\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);

    bool portValid = false;
    const uint port = parser.value(portOption).toUInt(&portValid);
    // The number is read as a wider type so that a port out of range is seen here. Cast straight
    // to quint16, 65536 would wrap to 0 and mean any free port. Text and negative numbers fail in
    // toUInt.
    if (!portValid || port > 65535) {
        std::fprintf(stderr, "quellory-stand-in-service: --port needs a number from 0 to 65535\n");
        return 2;
    }

    bool lifetimeValid = false;
    const int tokenLifetime = parser.value(tokenLifetimeOption).toInt(&lifetimeValid);
    if (!lifetimeValid || tokenLifetime < 1) {
        std::fprintf(stderr, "quellory-stand-in-service: --access-token-lifetime needs a positive number\n");
        return 2;
    }

    try {
        // Created after app and inside the try block, so the service is destroyed before the
        // application object, and an exception from its start ends in fail.
        quellory::StandInService service(parser.value(databaseOption));
        service.setAccessTokenLifetime(std::chrono::seconds(tokenLifetime));
        service.chat().script().pickByMessage = true;
        if (parser.isSet(providersOption)) {
            service.providerSignIns().setEnabled(QStringLiteral("google"), true);
            service.providerSignIns().setEnabled(QStringLiteral("apple"), true);
        }
        // With port 0 the real port is chosen only now, so the URL has to come from start and not
        // from the option.
        const QString url = service.start(quint16(port)).toString();
        // Written after the start, so a script that finds the file can connect right away.
        if (parser.isSet(urlFileOption) && !writeUrlFile(parser.value(urlFileOption), url))
            return fail(QStringLiteral("cannot write %1").arg(parser.value(urlFileOption)));
        // The second line: the secret the test controls ask for (see StandInService::controlSecret).
        std::printf("stand-in service listening on %s\ntest-control secret: %s\n", qPrintable(url),
                    service.controlSecret().constData());
        // Into a pipe or file stdout is buffered in blocks, and exec does not return until the
        // end; without the flush a waiting script would not see the lines.
        std::fflush(stdout);
        quitOnSignals(app);
        return app.exec();
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
}
