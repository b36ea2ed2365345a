/*
 * Covers the start of the program at three levels: parsing the command line as a pure function, a
 * Shell built inside the test process, and the built executable run as a child process. The
 * in-process tests switch the standard paths to test mode first and let the session's restore
 * finish before the window goes away. The child-process tests look at exit codes and output
 * streams only.
 */
#include "shell/shell.h"
#include "shell/shell_options.h"

#include "core/session/auth/auth_state_notifier.h"
#include "features/account/public/deep_link_service.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

// Readable QString values in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace quellory {
namespace {

using Action = ShellCommandLine::Action;

// Polls by running a nested event loop for 5 ms at a time, because what it waits for happens in
// events of this same thread; a plain sleep would block it. It gives up after about ten seconds.
// The condition is evaluated once more at the end, so it must be cheap and free of side effects.
bool waitUntilTrue(const std::function<bool()> &done)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < 10000) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

TEST(ShellCommandLineTest, ParsesServerAndHelp)
{
    struct Case {
        QStringList arguments;
        Action action;
        const char *serverUrl; // when Run
        const char *textContains;
    };
    const Case cases[] = {
        {{QStringLiteral("--server"), QStringLiteral("http://127.0.0.1:5000")},
         Action::Run,
         "http://127.0.0.1:5000",
         ""},
        {{QStringLiteral("--server=https://api.example.org/v1/")},
         Action::Run,
         "https://api.example.org/v1",
         ""},
        // Plain http only to this machine: anywhere else the password and tokens travel in the clear.
        {{QStringLiteral("--server"), QStringLiteral("http://localhost:8080")}, Action::Run, "http://localhost:8080", ""},
        {{QStringLiteral("--server"), QStringLiteral("http://127.3.4.5")}, Action::Run, "http://127.3.4.5", ""},
        {{QStringLiteral("--server"), QStringLiteral("http://[::1]:9000")}, Action::Run, "http://[::1]:9000", ""},
        {{QStringLiteral("--server"), QStringLiteral("http://api.example.org")},
         Action::Fail,
         "",
         "plain http only for this machine"},
        {{QStringLiteral("--server"), QStringLiteral("http://192.168.1.5:8080")},
         Action::Fail,
         "",
         "use https for 'http://192.168.1.5:8080'"},
        {{QStringLiteral("--server"), QStringLiteral("http://127.0.0.1.example.org")},
         Action::Fail,
         "",
         "plain http only for this machine"},
        {{QStringLiteral("--server"), QStringLiteral("http://[::2]")}, Action::Fail, "", "plain http only"},
        {{}, Action::Run, defaultServerUrl, ""},
        // Given by the system at login; the main window's boot reads it.
        {{QStringLiteral("--autostart")}, Action::Run, defaultServerUrl, ""},
        {{QStringLiteral("--help")}, Action::ShowHelp, "", "--server <url>"},
        {{QStringLiteral("-h")}, Action::ShowHelp, "", "--server <url>"},
        {{QStringLiteral("--server"), QStringLiteral("ftp://example.org")},
         Action::Fail,
         "",
         "got 'ftp://example.org'"},
        {{QStringLiteral("--server"), QStringLiteral("example.org:8080")},
         Action::Fail,
         "",
         "http or https URL"},
        {{QStringLiteral("--server"), QStringLiteral("http://")}, Action::Fail, "", "http or https URL"},
        {{QStringLiteral("--server"), QStringLiteral("not a url")}, Action::Fail, "", "http or https URL"},
        {{QStringLiteral("--server"), QStringLiteral("http://h/?q=1")},
         Action::Fail,
         "",
         "http or https URL"},
        {{QStringLiteral("--server"), QStringLiteral("http://user:pw@h")},
         Action::Fail,
         "",
         "http or https URL"},
        {{QStringLiteral("--server")}, Action::Fail, "", "Missing value"},
        {{QStringLiteral("--frobnicate")}, Action::Fail, "", "frobnicate"},
        {{QStringLiteral("stray")}, Action::Fail, "", "unexpected argument 'stray'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const ShellCommandLine parsed =
            parseShellCommandLine(QStringList{QStringLiteral("quellory")} + c.arguments);
        // An ASSERT, since the checks after it depend on the action. A mismatch ends the whole
        // test, so the rows after it are not run.
        ASSERT_EQ(parsed.action, c.action) << parsed.text.toStdString();
        // Asking for help is not an error and ends with 0, like a normal run; only a refused
        // command line gives 2.
        EXPECT_EQ(parsed.exitCode(), c.action == Action::Fail ? 2 : 0);
        if (c.action == Action::Run) {
            EXPECT_EQ(parsed.options.serverUrl.toString(), QString::fromLatin1(c.serverUrl));
        }
        EXPECT_TRUE(parsed.text.contains(QString::fromLatin1(c.textContains))) << parsed.text.toStdString();
    }
}

QCoro::Task<> settled(SharedFuture<> future)
{
    // Wraps the shared future in a task that waitFor can drive with an event loop. The future is
    // held by value, so it lives as long as the coroutine.
    co_await future;
}

TEST(ShellTest, OpensTheMainWindowOnItsOwnContext)
{
    // The main window boots over the user's folders: keep the test's own.
    QStandardPaths::setTestModeEnabled(true);
    Shell shell(ShellOptions{QUrl(QStringLiteral("http://127.0.0.1:4000"))});
    WindowContext *main = shell.openMainWindow();
    // Must be an ASSERT, as the pointer is used right below.
    ASSERT_NE(main, nullptr);
    // The booted window restores the session (none here) before it is closed.
    QCoro::waitFor(settled(main->providers().notifier(authStateProvider).ready()));
    EXPECT_EQ(main->windowId(), QStringLiteral("main"));
    EXPECT_EQ(main->serviceUrl(), QUrl(QStringLiteral("http://127.0.0.1:4000")));
    ASSERT_NE(main->window(), nullptr);
    EXPECT_EQ(main->window()->title(), QStringLiteral("Quellory"));
    EXPECT_EQ(shell.windowBus().windowIds(), QStringList{QStringLiteral("main")});
}

TEST(ShellTest, LinksBeforeTheRootViewListensAreHeldForIt)
{
    QStandardPaths::setTestModeEnabled(true);
    ShellOptions options{QUrl(QStringLiteral("http://127.0.0.1:4000"))};
    // Two links are in play: this one is given at the start, the other is routed while no window
    // exists. The test needs both to be taken once the root view is up.
    options.link = QUrl(QStringLiteral("quellory://notes/today"));
    Shell shell(options);
    const QUrl link(QStringLiteral("quellory://tasks/0f8fad5b-d9cb-469f-a165-70867728950e"));
    // No browser sign-in is open, so the link is not the session's; without a window it is held.
    shell.routeLink(link);
    EXPECT_TRUE(shell.deepLinks().hasHeldLink());
    WindowContext *main = shell.openMainWindow();
    ASSERT_NE(main, nullptr);
    // The session's restore ends before the window closes.
    QCoro::waitFor(settled(main->providers().notifier(authStateProvider).ready()));
    // The root view's first frame starts its links: the held one and the start link are taken.
    ASSERT_TRUE(waitUntilTrue([&] { return shell.deepLinks().launchLinkTaken(); }));
    // Checked only after the wait above, because the held link is taken in the first frame and not
    // when the window is opened.
    EXPECT_FALSE(shell.deepLinks().hasHeldLink());
}

struct ProcessResult {
    int exitCode;
    QString out;
    QString err;
};

// Runs the program to its end and collects both streams. If it takes longer than 30 seconds the
// expectation fails, but the function still returns what there is, so the caller's checks run too.
// QUELLORY_PATH has to be a string literal, since QStringLiteral takes nothing else.
ProcessResult runQuellory(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUELLORY_PATH), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(QuelloryProgramTest, HelpAndBadServerExitBeforeOpeningAWindow)
{
    // Help goes to standard output with code 0, while the refused server below goes to standard
    // error with code 2, the same codes that the parser reports.
    const ProcessResult help = runQuellory({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: quellory [options]"))) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("--server <url>"))) << help.out.toStdString();

    const ProcessResult bad = runQuellory({QStringLiteral("--server"), QStringLiteral("ftp://x")});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.startsWith(QStringLiteral("quellory: --server needs an http or https URL")))
        << bad.err.toStdString();
}

TEST(QuelloryProgramTest, StartsOffscreenWithoutQmlErrors)
{
    QProcess process;
    // A runtime directory of its own: no other instance to hand off to.
    QTemporaryDir runtime;
    // Starts from the full environment of the test, so settings such as the display platform carry
    // over, and only the runtime directory is replaced.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUELLORY_PATH),
                  {QStringLiteral("--server"), QStringLiteral("http://127.0.0.1:9")});
    ASSERT_TRUE(process.waitForStarted());
    // Here false is the wanted result: the wait ran out after 1.5 seconds with the program still
    // running. If it ends early, its error output goes into the message.
    EXPECT_FALSE(process.waitForFinished(1500))
        << "exited early: " << process.readAllStandardError().toStdString();
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // QML names its source by a qrc: address when it reports a warning, so one such address in the
    // output means that something went wrong while loading or running.
    EXPECT_FALSE(err.contains(QStringLiteral("qrc:"))) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("could not be loaded"))) << err.toStdString();
    // The program would run on by itself. Waiting after the kill makes sure that it has ended
    // before the QProcess and the runtime directory are destroyed.
    process.kill();
    process.waitForFinished();
}

} // namespace
} // namespace quellory
