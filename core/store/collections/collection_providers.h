#pragma once

// The store's own cached lists: the descriptors of active tasks, notes, archived notes and projects,
// their cache-backed list notifiers, and their entries in the refresh registry.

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
// "ProjectRepository.projects"); the repositories hand them out.
extern const CollectionDescriptorProvider<Task> activeTasksCollection;
extern const CollectionDescriptorProvider<Note> notesCollection;
extern const CollectionDescriptorProvider<Note> archivedNotesCollection;
extern const CollectionDescriptorProvider<Project> projectsCollection;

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

extern const NotifierProvider<TasksNotifier> tasksProvider;
extern const NotifierProvider<NotesNotifier> notesProvider;
extern const NotifierProvider<ArchivedNotesNotifier> archivedNotesProvider;
extern const NotifierProvider<ProjectsNotifier> projectsProvider;

// Silent refreshes of the tasks, notes and projects groups; cache re-reads of "task", "note",
// "note_archived" and "project".
void registerStoreLists(RefreshRegistry &registry);

} // namespace quellory
