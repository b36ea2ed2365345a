/*
 * Checks command lookup at two levels: in process, through a dispatcher that holds one echo
 * command and writes into strings, and end to end, by starting the built tool as a child process.
 * Both ways give back a RunResult, so exit code, output and error text are checked alike. The
 * in-process cases compare with the tool_exit names, while the child-process test pins the numbers
 * 0 and 2 that a calling script sees.
 */
#include "tools/quellory-tool/command_dispatcher.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

struct RunResult {
    int code;
    QString out;
    QString err;
};

// The two streams write into the strings of `result`, so it is declared before them and outlives
// them.
RunResult run(const CommandDispatcher &dispatcher, const QStringList &arguments)
{
    RunResult result{0, {}, {}};
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    result.code = dispatcher.run(arguments, out, err);
    return result;
}

CommandDispatcher dispatcherWithEcho()
{
    CommandDispatcher dispatcher(QStringLiteral("quellory-tool"), QStringLiteral("1.2.3"));
    dispatcher.add({QStringLiteral("echo"), QStringLiteral("TEXT..."), QStringLiteral("Print the arguments"),
                    [](const QStringList &args, QTextStream &out, QTextStream &) {
                        out << args.join(u' ');
                        // Returning usage for an empty argument list lets a test see that a
                        // handler's own exit code comes back through the dispatcher.
                        return args.isEmpty() ? tool_exit::usage : tool_exit::ok;
                    }});
    return dispatcher;
}

TEST(CommandDispatcherTest, DispatchesByFirstArgument)
{
    const CommandDispatcher dispatcher = dispatcherWithEcho();
    struct Case {
        QStringList arguments;
        int code;
        const char *outContains;
        const char *errContains;
    };
    // Help that was asked for goes to `out` with ok; an empty command line gets its usage text on
    // `err` with the usage code.
    const Case cases[] = {
        {{QStringLiteral("echo"), QStringLiteral("a"), QStringLiteral("b")}, tool_exit::ok, "a b", ""},
        {{QStringLiteral("echo")}, tool_exit::usage, "", ""},
        {{QStringLiteral("--help")}, tool_exit::ok, "echo TEXT...", ""},
        {{QStringLiteral("-h")}, tool_exit::ok, "--version", ""},
        {{QStringLiteral("help")}, tool_exit::ok, "Print the arguments", ""},
        {{QStringLiteral("help"), QStringLiteral("echo")},
         tool_exit::ok,
         "Usage: quellory-tool echo TEXT...",
         ""},
        {{QStringLiteral("help"), QStringLiteral("nope")}, tool_exit::usage, "", "unknown command 'nope'"},
        {{QStringLiteral("--version")}, tool_exit::ok, "quellory-tool 1.2.3", ""},
        {{QStringLiteral("frobnicate")}, tool_exit::usage, "", "unknown command 'frobnicate'"},
        {{QStringLiteral("--frobnicate")}, tool_exit::usage, "", "unknown command '--frobnicate'"},
        {{}, tool_exit::usage, "", "Usage: quellory-tool COMMAND"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const RunResult result = run(dispatcher, c.arguments);
        EXPECT_EQ(result.code, c.code);
        // A string contains the empty string, so a row with "" puts no condition on that stream.
        EXPECT_TRUE(result.out.contains(QString::fromUtf8(c.outContains))) << result.out.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.errContains))) << result.err.toStdString();
    }
}

TEST(CommandDispatcherTest, RefusesNamesThatWouldShadowOthers)
{
    CommandDispatcher dispatcher = dispatcherWithEcho();
    const auto noop = [](const QStringList &, QTextStream &, QTextStream &) { return tool_exit::ok; };
    // One name is already registered, "help" and "--version" are answered by the dispatcher
    // itself, "-x" looks like an option and the last is empty. The handler is a working one, which
    // leaves the name as the reason for the throw.
    for (const char *name : {"echo", "help", "--version", "-x", ""}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(dispatcher.add({QString::fromLatin1(name), {}, {}, noop}), std::invalid_argument);
    }
}

RunResult runTool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUELLORY_TOOL_PATH), arguments);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in
    // a function that returns one.
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(QuelloryToolTest, HelpExitsZeroAndUnknownCommandsExitTwo)
{
    const RunResult help = runTool({QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--version"))) << help.out.toStdString();

    const RunResult unknown = runTool({QStringLiteral("no-such-command")});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("unknown command 'no-such-command'")))
        << unknown.err.toStdString();
    // The complaint belongs on standard error alone, so that piped output stays free of it.
    EXPECT_TRUE(unknown.out.isEmpty());
}

} // namespace
} // namespace quellory
