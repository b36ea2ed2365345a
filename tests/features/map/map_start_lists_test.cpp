// The map's recent-items start list over the loaded tasks and notes.

#include "core/store/collections/collection_providers.h"
#include "features/map/map_start_lists.h"
#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory::testing {
namespace {

const DateTime kNoon = DateTime::utc(2026, 12, 16, 12, 0);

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
    for (int i = 0; i < 7; ++i) {
        const std::string id = "n" + std::to_string(i);
        notes.push_back(noteEditedAt(id.c_str(), kNoon.add(std::chrono::seconds(60 * i))));
    }
    notes.push_back(noteEditedAt("archived", kNoon.add(std::chrono::seconds(3600)), [](Note &n) { n.archivedAt = kNoon; }));
    notes.push_back(noteEditedAt("daily", kNoon.add(std::chrono::seconds(3600)), [](Note &n) { n.isDailyNote = true; }));
    notes.push_back(noteEditedAt("scratch", kNoon.add(std::chrono::seconds(3600)), [](Note &n) { n.isScratchPad = true; }));
    const DecodedList<Task> tasks{taskEditedAt("yesterday", kNoon.addDays(-1)),
                                  taskEditedAt("done", kNoon.add(std::chrono::seconds(7200)), true)};

    VirtualScheduler scheduler;
    ProviderContainer container(scheduler, {tasksProvider.overrideWithValue(AsyncValue<DecodedList<Task>>::data(tasks)),
                                            notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data(notes))});
    const auto recent = container.read(mapStartRecentProvider);
    EXPECT_EQ(idsOf(recent), (QStringList{"note:n6", "note:n5", "note:n4", "note:n3", "note:n2", "note:n1"}));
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
        if (c.error)
            EXPECT_TRUE(recent.errorMessage().contains(QString::fromLatin1(c.error)))
                << recent.errorMessage().toStdString();
    }
}

} // namespace
} // namespace quellory::testing
