#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <vector>

namespace quellory {

// Exit codes of quellory-tool.
namespace tool_exit {
inline constexpr int ok = 0;
inline constexpr int failed = 1; // the command ran and failed
inline constexpr int usage = 2;  // unknown command or bad arguments
} // namespace tool_exit

struct ToolCommand {
    QString name;    // "parse-title"
    QString args;    // how the arguments read in help: "TEXT"
    QString summary; // one line for --help
    // Runs with the arguments after the command name; returns a tool_exit code.
    std::function<int(const QStringList &args, QTextStream &out, QTextStream &err)> run;
};

// Maps the first argument to a command. "help", "--help" and "-h" list the commands (or show one:
// "help NAME"); "--version" prints the version. Anything else unknown is a usage error.
class CommandDispatcher {
public:
    CommandDispatcher(QString program, QString version);

    // Throws std::invalid_argument for an empty or taken name.
    void add(ToolCommand command);

    // `arguments` excludes the program name.
    int run(const QStringList &arguments, QTextStream &out, QTextStream &err) const;
    QString helpText() const;

private:
    const ToolCommand *find(const QString &name) const;
    int help(const QStringList &args, QTextStream &out, QTextStream &err) const;

    QString m_program;
    QString m_version;
    std::vector<ToolCommand> m_commands;
};

// Registers the commands quellory-tool ships with.
void addStandardCommands(CommandDispatcher &dispatcher);

} // namespace quellory
