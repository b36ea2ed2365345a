/*
 * Follows EntityCache, which keeps one store file for each service scope and user, through
 * opening, switching, closing, sign-out, account removal, damage and the import of the older JSON
 * files, and then CacheBootScope, which restores the last user and limits how long start-up waits.
 * Many tests act through the cache and then look at the file itself, by its existence or by a
 * count over a separate connection. Cache writes are queued, so settle comes before such a look.
 * Caches given the same StoreReleaseBus stand for windows that must release a store before one of
 * them deletes it.
 */
#include "core/store/cache_boot_scope.h"
#include "core/store/entity_cache.h"
#include "core/store/store_row_readers.h"
#include "platform/log/log.h"
#include "platform/async/detach.h"
#include "tests/core/store/store_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace quellory {
namespace {

using testing::runToEnd;

const QString kScope = QStringLiteral("scope_a");

Json row(const std::string &id, qint64 version)
{
    return Json{{"id", id}, {"title", "t" + id}, {"version", version}};
}

// Caches over one temporary root; each test makes the windows it needs.
class StoreScopeTest : public testing::StoreFileTest {
protected:
    // This body runs before the base class is destroyed, so the caches close while the temporary
    // directory still exists. A cache that a test closed already is closed again here, which must
    // do no harm.
    ~StoreScopeTest() override
    {
        for (const auto &cache : m_caches)
            runToEnd(cache->close());
    }

    EntityCache &makeCache(std::shared_ptr<StoreReleaseBus> bus = nullptr)
    {
        EntityCacheOptions options;
        options.rootDirectory = m_dir.path();
        // The cache asks for the key through this callback, so assigning m_scopeKey moves a living
        // cache to another service. location() reads the same member, so a path worked out after
        // the change belongs to the new service.
        options.serverScopeKey = [this] { return m_scopeKey; };
        options.releaseBus = std::move(bus);
        m_caches.push_back(std::make_unique<EntityCache>(options));
        return *m_caches.back();
    }

    StoreLocation location(const QString &user) const
    {
        // The result is dereferenced unchecked, so the user and the scope key must be valid names.
        // A test of an invalid id has to hand it to the cache directly.
        return *makeStoreLocation(m_dir.path(), m_scopeKey, user);
    }
    QString fileOf(const QString &user) const { return databaseFile(location(user)); }

    // Waits for the queued writes first, then for the stores the cache has already left to finish
    // closing. After that a second connection sees the final contents, and a deleted file is
    // really gone.
    static void settle(EntityCache &cache)
    {
        runToEnd(cache.pendingWrites());
        runToEnd(cache.earlierStoresClosed());
    }

    // One statement's single integer answer, read straight from the file.
    static qint64 count(const QString &file, const std::string &sql)
    {
        Connection connection(file);
        // -1 stands for "no value" and cannot be mistaken for a real count.
        return connection.queryValue<qint64>(sql).value_or(-1);
    }

    QString m_scopeKey = kScope;
    std::vector<std::unique_ptr<EntityCache>> m_caches;
};

TEST_F(StoreScopeTest, EachServiceAndUserHasItsOwnStoreAndOnlyTheCurrentUserIsKept)
{
    EntityCache &cache = makeCache();
    cache.setUser(QStringLiteral("alice"));
    cache.putOne(QStringLiteral("task"), QStringLiteral("a1"), row("a1", 1));
    settle(cache);

    // No setUser follows: the changed key alone has to send the next write to another file. The
    // count below is 1 for the new file, so row a1 did not come along.
    m_scopeKey = QStringLiteral("scope_b");
    cache.putOne(QStringLiteral("task"), QStringLiteral("b1"), row("b1", 1));
    settle(cache);
    EXPECT_TRUE(QFileInfo::exists(fileOf(QStringLiteral("alice"))));
    EXPECT_EQ(count(fileOf(QStringLiteral("alice")), "SELECT COUNT(*) FROM entity_rows"), 1);

    // Back to the first service: its store is found again, with only its own rows.
    m_scopeKey = kScope;
    const auto rows = runToEnd(cache.readSnapshot(QStringLiteral("task")));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front()["id"], "a1");

    // Another user on the same service: the earlier user's synced store goes when the new one opens.
    cache.setUser(QStringLiteral("bob"));
    // The earlier user's store is removed when the new one opens, so the test has to open it and
    // not just set the user. Alice's only row is synced, hence nothing holds her file back.
    ASSERT_TRUE(runToEnd(cache.openStore()));
    for (const QString &file : databaseFiles(location(QStringLiteral("alice"))))
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_TRUE(QFileInfo::exists(fileOf(QStringLiteral("bob"))));
}

TEST_F(StoreScopeTest, TheRootIsResolvedOnceAndAMissingDirectoryMeansNoStore)
{
    struct Case {
        std::optional<QString> supportDirectory;
        bool opens;
    };
    const QString support = path(QStringLiteral("support"));
    for (const Case &c : {Case{support, true}, Case{std::nullopt, false}}) {
        int asked = 0;
        EntityCacheOptions options;
        options.serverScopeKey = [] { return kScope; };
        // No rootDirectory is set in these options, so the cache has to ask here.
        options.applicationSupportDirectory = [&] {
            ++asked;
            return c.supportDirectory;
        };
        EntityCache cache(options);
        cache.setUser(QStringLiteral("alice"));
        EXPECT_FALSE(cache.storeHandle()) << "no store before the root is known";
        LogCapture log;
        // The second attempt must use the first answer, so asked stays at 1 even when that answer
        // was "no directory".
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_EQ(bool(runToEnd(cache.openStore())), c.opens);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(log.contains(QStringLiteral("[EntityCache] No store directory: ")), !c.opens);
        if (c.opens) {
            EXPECT_TRUE(
                QFileInfo::exists(support + QStringLiteral("/Quellory/store/s_scope_a/u_alice.sqlite")));
            EXPECT_NO_THROW(runToEnd(cache.ready()));
        } else {
            EXPECT_ANY_THROW(runToEnd(cache.ready()));
        }
        runToEnd(cache.close());
    }
}

TEST_F(StoreScopeTest, ClosingTwiceClosesOnceAfterTheQueuedWritesAndOpensNothingMore)
{
    EntityCache &cache = makeCache();
    cache.setUser(QStringLiteral("alice"));
    cache.putOne(QStringLiteral("task"), QStringLiteral("t1"), row("t1", 1));
    QCoro::Task<> first = cache.close();
    // Both closes are started before either is awaited, and the later one is awaited first, so
    // neither may depend on the other being awaited.
    QCoro::Task<> second = cache.close();
    runToEnd(std::move(second));
    runToEnd(std::move(first));
    EXPECT_EQ(count(fileOf(QStringLiteral("alice")), "SELECT COUNT(*) FROM entity_rows"), 1);
    EXPECT_FALSE(runToEnd(cache.openStore()));
    // A write after the close is dropped without an error, so the count stays at 1.
    cache.putOne(QStringLiteral("task"), QStringLiteral("t2"), row("t2", 1));
    settle(cache);
    EXPECT_EQ(count(fileOf(QStringLiteral("alice")), "SELECT COUNT(*) FROM entity_rows"), 1);
}

TEST_F(StoreScopeTest, SignOutDeletesTheStoreOnlyWhenNothingUnsyncedIsLeft)
{
    struct Case {
        const char *name;
        std::string unsynced; // a statement leaving unsynced work behind, or empty
        bool fileStays;
    };
    const Case cases[] = {
        {"nothing pending", "", false},
        {"pending edit", "UPDATE entity_rows SET pending = 1 WHERE id = 'p1'", true},
        {"editor draft", "INSERT INTO entity_rows (type, id, data) VALUES ('editor_draft', 'd1', '{}')",
         true},
        {"outbox entry",
         "INSERT INTO outbox (op_id, idempotency_key, kind, endpoint, method, created_at) "
         "VALUES ('o1', 'k1', 'update', '/tasks/p1', 'PUT', 1)",
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Spaces are not allowed in an id, so "pending edit" becomes "u_pending_edit". Each case
        // thus has a valid user and a file of its own.
        const QString user =
            QStringLiteral("u_") + QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_'));
        EntityCache &cache = makeCache();
        cache.setUser(user);
        runToEnd(cache.replaceCollection(QStringLiteral("task"), {row("p1", 1), row("s1", 1)}));
        // The rows must be in the file before the next step, because the pending edit case updates
        // p1 there.
        settle(cache);
        if (!c.unsynced.empty()) {
            // Written beside the cache, as the offline queue would.
            const auto database = runToEnd(cache.openStore())->database;
            runToEnd(database->execute(QString::fromStdString(c.unsynced)));
        }
        runToEnd(cache.signOutClear());
        settle(cache);
        ASSERT_EQ(QFileInfo::exists(fileOf(user)), c.fileStays);
        if (c.fileStays) {
            // A file that stays must still lose its synced part: s1 and the collection metadata
            // go, whatever kept the file.
            EXPECT_EQ(count(fileOf(user), "SELECT COUNT(*) FROM entity_rows WHERE id = 's1'"), 0);
            EXPECT_EQ(count(fileOf(user), "SELECT COUNT(*) FROM collection_meta"), 0);
        }
    }
}

// The bytes a damaged store file is made of; `sound` is a real store with rows in several pages.
QByteArray damaged(const QByteArray &sound, const std::string &how)
{
    // 23 bytes repeated 200 times give 4600 bytes without an SQLite header. The other two kinds
    // keep the header, which is 100 bytes long, so they still look like a database at first and
    // fail only when the missing pages are needed.
    if (how == "garbage")
        return QByteArray("this was never a store ").repeated(200);
    if (how == "truncated")
        return sound.left(sound.size() / 2);
    return sound.left(100); // a header and nothing after it
}

TEST_F(StoreScopeTest, AnUnreadableStoreIsMovedAsideWithItsCompanionsAndAFreshOneOpens)
{
    for (const std::string how : {"garbage", "truncated", "header only"}) {
        SCOPED_TRACE(how);
        // Each kind of damage gets its own root, so a file moved aside in one round cannot be
        // counted in the next.
        QTemporaryDir root;
        EntityCacheOptions options;
        options.rootDirectory = root.path();
        options.serverScopeKey = [] { return kScope; };
        const StoreLocation where = *makeStoreLocation(root.path(), kScope, QStringLiteral("alice"));
        const QString file = databaseFile(where);
        {
            EntityCache writer(options);
            writer.setUser(QStringLiteral("alice"));
            std::vector<Json> rows;
            for (int i = 0; i < 400; ++i)
                rows.push_back(row("r" + std::to_string(i), 1));
            runToEnd(writer.replaceCollection(QStringLiteral("task"), rows));
            settle(writer);
            // SQLite moves the log into the main file when the last connection closes, so the
            // bytes read below hold all 400 rows.
            runToEnd(writer.close());
        }
        QFile sound(file);
        ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
        const QByteArray bad = damaged(sound.readAll(), how);
        sound.close();
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bad);
            QFile wal(file + QStringLiteral("-wal"));
            ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
            wal.write("left by the crash");
        }

        LogCapture log;
        EntityCache cache(options);
        int told = 0;
        // The signal is connected before the user is set, because the damage can be found as soon
        // as the store opens.
        QObject::connect(&cache, &EntityCache::storeSetAside, [&told] { ++told; });
        cache.setUser(QStringLiteral("alice"));
        // Edits work at once on a fresh store, and survive a reopen.
        cache.putOne(QStringLiteral("task"), QStringLiteral("n1"), row("n1", 1));
        settle(cache);
        // After the reset the rows must come from the file again. Exactly one is expected: n1 was
        // saved, and none of the 400 old rows came back.
        cache.reset();
        const auto rows = runToEnd(cache.readSnapshot(QStringLiteral("task")));
        ASSERT_TRUE(rows);
        ASSERT_EQ(rows->size(), 1u);
        EXPECT_EQ(rows->front()["id"], "n1");

        // Told once, however often the store opens, and to its own user only; the old bytes and the
        // log beside them are kept.
        EXPECT_EQ(told, 1);
        cache.setUser(QStringLiteral("carol"));
        // Taking the list answers for the current user and empties it. Carol gets nothing and does
        // not use up Alice's notice; Alice gets one path, and her second call returns none.
        EXPECT_TRUE(cache.takeSetAsideStores().isEmpty());
        cache.setUser(QStringLiteral("alice"));
        const QStringList aside = cache.takeSetAsideStores();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(cache.takeSetAsideStores().isEmpty());
        EXPECT_EQ(QFileInfo(aside.front()).dir(), QFileInfo(file).dir());
        // The new name does not have the "u_<id>.sqlite" form of a store, and Bob's sign-in at the
        // end, which discards other users' stores, must leave it alone.
        EXPECT_TRUE(QFileInfo(aside.front()).fileName().startsWith(QStringLiteral("unreadable-")));
        QFile kept(aside.front());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bad);
        QFile keptWal(aside.front() + QStringLiteral("-wal"));
        ASSERT_TRUE(keptWal.open(QIODevice::ReadOnly));
        EXPECT_EQ(keptWal.readAll(), QByteArray("left by the crash"));
        EXPECT_TRUE(log.contains(QStringLiteral("[EntityCache] unreadable store moved aside")));

        // Another user signing in on this service keeps it too.
        cache.setUser(QStringLiteral("bob"));
        ASSERT_TRUE(runToEnd(cache.openStore()));
        EXPECT_TRUE(QFileInfo::exists(aside.front()));
        runToEnd(cache.close());
    }
}

TEST_F(StoreScopeTest, ASoundStoreIsNeverMovedAside)
{
    EntityCache &cache = makeCache();
    int told = 0;
    QObject::connect(&cache, &EntityCache::storeSetAside, [&told] { ++told; });
    cache.setUser(QStringLiteral("alice"));
    cache.putOne(QStringLiteral("task"), QStringLiteral("a1"), row("a1", 1));
    settle(cache);
    // The store is opened a second time after a reset, so a false alarm on reopening would show
    // here too.
    cache.reset();
    ASSERT_TRUE(runToEnd(cache.openStore()));
    EXPECT_EQ(count(fileOf(QStringLiteral("alice")), "SELECT COUNT(*) FROM entity_rows"), 1);
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(cache.takeSetAsideStores().isEmpty());
}

TEST_F(StoreScopeTest, AQuickSignInAgainKeepsTheStoreItReopened)
{
    const auto bus = std::make_shared<StoreReleaseBus>();
    EntityCache &main = makeCache(bus);
    EntityCache &secondary = makeCache(bus);
    const QString user = QStringLiteral("alice");
    for (EntityCache *cache : {&main, &secondary}) {
        cache->setUser(user);
        ASSERT_TRUE(runToEnd(cache->openStore()));
    }

    // While the sign-out waits for the other window to let go of the store, the same user signs
    // in again in the main window and the reopened store takes a write.
    bool signedInAgain = false;
    // This runs inside main.signOutClear(), at the point where the second window has reset. The
    // store is then about to be deleted, which is the moment a new sign-in has to be able to stop.
    QObject::connect(&secondary, &EntityCache::resetHappened, &main, [&] {
        // The reset signal may come more than once, and the new sign-in must happen just once.
        if (signedInAgain)
            return;
        signedInAgain = true;
        main.detach();
        main.setUser(user);
        main.putOne(QStringLiteral("task"), QStringLiteral("n1"), row("n1", 1));
        // Waiting here puts the row on disk before the sign-out continues, so deleting the file
        // now would lose a finished write.
        runToEnd(main.pendingWrites());
    });
    runToEnd(main.signOutClear());
    // Without this check the test could go on although the sign-in in the middle had never run.
    ASSERT_TRUE(signedInAgain);
    settle(main);
    ASSERT_TRUE(QFileInfo::exists(fileOf(user)));
    EXPECT_EQ(count(fileOf(user), "SELECT COUNT(*) FROM entity_rows WHERE id = 'n1'"), 1);
}

TEST_F(StoreScopeTest, AReaderWokenBySignOutNeitherKeepsNorRemakesTheStore)
{
    EntityCache &cache = makeCache();
    const QString user = QStringLiteral("carol");
    cache.setUser(user);
    runToEnd(cache.replaceCollection(QStringLiteral("task"), {row("s1", 1)}));
    settle(cache);
    // What the window's cache-backed lists do on a reset: read the kind again at once.
    int reads = 0;
    QObject::connect(&cache, &EntityCache::resetHappened, &cache, [&] {
        ++reads;
        // Nobody awaits this read, so it is still under way while the sign-out goes on. It must
        // neither hold the file open nor create it anew.
        detach(cache.readRowList(QStringLiteral("task")), QStringLiteral("test"));
    });
    runToEnd(cache.signOutClear());
    settle(cache);
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(QFileInfo::exists(fileOf(user)));
    EXPECT_FALSE(runToEnd(cache.openStore())) << "the signed-out store stays closed";
    settle(cache);
    EXPECT_FALSE(QFileInfo::exists(fileOf(user)));

    // Once the cache is scoped again, the user's store opens again.
    cache.setUser(user);
    // Setting the user again lifts the block, even though it is the same user who signed out.
    EXPECT_TRUE(runToEnd(cache.openStore()));
}

TEST_F(StoreScopeTest, DeletingAStoreFirstClosesItInTheOtherWindows)
{
    const auto bus = std::make_shared<StoreReleaseBus>();
    EntityCache &main = makeCache(bus);
    EntityCache &secondary = makeCache(bus);
    EntityCache &otherUser = makeCache(bus);
    const QString user = QStringLiteral("alice");
    for (EntityCache *cache : {&main, &secondary}) {
        cache->setUser(user);
        cache->putOne(QStringLiteral("task"), QStringLiteral("s1"), row("s1", 1));
        settle(*cache);
    }
    // Bob's store is deliberately not opened: opening it would discard Alice's synced store before
    // the sign-out under test. His window only has to show that a release for Alice leaves other
    // users alone.
    otherUser.setUser(QStringLiteral("bob"));
    // The second window must really hold the store open, or there would be nothing for it to let
    // go of.
    ASSERT_TRUE(runToEnd(secondary.openStore()));

    runToEnd(main.signOutClear());
    settle(main);
    EXPECT_FALSE(QFileInfo::exists(fileOf(user)));
    EXPECT_FALSE(secondary.userId()) << "the other window let go of the deleted store";
    EXPECT_EQ(otherUser.userId(), QStringLiteral("bob"));
    // A late write of the other window cannot bring the deleted store back.
    secondary.putOne(QStringLiteral("task"), QStringLiteral("late"), row("late", 1));
    settle(secondary);
    // The companions are checked as well, since a late write could leave a log behind even without
    // the main file.
    for (const QString &file : databaseFiles(location(user)))
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
}

TEST_F(StoreScopeTest, ForgettingAnAccountDeletesItsStoreAndOlderCache)
{
    EntityCache &cache = makeCache();
    // The pending mark also matters for the setup: when the second user's store opens, it would
    // otherwise discard the first user's file, and forgetAccount would find nothing to delete.
    for (const QString &user : {QStringLiteral("gone_other"), QStringLiteral("gone_current")}) {
        cache.setUser(user);
        runToEnd(cache.replaceCollection(QStringLiteral("task"), {row("s1", 1)}));
        // An unsynced edit would keep the store at sign-out; a deleted account keeps nothing.
        runToEnd(runToEnd(cache.openStore())
                     ->database->execute(QStringLiteral("UPDATE entity_rows SET pending = 1")));
        settle(cache);
    }
    const QString legacy = legacyCacheDirectory(location(QStringLiteral("gone_other")));
    ASSERT_TRUE(QDir().mkpath(legacy));

    runToEnd(cache.forgetAccount(QStringLiteral("gone_other")));
    // Forgetting someone else must not sign the current user out. The next call forgets the
    // current user, and only then does userId become empty.
    EXPECT_EQ(cache.userId(), QStringLiteral("gone_current"));
    EXPECT_FALSE(QFileInfo::exists(fileOf(QStringLiteral("gone_other"))));
    EXPECT_FALSE(QFileInfo::exists(legacy));

    runToEnd(cache.forgetAccount(QStringLiteral("gone_current")));
    settle(cache);
    EXPECT_FALSE(cache.userId());
    EXPECT_FALSE(QFileInfo::exists(fileOf(QStringLiteral("gone_current"))));

    // An identifier that cannot name a store never reaches the file system.
    runToEnd(cache.forgetAccount(QStringLiteral("../store")));
    EXPECT_TRUE(QFileInfo::exists(m_dir.path() + QStringLiteral("/store")));
}

void writeFile(const QString &file, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    // A fatal assertion leaves only this helper. The calling test goes on without the file and
    // fails at its own checks.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

TEST_F(StoreScopeTest, TheOlderJsonCacheIsImportedOnceSkippingACorruptKind)
{
    const QString legacy = legacyCacheDirectory(location(QStringLiteral("alice")));
    // The rows under "previous_rows" of the checkpoint take the place of the file's own rows, so
    // the import yields t2 and not t1.
    writeFile(
        legacy + QStringLiteral("/task.json"),
        R"({"t1": {"id": "t1", "version": 3}, "_sync_checkpoint": {"previous_rows": {"t2": {"id": "t2"}}}})");
    // "bad" is a number and not an object, so it is skipped on its own while n1 is imported.
    writeFile(legacy + QStringLiteral("/note.json"), R"({"n1": {"id": "n1", "version": 1}, "bad": 4})");
    // This file cannot be parsed, so the whole kind is left out. Reading it later gives no
    // snapshot at all, which differs from an empty one.
    writeFile(legacy + QStringLiteral("/habit.json"), "{not json");
    // The 7 is not a timestamp, so notes are imported without a fetch time.
    writeFile(legacy + QStringLiteral("/_meta.json"), R"({"task": "2026-01-02T03:04:05Z", "note": 7})");

    LogCapture log;
    {
        EntityCache &cache = makeCache();
        cache.setUser(QStringLiteral("alice"));
        const auto tasks = runToEnd(cache.readSnapshot(QStringLiteral("task")));
        ASSERT_TRUE(tasks);
        ASSERT_EQ(tasks->size(), 1u);
        EXPECT_EQ(tasks->front()["id"], "t2");
        EXPECT_TRUE(cache.fetchedAt(QStringLiteral("task")));
        EXPECT_FALSE(cache.fetchedAt(QStringLiteral("note")));
        EXPECT_EQ(runToEnd(cache.readSnapshot(QStringLiteral("note")))->size(), 1u);
        EXPECT_FALSE(runToEnd(cache.readSnapshot(QStringLiteral("habit"))));
    }
    EXPECT_TRUE(log.contains(QStringLiteral("[EntityCache] imported 2 types from files")));
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + QStringLiteral("/entity_cache")));
    const QString file = fileOf(QStringLiteral("alice"));
    // The reference made in the block is out of scope, but the fixture still owns the cache, so it
    // is reached through the list.
    settle(*m_caches.back());
    // 2026-01-02T03:04:05Z is 1767323045 seconds after the Unix epoch, and the store keeps
    // milliseconds.
    EXPECT_EQ(count(file, "SELECT fetched_at FROM collection_meta WHERE type = 'task'"), 1767323045000);

    // A second window opening the same store finds nothing more to import.
    log.clear();
    EntityCache &again = makeCache();
    again.setUser(QStringLiteral("alice"));
    ASSERT_TRUE(runToEnd(again.openStore()));
    EXPECT_FALSE(log.contains(QStringLiteral("imported")));
}

// A warm-up as the store's first read comes after the import, and shows what it brought.
TEST_F(StoreScopeTest, AWarmUpAsTheStoresFirstReadShowsWhatTheOlderCacheBrought)
{
    writeFile(legacyCacheDirectory(location(QStringLiteral("alice"))) + QStringLiteral("/task.json"),
              R"({"t1": {"id": "t1", "version": 3}})");
    EntityCache &cache = makeCache();
    cache.setUser(QStringLiteral("alice"));
    runToEnd(cache.warmUp({QStringLiteral("task")}));
    // rowsNow answers from memory without waiting, so the warm-up must have placed the imported
    // rows there already.
    const auto tasks = cache.rowsNow(QStringLiteral("task"));
    ASSERT_TRUE(tasks);
    ASSERT_EQ(tasks->size(), 1u);
    EXPECT_EQ(tasks->front()->id().value_or(QString()), QStringLiteral("t1"));
}

// Preferences in memory that can be told to fail.
class MemoryPreferences final : public ScopePreferences {
public:
    QCoro::Task<std::optional<QString>> text(QString key) override
    {
        // The function is a coroutine, so this exception is kept in the task and reaches whoever
        // awaits it, not the line that makes the call.
        if (failing)
            throw std::runtime_error("preferences unavailable");
        const auto found = values.find(key);
        co_return found == values.end() ? std::nullopt : std::optional<QString>(found->second);
    }
    QCoro::Task<> setText(QString key, QString value) override
    {
        if (failing)
            throw std::runtime_error("preferences unavailable");
        values[key] = value;
        // Without a co_return the function would not be a coroutine and would have to return a
        // task itself.
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        values.erase(key);
        co_return;
    }

    std::map<QString, QString> values;
    bool failing = false;
};

const QString kLastActive = QString::fromLatin1(CacheBootScope::lastActiveUserKey);

TEST_F(StoreScopeTest, TheBootScopeRestoresOnlyAValidLastActiveUser)
{
    struct Case {
        std::optional<QString> stored;
        bool scoped;
        std::optional<QString> storedAfter;
    };
    const QString good = QStringLiteral("user_1-A");
    // A valid id is restored and stays stored. An id that cannot name a store opens no scope and
    // is also removed from the preferences, so the next start does not meet it again.
    const Case cases[] = {
        {std::nullopt, false, std::nullopt},
        {QString(), false, QString()},
        {good, true, good},
        {QStringLiteral("a/b"), false, std::nullopt},
        {QStringLiteral("a.b"), false, std::nullopt},
    };
    SystemScheduler scheduler;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("<none>")).toStdString());
        EntityCache &cache = makeCache();
        CacheBootScope boot(cache, scheduler);
        const auto preferences = std::make_shared<MemoryPreferences>();
        if (c.stored)
            preferences->values[kLastActive] = *c.stored;
        boot.followUser(preferences);
        EXPECT_EQ(runToEnd(boot.restoreScope(preferences)), c.scoped);
        EXPECT_EQ(cache.userId().has_value(), c.scoped);
        const auto found = preferences->values.find(kLastActive);
        EXPECT_EQ(found == preferences->values.end() ? std::nullopt : std::optional<QString>(found->second),
                  c.storedAfter);
    }
}

TEST_F(StoreScopeTest, ThePreferenceFollowsTheCachesUser)
{
    SystemScheduler scheduler;
    EntityCache &cache = makeCache();
    CacheBootScope boot(cache, scheduler);
    const auto preferences = std::make_shared<MemoryPreferences>();
    boot.followUser(preferences);
    cache.setUser(QStringLiteral("alice"));
    settle(cache);
    EXPECT_EQ(preferences->values[kLastActive], QStringLiteral("alice"));
    cache.detach();
    settle(cache);
    EXPECT_FALSE(preferences->values.contains(kLastActive));

    LogCapture log;
    preferences->failing = true;
    // The write fails, yet nothing may be thrown: losing the remembered user costs only the early
    // start, so the failure goes to the log.
    runToEnd(CacheBootScope::mirrorScope(preferences, QStringLiteral("bob")));
    EXPECT_TRUE(
        log.contains(QStringLiteral("[cacheBootScope] could not mirror scope: preferences unavailable")));
}

TEST_F(StoreScopeTest, AWarmUpNeverHoldsTheBootPastItsLimit)
{
    // A store whose preparation takes far longer than the limit.
    EntityCacheOptions options;
    options.rootDirectory = m_dir.path();
    options.serverScopeKey = [] { return kScope; };
    LocalDatabaseOptions slow;
    // The pause comes before every schema step of a new file, so the preparation takes several
    // times 300 ms.
    slow.beforeSchemaStep = [](std::string_view) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    options.openDatabase = [slow](const QString &file) { return openLocalDatabase(file, slow); };
    m_caches.push_back(std::make_unique<EntityCache>(options));
    EntityCache &cache = *m_caches.back();
    cache.setUser(QStringLiteral("alice"));

    SystemScheduler scheduler;
    bool frameAsked = false;
    CacheBootScope boot(cache, scheduler, [&frameAsked]() -> QCoro::Task<> {
        frameAsked = true;
        // The returned task is finished at once, so the frame itself adds no waiting to the
        // deferred warm-up.
        return []() -> QCoro::Task<> { co_return; }();
    });
    const auto started = std::chrono::steady_clock::now();
    runToEnd(boot.warmUp());
    const auto waited = std::chrono::steady_clock::now() - started;
    // The bounds leave 250 ms for waking up late and 5 ms for a timer that fires slightly early.
    // The lower one shows that the boot did wait for the store and did not give up at once.
    EXPECT_LT(waited, CacheBootScope::warmUpLimit + std::chrono::milliseconds(250));
    EXPECT_GE(waited, CacheBootScope::warmUpLimit - std::chrono::milliseconds(5));
    // The session's restore asks again for the same store: its limit has passed already.
    const auto restoreStarted = std::chrono::steady_clock::now();
    runToEnd(boot.warmUp());
    EXPECT_LT(std::chrono::steady_clock::now() - restoreStarted, std::chrono::milliseconds(100));
    // The deferred part has no such limit here, so it may wait until the slow store is ready; by
    // its end the frame must have been asked for.
    runToEnd(boot.deferredWarmUp());
    EXPECT_TRUE(frameAsked);
    settle(cache);
}

// The first screens read while the warm-up runs, the boot no longer waiting for it: a screen's read
// of a kind the warm-up reads joins that read (a second read of a large kind would double its time
// and its memory), and the deferred kinds are read after the boot kinds, not beside them.
TEST_F(StoreScopeTest, ReadsDuringTheWarmUpJoinItAndTheDeferredKindsComeAfter)
{
    {
        EntityCache &filling = makeCache();
        filling.setUser(QStringLiteral("alice"));
        for (const QString &kind : {QStringLiteral("task"), QStringLiteral("person"), QStringLiteral("note")})
            runToEnd(filling.replaceCollection(kind, {row("1", 1), row("2", 1)}));
        settle(filling);
        // The filling cache is closed and a new one used below, so nothing is in memory and each
        // kind has to be read from the file.
        runToEnd(filling.close());
    }
    EntityCacheOptions options;
    options.rootDirectory = m_dir.path();
    options.serverScopeKey = [] { return kScope; };
    QStringList reads;
    // Notes each read of a kind from the store, in order. A caller that joins a running read adds
    // no entry.
    options.afterKindRead = [&reads](const QString &kind) { reads.append(kind); };
    m_caches.push_back(std::make_unique<EntityCache>(options));
    EntityCache &cache = *m_caches.back();
    cache.setUser(QStringLiteral("alice"));

    SystemScheduler scheduler;
    CacheBootScope boot(cache, scheduler);
    // A QCoro task starts when it is called, not when it is awaited, so all three are under way
    // before the first runToEnd. The warm-up must come first, or the screen's read would have
    // nothing to join.
    auto warmUp = boot.warmUp();
    auto screen = cache.readSnapshot(QStringLiteral("task"));
    auto deferred = boot.deferredWarmUp();
    const auto tasks = runToEnd(std::move(screen));
    ASSERT_TRUE(tasks);
    EXPECT_EQ(tasks->size(), 2u);
    runToEnd(std::move(warmUp));
    runToEnd(std::move(deferred));
    // The warm-up and the screen both wanted this kind, and one entry shows that they shared a
    // single read.
    EXPECT_EQ(reads.count(QStringLiteral("task")), 1) << reads.join(u' ').toStdString();
    EXPECT_EQ(reads.count(QStringLiteral("person")), 1) << reads.join(u' ').toStdString();
    // "person" is a deferred kind and "note" a boot kind. The deferred call was made before the
    // warm-up had finished, so the order comes from its waiting and not from when it was started.
    EXPECT_GT(reads.indexOf(QStringLiteral("person")), reads.indexOf(QStringLiteral("note")))
        << reads.join(u' ').toStdString();
    settle(cache);
}

} // namespace
} // namespace quellory
