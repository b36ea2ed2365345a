// Derived selections, pickers, drop destinations and the existing records with a comparison of
// their own: list wrappers compare in order, set and map wrappers regardless of it, and each hash
// takes exactly the inputs its rule names.

#include "core/model/drop_destination.h"
#include "core/model/habits_goals_calendar.h"
#include "core/model/organisation.h"
#include "core/model/selections.h"
#include "own_rule_check.h"

#include <gtest/gtest.h>

#include <memory>

namespace quellory {
namespace {

using testing::checkEqualityCase;
using testing::compare;
using testing::EqualityCase;

// Every call allocates a new object, so two tasks with the same arguments are equal in content but
// not in address. Cases that need the same object in both lists must keep the pointer and reuse
// it.
std::shared_ptr<const Task> task(const char *id, const char *title = "Write")
{
    Task value;
    value.id = id;
    value.title = title;
    return std::make_shared<const Task>(value);
}

// Also a new object per call. The title is fixed, so notes made here differ by identifier alone.
std::shared_ptr<const Note> note(const char *id)
{
    Note value;
    value.id = id;
    value.title = "Notes";
    return std::make_shared<const Note>(value);
}

// Inserts one at a time so that the order of filling is under the test's control. Sets with equal
// content may still iterate differently, and a hash that depended on iteration order could then
// differ between them.
QSet<QString> setFilledInOrder(const QStringList &ids)
{
    QSet<QString> set;
    for (const auto &id : ids) {
        set.insert(id);
    }
    return set;
}

using Kind = DropDestination::Kind;

class SelectionEquality : public ::testing::TestWithParam<EqualityCase> {};

TEST_P(SelectionEquality, FollowsItsRule)
{
    checkEqualityCase(GetParam());
}

// Rows read as description, comparison, expected equality and, where given, whether the hashes
// must match. An unequal pair with matching hashes is allowed: some hashes cover only part of what
// equality compares.
const EqualityCase selectionCases[] = {
    {"task lists: same tasks in separate lists and objects",
     [] {
         // All four tasks are separate objects, so comparing the shared pointers would give false.
         // Equality has to look at the tasks they point to.
         return compare(TaskListSelection{{task("t1"), task("t2")}},
                        TaskListSelection{{task("t1"), task("t2")}});
     },
     true},
    {"task lists: same tasks in another order",
     [] {
         // The same two pointers go into both lists, which leaves the order as the only
         // difference.
         const auto one = task("t1");
         const auto two = task("t2");
         return compare(TaskListSelection{{one, two}}, TaskListSelection{{two, one}});
     },
     false, false},
    {"task lists: a task changed but not its identifier",
     [] {
         // Equality sees the changed title, but the hash takes only the identifiers. The pair is
         // therefore unequal with the same hash.
         return compare(TaskListSelection{{task("t1", "Write")}}, TaskListSelection{{task("t1", "Read")}});
     },
     false, true},
    {"note lists: same notes in separate objects",
     [] { return compare(NoteListSelection{{note("n1")}}, NoteListSelection{{note("n1")}}); }, true},
    {"note lists: one note more",
     [] {
         return compare(NoteListSelection{{note("n1")}}, NoteListSelection{{note("n1"), note("n2")}});
     },
     false},
    {"task ids filled in different orders",
     [] {
         // Both sets hold a, b and c, filled in different sequences, so equality and hash must
         // both be free of order.
         return compare(TaskIdSelection{setFilledInOrder({"a", "b", "c"})},
                        TaskIdSelection{setFilledInOrder({"c", "a", "b"})});
     },
     true},
    {"task ids: one more",
     [] {
         return compare(TaskIdSelection{{"a"}}, TaskIdSelection{{"a", "b"}});
     },
     false},
    {"counts: same projects, another count",
     [] {
         // The counts 2 and 3 make the maps unequal, while the hash covers only the project
         // identifiers and stays the same.
         return compare(TaskCountByProject{{{"p1", 2}}}, TaskCountByProject{{{"p1", 3}}});
     },
     false, true},
    {"counts: a second project, whatever its count",
     [] {
         // A project listed with a count of 0 is not the same as a project that is absent.
         return compare(TaskCountByProject{{{"p1", 2}}}, TaskCountByProject{{{"p1", 2}, {"p2", 0}}});
     },
     false},
    {"counts: same map",
     [] {
         return compare(TaskCountByProject{{{"p1", 2}, {"p2", 1}}},
                        TaskCountByProject{{{"p2", 1}, {"p1", 2}}});
     },
     true},
    {"picker: the same places chosen in another order",
     [] {
         return compare(AreaProjectSelection{{"a1", "a2"}, {"p1", "p2"}},
                        AreaProjectSelection{{"a2", "a1"}, {"p2", "p1"}});
     },
     true},
    {"picker: one area more",
     [] { return compare(AreaProjectSelection{{"a1"}, {"p1"}}, AreaProjectSelection{{"a1", "a2"}, {"p1"}}); },
     false},
    {"picker: another project",
     [] { return compare(AreaProjectSelection{{"a1"}, {"p1"}}, AreaProjectSelection{{"a1"}, {"p2"}}); }, false},
    {"picker: an area is not a project",
     [] {
         // The same identifier moves from the areas to the projects. The two sets are hashed
         // separately and then combined in order, so the hash differs too.
         return compare(AreaProjectSelection{{"x"}, {}}, AreaProjectSelection{{}, {"x"}});
     },
     false, false},
    {"section ids filled in different orders",
     [] {
         return compare(ProjectSectionIds{setFilledInOrder({"s1", "s2"})},
                        ProjectSectionIds{setFilledInOrder({"s2", "s1"})});
     },
     true},
    {"section ids: one more",
     [] {
         return compare(ProjectSectionIds{{"s1"}}, ProjectSectionIds{{"s1", "s2"}});
     },
     false},
    {"inbox scopes", [] { return compare(InboxTaskScope{}, InboxTaskScope{}); }, true},
    {"two inbox destinations", [] { return compare(DropDestination::inbox(), DropDestination::inbox()); },
     true},
    {"two none destinations", [] { return compare(DropDestination::none(), DropDestination::none()); }, true},
    {"inbox is not none", [] { return compare(DropDestination::inbox(), DropDestination::none()); }, false,
     false},
    {"an area and a project with the same identifier",
     [] { return compare(DropDestination::area("x"), DropDestination::project("x")); }, false, false},
    {"a project and its tasks without a section",
     [] {
         // Both name project p and no section, but they are different kinds of destination, and
         // the kind takes part in equality.
         return compare(DropDestination::project("p"), DropDestination::projectSection("p", std::nullopt));
     },
     false},
    {"project sections: none and a section",
     [] {
         return compare(DropDestination::projectSection("p", std::nullopt),
                        DropDestination::projectSection("p", "s"));
     },
     false, false},
    {"project sections built separately",
     [] {
         return compare(DropDestination::projectSection("p", "s"), DropDestination::projectSection("p", "s"));
     },
     true},
    {"document blocks: another block",
     [] {
         return compare(DropDestination::documentBlock("d", "b1"), DropDestination::documentBlock("d", "b2"));
     },
     false},
    // Records of the store and calendar screens, declared with the data classes.
    {"delete wording: another message",
     [] {
         return compare(DeleteConfirmCopy{"Delete?", "Gone."}, DeleteConfirmCopy{"Delete?", "Gone!"});
     },
     false},
    {"timed span: UTC and local for the same instant",
     [] {
         // Converting the start to local time keeps the instant but not the form. The row expects
         // false, so whether a time is UTC or local counts as well.
         const auto start = DateTime::utc(2024, 3, 9, 7);
         const auto end = DateTime::utc(2024, 3, 9, 8);
         return compare(TimedEventSpan{start, end, std::nullopt},
                        TimedEventSpan{start.toLocal(), end, std::nullopt});
     },
     false},
    {"timed span: no zone is not a zone",
     [] {
         // The start also serves as the end, since only the zone matters here: an empty optional
         // against a zone that is named.
         const auto start = DateTime::utc(2024, 3, 9, 7);
         return compare(TimedEventSpan{start, start, std::nullopt},
                        TimedEventSpan{start, start, QStringLiteral("UTC")});
     },
     false},
    {"all-day spans built separately",
     [] {
         return compare(AllDayEventSpan{DateTime::local(2024, 3, 9), DateTime::local(2024, 3, 10)},
                        AllDayEventSpan{DateTime::local(2024, 3, 9), DateTime::local(2024, 3, 10)});
     },
     true},
    {"sync status: same state, another account",
     [] {
         // Both have the same state, so a comparison that stopped there would miss the change of
         // account.
         return compare(GoogleSyncStatus{GoogleSyncState::needsReauth, QStringLiteral("a@example.com")},
                        GoogleSyncStatus{GoogleSyncState::needsReauth, QStringLiteral("b@example.com")});
     },
     false},
};

// Supplies the rows to the parameterised test; each row becomes a test of its own, numbered by its
// position in the table.
INSTANTIATE_TEST_SUITE_P(Cases, SelectionEquality, ::testing::ValuesIn(selectionCases));

TEST(SelectionHash, TakesOnlyTheNamedInputs)
{
    // Turns a literal into a QString before hashing, because the records hold their identifiers as
    // QString and the expected hashes must be built from the same type.
    const auto idHash = [](const char *id) { return hashOf(QString::fromLatin1(id)); };
    // Only the identifiers enter, in list order. The title "Write" that both tasks carry does not
    // appear in the expected value.
    EXPECT_EQ((TaskListSelection{{task("t1"), task("t2")}}.hashCode()),
              orderedHash({idHash("t1"), idHash("t2")}));
    // The counts 2 and 7 leave no trace: the map hashes exactly like a plain set of its two
    // project identifiers.
    EXPECT_EQ((TaskCountByProject{{{"p1", 2}, {"p2", 7}}}.hashCode()),
              (TaskIdSelection{{"p1", "p2"}}.hashCode()));
    EXPECT_EQ((AreaProjectSelection{{"a"}, {"p"}}.hashCode()),
              orderedHash({TaskIdSelection{{"a"}}.hashCode(), TaskIdSelection{{"p"}}.hashCode()}));
    // Inbox and none hash as their texts alone; the others combine a tag text with their identifiers.
    EXPECT_EQ(DropDestination::inbox().hashCode(), hashOf(QStringLiteral("inbox")));
    EXPECT_EQ(DropDestination::none().hashCode(), hashOf(QStringLiteral("none")));
    // A missing section is not skipped but takes its place as the no-value hash, so the
    // combination keeps three parts.
    EXPECT_EQ(DropDestination::projectSection("p", std::nullopt).hashCode(),
              orderedHash({idHash("section"), idHash("p"), kNoValueHash}));
    // The tag hashed for a block is "blocks", while the printed key of the same destination starts
    // with "document". The two texts are separate, so changing one does not change the other.
    EXPECT_EQ(DropDestination::documentBlock("d", "b").hashCode(),
              orderedHash({idHash("blocks"), idHash("d"), idHash("b")}));
    EXPECT_EQ(DropDestination::area("a").hashCode(), orderedHash({idHash("area"), idHash("a")}));
}

TEST(DropDestinationKey, IsStablePerVariant)
{
    // One row per variant, with both forms of a project section, so the kind and the exact key
    // text are checked together. A new kind needs a row here.
    const struct {
        DropDestination destination;
        Kind kind;
        const char *key;
    } cases[] = {
        {DropDestination::none(), Kind::none, "none"},
        {DropDestination::inbox(), Kind::inbox, "inbox"},
        {DropDestination::area("a1"), Kind::area, "area:a1"},
        {DropDestination::project("p1"), Kind::project, "project:p1"},
        {DropDestination::projectSection("p1", "s1"), Kind::projectSection, "project:p1.section:s1"},
        {DropDestination::projectSection("p1", std::nullopt), Kind::projectSection,
         "project:p1.section:none"},
        {DropDestination::documentBlock("d1", "b1"), Kind::documentBlock, "document:d1.block:b1"},
    };
    for (const auto &row : cases) {
        // The expected key is added to the failure message, since the loop would otherwise not
        // show which row failed.
        EXPECT_EQ(row.destination.kind(), row.kind) << row.key;
        EXPECT_EQ(row.destination.key(), QString::fromLatin1(row.key));
    }
    // The printed form wraps the key in the class name, so it follows any change to the key.
    EXPECT_EQ(DropDestination::area("a1").toString(), "DropDestination(area:a1)");
}

TEST(SelectionText, PrintsTheWrappedResult)
{
    // A single element keeps the expected text fixed; with more, the order in which a set is
    // printed could vary.
    EXPECT_EQ((TaskIdSelection{{"t1"}}.toString()), "TaskIdSelection([t1])");
    EXPECT_EQ((TaskCountByProject{{{"p1", 2}}}.toString()), "TaskCountByProject({p1: 2})");
    EXPECT_EQ(InboxTaskScope{}.toString(), "InboxTaskScope()");
    // Only the beginning is compared, up to the first task's identifier, so changes to the rest of
    // the task's own text do not break this test.
    EXPECT_TRUE(TaskListSelection{{task("t1")}}.toString().startsWith("TaskListSelection([Task(id: t1, "));
}

TEST(SelectionHash, WorksAsContainerKeys)
{
    // Four entries go in and three remain: the second inbox is a duplicate, while the area and the
    // project stay apart although both carry the identifier x.
    const QSet<DropDestination> destinations{DropDestination::inbox(), DropDestination::inbox(),
                                             DropDestination::area("x"), DropDestination::project("x")};
    EXPECT_EQ(destinations.size(), 3);
}

} // namespace
} // namespace quellory
