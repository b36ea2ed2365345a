/*
 * Runs the entity cache against real SQLite files under a temporary root and compares three views
 * of the same rows: what the cache answers from memory, what its store file holds, and what a
 * second cache reads back from that file. The fixture seeds files directly, drives the cache's
 * coroutine tasks with runToEnd, and drains the queued writes before it looks at a file. Memory
 * changes during the call while the store follows later, so most checks depend on which side is
 * read and when. The cases cover merging, pending marks, user switches, loading and the state that
 * makes a kind current.
 */
#include "core/store/entity_cache.h"
#include "core/store/store_row_readers.h"
#include "platform/log/log.h"
#include "tests/core/store/store_test_support.h"

#include <QFileInfo>

#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::runToEnd;

// Builds the JSON body of a row as the cache takes it. A version of nullopt leaves the key out
// altogether instead of writing a null.
Json row(const std::string &id, std::optional<qint64> version, const std::string &title = "t")
{
    Json value{{"id", id}, {"title", title}};
    if (version)
        value["version"] = *version;
    return value;
}

// A cache over a temporary root, scoped to a service whose key a test may change.
class EntityCacheTest : public testing::StoreFileTest {
protected:
    // The scope key is passed as a callback that reads m_scopeKey on each call, so a test can
    // change the service under a living cache by assigning the member. No user is set here; a test
    // that needs a store calls setUser itself.
    EntityCacheTest()
    {
        EntityCacheOptions options;
        options.rootDirectory = m_dir.path();
        options.serverScopeKey = [this] { return m_scopeKey; };
        m_cache = std::make_unique<EntityCache>(options);
    }
    // Stores close on the event loop: every cache is closed before the test ends.
    ~EntityCacheTest() override
    {
        // The destructor body runs before the members are destroyed, so the caches close while
        // m_scopeKey, which their callbacks read, and the temporary directory still exist.
        for (const auto &other : m_others)
            runToEnd(other->close());
        runToEnd(m_cache->close());
    }

    // The path depends on the current m_scopeKey as well as on the user: after a test changes the
    // key, the same user name leads to a different file. The location is dereferenced unchecked,
    // so the root, key and user must be ones a location can be made from.
    QString fileOf(const QString &user) const
    {
        return databaseFile(*makeStoreLocation(m_dir.path(), m_scopeKey, user));
    }

    // Creates the user's store and puts rows into it as an earlier session left them.
    void seed(const QString &user, const std::vector<EntityRow> &rows)
    {
        // The steps build on each other: the directory has to exist before the file can be opened,
        // and openAndClose has to run before the inserts because they expect the entity_rows table
        // to be there.
        const QString file = fileOf(user);
        makePrivateDirectory(QFileInfo(file).absolutePath());
        openAndClose(file);
        Connection connection(file);
        for (const EntityRow &r : rows) {
            // Only these eight columns are written, so the server copy and server version of a row
            // cannot be seeded this way. A row without a version is stored with version 0.
            connection.execute(
                "INSERT INTO entity_rows (type, id, data, version, pending, hidden, gone, fill) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                r.type.toStdString(), r.id.toStdString(), r.data.toStdString(), r.version.value_or(0),
                r.pending, r.hidden ? 1 : 0, r.gone ? 1 : 0, r.fill);
        }
    }

    // Stored rows of a kind, by identifier, once every queued write has run.
    std::map<QString, EntityRow> stored(const QString &user, const QString &kind)
    {
        // Both waits come before the file is opened: the first lets queued writes reach the
        // current store, the second lets the stores of earlier users finish closing, so a test may
        // ask about a user the cache has already left.
        runToEnd(m_cache->pendingWrites());
        runToEnd(m_cache->earlierStoresClosed());
        std::map<QString, EntityRow> rows;
        // A user whose file is not there yields an empty map, the same answer as a store without
        // rows of the kind. Tests that expect emptiness accept either.
        if (!QFileInfo::exists(fileOf(user)))
            return rows;
        Connection connection(fileOf(user));
        Statement statement = connection.prepare("SELECT * FROM entity_rows WHERE type = ?");
        statement.bindAll(kind.toStdString());
        for (const SqlRow &r : readRows(statement)) {
            EntityRow entity = readEntityRow(r);
            // The map is ordered by identifier, so tests can walk it and compare the identifiers
            // with a sorted list.
            rows[entity.id] = entity;
        }
        return rows;
    }

    // Reduces a list to its titles in list order. A missing list and an empty one both become an
    // empty QStringList, so a test that must tell them apart compares the optional itself. Each
    // row has to carry a string title.
    static QStringList titles(const std::optional<std::vector<CachedRow>> &rows)
    {
        QStringList result;
        for (const CachedRow &r : rows.value_or(std::vector<CachedRow>{}))
            result.push_back(QString::fromStdString((*r->json())["title"].get<std::string>()));
        return result;
    }

    // A second cache over the same files, as the next start would see them; closed with the test.
    EntityCache *reopened(const QString &user)
    {
        // Only the writes of m_cache are drained here. A test that writes through a reopened cache
        // has to drain that one itself before opening the next.
        runToEnd(m_cache->pendingWrites());
        EntityCacheOptions options;
        options.rootDirectory = m_dir.path();
        options.serverScopeKey = [this] { return m_scopeKey; };
        m_others.push_back(std::make_unique<EntityCache>(options));
        m_others.back()->setUser(user);
        // The vector owns the cache through a unique_ptr, so the returned pointer stays valid when
        // later calls make the vector grow.
        return m_others.back().get();
    }

    // Declared before the caches and therefore destroyed after them, because their scope callbacks
    // read it.
    QString m_scopeKey = QStringLiteral("scope1");
    std::unique_ptr<EntityCache> m_cache;
    std::vector<std::unique_ptr<EntityCache>> m_others;
};

TEST_F(EntityCacheTest, WithoutAUserNothingIsReadOrWritten)
{
    // No user has been set, so there is no store to write to. Each entry point has to accept the
    // call and leave no trace: no row, no counter step, no new revision.
    m_cache->upsertMany("task", {{"a", row("a", 1)}});
    m_cache->applyQueuedEffect({"task"}, "a", Json::object(), true, QueuedEffectKind::Create);
    runToEnd(m_cache->replaceCollection("task", {row("b", 1)}));
    // The answer is nullopt and not an empty list or a count of 0: without a user the cache knows
    // nothing, which differs from knowing there are no rows.
    EXPECT_EQ(runToEnd(m_cache->readRowList("task")), std::nullopt);
    EXPECT_EQ(runToEnd(m_cache->readOne("task", "a")), std::nullopt);
    EXPECT_EQ(runToEnd(m_cache->countUnsynced()), std::nullopt);
    EXPECT_FALSE(runToEnd(m_cache->hasUnsyncedWork()));
    EXPECT_EQ(m_cache->changeCounter("task"), 0u);
    EXPECT_EQ(m_cache->revision(), 0u);
    // The directory itself is missing, which shows that no call got as far as creating a store.
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("store")));
}

TEST_F(EntityCacheTest, ReadsOnlyVisibleParseableRowsAndTellsNoCopyFromEmpty)
{
    // The fifth value of a row is its pending count, the ninth marks it hidden and the eleventh
    // gone. So h and g each carry one pending change but are out of sight, p carries two and is
    // visible, and bad has a body that does not parse.
    seed("u1", {{"task", "a", R"({"id":"a","title":"plain"})", 1},
                {"task", "h", R"({"id":"h","title":"hidden"})", 1, 1, {}, {}, {}, true},
                {"task", "g", R"({"id":"g","title":"gone"})", 1, 1, {}, {}, {}, false, false, true},
                {"task", "p", R"({"id":"p","title":"pending"})", 1, 2},
                {"task", "bad", "{not json", 1}});
    m_cache->setUser("u1");

    // Single rows are asked for before the list so that these reads go to the store. Once
    // readRowList has loaded the kind, the same question is answered from memory and must get the
    // same answer.
    EXPECT_EQ(runToEnd(m_cache->readOne("task", "h")), std::nullopt); // read from the store
    EXPECT_EQ(runToEnd(m_cache->readOne("task", "g")), std::nullopt);
    EXPECT_EQ(runToEnd(m_cache->readOne("task", "a")).value()["title"], "plain");

    // The unparseable row is left out without failing the load of the rows beside it.
    EXPECT_EQ(titles(runToEnd(m_cache->readRowList("task"))), (QStringList{"plain", "pending"}));
    EXPECT_EQ(runToEnd(m_cache->readOne("task", "h")), std::nullopt); // from memory
    // The first part of a mark says that the row is out of sight, the second counts its pending
    // changes. Rows left out of the list still keep their marks, so a later settlement can find
    // them.
    EXPECT_EQ(m_cache->pendingMark("task", "h"), (PendingMark{true, 1}));
    EXPECT_EQ(m_cache->pendingMark("task", "g"), (PendingMark{true, 1}));
    // Rows h and g are pending too, but only p can be seen.
    EXPECT_EQ(m_cache->visiblePendingIds("task"), QStringList{"p"});

    EXPECT_EQ(runToEnd(m_cache->readRowList("never_seen")), std::nullopt);
    EXPECT_FALSE(m_cache->hasKind("never_seen"));
    // Replacing a kind with no rows records that the kind was stored and is empty. From then on
    // its list is an empty vector, where a kind never stored gives nullopt.
    runToEnd(m_cache->replaceCollection("tag", {}));
    EXPECT_EQ(runToEnd(m_cache->readRowList("tag")), std::vector<CachedRow>{});
}

TEST_F(EntityCacheTest, WritesReachMemoryAtOnceAndTheStoreInOrder)
{
    m_cache->setUser("u1");
    // An upsert without rows is no change, so the counter stays at 0 and readers that compare it
    // have no reason to read again.
    m_cache->upsertMany("task", {});
    EXPECT_EQ(m_cache->changeCounter("task"), 0u);

    m_cache->upsertMany("task", {{"a", row("a", 1, "one")}, {"b", row("b", 2, "two")}});
    m_cache->putOne("task", "a", row("a", 3, "three"));
    m_cache->removeRow("task", "b");
    // The counter steps once per call and not once per row: the upsert of two rows, the put and
    // the removal make 3.
    EXPECT_EQ(m_cache->changeCounter("task"), 3u);
    EXPECT_EQ(titles(runToEnd(m_cache->readRowList("task"))), QStringList{"three"});

    // The file must show the last state of both rows. Had the writes run in another order, a could
    // be back at version 1 or b could still be there.
    const auto rows = stored("u1", "task");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.at("a").version, 3);
    EXPECT_EQ(titles(runToEnd(reopened("u1")->readRowList("task"))), QStringList{"three"});
}

TEST_F(EntityCacheTest, ARowPutInSeveralKindsReachesEachOfThemInMemoryAndInTheStore)
{
    m_cache->setUser("u1");
    m_cache->upsertMany("note", {{"n0", row("n0", 1, "first")}});
    ASSERT_TRUE(runToEnd(m_cache->readRowList("note"))); // the list held in memory, the detail not
    // One kind is loaded and the other is not, so this single call has to work for a list already
    // held in memory and for a kind that is still to be read.
    m_cache->putOneInEach({"note", "note_detail"}, "n1", row("n1", 2, "both"));

    EXPECT_EQ(titles(runToEnd(m_cache->readRowList("note"))), (QStringList{"first", "both"}));
    EXPECT_EQ(titles(runToEnd(m_cache->readRowList("note_detail"))), QStringList{"both"});
    EXPECT_EQ(stored("u1", "note").at("n1").version, 2);
    EXPECT_EQ(stored("u1", "note_detail").at("n1").version, 2);
    EXPECT_EQ(titles(runToEnd(reopened("u1")->readRowList("note_detail"))), QStringList{"both"});

    // A row that has no text (a non-finite number) stays in memory, and its write stores nothing.
    Json unwritable = row("bad", 3, "bad");
    unwritable["score"] = std::numeric_limits<double>::quiet_NaN();
    m_cache->upsertMany("note", {{"bad", unwritable}, {"n2", row("n2", 1, "beside")}});
    // Lists come in identifier order, bad, n0, n1, n2, whatever the order of the writes.
    EXPECT_EQ(titles(runToEnd(m_cache->readRowList("note"))), (QStringList{"bad", "first", "both", "beside"}));
    // The row n2 is writable by itself, but it was upserted in the same call as the unwritable
    // row, and the rows of one call are stored together or not at all.
    EXPECT_EQ(stored("u1", "note").count("n2"), 0u);
}

TEST_F(EntityCacheTest, AWriteIssuedBeforeAUserSwitchNeverLandsInTheNewUsersStore)
{
    m_cache->setUser("u1");
    // Taken while u1 is the user. Passed to runGuardedWrite later, it stands for work that began
    // before the switch.
    const quint64 before = m_cache->generation();
    int resets = 0;
    // Connected after the first setUser, so only the switch to u2 is counted.
    QObject::connect(m_cache.get(), &EntityCache::resetHappened, [&resets] { ++resets; });

    // A fill waits for its local rows before writing; the switch overtakes it.
    auto fill = m_cache->replaceCollection("task", {row("f", 1)});
    // This write is queued at once for u1's store, unlike the fill above, which has not reached
    // its write when the user changes.
    m_cache->upsertMany("note", {{"n", row("n", 1)}});
    m_cache->setUser("u2");
    runToEnd(std::move(fill));
    // The generation has moved on since it was captured, so the guard refuses the write and
    // returns false. Without that check the row would land in u2's store, the one open by now.
    const bool late = runToEnd(m_cache->runGuardedWrite(
        [](std::shared_ptr<LocalDatabase> database) -> QCoro::Task<> {
            co_await database->execute(
                "INSERT INTO entity_rows (type, id, data) VALUES ('task', 'late', '{}')");
        },
        before));

    EXPECT_FALSE(late);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(stored("u2", "task").empty());
    EXPECT_TRUE(stored("u2", "note").empty());
    // The overtaken fill is dropped as a whole: it reaches neither the new user's store nor the
    // one it was started for.
    EXPECT_TRUE(stored("u1", "task").empty());
    EXPECT_EQ(stored("u1", "note").size(), 1u); // issued in u1's generation: u1's store
    EXPECT_EQ(runToEnd(m_cache->readRowList("task")), std::nullopt);
}

TEST_F(EntityCacheTest, AChangedServiceResetsTheCache)
{
    m_cache->setUser("u1");
    m_cache->upsertMany("task", {{"a", row("a", 1)}});
    runToEnd(m_cache->replaceCollection("tag", {row("x", 1)}));
    const quint64 before = m_cache->generation();
    // No call tells the cache about the new key. The first question after the change must already
    // be answered for the new service, and the generation moves on by exactly one.
    m_scopeKey = "scope2";
    EXPECT_FALSE(m_cache->hasKind("tag"));
    EXPECT_EQ(m_cache->generation(), before + 1);
    EXPECT_FALSE(m_cache->isReplacedKind("tag"));
    EXPECT_EQ(runToEnd(m_cache->readRowList("task")), std::nullopt);
}

TEST_F(EntityCacheTest, AFullFetchKeepsPendingEditsAndNewerRowsAndPrunesTheRest)
{
    // Four fates in one fetch: edited is pending and in the response, newer has a higher version
    // than the response, dropped is plain and missing from it, deleted_pending is missing too but
    // has a pending change.
    seed("u1", {{"task", "edited", R"({"id":"edited","version":1,"title":"local edit"})", 1, 1},
                {"task", "newer", R"({"id":"newer","version":9,"title":"newer here"})", 9},
                {"task", "dropped", R"({"id":"dropped","version":1,"title":"dropped"})", 1},
                {"task", "deleted_pending", R"({"id":"deleted_pending","version":1,"title":"x"})", 1, 1}});
    m_cache->setUser("u1");
    runToEnd(m_cache->replaceCollection(
        "task", {row("edited", 2, "server edit"), row("newer", 3, "older there"), row("fresh", 1, "fresh")}));

    // In identifier order: deleted_pending with title x, edited, fresh, newer.
    EXPECT_EQ(titles(runToEnd(m_cache->readRowList("task"))),
              (QStringList{"x", "local edit", "fresh", "newer here"}));
    auto rows = stored("u1", "task");
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_FALSE(rows.contains("dropped"));
    // The local body of a pending row stays as it was, character for character, while the fetched
    // row is kept beside it as the server copy with its own version.
    EXPECT_EQ(rows.at("edited").data, R"({"id":"edited","version":1,"title":"local edit"})");
    EXPECT_EQ(rows.at("edited").server, R"({"id":"edited","title":"server edit","version":2})");
    EXPECT_EQ(rows.at("edited").serverVersion, 2);
    EXPECT_EQ(rows.at("newer").version, 9);
    // Version 3 from the response loses against the stored 9 and is not kept as a server copy
    // either, because the row has no pending change it could be compared with.
    EXPECT_EQ(rows.at("newer").server, std::nullopt);
    // Each replacement of a kind has a fill number, 1 for the first. Rows written by a fetch carry
    // its number, as the second fetch shows below with 2.
    EXPECT_EQ(rows.at("fresh").fill, 1);
    EXPECT_TRUE(m_cache->isCollectionCurrent("task"));
    EXPECT_TRUE(m_cache->fetchedAt("task").has_value());

    // The next fetch prunes what only the first returned, but never a pending row.
    runToEnd(m_cache->replaceCollection("task", {row("other", 1, "other")}));
    rows = stored("u1", "task");
    QStringList ids;
    for (const auto &entry : rows)
        ids.push_back(entry.first);
    // The row newer is gone although its version is 9: a version protects a row from an older copy
    // in the response, not from being missing in it. Only the two pending rows outlive their
    // absence.
    EXPECT_EQ(ids, (QStringList{"deleted_pending", "edited", "other"}));
    EXPECT_EQ(rows.at("other").fill, 2);
}

TEST_F(EntityCacheTest, ADerivedStoreCompletesAndPrunesWithoutCountingAsFetched)
{
    m_cache->setUser("u1");
    // The last argument marks the rows as derived and not fetched. Such a fill still prunes, so b
    // disappears with the second call, and it still completes the kind, but it sets no fetched
    // time and therefore never makes the kind current.
    runToEnd(m_cache->replaceCollection("area_with_projects", {row("a", 1), row("b", 1)}, true));
    runToEnd(m_cache->replaceCollection("area_with_projects", {row("a", 1)}, true));
    EXPECT_FALSE(m_cache->isReplacedKind("area_with_projects"));
    EXPECT_EQ(m_cache->fetchedAt("area_with_projects"), std::nullopt);
    EXPECT_EQ(m_cache->collectionMeta("area_with_projects")->complete, true);
    EXPECT_FALSE(m_cache->isCollectionCurrent("area_with_projects"));
    const auto rows = stored("u1", "area_with_projects");
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.at("a").fill, 2);
}

TEST_F(EntityCacheTest, APageSkipsOlderRowsDeletesAndMarksPendingRowsGone)
{
    seed("u1", {{"task", "a", R"({"id":"a","version":5,"title":"cached"})", 5},
                {"task", "b", R"({"id":"b","version":1,"title":"b"})", 1},
                {"task", "p", R"({"id":"p","version":1,"title":"pending"})", 1, 1}});
    m_cache->setUser("u1");
    // An entry without a row is a deletion. Here a arrives at version 4 against the stored 5, b
    // and p are deleted, and c is new.
    runToEnd(m_cache->applyPage(
        "task",
        {PageEntry{"a", 4, row("a", 4, "stale")}, PageEntry{"b", std::nullopt, std::nullopt},
         PageEntry{"p", std::nullopt, std::nullopt}, PageEntry{"c", 1, row("c", 1, "new")}},
        PageMergeMode::None));

    // The cached a wins with 5 over 4, b is dropped, and p is hidden because its pending change
    // must not be lost: it stays in the store, flagged gone, with its count of 1.
    EXPECT_EQ(titles(m_cache->rowsNow("task")), (QStringList{"cached", "new"}));
    EXPECT_EQ(m_cache->pendingMark("task", "p"), (PendingMark{true, 1}));
    const auto rows = stored("u1", "task");
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.at("a").version, 5);
    EXPECT_TRUE(rows.at("p").gone);
    EXPECT_FALSE(rows.contains("b"));
    // The gone flag is stored, so the row stays out of sight after a restart as well.
    EXPECT_EQ(runToEnd(reopened("u1")->readOne("task", "p")), std::nullopt);
}

TEST_F(EntityCacheTest, ACorruptedPageOverwritesNewerStoredRowsButNeverPendingOnes)
{
    struct Case {
        QString user;
        PageMergeMode mode;
        const char *title;
        qint64 version;
    };
    // Each mode gets its own user and so its own untouched store. With None the stored version 9
    // beats the page's 5; with Corrupted the page wins although its version is lower.
    for (const Case &c :
         {Case{"u1", PageMergeMode::None, "cached", 9}, Case{"u2", PageMergeMode::Corrupted, "page", 5}}) {
        SCOPED_TRACE(c.title);
        seed(c.user, {{"task", "a", R"({"id":"a","version":9,"title":"cached"})", 9},
                      {"task", "p", R"({"id":"p","version":1,"title":"local"})", 1, 1}});
        m_cache->setUser(c.user);
        EXPECT_TRUE(runToEnd(m_cache->applyPage(
            "task", {PageEntry{"a", 5, row("a", 5, "page")}, PageEntry{"p", 2, row("p", 2, "page p")}},
            c.mode)));

        EXPECT_EQ(titles(m_cache->rowsNow("task")), (QStringList{c.title, "local"}));
        const auto rows = stored(c.user, "task");
        EXPECT_EQ(rows.at("a").version, c.version);
        EXPECT_EQ(titles(runToEnd(reopened(c.user)->readRowList("task"))), (QStringList{c.title, "local"}));
        // The pending row is the same in both modes: its local version stays 1 and the page's
        // version 2 is only noted as the server version.
        EXPECT_EQ(rows.at("p").version, 1);
        EXPECT_EQ(rows.at("p").serverVersion, 2);
    }
}

TEST_F(EntityCacheTest, APageTellsWhetherItsWriteRan)
{
    seed("u1", {{"task", "a", R"({"id":"a","title":"stored"})", 1}});
    m_cache->setUser("u1");
    EXPECT_TRUE(runToEnd(m_cache->applyPage("task", {PageEntry{"b", 1, row("b", 1)}}, PageMergeMode::None)));

    // A write the store refuses: the page is not stored and the fetched time stays.
    runToEnd(m_cache->pendingWrites());
    {
        // The trigger is installed through a separate connection, after the queued writes have
        // run. It refuses the identifier c alone, so other rows can still be inserted.
        Connection connection(fileOf("u1"));
        connection.exec("CREATE TRIGGER refuse BEFORE INSERT ON entity_rows WHEN NEW.id = 'c' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    // Read before the refused page, so the check below can tell that the failure left the time of
    // the earlier page in place.
    const auto fetched = m_cache->fetchedAt("task");
    LogCapture log;
    EXPECT_FALSE(runToEnd(m_cache->applyPage("task", {PageEntry{"c", 1, row("c", 1)}}, PageMergeMode::None)));
    EXPECT_EQ(m_cache->fetchedAt("task"), fetched);
    EXPECT_FALSE(stored("u1", "task").contains("c"));

    // A user switch while the kind loads drops the page: it reaches neither user's memory nor store.
    m_cache->setUser("u2");
    // Going to u2 and back empties memory, so the next page has to load the kind from the store
    // first. That wait is the gap in which the following switch overtakes it.
    m_cache->setUser("u1");
    auto page = m_cache->applyPage("task", {PageEntry{"d", 1, row("d", 1)}}, PageMergeMode::None);
    m_cache->setUser("u2");
    EXPECT_FALSE(runToEnd(std::move(page)));
    EXPECT_EQ(runToEnd(m_cache->readRowList("task")), std::nullopt);
    EXPECT_TRUE(stored("u2", "task").empty());
}

TEST_F(EntityCacheTest, AResetIsAnnouncedOnceTheNewUserIsInPlace)
{
    EXPECT_EQ(m_cache->sessionKey(), std::nullopt);
    // A listener that opens the store as soon as it hears of the reset.
    std::vector<std::optional<QString>> keys;
    // The listener calls back into the cache from within the signal. Were the signal sent before
    // the new user is in place, it would record the old session key and open the wrong store.
    QObject::connect(m_cache.get(), &EntityCache::resetHappened, [this, &keys] {
        keys.push_back(m_cache->sessionKey());
        m_cache->storeHandle();
    });
    m_cache->setUser("u1");
    m_cache->upsertMany("task", {{"a", row("a", 1)}});
    m_cache->setUser("u2");
    m_cache->upsertMany("task", {{"b", row("b", 1)}});

    const quint64 generation = m_cache->generation();
    // A session key is the generation, a colon and the store file. Two switches took place, so u1
    // has the generation before the current one and u2 the current one.
    EXPECT_EQ(keys, (std::vector<std::optional<QString>>{QString::number(generation - 1) + ":" + fileOf("u1"),
                                                         QString::number(generation) + ":" + fileOf("u2")}));
    EXPECT_EQ(m_cache->sessionKey(), keys.back());
    // Opening a user's store removes the other users' files, so only u2's is left.
    EXPECT_EQ(stored("u2", "task").size(), 1u);
    EXPECT_TRUE(stored("u2", "task").contains("b"));
}

TEST_F(EntityCacheTest, TakingBackAQueuedEffectUndoesOnlyItsPendingCount)
{
    m_cache->setUser("u1");
    m_cache->applyQueuedEffect({"task"}, "a", Json{{"title", "one"}}, true, QueuedEffectKind::Edit);
    m_cache->applyQueuedEffect({"task"}, "a", Json{{"title", "two"}}, true, QueuedEffectKind::Edit);
    m_cache->applyQueuedEffect({"task", "note"}, "b", Json::object(), true, QueuedEffectKind::Create);

    m_cache->takeBackQueuedEffect({"task"}, "a");
    // Two edits were counted for a. Taking one back leaves a count of 1, and taking back the
    // second removes the mark entirely instead of leaving one with a count of 0.
    EXPECT_EQ(m_cache->pendingMark("task", "a"), (PendingMark{false, 1}));
    m_cache->takeBackQueuedEffect({"task"}, "a");
    EXPECT_EQ(m_cache->pendingMark("task", "a"), std::nullopt);
    m_cache->takeBackQueuedEffect({"task", "note"}, "b");
    EXPECT_EQ(m_cache->visiblePendingIds("task"), QStringList{});
    EXPECT_EQ(m_cache->pendingMark("note", "b"), std::nullopt);

    // Taking back an effect that was never queued finds no mark, so it must not step the counter
    // and make readers list the kind again.
    const quint64 counter = m_cache->changeCounter("task");
    m_cache->takeBackQueuedEffect({"task"}, "never queued");
    EXPECT_EQ(m_cache->changeCounter("task"), counter);
}

TEST_F(EntityCacheTest, ASettledRowLeavesItsPendingMarkAndShowsWhatLanded)
{
    // One settlement of the row a: how many edits are queued first, what the settlement reports,
    // and the mark, visible row and log message expected afterwards. A null message means none is
    // checked.
    struct Case {
        const char *name;
        int queued; // counted changes of the row
        RowSettlementKind result;
        const char *landed;
        std::optional<PendingMark> mark;
        std::optional<Json> shown;
        const char *logged;
    };
    const Json landed = row("a", 7, "from the service");
    const std::string landedText = landed.dump();
    // With two edits and one settled, a count of 1 is left and the edited title stays over version
    // 1. When the last one lands, the service's row at version 7 replaces it. A removed row and an
    // unreadable one both leave the list empty, the latter with a log message.
    const std::vector<Case> cases{
        {"one of two changes settled", 2, RowSettlementKind::Decremented, "", PendingMark{false, 1},
         row("a", 1, "edited"), nullptr},
        {"the last change landed", 1, RowSettlementKind::Replaced, landedText.c_str(), std::nullopt, landed,
         nullptr},
        {"the row left the store", 1, RowSettlementKind::Removed, "", std::nullopt, std::nullopt, nullptr},
        {"the landed row is unreadable", 1, RowSettlementKind::Replaced, "{broken", std::nullopt, std::nullopt,
         "[EntityCache] Settled task/a undecodable: "},
    };
    m_cache->setUser("u1");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        runToEnd(m_cache->replaceCollection("task", {row("a", 1)}));
        for (int i = 0; i < c.queued; ++i)
            m_cache->applyQueuedEffect({"task"}, "a", Json{{"title", "edited"}}, true, QueuedEffectKind::Edit);
        const quint64 counter = m_cache->changeCounter("task");
        LogCapture log;

        EXPECT_TRUE(m_cache->applySettlement("task", "a", c.result, QString::fromStdString(c.landed)));
        EXPECT_EQ(m_cache->pendingMark("task", "a"), c.mark);
        // The counter steps in every case, even where only the count went down and the row looks
        // the same as before.
        EXPECT_GT(m_cache->changeCounter("task"), counter);
        const auto rows = m_cache->rowsNow("task");
        // The kind stays loaded when its only row goes: the list is empty, not missing.
        ASSERT_TRUE(rows);
        // The list holds at most the row a, so the loop either picks up that one row or leaves the
        // optional empty.
        std::optional<Json> shown;
        for (const CachedRow &cached : *rows)
            shown = *cached->json();
        EXPECT_EQ(shown, c.shown);
        if (c.logged) {
            EXPECT_TRUE(log.contains(QString::fromLatin1(c.logged)));
        }
        // The first case ends with a count of 1, which would add to the next case's mark. For the
        // other cases there is no mark left and the call does nothing.
        m_cache->takeBackQueuedEffect({"task"}, "a");
    }

    // Without a pending mark memory is left alone.
    runToEnd(m_cache->replaceCollection("task", {row("a", 1)}));
    // The settlement is turned down with false because a has no pending mark, and the row stays
    // even though the result says it was removed.
    EXPECT_FALSE(m_cache->applySettlement("task", "a", RowSettlementKind::Removed));
    EXPECT_EQ(m_cache->rowsNow("task")->size(), 1u);
}

TEST_F(EntityCacheTest, CatchUpMetadataDecidesWhetherAKindIsCurrent)
{
    m_cache->setUser("u1");
    struct Step {
        const char *cursor;
        bool complete;
        bool current;
        bool fetched;
    };
    // A first download in pages, then a later catch-up that starts over from "0".
    for (const Step &step :
         {Step{"2", false, false, false}, Step{"5", true, true, true}, Step{"0", false, false, true}}) {
        SCOPED_TRACE(step.cursor);
        // The fetched time appears when a step first completes, at cursor 5, and outlives the
        // restart at cursor 0. Being current needs both the time and a completed catch-up, so the
        // kind is not current at 0 although it has been fetched.
        m_cache->setCollectionMeta("task", step.cursor, step.complete, QString::fromLatin1("1"));
        const CollectionMeta meta = m_cache->collectionMeta("task").value();
        EXPECT_EQ(meta.cursor, step.cursor);
        EXPECT_EQ(meta.complete, step.complete);
        EXPECT_EQ(meta.horizon, "1");
        EXPECT_EQ(meta.fetchedAt.has_value(), step.fetched);
        EXPECT_EQ(m_cache->isCollectionCurrent("task"), step.current);
    }
    m_cache->markReplaced("task");
    m_cache->setCollectionMeta("task", "6", true, std::nullopt);
    EXPECT_TRUE(m_cache->isCollectionCurrent("task"));
    EXPECT_TRUE(m_cache->isReplacedKind("task"));
}

// A kind's rows are listed once per change and the list handed out until the next: every way
// memory changes, the same number of rows as before included, shows in the next list read.
TEST_F(EntityCacheTest, EveryChangeOfAKindShowsInItsNextListAndStampButNotInAnotherKinds)
{
    // One way of changing memory, applied to a kind holding a and b, and the titles expected in
    // the next list.
    struct Case {
        const char *name;
        std::function<void(EntityCache &)> change;
        QStringList shown;
    };
    const std::vector<Case> cases{
        {"a row upserted in place",
         [](EntityCache &cache) {
             // The kind was refilled with version 100 just before, yet version 2 shows: an upsert
             // puts the row in without comparing versions, unlike a full fetch.
             cache.upsertMany("task", {{"a", row("a", 2, "A")}});
         },
         {"A", "b"}},
        {"a row added",
         [](EntityCache &cache) {
             cache.upsertMany("task", {{"c", row("c", 1, "c")}});
         },
         {"a", "b", "c"}},
        {"a row removed", [](EntityCache &cache) { cache.removeRow("task", "b"); }, {"a"}},
        {"a queued edit",
         [](EntityCache &cache) {
             cache.applyQueuedEffect({"task"}, "b", Json{{"title", "B"}}, true, QueuedEffectKind::Edit);
         },
         {"a", "B"}},
        {"a row restored",
         [](EntityCache &cache) { cache.restoreRow("task", "a", row("a", 1, "restored")); },
         {"restored", "b"}},
        {"a row pruned", [](EntityCache &cache) { cache.dropPrunedRows("task", {"a"}); }, {"b"}},
        {"the whole kind replaced",
         [](EntityCache &cache) {
             // The version is far above those the loop hands out, 100 to 600 for the six cases, so
             // the fetched rows replace the cached ones instead of losing to them.
             runToEnd(cache.replaceCollection("task", {row("a", 10'000, "x"), row("b", 10'000, "y")}));
         },
         {"x", "y"}},
    };
    m_cache->setUser("u1");
    // A second kind that no case touches. Its stamp must hold still while the tasks change.
    runToEnd(m_cache->replaceCollection("note", {row("n", 1, "n")}));
    qint64 version = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Newer than what the case before left, or the cache would keep that as the newer row.
        version += 100;
        runToEnd(m_cache->replaceCollection("task", {row("a", version, "a"), row("b", version, "b")}));
        // The queued edit leaves b marked as pending, so the next refill keeps the edited title in
        // memory. Discarding the marks brings the kind back from the store, where the refill did
        // land.
        runToEnd(m_cache->discardPending());
        ASSERT_EQ(titles(m_cache->rowsNow("task")), (QStringList{"a", "b"}));
        const ChangeStamp tasksBefore = m_cache->changeStamp("task");
        const ChangeStamp notesBefore = m_cache->changeStamp("note");
        c.change(*m_cache);
        EXPECT_EQ(titles(m_cache->rowsNow("task")), c.shown);
        // The second read gets the list kept from the first, which must not differ from a newly
        // made one.
        EXPECT_EQ(titles(m_cache->rowsNow("task")), c.shown); // and again, from the list made
        EXPECT_NE(m_cache->changeStamp("task"), tasksBefore) << "a decode of the tasks before is stale";
        EXPECT_EQ(m_cache->changeStamp("note"), notesBefore) << "a decode of the notes still holds";
    }

    // Another user's cache lists none of the rows read before.
    ASSERT_EQ(m_cache->rowsNow("task")->size(), 2u);
    m_cache->setUser("u2");
    EXPECT_EQ(m_cache->rowsNow("task"), std::nullopt);
}

TEST_F(EntityCacheTest, AReloadedKindShowsWhatTheStoreHolds)
{
    m_cache->setUser("u1");
    runToEnd(m_cache->replaceCollection("task", {row("a", 1, "a"), row("b", 1, "b")}));
    // The cache's own writes have to land first, or the row deleted below could be written after
    // the deletion.
    runToEnd(m_cache->pendingWrites());
    {
        // The row is deleted behind the cache's back, so memory still lists b until the kind is
        // reloaded.
        Connection connection(fileOf("u1"));
        connection.exec("DELETE FROM entity_rows WHERE id = 'b'");
    }
    const ChangeStamp before = m_cache->changeStamp("task");
    EXPECT_TRUE(runToEnd(m_cache->reloadKind("task")));
    EXPECT_EQ(titles(m_cache->rowsNow("task")), QStringList{"a"});
    EXPECT_NE(m_cache->changeStamp("task"), before);
    // A kind without any stored copy has nothing to reload, which is reported as false.
    EXPECT_FALSE(runToEnd(m_cache->reloadKind("never_seen")));
}

TEST_F(EntityCacheTest, QueuedEffectsChangeMemoryAndCountPendingChanges)
{
    m_cache->setUser("u1");
    runToEnd(m_cache->replaceCollection("task", {row("a", 1, "before"), row("d", 1, "doomed")}));
    const Json edit{{"title", "after"}};
    m_cache->applyQueuedEffect({"task"}, "a", edit, true, QueuedEffectKind::Edit);
    m_cache->applyQueuedEffect({"task"}, "d", Json::object(), true, QueuedEffectKind::Delete);
    m_cache->applyQueuedEffect({"task", "note"}, "n", Json{{"title", "created"}}, true,
                               QueuedEffectKind::Create);
    // The false keeps this effect out of the pending count: a stays at 1 from the edit instead of
    // going to 2.
    m_cache->applyQueuedEffect({"task"}, "a", Json::object(), false, QueuedEffectKind::Action);

    EXPECT_EQ(titles(m_cache->rowsNow("task")), (QStringList{"after", "created"}));
    EXPECT_EQ(m_cache->pendingMark("task", "a"), (PendingMark{false, 1}));
    // A queued delete only hides the row and counts one change. The row has to remain so that it
    // can be restored if the delete does not go through.
    EXPECT_EQ(m_cache->pendingMark("task", "d"), (PendingMark{true, 1}));
    // A create for a kind not in memory only makes the kind known.
    EXPECT_EQ(m_cache->rowsNow("note"), std::nullopt);
    EXPECT_TRUE(m_cache->hasKind("note"));

    // Restoring brings the row back into sight but leaves the count at 1, since the queued change
    // itself is not settled by it. Marking it gone hides it again.
    m_cache->restoreRow("task", "d", row("d", 1, "restored"));
    EXPECT_EQ(m_cache->pendingMark("task", "d"), (PendingMark{false, 1}));
    m_cache->markGone("task", "d");
    m_cache->markGone("task", "unmarked"); // no pending mark: nothing happens
    EXPECT_EQ(titles(m_cache->rowsNow("task")), (QStringList{"after", "created"}));
    EXPECT_EQ(m_cache->pendingMark("task", "unmarked"), std::nullopt);

    runToEnd(m_cache->discardPending());
    EXPECT_EQ(m_cache->pendingMark("task", "a"), std::nullopt);
    // Queued effects had changed memory alone, so the store still has both original titles. The
    // created row n was never stored and disappears.
    EXPECT_EQ(titles(m_cache->rowsNow("task")), (QStringList{"before", "doomed"})); // reloaded from the store
}

TEST_F(EntityCacheTest, CountsUnsyncedWorkAcrossOutboxConflictsAndRows)
{
    seed("u1", {{"task", "a", "{}", 1}, {"editor_draft", "d", "{}", {}}});
    {
        Connection connection(fileOf("u1"));
        // Inserted directly, as an entry left by an earlier session would be, since this test does
        // not queue any operation through the cache.
        connection.exec("INSERT INTO outbox (op_id, idempotency_key, kind, endpoint, method, created_at) "
                        "VALUES ('o', 'k', 'op', '/x', 'POST', 0)");
    }
    m_cache->setUser("u1");
    // The three are the outbox entry and the two rows. Naming kinds limits the rows but not the
    // outbox, so task alone gives 1 + 1 = 2, and an empty list limits nothing.
    EXPECT_EQ(runToEnd(m_cache->countUnsynced()), 3);
    EXPECT_EQ(runToEnd(m_cache->countUnsynced(QStringList{})), 3);
    EXPECT_EQ(runToEnd(m_cache->countUnsynced(QStringList{"task"})), 2);
    EXPECT_EQ(runToEnd(m_cache->countUnsynced(QStringList{"task", "editor_draft"})), 3);
    EXPECT_TRUE(runToEnd(m_cache->hasUnsyncedWork()));
}

// A kind is read and decoded in place when small and off the event loop when large; both ways must
// leave out the same rows.
TEST_F(EntityCacheTest, LoadingAKindLeavesOutHiddenGoneAndUnreadableRowsAtAnySize)
{
    // The second size adds kLargeRowCount readable rows to the same five, which takes the kind
    // over to the path for large kinds.
    const struct {
        const char *user;
        std::size_t fillers;
    } cases[] = {{"small", 0}, {"large", kLargeRowCount}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        std::vector<EntityRow> rows{{"task", "a", R"({"id":"a","title":"plain"})", 1},
                                    {"task", "h", R"({"id":"h","title":"hidden"})", 1, 1, {}, {}, {}, true},
                                    {"task", "g", R"({"id":"g","title":"gone"})", 1, 1, {}, {}, {}, false,
                                     false, true},
                                    {"task", "p", R"({"id":"p","title":"pending"})", 1, 2},
                                    {"task", "bad", "{not json", 1},
                                    {"tag", "x", R"({"id":"x","title":"other kind"})", 1}};
        // Of the seeded rows only a and p may be listed: the others are hidden, gone, unparseable
        // or of another kind.
        QStringList expected{"a", "p"};
        for (std::size_t i = 0; i < c.fillers; ++i) {
            const QString id = QStringLiteral("f%1").arg(i);
            rows.push_back({"task", id, QStringLiteral(R"({"id":"%1","title":"filler"})").arg(id), 1});
            expected.push_back(id);
        }
        seed(c.user, rows);
        m_cache->setUser(c.user);

        const auto loaded = runToEnd(m_cache->readRowList("task"));
        ASSERT_TRUE(loaded.has_value());
        QStringList ids;
        for (const CachedRow &r : *loaded)
            ids.push_back(QString::fromStdString((*r->json())["id"].get<std::string>()));
        // Text order puts f10 before f2, unlike the order in which the fillers were made, so both
        // sides are sorted before they are compared.
        ids.sort();
        expected.sort();
        EXPECT_EQ(ids, expected);
    }
}

TEST_F(EntityCacheTest, WarmUpAndLargeKindsRoundTripThroughTheStore)
{
    m_cache->setUser("u1");
    std::vector<Json> many;
    // Each row has its own version and title, so a row mixed up with another on the way through
    // the store would not compare equal.
    for (int i = 0; i < 700; ++i)
        many.push_back(row("t" + std::to_string(i), i, "task " + std::to_string(i)));
    runToEnd(m_cache->replaceCollection("task", many));
    runToEnd(m_cache->replaceCollection("tag", {row("x", 1, "tag")}));
    runToEnd(m_cache->replaceCollection("goal", {}));

    EntityCache *cache = reopened("u1");
    // The list includes a kind that was never stored. It must neither fail the warm-up nor turn up
    // as an empty kind: goal gives an empty list below, unknown gives none.
    runToEnd(cache->warmUp({"task", "tag", "goal", "unknown"}));
    ASSERT_TRUE(cache->rowsNow("task").has_value());
    EXPECT_EQ(cache->rowsNow("task")->size(), 700u);
    EXPECT_EQ(runToEnd(cache->readOne("task", "t699")), many[699]);
    EXPECT_EQ(titles(cache->rowsNow("tag")), QStringList{"tag"});
    EXPECT_EQ(cache->rowsNow("goal"), std::vector<CachedRow>{});
    EXPECT_EQ(cache->rowsNow("unknown"), std::nullopt);
    EXPECT_TRUE(cache->isCollectionCurrent("task")); // fetched time came back with the index
}

// The first warm-up of a store reads on the store's worker at once; a row written while that read
// is under way is in memory after the warm-up all the same, and reaches the store.
TEST_F(EntityCacheTest, ARowWrittenWhileTheFirstWarmUpReadsIsKeptInMemoryAndStored)
{
    seed("u1", {{"task", "a", R"({"id":"a","title":"stored"})", 1},
                {"tag", "x", R"({"id":"x","title":"tag"})", 1}});
    // The case that writes comes last, because its row b stays in the store and would show up in
    // the other one.
    for (const bool written : {false, true}) {
        SCOPED_TRACE(written);
        EntityCache *cache = reopened("u1");
        // A QCoro task starts running when it is called, so the read is already under way when the
        // row is put in below, before the task is driven to its end.
        QCoro::Task<> warm = cache->warmUp({"task", "tag"});
        if (written)
            cache->putOne("task", "b", row("b", 1, "written"));
        runToEnd(std::move(warm));
        const QStringList expected = written ? QStringList{"stored", "written"} : QStringList{"stored"};
        EXPECT_EQ(titles(cache->rowsNow("task")), expected);
        EXPECT_EQ(titles(cache->rowsNow("tag")), QStringList{"tag"});
        // This cache is not m_cache, so reopened() would not wait for its writes.
        runToEnd(cache->pendingWrites());
        EXPECT_EQ(titles(runToEnd(reopened("u1")->readRowList("task"))), expected);
    }
}

TEST_F(EntityCacheTest, AKindBeingWarmedIsReadOnceByTheWarmUpsAndLoadsThatAskMeanwhile)
{
    seed("u1", {{"task", "a", R"({"id":"a","title":"stored"})", 1},
                {"tag", "x", R"({"id":"x","title":"tag"})", 1}});
    std::map<QString, int> reads;
    EntityCacheOptions options;
    options.rootDirectory = m_dir.path();
    options.serverScopeKey = [this] { return m_scopeKey; };
    // Counts how often each kind is read from the store, which the rows alone would not reveal.
    options.afterKindRead = [&reads](const QString &kind) { ++reads[kind]; };
    EntityCache cache(options);
    cache.setUser("u1");
    runToEnd(cache.loadIndex());

    // The boot's warm-up, then the session's restore and a screen while its read is on the worker.
    QCoro::Task<> boot = cache.warmUp({"task"});
    QCoro::Task<> restore = cache.warmUp({"task", "tag"});
    // All three tasks are started before any is driven to its end, so the later two meet a read of
    // task that is still in flight and have to wait for it instead of starting their own.
    QCoro::Task<bool> screen = cache.loadRows("task");
    runToEnd(std::move(boot));
    runToEnd(std::move(restore));
    EXPECT_TRUE(runToEnd(std::move(screen)));

    // The kind task was asked for three times and read once. The kind tag, asked for only by the
    // second warm-up, is read once too.
    EXPECT_EQ(reads, (std::map<QString, int>{{"tag", 1}, {"task", 1}}));
    EXPECT_EQ(titles(cache.rowsNow("task")), QStringList{"stored"});
    EXPECT_EQ(titles(cache.rowsNow("tag")), QStringList{"tag"});
    // This cache is a local of the test, so the fixture's destructor does not close it.
    runToEnd(cache.close());
}

TEST_F(EntityCacheTest, ALoadThatKeepsRacingWithChangesGivesUpAfterThreeTries)
{
    seed("u1", {{"task", "a", R"({"id":"a","title":"stored"})", 1}});
    // Another kind changes while each read is in flight, for as many reads as a test asks.
    int racingReads = 0;
    int reads = 0;
    EntityCacheOptions options;
    options.rootDirectory = m_dir.path();
    options.serverScopeKey = [this] { return m_scopeKey; };
    // The callback has to reach the cache, but the options exist before it does. The pointer is
    // captured by reference and filled in before the first read.
    EntityCache *racing = nullptr;
    options.afterKindRead = [&](const QString &) {
        ++reads;
        // The count is tested before it is lowered. With 3, all three reads are disturbed and the
        // load gives up; with 2, the third read sees 0, runs undisturbed and succeeds. So both
        // cases make exactly three reads.
        if (racingReads-- > 0)
            racing->markChanged("other");
    };
    EntityCache cache(options);
    racing = &cache;
    cache.setUser("u1");
    LogCapture log;
    for (const auto &[races, loads] : {std::pair{3, false}, std::pair{2, true}}) {
        // Resetting drops what the previous round loaded, so the next read goes to the store again
        // and does not answer from memory.
        cache.reset();
        cache.setUser("u1");
        racingReads = races;
        reads = 0;
        // A kind that could not be loaded is reported as nullopt, not as an empty list, and
        // rowsNow agrees because no half-valid read is kept.
        EXPECT_EQ(runToEnd(cache.readRowList("task")).has_value(), loads) << races;
        EXPECT_EQ(cache.rowsNow("task").has_value(), loads) << races;
        EXPECT_EQ(reads, 3) << races;
    }
    EXPECT_TRUE(log.lines().isEmpty()); // losing the race is not an error
    runToEnd(cache.close());
}

TEST_F(EntityCacheTest, AKindIsCurrentWhenFetchedOrReplacedAndNotWhilePagingIsUnfinished)
{
    // Seeding no rows still creates the file and its tables, which the metadata insert needs.
    seed("u1", {});
    {
        Connection connection(fileOf("u1"));
        // The four kinds combine a fetched time with the complete flag: only fetched and paged
        // have both. A cursor by itself does not keep a kind from being current.
        connection.exec("INSERT INTO collection_meta (type, fetched_at, cursor, complete) VALUES "
                        "('fetched', 1000, NULL, 1), ('paging', 1000, 'c1', 0), ('paged', 1000, 'c1', 1), "
                        "('unfetched', NULL, NULL, 1)");
    }
    m_cache->setUser("u1");
    // The checks below ask without waiting, so the stored metadata has to be in memory first.
    runToEnd(m_cache->prepare());
    const QDateTime stored = QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC);
    struct Case {
        const char *kind;
        bool current;
        bool fetchedBeforeLater;
    };
    for (const Case &c : {Case{"fetched", true, true}, Case{"paging", false, true}, Case{"paged", true, true},
                          Case{"unfetched", false, true}, Case{"unknown", false, true}}) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(m_cache->isCollectionCurrent(c.kind), c.current);
        // Compared with 1001 ms, the stored 1000 is earlier. A kind without a fetched time also
        // counts as fetched before, so a caller looking for stale kinds will pick it up.
        EXPECT_EQ(m_cache->fetchedBefore(c.kind, stored.addMSecs(1)), c.fetchedBeforeLater);
    }
    // The comparison is strict: a kind fetched at exactly the given time was not fetched before
    // it.
    EXPECT_FALSE(m_cache->fetchedBefore("fetched", stored));
    EXPECT_EQ(m_cache->fetchedAt("fetched"), stored);
    EXPECT_TRUE(m_cache->hasKind("unfetched")); // metadata alone makes a kind known

    // A full fetch supplies the time that was missing, so the kind becomes current even though the
    // response is empty.
    runToEnd(m_cache->replaceCollection("unfetched", {}));
    EXPECT_TRUE(m_cache->isCollectionCurrent("unfetched"));
}

TEST_F(EntityCacheTest, TheFirstSyncGateOpensOnASyncOutcomeOrAReset)
{
    m_cache->setUser("u1");
    EXPECT_EQ(m_cache->firstSyncGate(), std::nullopt);
    m_cache->armFirstSyncGate();
    // The gate is held from before the outcome, as a waiting caller would hold it, and it is this
    // same gate that has to become ready.
    auto gate = m_cache->firstSyncGate();
    ASSERT_TRUE(gate.has_value());
    EXPECT_FALSE(gate->isReady());
    m_cache->setSyncedKinds(true, {"task", "note"});
    EXPECT_TRUE(gate->isReady());
    EXPECT_TRUE(m_cache->isSyncedKind("note"));
    // With false, a kind that is named no longer counts as synced, although the call before had
    // listed it.
    m_cache->setSyncedKinds(false, {"task"});
    EXPECT_FALSE(m_cache->isSyncedKind("task"));

    m_cache->armFirstSyncGate(); // already armed: stays released
    EXPECT_TRUE(m_cache->firstSyncGate()->isReady());

    m_cache->reset();
    EXPECT_EQ(m_cache->firstSyncGate(), std::nullopt);
    m_cache->armFirstSyncGate();
    // Taken before the switch, since a reset leaves the cache without a gate to ask for. The
    // switch must release the one already handed out, or whoever waits on it would wait for a sync
    // of a user who has left.
    gate = m_cache->firstSyncGate();
    m_cache->setUser("u2");
    EXPECT_TRUE(gate->isReady());
}

TEST_F(EntityCacheTest, AJournalDayIsWrittenOnlyWhenItsNoteChanges)
{
    // Year, month and day are padded with zeros, so 987 becomes 0987 and the keys sort as text in
    // date order.
    EXPECT_EQ(formatDateKey(QDate(987, 3, 4)), "0987-03-04");
    EXPECT_EQ(formatDateKey(QDate(2026, 12, 17)), "2026-12-17");

    m_cache->setUser("u1");
    runToEnd(m_cache->rememberJournalDay(QDate(2026, 1, 5), "n1"));
    const quint64 afterFirst = m_cache->changeCounter("journal_day");
    // The same note for the same day changes nothing, so the counter must not step. Only the
    // different note below moves it, by one.
    runToEnd(m_cache->rememberJournalDay(QDate(2026, 1, 5), "n1"));
    EXPECT_EQ(m_cache->changeCounter("journal_day"), afterFirst);
    runToEnd(m_cache->rememberJournalDay(QDate(2026, 1, 5), "n2"));
    EXPECT_EQ(m_cache->changeCounter("journal_day"), afterFirst + 1);
    // The row's identifier is the date key, while the id inside its body is that of the note.
    EXPECT_EQ(stored("u1", "journal_day").at("2026-01-05").data, R"({"id":"n2"})");
}

} // namespace
} // namespace quellory
