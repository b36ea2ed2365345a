#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace quellory {

// Where the app talks to when no --server is given: the service base URL built into the app.
extern const char *const defaultServerUrl;

// The application's link scheme: "quellory://tasks/<id>" and the like.
inline constexpr auto appLinkScheme = "quellory";

struct ShellOptions {
    QUrl serverUrl;
    // A "quellory:" link the application was started with (the desktop's URL handler).
    std::optional<QUrl> link;
    bool autostart = false;
    // Ask the running instance to sync now, then exit.
    bool syncNow = false;
    // Text to hand to the running instance as a new note (or, with shareToToday, an addition to
    // today's daily note), then exit.
    std::optional<QString> share;
    bool shareToToday = false;
};

// What the command line asks for: run with options, print help (exit 0), or stop with a usage
// error (exit 2).
struct ShellCommandLine {
    enum class Action { Run, ShowHelp, Fail };
    Action action = Action::Run;
    ShellOptions options;
    QString text; // help text for ShowHelp, the error for Fail

    int exitCode() const { return action == Action::Fail ? 2 : 0; }
};

// `arguments` includes the program name, as QCoreApplication::arguments() gives it.
ShellCommandLine parseShellCommandLine(const QStringList &arguments);

// An absolute http or https URL with a host, without query or fragment; trailing slashes dropped.
std::optional<QUrl> parseServerUrl(const QString &text);

} // namespace quellory
