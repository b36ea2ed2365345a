#include "platform/log/log.h"
#include "platform/log/log_categories.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <thread>
#include <vector>

namespace quellory {
namespace {

QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Strips and checks the "2024-05-01T09:30:00.123Z " prefix the file puts before each line.
QString withoutTimestamp(const QString &fileLine)
{
    static const QRegularExpression prefix(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z )"));
    const auto match = prefix.match(fileLine);
    EXPECT_TRUE(match.hasMatch()) << fileLine.toStdString();
    return fileLine.mid(match.capturedLength());
}

QStringList fileLinesWithoutTimestamps(const QString &path)
{
    QStringList lines;
    for (const auto &line : fileLines(path))
        lines.append(withoutTimestamp(line));
    return lines;
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        setLogToStderr(false);
        configureLogFile(m_dir.path(), kDefaultLogFileMaxBytes, kDefaultLogFileCount);
    }
    void TearDown() override
    {
        closeLogFile();
        setLogToStderr(true);
    }
    QString logPath() const { return m_dir.filePath(QStringLiteral("quellory.log")); }

    QTemporaryDir m_dir;
};

TEST_F(LogTest, SinksGetLinesExactlyAndTheFileAddsOnlyATimestamp)
{
    const QStringList lines = {
        QStringLiteral("[Sync] cycle started"), QString(),
        QStringLiteral("  padded  "),           QStringLiteral(u"[BOOT] unicode é 😀"),
        QStringLiteral("%1 %s %d {}"),
    };
    LogCapture capture;
    for (const auto &line : lines)
        logLine(line);

    EXPECT_EQ(capture.lines(), lines);
    EXPECT_EQ(logFilePath(), logPath());
    EXPECT_EQ(fileLinesWithoutTimestamps(logPath()), lines);
}

TEST_F(LogTest, CaptureSeesOnlyLinesLoggedWhileItLives)
{
    logLine(QStringLiteral("before"));
    LogCapture outer;
    {
        LogCapture inner;
        logLine(QStringLiteral("both"));
        EXPECT_EQ(inner.lines(), QStringList{QStringLiteral("both")});
    }
    logLine(QStringLiteral("outer only"));
    EXPECT_EQ(outer.lines(), (QStringList{QStringLiteral("both"), QStringLiteral("outer only")}));
    EXPECT_TRUE(outer.contains(QStringLiteral("only")));
    EXPECT_FALSE(outer.contains(QStringLiteral("before")));
    outer.clear();
    EXPECT_TRUE(outer.lines().isEmpty());
}

TEST_F(LogTest, ClosedFileStopsReceivingLines)
{
    logLine(QStringLiteral("kept"));
    closeLogFile();
    EXPECT_TRUE(logFilePath().isEmpty());
    LogCapture capture;
    logLine(QStringLiteral("not in file"));
    EXPECT_EQ(capture.lines(), QStringList{QStringLiteral("not in file")});
    EXPECT_EQ(fileLinesWithoutTimestamps(logPath()), QStringList{QStringLiteral("kept")});
}

TEST_F(LogTest, ConfiguredSizeRotatesTheFile)
{
    configureLogFile(m_dir.path(), 200, 2);
    for (int i = 0; i < 30; ++i)
        logLine(QStringLiteral("line %1 with some padding").arg(i, 2, 10, QLatin1Char('0')));
    EXPECT_TRUE(QFile::exists(logPath() + ".1"));
    EXPECT_FALSE(QFile::exists(logPath() + ".2"));
    EXPECT_LE(QFileInfo(logPath()).size(), 200);
    EXPECT_EQ(fileLinesWithoutTimestamps(logPath()).last(), QStringLiteral("line 29 with some padding"));
}

TEST_F(LogTest, ConcurrentLinesEachArriveOnceAndWhole)
{
    // Small files so rotation races with writers; enough of them to keep every line.
    configureLogFile(m_dir.path(), 8 * 1024, 200);
    constexpr int kThreads = 8;
    constexpr int kLinesPerThread = 400;
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int n = 0; n < kLinesPerThread; ++n)
                logLine(QStringLiteral("[Thread] t%1 n%2").arg(t).arg(n));
        });
    }
    for (auto &thread : threads)
        thread.join();

    QStringList expected;
    for (int t = 0; t < kThreads; ++t) {
        for (int n = 0; n < kLinesPerThread; ++n)
            expected.append(QStringLiteral("[Thread] t%1 n%2").arg(t).arg(n));
    }
    expected.sort();

    QStringList captured = capture.lines();
    captured.sort();
    EXPECT_EQ(captured, expected);

    QStringList inFiles;
    for (const auto &name : QDir(m_dir.path()).entryList(QDir::Files))
        inFiles += fileLinesWithoutTimestamps(m_dir.filePath(name));
    inFiles.sort();
    EXPECT_EQ(inFiles, expected);
}

class QtMessageTest : public LogTest {
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        m_previousHandler = installQtMessageHandler();
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previousHandler);
        LogTest::TearDown();
    }

    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(QtMessageTest, WarningsReachTheFileButNotTheSinks)
{
    LogCapture capture;
    qWarning("plain %d", 1);
    qCWarning(lcSync) << "queue stalled";
    qCCritical(lcDb, "disk %s", "full");
    qCDebug(lcNet) << "debug is off by default";

    EXPECT_TRUE(capture.lines().isEmpty());
    EXPECT_EQ(fileLinesWithoutTimestamps(logPath()),
              (QStringList{QStringLiteral("warning default: plain 1"),
                           QStringLiteral("warning quellory.sync: queue stalled"),
                           QStringLiteral("critical quellory.db: disk full")}));
}

TEST_F(QtMessageTest, WarningRaisedByTheLogsOwnFileAccessDoesNotRecurse)
{
    // An empty directory makes QDir::mkpath warn while the log file is locked for writing; routing
    // that warning back into the file would deadlock.
    configureLogFile(QString(), kDefaultLogFileMaxBytes, kDefaultLogFileCount);
    LogCapture capture;
    logLine(QStringLiteral("still logged"));
    logLine(QStringLiteral("and again"));
    EXPECT_EQ(capture.lines(), (QStringList{QStringLiteral("still logged"), QStringLiteral("and again")}));
}

TEST_F(QtMessageTest, WarningFromASinkReachesTheFile)
{
    const int sink = addLogSink([](const QString &line) {
        if (line == QLatin1String("trigger"))
            qCWarning(lcApp) << "raised inside a sink";
    });
    logLine(QStringLiteral("trigger"));
    removeLogSink(sink);
    EXPECT_EQ(fileLinesWithoutTimestamps(logPath()),
              (QStringList{QStringLiteral("trigger"),
                           QStringLiteral("warning quellory.app: raised inside a sink")}));
}

} // namespace
} // namespace quellory
