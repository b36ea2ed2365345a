/*
 * Turns the process arguments into a ShellCommandLine: run with options, show help, or stop with
 * an error text. The checks run in a fixed order and the first one that fails decides the answer,
 * so later steps can rely on what earlier ones settled. The server URL comes last and passes
 * through parseServerUrl whether it was typed or built in. Nothing here needs an application
 * object.
 */
#include "shell/shell_options.h"

#include "core/api/api_config.h"
#include "platform/http/url_safety.h"

#include <QByteArray>
#include <QCommandLineParser>

namespace quellory {

namespace {
// Owns the bytes that defaultServerUrl points into, so it has to be defined above that pointer and
// never modified. Objects in one source file are initialised from top to bottom, which is why the
// order of the two matters.
const QByteArray builtInServerUrl = ApiConfig::builtInBaseUrl().toUtf8();
} // namespace

const char *const defaultServerUrl = builtInServerUrl.constData();

// Surrounding blanks are trimmed before the strict parse, and a path of "/api/" comes back as
// "/api". Nothing is returned for text that fails a check; the caller words the error.
std::optional<QUrl> parseServerUrl(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme();
    // The scheme has to be written out: for "localhost:8080" QUrl reads "localhost" as the scheme
    // and "8080" as the path, so the text is refused. QUrl lowercases schemes, so "HTTPS" passes
    // the comparison.
    if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) ||
        url.host().isEmpty() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty()) {
        return std::nullopt;
    }
    return url.adjusted(QUrl::StripTrailingSlash);
}

// Callers must look at the action first: options.serverUrl is filled in only on the last step, so
// it is still empty for ShowHelp and Fail.
ShellCommandLine parseShellCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Quellory, a personal productivity app."));
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help and exit."));
    const QCommandLineOption serverOption(
        QStringLiteral("server"),
        QStringLiteral("The service to talk to, an https URL, or http on this machine (default: %1).")
            .arg(QString::fromLatin1(defaultServerUrl)),
        QStringLiteral("url"));
    // Read by the main window's boot: started by the system at login, stay in the tray when it is on.
    const QCommandLineOption autostartOption(QStringLiteral("autostart"),
                                             QStringLiteral("Started at login: start hidden in the tray."));
    const QCommandLineOption syncNowOption(
        QStringLiteral("sync-now"),
        QStringLiteral("Ask the running Quellory to sync now, then exit (exit status 1 when none runs)."));
    const QCommandLineOption shareOption(
        QStringLiteral("share"),
        QStringLiteral(
            "Hand the text to the running Quellory as a new note, then exit (exit status 1 when none "
            "runs)."),
        QStringLiteral("text"));
    const QCommandLineOption toTodayOption(
        QStringLiteral("to-today"), QStringLiteral("With --share: add the text to today's daily note."));
    parser.addOption(helpOption);
    parser.addOption(shareOption);
    parser.addOption(toTodayOption);
    parser.addOption(serverOption);
    parser.addOption(autostartOption);
    parser.addOption(syncNowOption);
    parser.addPositionalArgument(QStringLiteral("link"), QStringLiteral("A quellory: link to open."),
                                 QStringLiteral("[link]"));

    ShellCommandLine result;
    // parse() reports a bad option through its return value, whereas process() would print the
    // error and end the program itself.
    if (!parser.parse(arguments)) {
        result.action = ShellCommandLine::Action::Fail;
        result.text = parser.errorText();
        return result;
    }
    // Comes before the checks on combinations, so "--help --to-today" still shows the help. An
    // unknown option next to --help has already failed above.
    if (parser.isSet(helpOption)) {
        result.action = ShellCommandLine::Action::ShowHelp;
        // Parsed before any application object exists, so Qt cannot name the program itself.
        result.text =
            parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("quellory"));
        return result;
    }
    const QStringList positional = parser.positionalArguments();
    for (const QString &argument : positional) {
        const QUrl link(argument, QUrl::StrictMode);
        // At most one link is taken: with two, the second finds options.link set and is the one
        // named in the error. A file path fails on the scheme.
        if (result.options.link || !link.isValid() || link.scheme() != QLatin1String(appLinkScheme)) {
            result.action = ShellCommandLine::Action::Fail;
            result.text = QStringLiteral("unexpected argument '%1'").arg(argument);
            return result;
        }
        result.options.link = link;
    }
    result.options.autostart = parser.isSet(autostartOption);
    result.options.syncNow = parser.isSet(syncNowOption);
    if (result.options.syncNow && result.options.link) {
        result.action = ShellCommandLine::Action::Fail;
        result.text = QStringLiteral("--sync-now takes no link");
        return result;
    }
    // Left empty when --share is absent, so "not given" and "given without text" stay apart: the
    // first trips the --to-today check, the second the one for a blank text.
    if (parser.isSet(shareOption))
        result.options.share = parser.value(shareOption);
    result.options.shareToToday = parser.isSet(toTodayOption);
    // Fills in the shared result and returns a copy of it, so each check below can end the parse
    // in one statement.
    const auto fail = [&result](const char *text) {
        result.action = ShellCommandLine::Action::Fail;
        result.text = QString::fromLatin1(text);
        return result;
    };
    if (result.options.shareToToday && !result.options.share)
        return fail("--to-today goes with --share");
    if (result.options.share && (result.options.link || result.options.syncNow))
        return fail("--share takes no link and no --sync-now");
    if (result.options.share && result.options.share->trimmed().isEmpty())
        return fail("--share needs a text");
    // Runs for --share and --sync-now too, so a malformed --server stops those starts as well.
    const QString server =
        parser.isSet(serverOption) ? parser.value(serverOption) : QString::fromLatin1(defaultServerUrl);
    const auto url = parseServerUrl(server);
    if (!url) {
        result.action = ShellCommandLine::Action::Fail;
        result.text =
            QStringLiteral("--server needs an http or https URL such as http://127.0.0.1:8080, got '%1'")
                .arg(server);
        return result;
    }
    // The sign-in password and every token would cross the network in the clear.
    if (url->scheme() == QStringLiteral("http") && !isLoopbackHost(url->host())) {
        result.action = ShellCommandLine::Action::Fail;
        result.text = QStringLiteral("--server takes plain http only for this machine (localhost, 127.0.0.1 "
                                     "or ::1); use https for '%1'")
                          .arg(server);
        return result;
    }
    result.options.serverUrl = *url;
    return result;
}

} // namespace quellory
