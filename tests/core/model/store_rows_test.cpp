// Rows of the local entity store, its table descriptors and its scope: every column compares, JSON
// text compares as text, and the hashes are the ordered combinations of the columns alone.

#include "core/model/store_rows.h"
#include "own_rule_check.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace quellory {
namespace {

using testing::checkEqualityCase;
using testing::compare;
using testing::EqualityCase;
using testing::expectEveryFieldCounts;

// Sample row shared by the tests below. It leaves server, serverVersion, hidden, local and gone
// unassigned, so setting one of them in a test is a real change. The base column is filled, so
// that resetting it is a change too.
EntityRow taskRow()
{
    EntityRow row;
    row.type = "task";
    row.id = "t1";
    row.data = R"({"id":"t1","title":"Write"})";
    row.version = 3;
    row.pending = 1;
    row.base = R"({"id":"t1"})";
    row.fill = 2;
    return row;
}

// Positional initialisation follows the declaration order of OutboxData, so reordering its fields
// would silently move values or stop this from compiling. The 0 and false at the end are
// retryCount and versionRestamped.
OutboxData outboxRow()
{
    return OutboxData{7, "op-1", "key-1", "edit", "/tasks/t1", "PATCH", R"({"title":"Write"})", 1710000000000,
                      0, false};
}

// Each entry pairs a column name with a small edit of the sample. The edit must produce a value
// that differs from the sample's own, otherwise the entry proves nothing about its column. A
// column added to one of these types needs an entry here as well.
TEST(StoreRows, EveryColumnTakesPart)
{
    // Optional columns are covered from both sides: version and base start with a value and are
    // cleared, while server starts without one and receives a text.
    expectEveryFieldCounts<EntityRow>(taskRow(), {{"type", [](auto &r) { r.type = "note"; }},
                                                  {"id", [](auto &r) { r.id = "t2"; }},
                                                  {"data", [](auto &r) { r.data = "{}"; }},
                                                  {"version", [](auto &r) { r.version.reset(); }},
                                                  {"pending", [](auto &r) { r.pending = 0; }},
                                                  {"base", [](auto &r) { r.base.reset(); }},
                                                  {"server", [](auto &r) { r.server = "{}"; }},
                                                  {"serverVersion", [](auto &r) { r.serverVersion = 3; }},
                                                  {"hidden", [](auto &r) { r.hidden = true; }},
                                                  {"local", [](auto &r) { r.local = true; }},
                                                  {"gone", [](auto &r) { r.gone = true; }},
                                                  {"fill", [](auto &r) { r.fill = 3; }}});
    // The smallest step is enough for a number: createdAt goes from 1710000000000 to
    // 1710000000001, and the two rows must already differ.
    expectEveryFieldCounts<OutboxData>(outboxRow(),
                                       {{"seq", [](auto &r) { r.seq = 8; }},
                                        {"opId", [](auto &r) { r.opId = "op-2"; }},
                                        {"idempotencyKey", [](auto &r) { r.idempotencyKey = "k"; }},
                                        {"kind", [](auto &r) { r.kind = "create"; }},
                                        {"endpoint", [](auto &r) { r.endpoint = "/tasks"; }},
                                        {"method", [](auto &r) { r.method = "POST"; }},
                                        {"body", [](auto &r) { r.body.reset(); }},
                                        {"createdAt", [](auto &r) { r.createdAt += 1; }},
                                        {"retryCount", [](auto &r) { r.retryCount = 1; }},
                                        {"versionRestamped", [](auto &r) { r.versionRestamped = true; }}});
    // The local and server texts are both "{}" in the sample, and each is changed alone. A
    // comparison that mixed up the two columns or left one out would therefore show.
    expectEveryFieldCounts<Conflict>(
        Conflict{1, "tasks", "t1", "/tasks/t1", "PATCH", "{}", std::nullopt, "{}", 5},
        {{"id", [](auto &r) { r.id = 2; }},
         {"entityRoot", [](auto &r) { r.entityRoot = "notes"; }},
         {"entityId", [](auto &r) { r.entityId = "t2"; }},
         {"endpoint", [](auto &r) { r.endpoint = "/x"; }},
         {"method", [](auto &r) { r.method = "PUT"; }},
         {"local", [](auto &r) { r.local = "[]"; }},
         {"base", [](auto &r) { r.base = "{}"; }},
         {"server", [](auto &r) { r.server = "[]"; }},
         {"createdAt", [](auto &r) { r.createdAt = 6; }}});
    // Here fetchedAt goes from 1000 to null, while cursor and horizon go from null to a text, so a
    // null has to count as different from a value in both directions.
    expectEveryFieldCounts<CollectionMetaData>(
        CollectionMetaData{"task", 1000, std::nullopt, false, std::nullopt, 0},
        {{"type", [](auto &r) { r.type = "note"; }},
         {"fetchedAt", [](auto &r) { r.fetchedAt.reset(); }},
         {"cursor", [](auto &r) { r.cursor = "c"; }},
         {"complete", [](auto &r) { r.complete = true; }},
         {"horizon", [](auto &r) { r.horizon = "2024-03-09"; }},
         {"fill", [](auto &r) { r.fill = 1; }}});
    expectEveryFieldCounts<SyncStateData>({"cursor", "42"}, {{"key", [](auto &r) { r.key = "other"; }},
                                                             {"value", [](auto &r) { r.value = "43"; }}});
    expectEveryFieldCounts<CalendarWindow>({"1000_2000", "[]", 1},
                                           {{"windowKey", [](auto &r) { r.windowKey = "0_1"; }},
                                            {"events", [](auto &r) { r.events = "[{}]"; }},
                                            {"seq", [](auto &r) { r.seq = 2; }}});
    // A scope is told apart by its three parts together: the same user under another root path or
    // server key is another scope.
    expectEveryFieldCounts<StoreScope>({"/data", "abc", "u1"},
                                       {{"rootPath", [](auto &s) { s.rootPath = "/tmp"; }},
                                        {"serverScopeKey", [](auto &s) { s.serverScopeKey = "def"; }},
                                        {"userId", [](auto &s) { s.userId = "u2"; }}});
}

// Needs no state of its own, because each case builds its operands inside its lambda.
class StoreEquality : public ::testing::TestWithParam<EqualityCase> {};

TEST_P(StoreEquality, FollowsItsRule)
{
    checkEqualityCase(GetParam());
}

// A case holds a name, a lambda that compares two values and the expected equality; the descriptor
// cases that expect inequality pass one more flag. The lambdas capture nothing, so they can live
// in a constant array and build their values when they are called.
const EqualityCase storeCases[] = {
    {"entity rows built separately", [] { return compare(taskRow(), taskRow()); }, true},
    {"JSON documents differing only in spacing",
     [] {
         // The two texts parse to the same JSON and differ just by the blanks after colons and
         // commas. They must still be unequal, so writing a stored document back with other
         // formatting counts as a change to the row.
         auto spaced = taskRow();
         spaced.data = R"({"id": "t1", "title": "Write"})";
         return compare(taskRow(), spaced);
     },
     false},
    {"a NULL column is not an empty text",
     [] {
         // A default QString equals an empty text in Qt, while taskRow() leaves server without a
         // value. The comparison must therefore look at whether the column is set before it looks
         // at the text.
         auto empty = taskRow();
         empty.server = QString();
         return compare(taskRow(), empty);
     },
     false},
    {"plain outbox and conflict tables",
     [] { return compare(StoreTableDescriptor::outbox(), StoreTableDescriptor::outbox()); }, true},
    {"aliased and plain outbox",
     [] { return compare(StoreTableDescriptor::outbox("excluded"), StoreTableDescriptor::outbox()); }, false,
     false},
    {"the same alias on two tables",
     [] {
         // Both descriptors answer "excluded" as their alias, so the table name has to take part
         // in the comparison; the alias alone would make them equal.
         return compare(StoreTableDescriptor::syncState("excluded"),
                        StoreTableDescriptor::conflicts("excluded"));
     },
     false, false},
    {"store scopes built separately",
     [] {
         return compare(StoreScope{"/data", "abc", "u1"}, StoreScope{"/data", "abc", "u1"});
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Cases, StoreEquality, ::testing::ValuesIn(storeCases));

// The expected hashes are put together from the single columns in declaration order. Nothing else
// may enter, such as a seed for the type, and swapping two columns gives another combination to
// compare against.
TEST(StoreRowsHash, IsTheOrderedCombinationOfTheColumnsAlone)
{
    const SyncStateData entry{"cursor", "42"};
    EXPECT_EQ(hashValue(entry), orderedHash({hashOf(entry.key), hashOf(entry.value)}));

    const CalendarWindow window{"1000_2000", "[]", 4};
    EXPECT_EQ(hashValue(window),
              orderedHash({hashOf(window.windowKey), hashOf(window.events), hashOf(window.seq)}));

    // The columns that taskRow() leaves unset are hashed in their places too. Skipping an empty
    // one would shorten the list and change the result.
    const auto row = taskRow();
    EXPECT_EQ(hashValue(row), orderedHash({hashOf(row.type), hashOf(row.id), hashOf(row.data),
                                           hashOf(row.version), hashOf(row.pending), hashOf(row.base),
                                           hashOf(row.server), hashOf(row.serverVersion), hashOf(row.hidden),
                                           hashOf(row.local), hashOf(row.gone), hashOf(row.fill)}));
    // The std::hash specialisation has to agree with hashValue, because unordered containers use
    // the former while the checks above cover the latter.
    EXPECT_EQ(std::hash<EntityRow>{}(row), hashValue(row));
}

// The hash combines two texts: the alias, or the table name when there is no alias, and then the
// table name. Plain entity_rows thus hashes "entity_rows" twice, while the aliased outbox hashes
// "excluded" followed by "outbox".
TEST(StoreTableDescriptorHash, IsAliasOrNameThenName)
{
    // Builds the expected value for a table without an alias, where both places hold the same
    // name.
    const auto twice = [](const char *name) {
        const auto text = QString::fromLatin1(name);
        return orderedHash({hashOf(text), hashOf(text)});
    };
    EXPECT_EQ(StoreTableDescriptor::entityRows().hashCode(), twice("entity_rows"));
    EXPECT_EQ(StoreTableDescriptor::calendarWindows().hashCode(), twice("calendar_windows"));
    EXPECT_EQ(StoreTableDescriptor::collectionMeta().hashCode(), twice("collection_meta"));
    EXPECT_EQ(StoreTableDescriptor::outbox("excluded").hashCode(),
              orderedHash({hashOf(QStringLiteral("excluded")), hashOf(QStringLiteral("outbox"))}));
    EXPECT_EQ(StoreTableDescriptor::outbox("excluded").aliasOrName(), "excluded");
    // The fallback to the table name belongs to aliasOrName(); alias() itself stays empty, so a
    // caller can still tell that none was given.
    EXPECT_EQ(StoreTableDescriptor::entityRows().alias(), std::nullopt);
    EXPECT_EQ(StoreTableDescriptor::outbox("excluded").toString(),
              "StoreTableDescriptor(outbox AS excluded)");
}

// In the text form an unset column prints as null and a text has no quotes, so a column holding
// the text "null" would look the same as an unset one. Use the JSON form to restore a row.
TEST(StoreRowsForms, TextAndMapKeepColumnOrderAndNames)
{
    EXPECT_EQ(toString(SyncStateData{"cursor", "42"}), "SyncStateData(key: cursor, value: 42)");
    EXPECT_EQ(toString(CollectionMetaData{"task", std::nullopt, std::nullopt, true, std::nullopt, 0}),
              "CollectionMetaData(type: task, fetchedAt: null, cursor: null, complete: true, horizon: null, "
              "fill: 0)");

    // The keys are collected in iteration order, so this fails if toJson returns an object that
    // sorts its keys: body would then come first instead of seq.
    const auto json = toJson(outboxRow());
    std::vector<std::string> keys;
    for (const auto &[key, value] : json.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"seq", "opId", "idempotencyKey", "kind", "endpoint", "method",
                                              "body", "createdAt", "retryCount", "versionRestamped"}));
    // The round trip covers both kinds of row: outboxRow() has its body filled, and taskRow() has
    // unset columns that must come back unset.
    EXPECT_EQ(fromJson<OutboxData>(json), outboxRow());
    EXPECT_EQ(fromJson<EntityRow>(toJson(taskRow())), taskRow());
}

// Three scopes go in and two remain, because the first two are equal and also hash alike. If equal
// scopes hashed differently, the set could keep both.
TEST(StoreScopeHash, WorksAsAContainerKey)
{
    std::unordered_set<StoreScope> scopes{
        {"/data", "abc", "u1"}, {"/data", "abc", "u1"}, {"/data", "abc", "u2"}};
    EXPECT_EQ(scopes.size(), 2u);
    // The member hashCode() follows the same ordered rule as the rows: root path, server key, then
    // user.
    EXPECT_EQ((StoreScope{"/data", "abc", "u1"}.hashCode()),
              orderedHash({hashOf(QStringLiteral("/data")), hashOf(QStringLiteral("abc")),
                           hashOf(QStringLiteral("u1"))}));
}

} // namespace
} // namespace quellory
