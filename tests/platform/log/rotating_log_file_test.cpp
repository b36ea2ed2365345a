#include "platform/log/rotating_log_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace quellory {
namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "line 07 ....." padded to 19 bytes, 20 with its line break.
QByteArray numberedLine(int n)
{
    return QByteArray("line ") + QByteArray::number(n).rightJustified(2, '0') + QByteArray(12, '.');
}

class RotatingLogFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(int index = 0) const
    {
        const QString base = m_dir.filePath(QStringLiteral("app.log"));
        return index == 0 ? base : base + QLatin1Char('.') + QString::number(index);
    }
    RotatingLogFile::FailureReporter collectFailures()
    {
        return [this](const QString &message) { m_failures.append(message); };
    }

    QTemporaryDir m_dir;
    QStringList m_failures;
};

struct RotationCase {
    int keepFiles;
    int lines;
    // Which numbered lines each file holds after writing, newest file first.
    std::vector<std::pair<int, int>> ranges;
};

TEST_F(RotatingLogFileTest, RotatesIntoNumberedFilesAndDropsTheOldest)
{
    // 100-byte limit, 20-byte lines: five lines per file.
    const RotationCase cases[] = {
        {3, 4, {{0, 3}}},         {3, 5, {{0, 4}}},
        {3, 6, {{5, 5}, {0, 4}}}, {3, 23, {{20, 22}, {15, 19}, {10, 14}}},
        {1, 12, {{10, 11}}},      {2, 12, {{10, 11}, {5, 9}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "keep " << c.keepFiles << ", lines " << c.lines);
        QDir(m_dir.path()).removeRecursively();
        {
            RotatingLogFile file(m_dir.path(), QStringLiteral("app.log"), 100, c.keepFiles,
                                 collectFailures());
            for (int n = 0; n < c.lines; ++n)
                file.append(numberedLine(n));
        }
        for (int index = 0; index < int(c.ranges.size()); ++index) {
            QByteArray expected;
            for (int n = c.ranges[index].first; n <= c.ranges[index].second; ++n)
                expected += numberedLine(n) + '\n';
            EXPECT_EQ(readAll(path(index)), expected) << "file " << index;
        }
        EXPECT_FALSE(QFile::exists(path(int(c.ranges.size()))));
    }
    EXPECT_TRUE(m_failures.isEmpty()) << m_failures.join('\n').toStdString();
}

TEST_F(RotatingLogFileTest, LineLongerThanTheLimitIsWrittenWhole)
{
    RotatingLogFile file(m_dir.path(), QStringLiteral("app.log"), 10, 3, collectFailures());
    file.append("short");
    file.append(QByteArray(50, 'x'));
    file.append("next");
    EXPECT_EQ(readAll(path(2)), "short\n");
    EXPECT_EQ(readAll(path(1)), QByteArray(50, 'x') + '\n');
    EXPECT_EQ(readAll(path(0)), "next\n");
}

TEST_F(RotatingLogFileTest, ContinuesAnExistingFileAndRotatesItWhenFull)
{
    {
        QFile existing(path());
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write(QByteArray(98, 'o') + '\n');
    }
    RotatingLogFile file(m_dir.path(), QStringLiteral("app.log"), 100, 2, collectFailures());
    file.append("new");
    EXPECT_EQ(readAll(path(1)), QByteArray(98, 'o') + '\n');
    EXPECT_EQ(readAll(path(0)), "new\n");
}

TEST_F(RotatingLogFileTest, CreatesMissingDirectoriesPrivateToTheUser)
{
    // The usual desktop umask, under which a plain mkdir gives 0755.
    const mode_t previous = ::umask(022);
    const QString nested = m_dir.filePath(QStringLiteral("a/b/logs"));
    RotatingLogFile file(nested, QStringLiteral("app.log"), 100, 2, collectFailures());
    file.append("hello");
    ::umask(previous);
    EXPECT_EQ(readAll(nested + QStringLiteral("/app.log")), "hello\n");
    EXPECT_EQ(file.path(), nested + QStringLiteral("/app.log"));
    // The application's data folder above the logs is made by the first line logged.
    for (const QString &folder : {m_dir.filePath(QStringLiteral("a")), m_dir.filePath(QStringLiteral("a/b")), nested}) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777u, 0700u) << folder.toStdString();
    }
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(file.path()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777u, 0600u);
}

TEST_F(RotatingLogFileTest, FailuresAreReportedOnceAndNeverThrow)
{
    QFile blocker(m_dir.filePath(QStringLiteral("not-a-directory")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    struct FailureCase {
        QString directory;
        QString fileName;
    };
    const FailureCase cases[] = {
        {blocker.fileName(), QStringLiteral("app.log")},  // the directory is a file
        {QStringLiteral("/dev"), QStringLiteral("full")}, // opens, but every write fails
        {m_dir.path(), QStringLiteral("not-a-directory/app.log")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.directory + " " + c.fileName).toStdString());
        m_failures.clear();
        RotatingLogFile file(c.directory, c.fileName, 100, 2, collectFailures());
        for (int n = 0; n < 20; ++n)
            EXPECT_NO_THROW(file.append(numberedLine(n)));
        ASSERT_EQ(m_failures.size(), 1);
        EXPECT_TRUE(m_failures.first().startsWith(QStringLiteral("[Log] cannot")));
        EXPECT_TRUE(m_failures.first().contains(file.path()));
    }
}

} // namespace
} // namespace quellory
