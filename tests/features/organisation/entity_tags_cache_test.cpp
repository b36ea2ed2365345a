#include "features/organisation/public/entity_tags_cache.h"
#include "features/organisation/public/tag_collections.h"

#include "core/api/api_providers.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/collections/refresh_groups.h"
#include "platform/log/log.h"
#include "tests/core/store/collections/collection_test_support.h"

#include <gtest/gtest.h>

#include <array>

#include <functional>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using testing::runToEnd;

const QString kLinks = QStringLiteral("entity_tag_association");
const QString kLinksPath = QStringLiteral("/tags/associations");

// Link ids grow with every link made, so the store keeps links in the order they are made.
Json link(const char *type, const char *entity, const char *tag)
{
    static int made = 0;
    return Json{{"id", QStringLiteral("link-%1").arg(++made, 6, 10, QLatin1Char('0')).toStdString()},
                {"entity_type", type},
                {"entity_id", entity},
                {"tag_id", tag}};
}

Json tagRow(const char *id, const char *name)
{
    return Json{{"id", id},
                {"name", name},
                {"color", nullptr},
                {"sort_order", 0},
                {"created_at", "2026-01-01T00:00:00Z"},
                {"updated_at", "2026-01-01T00:00:00Z"}};
}

EntityTagIndex indexOf(const std::vector<Json> &rows)
{
    std::vector<CachedRow> cached;
    for (const Json &row : rows)
        cached.push_back(CompactRow::of(row));
    return entityTagIndexFromRows(cached, QStringLiteral("EntityTagAssociation"));
}

// The index as a record per row gives it: each row decoded (a row that does not decode is left out),
// its tag id appended under its key, keys in the order first met.
std::pair<EntityTagIndex, QStringList> indexOfRecords(const std::vector<Json> &rows)
{
    EntityTagIndex::Entries entries;
    for (const Json &row : rows) {
        EntityTagAssociation link;
        try {
            link = entityTagAssociationFromJson(row);
        } catch (const std::exception &) {
            continue;
        }
        const QString key = link.entityType + QLatin1Char(':') + link.entityId;
        const auto found = std::ranges::find(entries, key, &std::pair<QString, QStringList>::first);
        if (found != entries.end())
            found->second << link.tagId;
        else
            entries.emplace_back(key, QStringList{link.tagId});
    }
    QStringList keys;
    for (const auto &entry : entries)
        keys << entry.first;
    return {EntityTagIndex().withEntries(entries), keys};
}

// The collection tests' store, service and virtual time, and a container over them.
class EntityTagsCacheTest : public testing::CollectionTest {
protected:
    ~EntityTagsCacheTest() override { m_container.reset(); }

    // The store keeps the rows; a new cache object knows the kinds and their age (as after start-up)
    // but holds none of the rows in memory.
    void reopenCache()
    {
        runToEnd(m_cache->pendingWrites());
        runToEnd(m_cache->close());
        EntityCacheOptions options;
        options.rootDirectory = m_dir.path();
        options.serverScopeKey = [] { return QStringLiteral("scope"); };
        options.clock = &m_scheduler.clock();
        m_cache = std::make_unique<EntityCache>(options);
        m_cache->setUser(QStringLiteral("u1"));
        runToEnd(m_cache->loadIndex());
    }

    ProviderContainer &container()
    {
        if (!m_container) {
            m_container = std::make_unique<ProviderContainer>(
                m_scheduler, std::vector<Override>{apiClientProvider.overrideWithValue(m_client),
                                                   collectionReadContextProvider.overrideWithValue(context())});
            registerTagLists(*m_container->read(refreshRegistryProvider));
        }
        return *m_container;
    }
    EntityTagsCache &cache() { return container().notifier(entityTagsCacheProvider); }
    EntityTagIndex index() { return *container().read(entityTagsCacheProvider); }

    void serveLinks(std::vector<Json> rows)
    {
        m_transport->on(HttpMethod::get, kLinksPath, FakeTransport::Answer::json(Json{{"associations", rows}}));
    }
    std::size_t linkRequests() const { return m_transport->requestCount(HttpMethod::get, kLinksPath); }
    void drain() { settle([] { return false; }, 150ms); }

    std::unique_ptr<ProviderContainer> m_container;
};

TEST(EntityTagGrouping, KeepsRowOrderAndRepeats)
{
    const EntityTagIndex index = indexOf(
        {link("task", "P", "A"), link("note", "Q", "B"), link("task", "P", "C"), link("task", "P", "A")});
    const EntityTagIndex expected{{"note:Q", {"B"}}, {"task:P", {"A", "C", "A"}}};
    EXPECT_EQ(index, expected);
    EXPECT_EQ(entityTagKey(TaggableEntityType::organization, "o1"), "organization:o1");
    EXPECT_THROW(entityTagAssociationFromJson(Json{{"entity_type", "task"}, {"entity_id", 7}, {"tag_id", "A"}}),
                 std::exception);
}

// Items whose links come apart from each other, ids whose kind word or id holds a ":", and
// enough items to grow the index's table: every key finds its own ids, in link order.
TEST(EntityTagGrouping, EveryKeyFindsItsIdsHoweverTheLinksCome)
{
    std::vector<Json> rows{link("task", "P", "A"),   link("note", "P", "B"), link("task", "Q", "C"),
                           link("task", "P", "D"),   link("a:b", "c", "E"),  link("a", "b:c", "F"),
                           link("task", "x:y", "G"), link("task", "", "H")};
    for (int i = 0; i < 300; ++i) {
        const std::string id = "item-" + std::to_string(i % 150);
        const std::string tag = "tag-" + std::to_string(i);
        rows.push_back(link("task", id.c_str(), tag.c_str()));
    }
    const EntityTagIndex index = indexOf(rows);
    EXPECT_EQ(index.value(u"task:P"), (QStringList{"A", "D"}));
    EXPECT_EQ(index.value(u"note:P"), QStringList{"B"});
    EXPECT_EQ(index.value(u"task:Q"), QStringList{"C"});
    // "a:b" + ":" + "c" and "a" + ":" + "b:c" spell the same key.
    EXPECT_EQ(index.value(u"a:b:c"), (QStringList{"E", "F"}));
    EXPECT_EQ(index.value(u"task:x:y"), QStringList{"G"});
    EXPECT_EQ(index.value(u"task:"), QStringList{"H"});
    for (const char16_t *absent : {u"task", u"task:p", u"note:Q", u"", u":P"})
        EXPECT_EQ(index.find(absent), nullptr) << QString::fromUtf16(absent).toStdString();
    // An item's kind and id find what its key finds.
    const std::pair<const char16_t *, const char16_t *> items[] = {
        {u"task", u"P"}, {u"note", u"P"}, {u"task", u"x:y"}, {u"task", u""},
        {u"a", u"b:c"},  {u"task", u"p"}, {u"note", u"Q"},   {u"", u"P"}};
    for (const auto &[kind, id] : items) {
        const QString key = QString::fromUtf16(kind) + u':' + QString::fromUtf16(id);
        EXPECT_EQ(index.find(kind, id), index.find(key)) << key.toStdString();
    }
    EXPECT_NE(index.find(u"task", u"item-149"), nullptr);
    for (int i = 0; i < 150; ++i) {
        const QString key = QStringLiteral("task:item-%1").arg(i);
        EXPECT_EQ(index.value(key),
                  (QStringList{QStringLiteral("tag-%1").arg(i), QStringLiteral("tag-%1").arg(i + 150)}))
            << key.toStdString();
    }
    EXPECT_EQ(index.size(), 156);
    QStringList keys;
    for (const EntityTagIndex::Entry &entry : index.entries())
        keys << entry.key();
    EXPECT_EQ(keys.mid(0, 7),
              (QStringList{"task:P", "note:P", "task:Q", "a:b:c", "task:x:y", "task:", "task:item-0"}));
}

// Entries name their items by views into text the index holds: an edited copy keeps reading its keys
// after the index it came from, and the rows, are gone.
TEST(EntityTagGrouping, EditedCopiesOutliveTheIndexTheyCameFrom)
{
    EntityTagIndex kept;
    {
        std::vector<Json> rows{link("task", "P", "A"), link("a:b", "c", "B")};
        for (int i = 0; i < 3000; ++i) {
            const std::string id = "item-" + std::to_string(i);
            rows.push_back(link("note", id.c_str(), "T"));
        }
        const EntityTagIndex built = indexOf(rows);
        kept =
            built.withEntries({{QStringLiteral("task:new"), {QStringLiteral("N")}}})
                .without(u"note:item-7")
                .edited([](const EntityTagIndex::Entry &, std::span<const QString>) { return std::nullopt; });
    }
    EXPECT_EQ(kept.size(), 3002);
    EXPECT_EQ(kept.value(u"task:P"), QStringList{"A"});
    EXPECT_EQ(kept.value(u"a:b:c"), QStringList{"B"});
    EXPECT_EQ(kept.value(u"task:new"), QStringList{"N"});
    EXPECT_EQ(kept.find(u"note:item-7"), nullptr);
    EXPECT_EQ(kept.value(u"note:item-2999"), QStringList{"T"});
    QStringList keys;
    for (const EntityTagIndex::Entry &entry : kept.entries())
        keys << entry.key();
    EXPECT_EQ(keys.first(), QStringLiteral("task:P"));
    EXPECT_EQ(keys.last(), QStringLiteral("task:new"));
}

// The index's own edits make a new index and leave the one they start from as it was; equality
// ignores the order of the entries.
TEST(EntityTagGrouping, EditsMakeANewIndex)
{
    const EntityTagIndex start{{"task:P", {"A", "B"}}, {"note:Q", {"B"}}, {"plain", {"C"}}};
    const EntityTagIndex copy = start;
    struct Case {
        const char *name;
        EntityTagIndex edited;
        EntityTagIndex expected;
    } cases[] = {
        {"replaced, added and emptied keys; a repeated key takes its last ids",
         start.withEntries({{"note:Q", {}}, {"task:R", {"X"}}, {"task:P", {"Z"}}, {"task:R", {"Y"}}}),
         {{"task:P", {"Z"}}, {"note:Q", {}}, {"plain", {"C"}}, {"task:R", {"Y"}}}},
        {"a key without a colon",
         start.withEntries({{"plain", {"D"}}}),
         {{"task:P", {"A", "B"}}, {"note:Q", {"B"}}, {"plain", {"D"}}}},
        {"without a key", start.without(u"task:P"), {{"note:Q", {"B"}}, {"plain", {"C"}}}},
        {"without a key it lacks", start.without(u"task:Q"), start},
        {"an edit that empties entries drops them when asked",
         start.edited(
             [](const EntityTagIndex::Entry &entry, std::span<const QString>) {
                 return entry.kind == u"task" ? std::optional(QStringList()) : std::nullopt;
             },
             true),
         {{"note:Q", {"B"}}, {"plain", {"C"}}}},
        {"and keeps them otherwise",
         start.edited([](const EntityTagIndex::Entry &entry, std::span<const QString> ids) {
             return entry.kind == u"task" ? std::optional(QStringList())
                                          : std::optional(QStringList(ids.begin(), ids.end()) << "N");
         }),
         {{"task:P", {}}, {"note:Q", {"B", "N"}}, {"plain", {"C", "N"}}}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.edited, c.expected) << c.name;
        for (const EntityTagIndex::Entry &entry : c.expected.entries())
            EXPECT_EQ(c.edited.value(entry.key()), c.expected.tagIdList(entry)) << c.name;
    }
    EXPECT_EQ(start, copy);
    EXPECT_EQ(start, (EntityTagIndex{{"plain", {"C"}}, {"note:Q", {"B"}}, {"task:P", {"A", "B"}}}));
    EXPECT_NE(start, (EntityTagIndex{{"plain", {"C"}}, {"note:Q", {"B"}}, {"task:P", {"B", "A"}}}));
    EXPECT_NE(start, (EntityTagIndex{{"plain", {"C"}}, {"note:Q", {"B"}}, {"task:p", {"A", "B"}}}));
    EXPECT_NE(start, (EntityTagIndex{{"plain", {"C"}}, {"note:Q", {"B"}}}));
}

// A link row is read by its three keys in any order, beside any others; a key that is missing or
// not text fails the row, naming the first such key.
TEST(EntityTagGrouping, ReadsTheThreeKeysOfARowOrNamesTheOneMissing)
{
    struct Case {
        const char *name;
        Json row;
        const char *failingKey; // nullptr: reads as task P with tag A
    };
    const std::vector<Case> cases{
        {"in order", {{"id", "l1"}, {"entity_type", "task"}, {"entity_id", "P"}, {"tag_id", "A"}}, nullptr},
        {"other order, extra keys",
         {{"tag_id", "A"}, {"note", 1}, {"entity_id", "P"}, {"entity_type", "task"}, {"id", "l1"}},
         nullptr},
        {"no type", {{"entity_id", "P"}, {"tag_id", "A"}}, "entity_type"},
        {"id not text", {{"entity_type", "task"}, {"entity_id", 7}, {"tag_id", "A"}}, "entity_id"},
        {"tag null", {{"entity_type", "task"}, {"entity_id", "P"}, {"tag_id", nullptr}}, "tag_id"},
        {"two missing", {{"entity_type", "task"}}, "entity_id"},
        {"not an object", Json::array({"task", "P", "A"}), "entity_type"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.failingKey) {
            EXPECT_EQ(entityTagAssociationFromJson(c.row), (EntityTagAssociation{"task", "P", "A"}));
            continue;
        }
        try {
            entityTagAssociationFromJson(c.row);
            ADD_FAILURE() << "read a row without " << c.failingKey;
        } catch (const std::exception &error) {
            EXPECT_NE(std::string(error.what()).find(std::string("\"") + c.failingKey + "\""),
                      std::string::npos)
                << error.what();
        }
    }
}

// Rows share one string per text while read: every record still holds its own row's texts,
// through runs of one text, every kind word and others, texts outside ASCII, empty ones, and more
// distinct tags than are kept.
TEST(EntityTagGrouping, EveryRowReadsAsItsOwnTexts)
{
    const std::string kinds[] = {"task", "note", "person", "organization", "habit", "project",
                                 "goal", "area", "widget", "Task",         ""};
    std::vector<std::array<std::string, 3>> rows;
    for (int i = 0; i < 12'000; ++i) {
        const std::string kind = i % 7 ? "task" : kinds[(i / 7) % std::size(kinds)];
        const std::string item =
            i % 5 == 0 ? "caf\u00e9-" + std::to_string(i / 3) : "item-" + std::to_string(i / 3);
        const std::string tag = i % 11 == 0 ? "" : i % 13 == 0 ? "\U0001F600" : "tag-" + std::to_string(i);
        rows.push_back({kind, item, tag});
        rows.push_back({kind, item, i % 2 ? tag : "tag-" + std::to_string(i % 3)});
    }
    for (const auto &[kind, item, tag] : rows) {
        const EntityTagAssociation link = entityTagAssociationFromJson(
            Json{{"id", "l"}, {"entity_type", kind}, {"entity_id", item}, {"tag_id", tag}});
        ASSERT_EQ(link, (EntityTagAssociation{QString::fromStdString(kind), QString::fromStdString(item),
                                              QString::fromStdString(tag)}))
            << item << " " << tag;
    }
}

// The index read straight from the rows' texts holds what a record per row gives, in the same order,
// whatever the rows: runs of one item and items coming back later, every kind word and others, ":"
// inside kinds and ids, texts outside ASCII and empty ones, rows that do not read among good ones,
// and more distinct texts than the build's tables start with.
TEST(EntityTagGrouping, RowsReadStraightGiveWhatRecordsGive)
{
    const auto row = [](const std::string &kind, const std::string &item, const std::string &tag) {
        return Json{{"id", "l"}, {"entity_type", kind}, {"entity_id", item}, {"tag_id", tag}};
    };
    struct Case {
        const char *name;
        std::vector<Json> rows;
    };
    std::vector<Case> cases{
        {"runs and returns",
         {row("task", "P", "A"), row("task", "P", "B"), row("note", "P", "A"), row("task", "Q", "A"),
          row("task", "P", "C"), row("note", "P", "A")}},
        {"colons",
         {row("a:b", "c", "E"), row("a", "b:c", "F"), row("task", "x:y", "G"), row("a:b", "c", "H"),
          row("task", "", "I"), row(":", ":", ":")}},
        {"rows that do not read",
         {row("task", "P", "A"), Json{{"entity_type", "task"}, {"entity_id", 7}, {"tag_id", "B"}},
          Json{{"entity_type", "task"}, {"entity_id", "P"}}, Json::array({"task", "P", "C"}),
          row("task", "P", "D"), Json{{"entity_type", nullptr}, {"entity_id", "P"}, {"tag_id", "E"}},
          row("task", "Q", "F")}},
        {"no rows", {}},
    };
    const std::string kinds[] = {"task", "note", "person", "organization", "habit", "project",
                                 "goal", "area", "widget", "Task",         ""};
    Case mixed{"every kind, texts outside ASCII, many distinct texts", {}};
    for (int i = 0; i < 6'000; ++i) {
        const std::string kind = i % 7 ? "task" : kinds[(i / 7) % std::size(kinds)];
        const std::string item = i % 5 == 0    ? "caf\u00e9-" + std::to_string(i / 3)
                                 : i % 17 == 0 ? "item-" + std::to_string(i % 40)
                                               : "item-" + std::to_string(i / 3);
        const std::string tag = i % 11 == 0 ? "" : i % 13 == 0 ? "\U0001F600" : "tag-" + std::to_string(i);
        mixed.rows.push_back(row(kind, item, tag));
        mixed.rows.push_back(row(kind, item, i % 2 ? tag : "tag-" + std::to_string(i % 3)));
    }
    cases.push_back(std::move(mixed));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const EntityTagIndex index = indexOf(c.rows);
        const auto [expected, expectedKeys] = indexOfRecords(c.rows);
        EXPECT_EQ(index, expected);
        QStringList keys;
        for (const EntityTagIndex::Entry &entry : index.entries()) {
            keys << entry.key();
            EXPECT_EQ(index.value(entry.key()), expected.value(entry.key())) << entry.key().toStdString();
        }
        EXPECT_EQ(keys, expectedKeys);
    }
}

TEST_F(EntityTagsCacheTest, SetIfChangedComparesListsInOrder)
{
    cache().setIfChanged({{"task:P", {"A", "B"}}});
    int notified = 0;
    auto subscription = container().listen(entityTagsCacheProvider,
                                           [&](const auto &, const EntityTagIndexRef &) { ++notified; });
    cache().setIfChanged({{"task:P", {"A", "B"}}});
    EXPECT_EQ(notified, 0) << "identical lists";
    cache().setIfChanged({{"task:P", {"B", "A"}}});
    EXPECT_EQ(notified, 1) << "same ids in another order";
    EXPECT_EQ(index(), (EntityTagIndex{{"task:P", {"B", "A"}}}));
    EXPECT_EQ(cache().localEditCount(), 0u) << "not a local edit";
}

// Each local edit over a starting index: the index after it, whether it counted as a local edit,
// and what it returned.
TEST_F(EntityTagsCacheTest, LocalEdits)
{
    const EntityTagIndex start{{"note:N", {"X"}}, {"task:P", {"X", "Y", "Z"}}, {"task:R", {"Z", "X"}},
                               {"task:S", {"Y"}}};
    const struct {
        const char *name;
        std::function<QStringList(EntityTagsCache &)> edit;
        EntityTagIndex expected;
        bool counted;
        QStringList returned;
    } cases[] = {
        {"removeTagEverywhere of an only tag drops the key; keys in index order",
         [](auto &c) { return c.removeTagEverywhere("Y"); },
         {{"note:N", {"X"}}, {"task:P", {"X", "Z"}}, {"task:R", {"Z", "X"}}},
         true,
         {"task:P", "task:S"}},
        {"removeTagEverywhere of a tag nobody carries", [](auto &c) { return c.removeTagEverywhere("W"); }, start,
         false, {}},
        {"applyMerge skips ids present earlier",
         [](auto &c) {
             c.applyMerge({"X", "Y"}, "Y");
             return QStringList();
         },
         {{"note:N", {"Y"}}, {"task:P", {"Y", "Z"}}, {"task:R", {"Z", "Y"}}, {"task:S", {"Y"}}},
         true,
         {}},
        {"applyMerge of the target alone",
         [](auto &c) {
             c.applyMerge({"Y"}, "Y");
             return QStringList();
         },
         start, false, {}},
        {"applyMerge of ids nobody carries",
         [](auto &c) {
             c.applyMerge({"V", "W"}, "Y");
             return QStringList();
         },
         start, false, {}},
        {"restoreTagOnKeys appends at the end; a missing key starts empty",
         [](auto &c) {
             c.restoreTagOnKeys("Y", {"task:R", "task:P", "task:T"});
             return QStringList();
         },
         {{"note:N", {"X"}}, {"task:P", {"X", "Y", "Z"}}, {"task:R", {"Z", "X", "Y"}}, {"task:S", {"Y"}},
          {"task:T", {"Y"}}},
         true,
         {}},
        {"restoreTagOnKeys without keys",
         [](auto &c) {
             c.restoreTagOnKeys("Y", {});
             return QStringList();
         },
         start, false, {}},
        {"removeNoteTag keeps an empty key",
         [](auto &c) {
             c.removeNoteTag("N", "X");
             c.removeNoteTag("M", "X");
             return QStringList();
         },
         {{"note:M", {}}, {"note:N", {}}, {"task:P", {"X", "Y", "Z"}}, {"task:R", {"Z", "X"}}, {"task:S", {"Y"}}},
         true,
         {}},
        {"addNoteTag of a present id",
         [](auto &c) {
             c.addNoteTag("N", "X");
             return QStringList();
         },
         start, false, {}},
        {"addNoteTag appends",
         [](auto &c) {
             c.addNoteTag("N", "Y");
             return QStringList();
         },
         {{"note:N", {"X", "Y"}}, {"task:P", {"X", "Y", "Z"}}, {"task:R", {"Z", "X"}}, {"task:S", {"Y"}}},
         true,
         {}},
        {"setEntry with no ids keeps the key; removeEntry drops one",
         [](auto &c) {
             c.setEntry(TaggableEntityType::task, "S", {});
             c.removeEntry(TaggableEntityType::task, "R");
             return QStringList();
         },
         {{"note:N", {"X"}}, {"task:P", {"X", "Y", "Z"}}, {"task:S", {}}},
         true,
         {}},
    };
    for (const auto &c : cases) {
        cache().setIfChanged(start);
        const EntityTagIndexRef before = container().read(entityTagsCacheProvider);
        const quint64 edits = cache().localEditCount();
        EXPECT_EQ(c.edit(cache()), c.returned) << c.name;
        EXPECT_EQ(index(), c.expected) << c.name;
        EXPECT_EQ(cache().localEditCount() > edits, c.counted) << c.name;
        EXPECT_EQ(*before, start) << c.name << ": the published map was changed in place";
    }
}

// The first read of the cache: rows in memory answer at once, rows only in the store arrive a little
// later; either way stale links (older than 300 s) are fetched again, fresh ones are not.
TEST_F(EntityTagsCacheTest, BuildFromMemoryOrStoreRefreshesWhenStale)
{
    // The store keeps fetch times in milliseconds.
    const struct {
        bool inMemory;
        std::chrono::microseconds age;
    } cases[] = {{true, 300s}, {true, 300s + 1ms}, {false, 300s}, {false, 300s + 1ms}};
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "in memory " << c.inMemory << ", age " << c.age.count() << " us");
        m_container.reset();
        m_transport->clearRequests();
        store(kLinks, {link("task", "P", "A")});
        serveLinks({link("task", "P", "B")});
        if (!c.inMemory)
            reopenCache();
        m_scheduler.advance(c.age);
        const bool stale = c.age > 300s;

        const EntityTagIndex first = index();
        EXPECT_EQ(first, (c.inMemory ? EntityTagIndex{{"task:P", {"A"}}} : EntityTagIndex{}));
        const EntityTagIndex expected{{"task:P", {stale ? "B" : "A"}}};
        EXPECT_TRUE(settle([&] { return index() == expected && linkRequests() == (stale ? 1u : 0u); }))
            << index().size();
        drain();
        EXPECT_EQ(linkRequests(), stale ? 1u : 0u);
        EXPECT_EQ(index(), expected);
    }
}

TEST_F(EntityTagsCacheTest, StoreReadFinishingAfterALocalEditIsDropped)
{
    store(kLinks, {link("task", "P", "A")});
    reopenCache();
    EXPECT_TRUE(index().empty());
    cache().setEntry(TaggableEntityType::task, "P", {"C"});
    drain();
    EXPECT_EQ(index(), (EntityTagIndex{{"task:P", {"C"}}}));
}

// A refresh whose links were fetched before a local edit would put the old links back over it; it
// fetches again and applies what the service answers after the edit.
TEST_F(EntityTagsCacheTest, RefreshFetchedBeforeALocalEditDoesNotUndoIt)
{
    store(kLinks, {link("task", "P", "A")});
    EXPECT_EQ(index(), (EntityTagIndex{{"task:P", {"A"}}}));
    m_transport->once(HttpMethod::get, kLinksPath,
                      FakeTransport::Answer::json(Json{{"associations", {link("task", "P", "A")}}}).held());
    serveLinks({link("task", "P", "A"), link("task", "P", "C")});
    std::optional<bool> answered;
    auto refresh = [&]() -> QCoro::Task<> { answered = co_await cache().silentRefresh(); };
    detach(refresh(), "test");
    EXPECT_TRUE(settle([&] { return m_transport->heldCount() == 1; }));
    cache().setEntry(TaggableEntityType::task, "P", {"A", "C"});
    m_transport->releaseNext();
    EXPECT_TRUE(settle([&] { return answered.has_value(); }));
    EXPECT_EQ(answered, true);
    EXPECT_EQ(linkRequests(), 2u);
    EXPECT_EQ(index(), (EntityTagIndex{{"task:P", {"A", "C"}}}));

    // Without an edit meanwhile the service's answer replaces local edits.
    cache().setEntry(TaggableEntityType::task, "P", {"Z"});
    EXPECT_TRUE(runToEnd(cache().silentRefresh()));
    EXPECT_EQ(linkRequests(), 3u);
    EXPECT_EQ(index(), (EntityTagIndex{{"task:P", {"A", "C"}}}));
}

TEST_F(EntityTagsCacheTest, SilentRefreshOfflineOrFailing)
{
    store(kLinks, {link("task", "P", "A")});
    const EntityTagIndex stored{{"task:P", {"A"}}};
    EXPECT_EQ(index(), stored);

    m_status = ConnectivityStatus::offline;
    EXPECT_TRUE(runToEnd(cache().silentRefresh()));
    EXPECT_EQ(linkRequests(), 0u);
    EXPECT_EQ(index(), stored);

    m_status = ConnectivityStatus::online;
    m_transport->on(HttpMethod::get, kLinksPath, FakeTransport::Answer::json(Json{{"error", "down"}}, 503));
    LogCapture log;
    EXPECT_FALSE(runToEnd(cache().silentRefresh()));
    EXPECT_TRUE(log.contains("[EntityTagsCache] Silent refresh failed: "));
    EXPECT_EQ(index(), stored);

    // A reply without "associations" holds no links; a reply of the wrong shape fails.
    m_transport->on(HttpMethod::get, kLinksPath, FakeTransport::Answer::json(Json::object()));
    EXPECT_TRUE(runToEnd(cache().silentRefresh()));
    EXPECT_TRUE(index().empty());
    m_transport->on(HttpMethod::get, kLinksPath, FakeTransport::Answer::json(Json{{"associations", {1, 2}}}));
    EXPECT_FALSE(runToEnd(cache().silentRefresh()));
}

// The sync service's entry points: the group "entityTags" refreshes, changed stored links re-read
// (only once the cache exists).
TEST_F(EntityTagsCacheTest, SyncRefreshesAndReReads)
{
    store(kLinks, {link("task", "P", "A")});
    EXPECT_TRUE(runToEnd(allSucceeded(refreshFromCache(container(), {kLinks}))));
    EXPECT_FALSE(container().exists(entityTagsCacheProvider)) << "a re-read never creates the cache";

    EXPECT_EQ(index(), (EntityTagIndex{{"task:P", {"A"}}}));
    store(kLinks, {link("note", "N", "B")});
    EXPECT_TRUE(runToEnd(allSucceeded(refreshFromCache(container(), {kLinks}))));
    EXPECT_EQ(index(), (EntityTagIndex{{"note:N", {"B"}}}));

    serveLinks({link("task", "Q", "C")});
    EXPECT_TRUE(runToEnd(allSucceeded(refreshGroups(container(), {InvalidationGroup::entityTags}))));
    EXPECT_EQ(index(), (EntityTagIndex{{"task:Q", {"C"}}}));
}

TEST_F(EntityTagsCacheTest, ItemTagsFollowTheIndexAndSkipUnknownTags)
{
    store(QStringLiteral("tag"), {tagRow("A", "Alpha"), tagRow("C", "Gamma")});
    store(kLinks, {link("task", "P", "C"), link("task", "P", "gone"), link("task", "P", "A")});
    const TaggedEntity task{TaggableEntityType::task, "P"};
    const auto namesOf = [](const DecodedList<Tag> &tags) {
        QStringList out;
        for (const auto &tag : tags)
            out << tag->name;
        return out;
    };
    // The item's own provider, and the read of the whole index that lists of many items use.
    const std::vector<std::pair<const char *, std::function<QStringList(const TaggedEntity &)>>> readers = {
        {"item provider",
         [&](const TaggedEntity &entity) {
             return namesOf(container().read(entityTagsFromCacheProvider(entity)));
         }},
        {"whole index",
         [&](const TaggedEntity &entity) {
             return namesOf(cachedEntityTags(container().read(entityTagsCacheProvider),
                                             container().read(tagsByIdProvider), entity));
         }},
    };
    const auto expectNames = [&](const TaggedEntity &entity, const QStringList &expected) {
        for (const auto &[name, read] : readers)
            EXPECT_EQ(read(entity), expected) << name;
    };
    const auto names = readers.front().second;
    EXPECT_TRUE(settle([&] { return names(task) == QStringList{"Gamma", "Alpha"}; })) << names(task).join(",").toStdString();
    EXPECT_EQ(container().read(cachedEntityTagIdsProvider(task)), (QStringList{"C", "gone", "A"}));
    expectNames(task, {"Gamma", "Alpha"});
    expectNames({TaggableEntityType::note, "P"}, {});

    cache().removeTagEverywhere("C");
    expectNames(task, {"Alpha"});
}

} // namespace
} // namespace quellory
