/*
 * Checks which paths a root, a scope key and a user id lead to, which ids are refused, and which
 * files go when one store or the stores of other users are deleted. The file tests put their
 * stores under one temporary root with one scope key, so the stores of different users lie side by
 * side in a single directory. Some are real databases made by makeStore, others just empty files
 * from touch where only names matter. Outcomes are read from the directory listing and from the
 * captured log.
 */
#include "core/store/store_location.h"
#include "platform/log/log.h"
#include "tests/core/store/store_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::StoreFileTest;

TEST(StoreUserId, OnlyTheSafeCharactersNameAFile)
{
    // Letters, digits, hyphen and underscore pass. "ü" is refused although Unicode counts it as a
    // letter, and "abc\n" would slip through a pattern whose end anchor also matches before a
    // final line break.
    const std::vector<std::pair<QString, bool>> cases{
        {"u123", true}, {"A-b_9", true}, {"", false},  {"a/b", false},  {"..", false},
        {"a.b", false}, {"a b", false},  {"ü", false}, {"a\nb", false}, {"abc\n", false},
    };
    for (const auto &[userId, valid] : cases) {
        EXPECT_EQ(isValidUserId(userId), valid) << userId.toStdString();
        EXPECT_EQ(makeStoreLocation("/data", "abc123", userId).has_value(), valid) << userId.toStdString();
    }
    EXPECT_FALSE(makeStoreLocation("/data", "../x", "u1")) << "the scope key names a directory too";
}

TEST(StoreLocationPaths, FollowTheStoreLayout)
{
    // The prefixes are added whatever the id looks like, so "u_7" becomes "u_u_7.sqlite" and not
    // "u_7.sqlite".
    const StoreLocation location{"/data/Quellory", "0123abcd", "u_7"};
    EXPECT_EQ(storeDirectory(location), "/data/Quellory/store/s_0123abcd");
    EXPECT_EQ(databaseFile(location), "/data/Quellory/store/s_0123abcd/u_u_7.sqlite");
    EXPECT_EQ(legacyCacheDirectory(location), "/data/Quellory/entity_cache/s_0123abcd/u_u_7");
    EXPECT_EQ(databaseFiles(location), (QStringList{"/data/Quellory/store/s_0123abcd/u_u_7.sqlite",
                                                    "/data/Quellory/store/s_0123abcd/u_u_7.sqlite-wal",
                                                    "/data/Quellory/store/s_0123abcd/u_u_7.sqlite-shm",
                                                    "/data/Quellory/store/s_0123abcd/u_u_7.sqlite-journal"}));
}

class StoreFilesTest : public StoreFileTest {
protected:
    StoreLocation location(const QString &userId) const { return {m_dir.path(), "k1", userId}; }

    // Opening for writing also empties a file that exists already, so this must not be pointed at
    // a database whose contents matter.
    static void touch(const QString &file)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // The user "x" is a filler, since the directory depends only on the root and the scope key.
    // Folders are listed as well, so a leftover folder of upload copies shows up in the
    // comparisons.
    QStringList filesInStore() const
    {
        return QDir(storeDirectory(location("x")))
            .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    // A real store of `userId` with `sql` run in it, left with a WAL beside it.
    void makeStore(const QString &userId, const std::string &sql)
    {
        const QString file = databaseFile(location(userId));
        // The first open creates the tables; only then can the plain connection below insert into
        // them.
        openAndClose(file);
        Connection connection(file);
        if (!sql.empty())
            connection.exec(sql);
        touch(file + "-journal");
    }
};

TEST_F(StoreFilesTest, OpeningCreatesPrivateDirectories)
{
    const QString file = databaseFile(location("u1"));
    openAndClose(file);
    for (const QString &directory : {m_dir.filePath("store"), storeDirectory(location("u1"))}) {
        // The mask keeps the group and other bits and leaves out the owner's, so the result is
        // empty only if nobody but the owner has access.
        EXPECT_EQ(QFileInfo(directory).permissions() &
                      (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther | QFile::WriteGroup |
                       QFile::WriteOther | QFile::ExeGroup),
                  QFile::Permissions())
            << directory.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(StoreFilesTest, DeletingAStoreRemovesTheFileAndWhicheverCompanionsExist)
{
    // With the first set only the database file exists, and the empty log checked below shows that
    // a missing companion does not count as a failed delete.
    const std::vector<QStringList> companionSets{{}, {"-wal", "-shm"}, {"-wal", "-shm", "-journal"}};
    for (const auto &companions : companionSets) {
        const QString file = databaseFile(location("u1"));
        touch(file);
        for (const auto &suffix : companions)
            touch(file + suffix);
        touch(databaseFile(location("u2")));
        // The copies of uploads the service does not have yet go with their store.
        QDir().mkpath(uploadCopiesDirectory(location("u1")));
        touch(uploadCopiesDirectory(location("u1")) + "/kept-copy");

        LogCapture log;
        deleteDatabaseFiles(location("u1"));
        EXPECT_EQ(filesInStore(), QStringList{"u_u2.sqlite"});
        EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
    }
}

TEST_F(StoreFilesTest, DeleteFailureIsLoggedByFileNameAndTheRestAreTried)
{
    const QString file = databaseFile(location("u1"));
    touch(file);
    QDir().mkpath(file + "-wal/inside"); // a non-empty directory cannot be removed as a file
    touch(file + "-shm");
    LogCapture log;
    deleteDatabaseFiles(location("u1"));
    // The "-shm" file comes after "-wal" in databaseFiles, so its absence shows that the loop went
    // on past the failure.
    EXPECT_EQ(filesInStore(), QStringList{"u_u1.sqlite-wal"});
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].startsWith("[StoreScope] could not delete u_u1.sqlite-wal: "))
        << log.lines()[0].toStdString();
}

TEST_F(StoreFilesTest, DiscardOthersKeepsOtherUsersStoresWithUnsyncedWork)
{
    struct Case {
        const char *userId;
        std::string sql;
        bool kept;
    };
    // "clean" holds a synced row and "empty" none, so neither has anything to lose. Each of the
    // others holds a single piece of unsynced work, which must be enough to keep the whole store.
    const std::vector<Case> cases{
        {"clean", "INSERT INTO entity_rows (type, id, data) VALUES ('task', 't', '{}')", false},
        {"empty", "", false},
        {"outbox",
         "INSERT INTO outbox (op_id, idempotency_key, kind, endpoint, method, created_at) "
         "VALUES ('op', 'k', 'x', '/x', 'POST', 1)",
         true},
        {"conflict",
         "INSERT INTO conflicts (entity_root, entity_id, endpoint, method, local, server, created_at) "
         "VALUES ('tasks', 't', '/tasks/t', 'PUT', '{}', '{}', 1)",
         true},
        {"pending", "INSERT INTO entity_rows (type, id, data, pending) VALUES ('task', 't', '{}', 1)", true},
        {"draft", "INSERT INTO entity_rows (type, id, data) VALUES ('editor_draft', 'n', '{}')", true},
        {"upload", "INSERT INTO entity_rows (type, id, data) VALUES ('pending_upload', 'p', '{}')", true},
    };
    for (const auto &c : cases)
        makeStore(c.userId, c.sql);
    makeStore("me", "");
    touch(storeDirectory(location("x")) + "/u_gone.sqlite-wal"); // a companion without its database
    // A foreign file and a folder whose name merely starts with "u_" are not stores and must be
    // left alone.
    touch(storeDirectory(location("x")) + "/notes.txt");
    QDir().mkpath(storeDirectory(location("x")) + "/u_folder");
    // One folder of copies belongs to a store that goes and one to a store that stays, so both
    // outcomes are checked below.
    QDir().mkpath(uploadCopiesDirectory(location("clean")));
    QDir().mkpath(uploadCopiesDirectory(location("upload")));

    discardOthers(location("me"));

    const QStringList files = filesInStore();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.userId);
        const QString name = QStringLiteral("u_%1.sqlite").arg(c.userId);
        EXPECT_EQ(files.contains(name), c.kept);
        EXPECT_EQ(files.contains(name + "-journal"), c.kept) << "companions follow their database";
    }
    for (const QString kept : {"u_me.sqlite", "u_me.sqlite-journal", "notes.txt", "u_folder"})
        EXPECT_TRUE(files.contains(kept)) << kept.toStdString();
    EXPECT_FALSE(files.contains("u_gone.sqlite-wal"));
    EXPECT_FALSE(files.contains("u_clean.uploads")) << "upload copies go with their store";
    EXPECT_TRUE(files.contains("u_upload.uploads")) << "and stay with a kept one";
}

TEST_F(StoreFilesTest, DiscardOthersKeepsAFileItCannotInspect)
{
    makeStore("me", "");
    const QString broken = databaseFile(location("broken"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // These bytes lack the header of an SQLite file, so nobody can tell whether unsynced work
        // was in it. The file is therefore kept and the failure logged.
        file.write(QByteArray(4096, 'x'));
    }
    LogCapture log;
    discardOthers(location("me"));
    EXPECT_TRUE(QFileInfo::exists(broken));
    EXPECT_TRUE(log.contains("[StoreScope] discard failed: u_broken.sqlite: "))
        << log.lines().join('\n').toStdString();
}

TEST_F(StoreFilesTest, AnotherUserWhoseIdStartsWithOursIsNotTakenForUs)
{
    // "u_ab_c.sqlite" also starts with "u_ab", so the current user's store has to be recognised by
    // its full name. A comparison by prefix would keep both stores.
    makeStore("ab", "");
    makeStore("ab_c", "");
    discardOthers(location("ab"));
    EXPECT_EQ(filesInStore(), (QStringList{"u_ab.sqlite", "u_ab.sqlite-journal"}));
}

} // namespace
} // namespace quellory
