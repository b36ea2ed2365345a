#pragma once

// The store's own cached lists: the descriptors of active tasks, notes, archived notes, projects and habits,
// their cache-backed list notifiers, and their entries in the refresh registry.

#include "core/model/habits_goals_calendar.h"
#include "core/model/organisation.h"
#include "core/model/tasks_notes.h"
#include "core/store/collections/cache_backed_notifier.h"
#include "core/store/collections/collection_catalog.h"
#include "core/store/collections/local_edit_log.h"
#include "core/store/collections/refresh_groups.h"
#include "core/time/date_time.h"

#include <functional>

namespace quellory {

// Seams. The store scope provides the read context of the signed-in user's cache; the catch-up
// sessions of "task" and "note" provide their fetches. Reading one that nobody provided fails with a
// ProviderError naming it.
extern const Provider<CollectionReadContext> collectionReadContextProvider;
extern const Provider<CollectionFetch> taskCollectionSessionProvider;
extern const Provider<CollectionFetch> noteCollectionSessionProvider;

// Descriptors ("TaskRepository.activeTasks", "NoteRepository.notes", "NoteRepository.archivedNotes",
// "ProjectRepository.projects", "HabitRepository.habits"); the repositories hand them out.
extern const CollectionDescriptorProvider<Task> activeTasksCollection;
extern const CollectionDescriptorProvider<Note> notesCollection;
extern const CollectionDescriptorProvider<Note> archivedNotesCollection;
extern const CollectionDescriptorProvider<Project> projectsCollection;
extern const CollectionDescriptorProvider<Habit> habitsCollection;

// The open tasks. Forced refreshes are single-flight (shared with silent refreshes) and throttled to one
// per 30 s counted from the last accepted list.
class TasksNotifier final : public CacheBackedNotifier<Task> {
public:
    static constexpr Duration kRefreshThrottle = std::chrono::seconds(30);

    TasksNotifier();

    // Replaces the list (an equal list keeps the state) and marks it accepted now.
    void setTasks(List tasks);
    // Fetches the collection again unless one runs or the last list is younger than 30 s. Never throws.
    QCoro::Task<> refresh();

    std::optional<DateTime> lastRefreshedAt() const { return m_lastRefreshedAt; }
    bool refreshing() const { return m_refreshing || isRefreshing(); }

    void applyLocalChange(List list) override;

protected:
    quint64 localEditStamp() const override { return m_edits.stamp(); }
    List withLocalEditsSince(List list, quint64 stamp) const override { return m_edits.since(std::move(list), stamp); }
    void receiveCached(List list) override { setTasks(std::move(list)); }
    void receiveFetched(List list) override { setTasks(std::move(list)); }
    void receiveRevalidated(List list) override { setTasks(std::move(list)); }
    bool refreshRunsElsewhere() const override { return m_refreshing; }

private:
    static QCoro::Task<> runRefresh(TasksNotifier *self, AliveToken alive, DescriptorRef descriptor);

    std::optional<DateTime> m_lastRefreshedAt;
    bool m_refreshing = false;
    AliveFlag m_alive;
    LocalEditLog<Task> m_edits;
};
// The notes. A load that began before a local change (an optimistic create, an edit, a removal)
// gets that change back, so a deleted note does not come back with a list fetched before it.
class NotesNotifier final : public CacheBackedNotifier<Note> {
public:
    NotesNotifier();

    void applyLocalChange(List list) override;

protected:
    quint64 localEditStamp() const override { return m_edits.stamp(); }
    List withLocalEditsSince(List list, quint64 stamp) const override
    {
        return m_edits.since(std::move(list), stamp);
    }

private:
    LocalEditLog<Note> m_edits;
};
class ArchivedNotesNotifier final : public CacheBackedNotifier<Note> {
public:
    ArchivedNotesNotifier();
};
// The projects, archived ones included. Every local change goes through setAll, which hands the list
// before and after to projectListFollowerProvider in the same event (the area tree follows it there);
// lists from the service replace the list on their own.
class ProjectsNotifier final : public CacheBackedNotifier<Project> {
public:
    ProjectsNotifier();

    void setAll(List projects);
    // Every project with that id replaced; nothing when none matches.
    void replaceProject(Project project);
    // The list (empty while it has none) with the project at the end.
    void appendProject(Project project);
    void removeProject(const QString &id);

protected:
    quint64 localEditStamp() const override { return m_edits.stamp(); }
    List withLocalEditsSince(List list, quint64 stamp) const override { return m_edits.since(std::move(list), stamp); }

private:
    LocalEditLog<Project> m_edits;
};

// Told of every local change of the project list: the list before (empty while it had none) and after.
using ProjectListFollower =
    std::function<void(const DecodedList<Project> &previous, const DecodedList<Project> &next)>;
// Seam: follows nothing until the organisation data binds it.
extern const Provider<ProjectListFollower> projectListFollowerProvider;
// Guarded: a second silent refresh answers false, while the habit reminders join the running one.
class HabitsNotifier final : public CacheBackedNotifier<Habit> {
public:
    HabitsNotifier();

    // Every habit with that id replaced, in place; nothing when none matches.
    void replaceHabit(Habit habit);
    // The list (empty while it has none) with the habit at the end.
    void addHabit(Habit habit);
    void removeHabit(const QString &id);
    // After a failed change: the copy from before put back (appended when it is no longer listed),
    // then a silent refresh.
    void restoreHabit(Habit habit);

protected:
    quint64 localEditStamp() const override { return m_edits.stamp(); }
    List withLocalEditsSince(List list, quint64 stamp) const override { return m_edits.since(std::move(list), stamp); }

private:
    void setLocal(List habits);

    LocalEditLog<Habit> m_edits;
};

extern const NotifierProvider<TasksNotifier> tasksProvider;
// The open tasks' state read where it stands, for a screen that asks only whether the list loaded or
// failed: a read of tasksProvider copies every entry of the list.
const AsyncValue<DecodedList<Task>> &tasksStateInPlace(ProviderContainer &container);
extern const NotifierProvider<NotesNotifier> notesProvider;
extern const NotifierProvider<ArchivedNotesNotifier> archivedNotesProvider;
extern const NotifierProvider<ProjectsNotifier> projectsProvider;
extern const NotifierProvider<HabitsNotifier> habitsProvider;

// Silent refreshes of the tasks, notes, projects and habits groups; cache re-reads of "task", "note",
// "note_archived", "project" and "habit".
void registerStoreLists(RefreshRegistry &registry);

} // namespace quellory
