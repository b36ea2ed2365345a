#pragma once

// The store's own cached lists: the descriptors of active tasks, notes, archived notes, projects and habits,
// their cache-backed list notifiers, and their entries in the refresh registry.

#include "core/model/habits_goals_calendar.h"
#include "core/model/organisation.h"
#include "core/model/tasks_notes.h"
#include "core/store/collections/cache_backed_notifier.h"
#include "core/store/collections/collection_catalog.h"
#include "core/store/collections/refresh_groups.h"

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

class TasksNotifier final : public CacheBackedNotifier<Task> {
public:
    TasksNotifier();
};
class NotesNotifier final : public CacheBackedNotifier<Note> {
public:
    NotesNotifier();
};
class ArchivedNotesNotifier final : public CacheBackedNotifier<Note> {
public:
    ArchivedNotesNotifier();
};
class ProjectsNotifier final : public CacheBackedNotifier<Project> {
public:
    ProjectsNotifier();
};
// Guarded: a second silent refresh answers false, while the habit reminders join the running one.
class HabitsNotifier final : public CacheBackedNotifier<Habit> {
public:
    HabitsNotifier();
};

extern const NotifierProvider<TasksNotifier> tasksProvider;
extern const NotifierProvider<NotesNotifier> notesProvider;
extern const NotifierProvider<ArchivedNotesNotifier> archivedNotesProvider;
extern const NotifierProvider<ProjectsNotifier> projectsProvider;
extern const NotifierProvider<HabitsNotifier> habitsProvider;

// Silent refreshes of the tasks, notes, projects and habits groups; cache re-reads of "task", "note",
// "note_archived", "project" and "habit".
void registerStoreLists(RefreshRegistry &registry);

} // namespace quellory
