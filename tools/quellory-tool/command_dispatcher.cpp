/*
 * Chooses a command by the first argument and runs it with the rest, writing results and errors to
 * the streams it is given. Commands are registered first through add, which keeps them sorted by
 * name; run then tries the built-in help and version words before it looks through them. The
 * standard commands take their input through reader functions, so standard input is touched only
 * when a command asks for it.
 */
#include "tools/quellory-tool/command_dispatcher.h"

#include "tools/quellory-tool/document_commands.h"
#include "tools/quellory-tool/parse_title_command.h"

#include <QFile>

#include <algorithm>
#include <stdexcept>

namespace quellory {

namespace {

bool isHelpRequest(const QString &argument)
{
    return argument == QStringLiteral("help") || argument == QStringLiteral("--help") ||
           argument == QStringLiteral("-h");
}

QString usageLine(const ToolCommand &command)
{
    return command.args.isEmpty() ? command.name : command.name + u' ' + command.args;
}

} // namespace

CommandDispatcher::CommandDispatcher(QString program, QString version)
    : m_program(std::move(program)), m_version(std::move(version))
{
}

void CommandDispatcher::add(ToolCommand command)
{
    // Names are checked against the built-in words because run handles those first, so a command
    // called "help" could never be reached. A leading dash is kept for options such as --version.
    if (command.name.isEmpty() || command.name.startsWith(u'-') || isHelpRequest(command.name) ||
        find(command.name))
        throw std::invalid_argument("cannot add command: " + command.name.toStdString());
    m_commands.push_back(std::move(command));
    // Keeps the help list in alphabetical order whatever the order of registration.
    std::sort(m_commands.begin(), m_commands.end(),
              [](const ToolCommand &a, const ToolCommand &b) { return a.name < b.name; });
}

// The pointer leads into the vector, so it holds only until the next add, which may move or
// reorder the elements.
const ToolCommand *CommandDispatcher::find(const QString &name) const
{
    const auto it = std::find_if(m_commands.begin(), m_commands.end(),
                                 [&](const ToolCommand &command) { return command.name == name; });
    return it == m_commands.end() ? nullptr : &*it;
}

QString CommandDispatcher::helpText() const
{
    QString text;
    QTextStream stream(&text);
    stream << "Usage: " << m_program << " COMMAND [ARGUMENTS]\n\nCommands:\n";
    std::vector<std::pair<QString, QString>> rows = {
        {QStringLiteral("help [COMMAND]"), QStringLiteral("Show this list, or how to use one command")},
        {QStringLiteral("--version"), QStringLiteral("Print the version")},
    };
    for (const ToolCommand &command : m_commands)
        rows.emplace_back(usageLine(command), command.summary);
    // The longest usage text sets the column. If that is "help [COMMAND]" with 14 characters,
    // summaries start 16 characters after the indent, and "--version" with 9 gets 7 spaces.
    qsizetype width = 0;
    for (const auto &row : rows)
        width = std::max(width, row.first.size());
    for (const auto &[usage, summary] : rows)
        stream << "  " << usage.leftJustified(width + 2) << summary << '\n';
    return text;
}

int CommandDispatcher::help(const QStringList &args, QTextStream &out, QTextStream &err) const
{
    if (args.isEmpty()) {
        out << helpText();
        return tool_exit::ok;
    }
    if (const ToolCommand *command = find(args.first())) {
        out << "Usage: " << m_program << ' ' << usageLine(*command) << "\n\n" << command->summary << '\n';
        return tool_exit::ok;
    }
    err << m_program << ": unknown command '" << args.first() << "'\n";
    return tool_exit::usage;
}

int CommandDispatcher::run(const QStringList &arguments, QTextStream &out, QTextStream &err) const
{
    if (arguments.isEmpty()) {
        // The same text as for a help request, but on the error stream and with the usage code,
        // since no command was given.
        err << helpText();
        return tool_exit::usage;
    }
    const QString &name = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (isHelpRequest(name))
        return help(rest, out, err);
    if (name == QStringLiteral("--version")) {
        out << m_program << ' ' << m_version << '\n';
        return tool_exit::ok;
    }
    if (const ToolCommand *command = find(name))
        return command->run(rest, out, err);
    err << m_program << ": unknown command '" << name << "'. Run '" << m_program
        << " --help' for the list.\n";
    return tool_exit::usage;
}

void addStandardCommands(CommandDispatcher &dispatcher)
{
    // Document conversion and import planning commands register here as they land.
    dispatcher.add(parseTitleCommand([]() -> std::optional<QString> {
        // Static because a text stream reads ahead: a new one for each call would lose lines that
        // the previous one had already buffered.
        static QTextStream in(stdin);
        QString line;
        // Keeps the end of input, which gives an empty optional, apart from a blank line, which
        // gives an empty string.
        if (!in.readLineInto(&line))
            return std::nullopt;
        return line;
    }));
    // Reads until the end of input and decodes it as UTF-8. If standard input cannot be opened,
    // the conversion gets an empty string.
    const InputReader readStandardInput = [] {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(in.readAll());
    };
    dispatcher.add(markdownToDocumentCommand(readStandardInput));
    dispatcher.add(documentToMarkdownCommand(readStandardInput));
}

} // namespace quellory
