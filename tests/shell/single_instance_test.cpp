/*
 * Checks how a later start of the program talks to one that already runs, at two levels. The plain
 * tests call the request and answer codecs and the command line parser directly, with no process
 * involved. The fixture tests launch the built program several times with the same private
 * directories, so the starts meet at one socket file. They wait for the first instance's socket
 * before a later start is expected to find it, then judge the outcome by exit codes and by what
 * the processes write to standard error.
 */
#include "shell/shell_options.h"
#include "shell/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(SingleInstanceTest, RequestLinesRoundTripAndJunkIsRefused)
{
    // The escaped space in the query must come back still escaped: the decoded link is compared
    // with this one as a whole.
    const QUrl link(QStringLiteral("quellory://tasks/0f8fad5b-d9cb-469f-a165-70867728950e?x=a%20b"));
    // An empty optional stands for a plain activation without a link. The decoder therefore
    // returns an optional inside an optional: the outer one says whether the line was a request at
    // all, the inner one whether it carried a link.
    for (const std::optional<QUrl> &sent : {std::optional<QUrl>(), std::optional<QUrl>(link)}) {
        const QByteArray line = SingleInstance::encodeRequest(sent);
        EXPECT_TRUE(line.endsWith('\n'));
        const auto decoded = SingleInstance::decodeRequest(line);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, sent);
    }
    // Each entry fails differently: no text, another word, the keyword with a letter stuck to it,
    // and the keyword followed by an invalid link. The last must be refused outright, not reduced
    // to an activation without a link.
    for (const char *junk : {"", "quit", "activatex", "activate ::not a url::"})
        EXPECT_FALSE(SingleInstance::decodeRequest(junk).has_value()) << junk;

    // "sync-now" is its own request: never an activation, and nothing after it.
    EXPECT_TRUE(SingleInstance::isSyncNowRequest(SingleInstance::syncNowRequest()));
    EXPECT_FALSE(SingleInstance::decodeRequest(SingleInstance::syncNowRequest()).has_value());
    for (const char *other : {"activate", "sync-now quellory://tasks", "sync", ""})
        EXPECT_FALSE(SingleInstance::isSyncNowRequest(other)) << other;
}

// The running instance's answer to "sync-now" is one line the command line turns back into the reason.
TEST(SingleInstanceTest, SyncNowAnswerRoundTripsTheReason)
{
    // An empty reason means the sync succeeded; any other text says why it did not. The last
    // reason holds a line break, which would split the one-line answer if it were sent as it is.
    for (const QString &reason :
         {QString(), QStringLiteral("nobody is signed in"), QStringLiteral("still running after 25 s"),
          QStringLiteral("HTTP 503: try later\nretry")}) {
        // The single newline allowed is the terminator. "HTTP 503: try later\nretry" therefore
        // comes back as "HTTP 503: try later retry", which is why the expected text has its line
        // breaks replaced by spaces.
        const QByteArray line = SingleInstance::syncNowAnswer(reason);
        EXPECT_EQ(line.count('\n'), 1) << line.constData();
        QString expected = reason;
        expected.replace(QLatin1Char('\n'), QLatin1Char(' '));
        EXPECT_EQ(SingleInstance::decodeSyncNowAnswer(line), expected) << line.constData();
    }
    EXPECT_EQ(SingleInstance::syncNowAnswer({}), QByteArray("ok\n")) << "the shared acknowledgement";
    // Since an empty result means success, an answer the decoder does not know must yield some
    // non-empty reason.
    EXPECT_FALSE(SingleInstance::decodeSyncNowAnswer("what").isEmpty()) << "never read as synced";
}

TEST(SingleInstanceTest, SharedTextRoundTripsWhateverItHolds)
{
    // The text mixes what could confuse a line-based format: a line break, the protocol's own
    // words "share note", a literal "%20" that must not turn into a space, a plus sign, non-ASCII
    // letters and a link with a query.
    const QString text =
        QStringLiteral("Line one\nshare note %20 + caf\u00e9 \u2014 https://example.com/?a=b c");
    for (const bool toToday : {false, true}) {
        // The flag travels in the same line as the text, so both values must survive the round
        // trip without changing the text.
        const QByteArray line = SingleInstance::shareRequest(text, toToday);
        EXPECT_EQ(line.count('\n'), 1) << "one line, whatever the text holds";
        const auto decoded = SingleInstance::decodeShareRequest(line);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->text, text);
        EXPECT_EQ(decoded->toToday, toToday);
        EXPECT_FALSE(SingleInstance::decodeRequest(line).has_value()) << "never an activation";
        EXPECT_FALSE(SingleInstance::isSyncNowRequest(line));
    }
    // Refused here are a missing destination, a missing text, an unknown destination, a text that
    // is only an escaped space, and a keyword with an extra letter. Blank text is turned down here
    // as well as on the command line.
    for (const char *junk : {"share", "share note", "share later x", "share note %20", "sharex note x"})
        EXPECT_FALSE(SingleInstance::decodeShareRequest(junk).has_value()) << junk;
}

TEST(SingleInstanceTest, CommandLineSharesTextAlone)
{
    // The list starts with the program name, as a real argument list does. "--share" takes the
    // argument after it as its text, and "--to-today" may follow that.
    const ShellCommandLine shared =
        parseShellCommandLine({QStringLiteral("quellory"), QStringLiteral("--share"),
                               QStringLiteral("Buy milk"), QStringLiteral("--to-today")});
    ASSERT_EQ(shared.action, ShellCommandLine::Action::Run) << shared.text.toStdString();
    EXPECT_EQ(shared.options.share, std::optional<QString>(QStringLiteral("Buy milk")));
    EXPECT_TRUE(shared.options.shareToToday);
    EXPECT_FALSE(parseShellCommandLine({QStringLiteral("quellory")}).options.share);
    const QString link = QStringLiteral("quellory://tasks/0f8fad5b-d9cb-469f-a165-70867728950e");
    // In order: the destination flag without a text, a text of blanks only, and a share combined
    // with either of the other requests, a sync or a link. One start carries one request, so a
    // combination fails instead of one part being dropped.
    for (const QStringList &bad :
         {QStringList{QStringLiteral("--to-today")},
          QStringList{QStringLiteral("--share"), QStringLiteral("  ")},
          QStringList{QStringLiteral("--share"), QStringLiteral("x"), QStringLiteral("--sync-now")},
          QStringList{QStringLiteral("--share"), QStringLiteral("x"), link}}) {
        const ShellCommandLine refused = parseShellCommandLine(QStringList{QStringLiteral("quellory")} + bad);
        EXPECT_EQ(refused.action, ShellCommandLine::Action::Fail) << bad.join(u' ').toStdString();
    }
}

TEST(SingleInstanceTest, CommandLineTakesOneAppLinkAndTheAutostartFlag)
{
    const QString link = QStringLiteral("quellory://tasks/0f8fad5b-d9cb-469f-a165-70867728950e");
    const ShellCommandLine parsed =
        parseShellCommandLine({QStringLiteral("quellory"), QStringLiteral("--autostart"), link});
    // A fatal check, because the options below mean something only when parsing succeeded; the
    // parser's text is printed if it did not.
    ASSERT_EQ(parsed.action, ShellCommandLine::Action::Run) << parsed.text.toStdString();
    EXPECT_EQ(parsed.options.link, std::optional<QUrl>(QUrl(link)));
    EXPECT_TRUE(parsed.options.autostart);
    EXPECT_FALSE(parseShellCommandLine({QStringLiteral("quellory")}).options.autostart);

    EXPECT_TRUE(parseShellCommandLine({QStringLiteral("quellory"), QStringLiteral("--sync-now")}).options.syncNow);
    EXPECT_FALSE(parseShellCommandLine({QStringLiteral("quellory")}).options.syncNow);

    // A link of a foreign scheme, two links, and a link next to a sync request all end in Fail,
    // even when each part would be accepted alone.
    for (const QStringList &bad : {QStringList{QStringLiteral("https://example.org/x")},
                                   QStringList{link, link}, QStringList{QStringLiteral("--sync-now"), link}}) {
        const ShellCommandLine refused = parseShellCommandLine(QStringList{QStringLiteral("quellory")} + bad);
        EXPECT_EQ(refused.action, ShellCommandLine::Action::Fail) << bad.join(u' ').toStdString();
    }
}

// The real program in a private home and runtime directory, against a server that is not there.
class QuelloryInstances : public ::testing::Test {
protected:
    // Removed from disk when the fixture is destroyed, which is after TearDown has ended the
    // processes that use it.
    QTemporaryDir home;

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("run")));
        // Only the owner may enter, as the XDG base directory specification requires of a runtime
        // directory.
        QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void TearDown() override
    {
        // Runs after a failed assertion too, so no instance outlives its test. Waiting after the
        // kill reaps the process before its object is deleted.
        for (QProcess *process : m_processes) {
            process->kill();
            process->waitForFinished();
            delete process;
        }
    }

    QString runtimeDir() const { return home.filePath(QStringLiteral("run")); }
    // Has to name the same path the program derives from XDG_RUNTIME_DIR, since the tests detect a
    // running instance by this file.
    QString socketPath() const { return QDir(runtimeDir()).filePath(QStringLiteral("quellory.sock")); }

    QProcess *start(const QStringList &arguments)
    {
        auto *process = new QProcess;
        // Recorded before it is started, so TearDown also cleans up a process that failed to
        // launch.
        m_processes.push_back(process);
        // Starts from the caller's environment and redirects each per-user directory into the
        // temporary home. Every process of a test gets the same values, which is what lets a
        // second start find the first. The offscreen platform needs no display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        process->setProcessEnvironment(env);
        process->start(QStringLiteral(QUELLORY_PATH),
                       QStringList{QStringLiteral("--server"), QStringLiteral("http://127.0.0.1:9")} + arguments);
        // Not an ASSERT, because those return without a value and so only compile in functions
        // returning void.
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }

    // Waits until the running instance has its socket.
    bool waitForSocket(QProcess *process)
    {
        // Up to 60 seconds, but a process that exits first ends the wait with false. Only the
        // file's existence is tested, so a socket left behind by an earlier process would satisfy
        // this at once.
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            if (QFile::exists(socketPath()))
                return true;
            if (process->state() != QProcess::Running)
                return false;
            // Serves as the pause between two looks, and returns early if the process ends.
            process->waitForFinished(100);
        }
        return false;
    }

    static bool waitForOutput(QProcess *process, QString *output, const QString &fragment)
    {
        // Reading takes the text out of the process, so it is added to the caller's string. A
        // fragment split over two reads is still found, and the caller can search the whole text
        // afterwards.
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && !output->contains(fragment)) {
            process->waitForReadyRead(100);
            *output += QString::fromUtf8(process->readAllStandardError());
        }
        return output->contains(fragment);
    }

private:
    std::vector<QProcess *> m_processes;
};

TEST_F(QuelloryInstances, SecondStartHandsItsLinkToTheRunningInstance)
{
    QProcess *first = start({});
    // The text streamed after an assertion is evaluated only on failure, so a passing run leaves
    // the log unread for waitForOutput.
    ASSERT_TRUE(waitForSocket(first)) << first->readAllStandardError().toStdString();
    EXPECT_EQ(QFile::permissions(socketPath()) & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup),
              QFile::Permissions());

    // A link of no known kind: the running instance's link service names it in its log, without
    // the link itself.
    const QString link = QStringLiteral("quellory://tasks/123?code=s3cr3t");
    QProcess *second = start({link});
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();

    QString output;
    EXPECT_TRUE(waitForOutput(first, &output, QStringLiteral("DeepLinkService: ignoring unhandled link")))
        << output.toStdString();
    // Looks at the text gathered by the wait above, so it has to come after it.
    EXPECT_FALSE(output.contains(QStringLiteral("s3cr3t"))) << output.toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);
}

// Nobody is signed in to the running instance here: its answer is the skipped sync, not a silent 0.
TEST_F(QuelloryInstances, SyncNowGoesToTheRunningInstanceAndFailsWithoutOne)
{
    // Must run before any instance is started, while there is no socket to connect to.
    QProcess *alone = start({QStringLiteral("--sync-now")});
    ASSERT_TRUE(alone->waitForFinished(30000));
    EXPECT_EQ(alone->exitCode(), 1) << "nobody to sync";
    EXPECT_TRUE(alone->readAllStandardError().contains("no running instance"));
    EXPECT_FALSE(QFile::exists(socketPath())) << "a sync request never becomes the instance";

    QProcess *first = start({});
    ASSERT_TRUE(waitForSocket(first)) << first->readAllStandardError().toStdString();
    QProcess *second = start({QStringLiteral("--sync-now")});
    // The limit lies above the 25 seconds that one of the answer reasons tested earlier mentions.
    ASSERT_TRUE(second->waitForFinished(40000));
    EXPECT_EQ(second->exitCode(), 1);
    // The whole of standard error is compared: a fixed prefix, then the reason the running
    // instance sent back.
    EXPECT_EQ(second->readAllStandardError(), QByteArray("quellory: not synced: nobody is signed in\n"));
    QString output;
    EXPECT_TRUE(waitForOutput(first, &output, QStringLiteral("[Shell] sync now requested"))) << output.toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(QuelloryInstances, SharedTextGoesToTheRunningInstanceAndFailsWithoutOne)
{
    QProcess *alone = start({QStringLiteral("--share"), QStringLiteral("Buy milk")});
    ASSERT_TRUE(alone->waitForFinished(30000));
    EXPECT_EQ(alone->exitCode(), 1) << "nobody to take it";
    EXPECT_TRUE(alone->readAllStandardError().contains("no running instance"));
    EXPECT_FALSE(QFile::exists(socketPath())) << "a share never becomes the instance";

    QProcess *first = start({});
    ASSERT_TRUE(waitForSocket(first)) << first->readAllStandardError().toStdString();
    QProcess *second =
        start({QStringLiteral("--share"), QStringLiteral("Buy milk"), QStringLiteral("--to-today")});
    ASSERT_TRUE(second->waitForFinished(30000));
    // Zero here means the running instance took the text; the same option without an instance gave
    // 1 above.
    EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
    QString output;
    EXPECT_TRUE(waitForOutput(first, &output, QStringLiteral("[Shell] shared text received")))
        << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("Buy milk"))) << "shared text is never logged";
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(QuelloryInstances, SocketLeftByACrashIsTakenOver)
{
    QProcess *crashed = start({});
    ASSERT_TRUE(waitForSocket(crashed));
    // A kill gives the program no chance to tidy up, so its socket file stays on disk. The
    // assertion below confirms that, as the rest of the test depends on it.
    crashed->kill();
    crashed->waitForFinished();
    ASSERT_TRUE(QFile::exists(socketPath()));

    // waitForSocket would prove nothing here because the old file already exists. Still running
    // after five seconds is the sign instead, since a start that hands over its request exits.
    QProcess *next = start({});
    // It does not hand off to the dead socket: it keeps running as the instance.
    EXPECT_FALSE(next->waitForFinished(5000)) << next->readAllStandardError().toStdString();
    // Exits with 0 only if somebody answers at that path, which shows that the previous start
    // really listens there.
    QProcess *third = start({});
    ASSERT_TRUE(third->waitForFinished(30000));
    EXPECT_EQ(third->exitCode(), 0);
}

} // namespace
} // namespace quellory
