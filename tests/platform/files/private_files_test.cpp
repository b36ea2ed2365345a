/*
 * Exercises the private file helpers against a real temporary folder and reads the results back
 * from disk. One test creates folders and writes files under a fixed umask, then compares
 * permission bits and contents. The other sets the same file aside twice at one fixed time and
 * checks the names, bytes and companion files that result. Both need a writable file system that
 * honours POSIX modes.
 */
#include "platform/files/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quellory {
namespace {

// The permission bits as the file system has them (owner, group, other).
unsigned modeOf(const QString &path)
{
    struct stat info {};
    // A failed stat gives 0xffff, which no value masked with 0777 can equal, so a missing path
    // fails the mode comparison.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0xffff;
    return unsigned(info.st_mode) & 0777u;
}

// The usual desktop umask, under which plain mkdir and open give 0755 and 0644.
class UsualUmask {
public:
    // umask sets the new mask and returns the previous one, which the destructor restores because
    // the mask belongs to the whole process.
    UsualUmask() : m_old(::umask(022)) {}
    ~UsualUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

void writeBytes(const QString &path, const QByteArray &bytes)
{
    // A failed ASSERT leaves only this helper; the calling test carries on. The destructor closes
    // the file, so the bytes are flushed on return.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(PrivateFiles, CreatedFoldersAndWrittenFilesAreTheUsersAlone)
{
    // Must be a named local: a temporary would put the old mask back at once, and the 0755 and
    // 0644 preconditions below would depend on the machine.
    const UsualUmask umask;
    QTemporaryDir root;
    const QString existing = root.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(existing));
    ASSERT_EQ(modeOf(existing), 0755u);

    const QString nested = existing + QStringLiteral("/app/logs");
    ASSERT_TRUE(makePrivateDirectory(nested));
    EXPECT_EQ(modeOf(existing + QStringLiteral("/app")), 0700u);
    EXPECT_EQ(modeOf(nested), 0700u);
    EXPECT_EQ(modeOf(existing), 0755u) << "a folder that was there keeps its mode";
    EXPECT_TRUE(makePrivateDirectory(nested)) << "an existing folder is fine";

    // A new file, and an older file written with the default mode, both end up 0600.
    const QString fresh = root.filePath(QStringLiteral("new/preferences.json"));
    const QString older = existing + QStringLiteral("/settings.json");
    writeBytes(older, "{}");
    ASSERT_EQ(modeOf(older), 0644u);
    for (const QString &path : {fresh, older}) {
        SCOPED_TRACE(path.toStdString());
        writePrivateFile(path, "{\"a\":1}");
        EXPECT_EQ(modeOf(path), 0600u);
        EXPECT_EQ(readBytes(path), QByteArray("{\"a\":1}"));
        writePrivateFile(path, "{\"a\":2}");
        EXPECT_EQ(modeOf(path), 0600u) << "a rewrite keeps the mode";
        EXPECT_EQ(readBytes(path), QByteArray("{\"a\":2}"));
    }
    EXPECT_EQ(modeOf(root.filePath(QStringLiteral("new"))), 0700u);
}

TEST(PrivateFiles, AFileSetAsideKeepsItsBytesAndCompanionsUnderAFreeName)
{
    QTemporaryDir root;
    const QString file = root.filePath(QStringLiteral("u_a.sqlite"));
    const QStringList suffixes{QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
    const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);

    QStringList aside;
    for (int round = 0; round < 2; ++round) {
        // Both rounds use the same path and time, so the second finds its first-choice name taken
        // and gets "-2" after the time stamp. No "-shm" or "-journal" is written, which tests that
        // absent companions are skipped.
        writeBytes(file, "round " + QByteArray::number(round));
        writeBytes(file + QStringLiteral("-wal"), "log " + QByteArray::number(round));
        aside << setFileAside(file, suffixes, now);
    }
    EXPECT_EQ(QFileInfo(aside[0]).fileName(), QStringLiteral("unreadable-20260304T050607Z-u_a.sqlite"));
    EXPECT_EQ(QFileInfo(aside[1]).fileName(), QStringLiteral("unreadable-20260304T050607Z-2-u_a.sqlite"));
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(readBytes(aside[round]), "round " + QByteArray::number(round));
        EXPECT_EQ(readBytes(aside[round] + QStringLiteral("-wal")), "log " + QByteArray::number(round));
        EXPECT_FALSE(QFileInfo::exists(aside[round] + QStringLiteral("-shm"))) << "only companions that exist";
    }
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal")));

    EXPECT_THROW(setFileAside(root.filePath(QStringLiteral("missing")), suffixes, now), std::runtime_error);
}

} // namespace
} // namespace quellory
