/*
 * Checks how reported collection changes are reduced to what a reader needs, and how the cache
 * records the time of a fetch. The first two tests are plain input to output: a change set becomes
 * a list of collection names, and the changes of one collection are merged into a map keyed by row
 * id. The last test drives an EntityCache over a file with a manual clock, closes it, and then
 * reads the metadata table directly. That order lets it compare what the cache reports with what
 * the database holds.
 */
#include "core/store/collection_changes.h"
#include "core/store/entity_cache.h"
#include "platform/async/clock.h"
#include "tests/core/store/store_test_support.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(CollectionChangesTest, NamesOnlyCollectionsWithChangesInFeedOrder)
{
    // The tasks entry holds neither rows nor removals, so it gives no name. The notes collection
    // comes twice, first with just a removal and later with a row, and must be named once, at its
    // first place, ahead of areas.
    const CollectionChangeSet changes{
        {QStringLiteral("tasks"), {}, {}},
        {QStringLiteral("notes"), {}, {QStringLiteral("n1")}},
        {QStringLiteral("areas"), {Json{{"id", "a1"}}}, {}},
        {QStringLiteral("notes"), {Json{{"id", "n2"}}}, {}},
    };
    EXPECT_EQ(changedCollectionNames(changes), (QStringList{"notes", "areas"}));
    EXPECT_TRUE(changedCollectionNames({}).isEmpty());
}

TEST(CollectionChangesTest, DailyNoteChangesMapDaysNotesAndRemovals)
{
    const Json daily{{"id", "d1"}, {"daily_note_date", "2026-03-01"}};
    // A row that carries deleted_at arrives among the changed rows, yet has to end up as a
    // removal.
    const Json deletedDaily{
        {"id", "d2"}, {"daily_note_date", "2026-03-02"}, {"deleted_at", "2026-03-03T00:00:00Z"}};
    const Json plain{{"id", "p1"}, {"title", "not a daily note"}};
    // A null date counts as no date, so p2 must stay out of the map just like p1, which lacks the
    // field.
    const Json nullDay{{"id", "p2"}, {"daily_note_date", nullptr}};
    const Json numericId{{"id", 7}, {"daily_note_date", "2026-03-04"}};
    CollectionChanges notes{
        QStringLiteral("notes"), {daily, deletedDaily, plain, nullDay, numericId}, {QStringLiteral("gone")}};

    // The map is filled beforehand to show that collecting merges into it: "kept" is not mentioned
    // by the changes and survives, while the row stored for d2 is overwritten.
    std::map<QString, std::optional<Json>> into{{QStringLiteral("kept"), Json{{"id", "kept"}}},
                                                {QStringLiteral("d2"), Json{{"id", "d2"}}}};
    collectDailyNoteChanges(notes, into);

    // An empty optional marks a removal. "gone" gets one although the change carries nothing but
    // its id, so whether it was a daily note cannot be checked. The numeric id 7 becomes the text
    // key "7".
    const std::map<QString, std::optional<Json>> expected{
        {QStringLiteral("kept"), Json{{"id", "kept"}}},
        {QStringLiteral("gone"), std::nullopt},
        {QStringLiteral("d1"), daily},
        {QStringLiteral("d2"), std::nullopt},
        {QStringLiteral("7"), numericId},
    };
    EXPECT_EQ(into, expected);
}

class TouchFetchedTest : public testing::StoreFileTest {};

TEST_F(TouchFetchedTest, WritesOnlyTheFetchedTime)
{
    ManualClock clock(ManualClock::defaultStart());
    EntityCacheOptions options;
    options.rootDirectory = m_dir.path();
    options.serverScopeKey = [] { return QStringLiteral("scope"); };
    options.clock = &clock;
    EntityCache cache(options);

    // Without a user there is nothing to touch.
    testing::runToEnd(cache.touchFetched(QStringLiteral("task")));
    EXPECT_FALSE(cache.fetchedAt(QStringLiteral("task")));

    cache.setUser(QStringLiteral("alice"));
    testing::runToEnd(cache.replaceCollection(QStringLiteral("task"), {Json{{"id", "t1"}}}));
    // Moves the clock past the time of the full replacement, so a touch that wrote nothing would
    // leave an older time for "task" and fail the comparison.
    clock.advance(std::chrono::minutes(5));
    for (const QString &kind : {QStringLiteral("task"), QStringLiteral("note")})
        testing::runToEnd(cache.touchFetched(kind));
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch()).count(),
        Qt::UTC);
    EXPECT_EQ(cache.fetchedAt(QStringLiteral("task")), now);
    EXPECT_EQ(cache.fetchedAt(QStringLiteral("note")), now);
    const QString file = databaseFile(*cache.currentLocation());
    // The cache is closed before the test opens the same file through a connection of its own.
    testing::runToEnd(cache.close());

    Connection connection(file);
    Statement statement =
        connection.prepare("SELECT type, fetched_at, complete, fill FROM collection_meta ORDER BY type");
    std::vector<std::string> rows;
    while (statement.step()) {
        rows.push_back(statement.column<std::string>(0) + " " + std::to_string(statement.column<qint64>(1)) +
                       " " + std::to_string(statement.column<qint64>(2)) + " " +
                       std::to_string(statement.column<qint64>(3)));
    }
    const std::string ms = std::to_string(now.toMSecsSinceEpoch());
    // The full fetch's completeness and fill generation stay; a kind without metadata gets a row.
    EXPECT_EQ(rows, (std::vector<std::string>{"note " + ms + " 0 0", "task " + ms + " 1 1"}));
}

} // namespace
} // namespace quellory
