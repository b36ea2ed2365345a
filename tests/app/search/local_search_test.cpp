// Quick find's answer from the store: which stored items a query finds, in which order, and what
// the include switches let through.

#include "app/search/local_search.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Freezes an item behind a shared pointer to const, the form in which the search input lists hold
// their items.
template <typename T> std::shared_ptr<const T> held(T item) { return std::make_shared<const T>(std::move(item)); }

// Works for any type with an id and a name; tasks and notes carry a title instead and have
// builders of their own.
template <typename T> std::shared_ptr<const T> named(const char *id, const char *name)
{
    T item;
    item.id = QString::fromLatin1(id);
    item.name = QString::fromUtf8(name);
    return held(item);
}

// A task counts as completed when its completion time is set. Every task gets high priority, which
// the check on the "lawn" result relies on.
std::shared_ptr<const Task> task(const char *id, const char *title, bool completed = false)
{
    Task item;
    item.id = QString::fromLatin1(id);
    item.title = QString::fromUtf8(title);
    item.priority = TaskPriority::high;
    if (completed)
        item.completedAt = DateTime::utc(2026, 5, 1, 10);
    return held(item);
}

// Archived is likewise marked by a time being set, while the scratch pad is a separate flag that
// keeps the note out of the results even when its title matches.
std::shared_ptr<const Note> note(const char *id, const char *title, bool archived = false, bool pad = false)
{
    Note item;
    item.id = QString::fromLatin1(id);
    item.title = QString::fromUtf8(title);
    item.isScratchPad = pad;
    if (archived)
        item.archivedAt = DateTime::utc(2026, 5, 1, 10);
    return held(item);
}

// Flattens the results to "kind:id" in the order received, so one list comparison checks both the
// matches and their order.
QStringList found(const SearchResponse &response)
{
    QStringList ids;
    for (const auto &result : response.results)
        ids << result->entityType + u':' + result->id;
    return ids;
}

TEST(LocalSearchTest, FindsStoredItemsByTheirPlainNameKindByKind)
{
    LocalSearchItems items;
    items.tasks = {task("t1", "Call [@Garden centre](person:p1)"), task("t2", "Mow the lawn"),
                   task("t3", "Garden plan", true)};
    items.notes = {note("n1", "Garden ideas"), note("n2", "Old garden", true), note("pad", "Garden pad", false, true)};
    // The capitals here and in the other names check that "garden" matches regardless of case.
    items.projects = {named<Project>("p1", "Shed and GARDEN")};
    items.tags = {named<Tag>("g1", "garden")};
    items.people = {named<PersonWithOrg>("ann", "Ann Gardener")};

    const struct {
        const char *name;
        QString query;
        bool includeCompleted;
        bool includeArchived;
        QStringList expected;
    } cases[] = {
        {"open and live items, the mention read as its text",
         QStringLiteral(" garden "),
         false,
         false,
         {"task:t1", "note:n1", "project:p1", "tag:g1", "person:ann"}},
        {"completed tasks when asked", QStringLiteral("garden plan"), true, false, {"task:t3"}},
        {"archived notes when asked", QStringLiteral("old"), false, true, {"note:n2"}},
        {"a markup word is not a name", QStringLiteral("person:p1"), true, true, {}},
        {"a blank query finds nothing", QStringLiteral("  "), true, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SearchResponse response = localSearch(items, c.query, c.includeCompleted, c.includeArchived);
        EXPECT_EQ(found(response), c.expected);
        // The response echoes the query as typed: " garden " comes back with its spaces, although
        // the matching ignores them.
        EXPECT_EQ(response.query, c.query);
    }
    const SearchResponse tasks = localSearch(items, QStringLiteral("lawn"), false, false);
    // Stops before the indexing below if the count is wrong.
    ASSERT_EQ(tasks.results.size(), 1);
    EXPECT_EQ(tasks.results[0]->priority, QStringLiteral("high"));
    EXPECT_FALSE(tasks.results[0]->archived);
}

TEST(LocalSearchTest, StopsAtTheServicesLimit)
{
    LocalSearchItems items;
    // All 30 tasks match and 20 may come back. The temporary byte array lives until the end of the
    // full expression, long enough for the builder to copy the id.
    for (int i = 0; i < 30; ++i)
        items.tasks.push_back(task(QByteArray::number(i).constData(), "Errand"));
    EXPECT_EQ(localSearch(items, QStringLiteral("errand"), false, false).results.size(), 20);
}

} // namespace
} // namespace quellory
