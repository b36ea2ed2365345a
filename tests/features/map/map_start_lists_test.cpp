// The map's recent-items start list over the loaded tasks and notes.

#include "core/store/collections/collection_providers.h"
#include "features/map/map_start_lists.h"
#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory::testing {
namespace {

const DateTime kNoon = DateTime::utc(2026, 12, 16, 12, 0);

// A done task is completed at the moment of its last edit, so a late edit time also makes it the
// newest item.
std::shared_ptr<const Task> taskEditedAt(const char *id, DateTime updated, bool done = false)
{
    Task task;
    task.id = QString::fromLatin1(id);
    task.title = task.id;
    task.updatedAt = updated;
    if (done)
        task.completedAt = updated;
    return std::make_shared<const Task>(task);
}

// The change is applied before the note becomes const. It is a plain function pointer, so a lambda
// passed here cannot capture anything.
std::shared_ptr<const Note> noteEditedAt(const char *id, DateTime updated, void (*change)(Note &) = nullptr)
{
    Note note;
    note.id = QString::fromLatin1(id);
    note.title = note.id;
    note.updatedAt = updated;
    if (change)
        change(note);
    return std::make_shared<const Note>(note);
}

// Reads the value without looking at the state, so it is meant for a list that has loaded.
QStringList idsOf(const AsyncValue<MapStartItems> &value)
{
    QStringList ids;
    for (const MapStartItem &item : value.value())
        ids << item.kind + QLatin1Char(':') + item.id;
    return ids;
}

TEST(MapStartRecentTest, SixNewestOpenTasksAndOrdinaryNotes)
{
    DecodedList<Note> notes;
    // The notes are a minute apart, n0 at noon and n6, the newest, at 12:06.
    for (int i = 0; i < 7; ++i) {
        const std::string id = "n" + std::to_string(i);
        notes.push_back(noteEditedAt(id.c_str(), kNoon.add(std::chrono::seconds(60 * i))));
    }
    // These three are edited an hour after noon, later than all the ordinary notes. If one of the
    // exclusions failed, that note would show up at the head of the list and not be hidden by the
    // limit.
    notes.push_back(noteEditedAt("archived", kNoon.add(std::chrono::seconds(3600)), [](Note &n) { n.archivedAt = kNoon; }));
    notes.push_back(noteEditedAt("daily", kNoon.add(std::chrono::seconds(3600)), [](Note &n) { n.isDailyNote = true; }));
    notes.push_back(noteEditedAt("scratch", kNoon.add(std::chrono::seconds(3600)), [](Note &n) { n.isScratchPad = true; }));
    // The done task is the newest of all and must still be left out. The open one may be listed
    // but is the oldest, so with seven ordinary notes for six places both it and n0 fall off the
    // end.
    const DecodedList<Task> tasks{taskEditedAt("yesterday", kNoon.addDays(-1)),
                                  taskEditedAt("done", kNoon.add(std::chrono::seconds(7200)), true)};

    VirtualScheduler scheduler;
    ProviderContainer container(scheduler, {tasksProvider.overrideWithValue(AsyncValue<DecodedList<Task>>::data(tasks)),
                                            notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data(notes))});
    const auto recent = container.read(mapStartRecentProvider);
    EXPECT_EQ(idsOf(recent), (QStringList{"note:n6", "note:n5", "note:n4", "note:n3", "note:n2", "note:n1"}));
    // The row carries the edit time of its item, 6 x 60 = 360 seconds after noon. Link counts
    // belong to the other list and stay unset here.
    EXPECT_EQ(recent.value().front().updatedAt, kNoon.add(std::chrono::seconds(360)));
    EXPECT_FALSE(recent.value().front().linkCount);
}

TEST(MapStartRecentTest, LoadingUntilBothListsAreKnownAndTheTasksErrorFirst)
{
    using Tasks = AsyncValue<DecodedList<Task>>;
    using Notes = AsyncValue<DecodedList<Note>>;
    const auto failed = [](const char *what) { return std::make_exception_ptr(std::runtime_error(what)); };
    struct Case {
        const char *name;
        Tasks tasks;
        Notes notes;
        bool loading;
        const char *error;
    };
    // An empty list counts as known, so with empty tasks the state follows the notes. A tasks
    // error is reported at once, even while the notes are still loading, and wins over a notes
    // error.
    const Case cases[] = {
        {"both loading", Tasks::loading(), Notes::loading(), true, nullptr},
        {"notes loading", Tasks::data({}), Notes::loading(), true, nullptr},
        {"notes failed", Tasks::data({}), Notes::fromError(failed("notes down")), false, "notes down"},
        {"both failed", Tasks::fromError(failed("tasks down")), Notes::fromError(failed("notes down")), false,
         "tasks down"},
        {"tasks failed, notes loading", Tasks::fromError(failed("tasks down")), Notes::loading(), false, "tasks down"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualScheduler scheduler;
        ProviderContainer container(scheduler, {tasksProvider.overrideWithValue(c.tasks),
                                                notesProvider.overrideWithValue(c.notes)});
        const auto recent = container.read(mapStartRecentProvider);
        EXPECT_EQ(recent.isLoading(), c.loading);
        EXPECT_EQ(recent.hasError(), c.error != nullptr);
        // The message is checked just for the failed cases; the others have no error to read.
        if (c.error)
            EXPECT_TRUE(recent.errorMessage().contains(QString::fromLatin1(c.error)))
                << recent.errorMessage().toStdString();
    }
}


// Needs a key with exactly one colon: without one there is no second part to read, and anything
// after a second colon would be dropped. The edge's id, weight and tier keep their defaults, as
// counting does not need them here.
GraphEdge link(const char *from, const char *to, EdgeSourceKind source = EdgeSourceKind::manual,
               EdgeRelationshipState state = EdgeRelationshipState::established)
{
    const auto split = [](const char *key) { return QString::fromLatin1(key).split(u':'); };
    const QStringList a = split(from);
    const QStringList b = split(to);
    GraphEdge edge;
    edge.sourceType = a[0];
    edge.sourceId = a[1];
    edge.targetType = b[0];
    edge.targetId = b[1];
    edge.kind = source;
    edge.state = state;
    return edge;
}

GraphNode node(const char *type, const char *id, const char *title)
{
    GraphNode made;
    made.type = QString::fromLatin1(type);
    made.id = QString::fromLatin1(id);
    made.title = QString::fromUtf8(title);
    return made;
}

// A missing count is written as -1, which keeps it apart from a real count of 0.
QStringList countedIds(const MapStartItems &items)
{
    QStringList ids;
    for (const MapStartItem &item : items)
        ids << item.kind + u':' + item.id + u'=' + QString::number(item.linkCount.value_or(-1));
    return ids;
}

TEST(MapStartMostConnectedTest, CountsOnlyMadeLinksOfItemsWithAPageMostFirstThenByTitle)
{
    GraphData graph;
    // Each item left out has its own reason: the widget has no page, n3 has just an inferred link,
    // pr1 just a structural one, and g1 none at all.
    graph.nodes = {node("task", "t1", "Write"),     node("note", "n1", "Beta"),   node("note", "n2", "Alpha"),
                   node("person", "p1", "Ada"),     node("date", "2026-03-02", "2 March"),
                   node("widget", "w1", "No page"), node("note", "n3", "Only inferred"),
                   node("project", "pr1", "Only structural"), node("goal", "g1", "Lonely")};
    // A link counts for an end even when its other end cannot be listed itself. Ada's two come
    // from task:t1 and from the widget, which has no page, and n1's second comes from a note that
    // is not in the graph.
    graph.links = {
        link("task:t1", "note:n1"),
        link("task:t1", "note:n2", EdgeSourceKind::system),
        link("task:t1", "person:p1"),
        link("task:t1", "date:2026-03-02"),
        link("widget:w1", "person:p1"),
        link("widget:w1", "task:t1"),
        link("note:n3", "task:t1", EdgeSourceKind::manual, EdgeRelationshipState::inferred),
        link("project:pr1", "task:t1", EdgeSourceKind::structural),
        // An edge to a node the graph does not list counts for the listed end only.
        link("note:n1", "note:gone"),
    };
    // t1: 5 made links (a system link counts); p1 and n1: 2 each, Ada before Beta; the date and n2: 1
    // each, "2 March" before "Alpha". The widget has no page; n3, pr1 and g1 have no made link.
    EXPECT_EQ(countedIds(mostConnectedItems(graph)),
              (QStringList{"task:t1=5", "person:p1=2", "note:n1=2", "date:2026-03-02=1", "note:n2=1"}));

    // At most six, the seventh by title left out.
    GraphData many;
    // Every note has a single link, so the counts tie and the title alone decides: "Note 0" to
    // "Note 5" stay and "Note 6" goes.
    for (int i = 0; i < 7; ++i) {
        // The strings are named because node takes plain pointers, which must stay valid during
        // the call.
        const std::string id = "n" + std::to_string(i);
        const std::string title = "Note " + std::to_string(i);
        many.nodes.push_back(node("note", id.c_str(), title.c_str()));
        many.links.push_back(link(("note:" + id).c_str(), "widget:w"));
    }
    const MapStartItems six = mostConnectedItems(many);
    // An ASSERT, so that back() is not read from an empty list.
    ASSERT_EQ(six.size(), kMapStartItems);
    EXPECT_EQ(six.back().id, QStringLiteral("n5"));
}

TEST(MapStartMostConnectedTest, FollowsTheGraphsLoadingAndError)
{
    using Graph = AsyncValue<GraphData>;
    GraphData graph;
    graph.nodes = {node("task", "t1", "Write"), node("note", "n1", "Beta")};
    // One made link gives both of its ends a count of 1, hence the two items expected in the
    // loaded case.
    graph.links = {link("task:t1", "note:n1")};
    const struct {
        const char *name;
        Graph value;
        bool loading;
        bool failed;
        int items;
    } cases[] = {
        {"loading", Graph::loading(), true, false, 0},
        {"failed", Graph::fromError(std::make_exception_ptr(std::runtime_error("down"))), false, true, 0},
        {"loaded", Graph::data(graph), false, false, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualScheduler scheduler;
        // Overriding the graph itself leaves the provider under test to turn its loading and error
        // states into its own.
        ProviderContainer container(scheduler, {graphDataProvider.overrideWithValue(c.value)});
        const auto value = container.read(mapStartMostConnectedProvider);
        EXPECT_EQ(value.isLoading(), c.loading);
        EXPECT_EQ(value.hasError(), c.failed);
        // The list is read when there is one; loading and failed count as 0 items.
        EXPECT_EQ(value.hasValue() ? int(value.value().size()) : 0, c.items);
    }
}

} // namespace
} // namespace quellory::testing
