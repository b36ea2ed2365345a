/*
 * Derives the note and project lists of an area or project, the archived projects and a project's
 * view mode from two watched sources, the projects and the active notes. Each provider filters its
 * source afresh when it is computed, and the lists are then sorted. Nothing is written back to the
 * sources.
 */
#include "features/organisation/public/project_lists.h"

#include "core/store/collections/collection_providers.h"
#include "core/items/lookups/item_lookups.h"

#include <algorithm>

namespace quellory {

namespace {

// Without a value the result is an empty list, so the providers below cannot tell projects that
// are still loading from there being none.
DecodedList<Project> projectsOf(Ref &ref)
{
    const AsyncValue<DecodedList<Project>> state = ref.watch(projectsProvider);
    return state.hasValue() ? state.value() : DecodedList<Project>{};
}

// The active notes that pass `keep`, newest update first; a selection of equal notes compares
// equal, so watchers rebuild only when the selection changes.
template <typename Keep> NoteListSelection activeNotesWhere(Ref &ref, Keep keep)
{
    NoteListSelection selection;
    for (const auto &note : ref.watch(activeNotesProvider)) {
        if (keep(*note))
            selection.notes.push_back(note);
    }
    // Notes updated in the same microsecond keep their source order, because the sort is stable.
    std::ranges::stable_sort(selection.notes, [](const auto &a, const auto &b) {
        return a->updatedAt.microsecondsSinceEpoch() > b->updatedAt.microsecondsSinceEpoch();
    });
    return selection;
}

} // namespace

const ProviderFamily<NoteListSelection, QString> areaNotesProvider(
    QStringLiteral("areaNotesProvider"), [](Ref &ref, const QString &areaId) {
        return activeNotesWhere(ref, [&](const Note &note) { return note.areaId == areaId; });
    });

const ProviderFamily<NoteListSelection, QString> projectNotesProvider(
    QStringLiteral("projectNotesProvider"), [](Ref &ref, const QString &projectId) {
        return activeNotesWhere(ref, [&](const Note &note) { return note.projectId == projectId; });
    });

const ProviderFamily<DecodedList<Project>, QString> projectsByAreaProvider(
    QStringLiteral("projectsByAreaProvider"), [](Ref &ref, const QString &areaId) {
        DecodedList<Project> own;
        for (const auto &project : projectsOf(ref)) {
            if (project->areaId == areaId && !project->archivedAt)
                own.push_back(project);
        }
        // Equal sort orders keep the source order, so projects with 2, 1, 1 come out as the
        // second, the third, then the first.
        std::ranges::stable_sort(own, {}, [](const auto &project) { return project->sortOrder; });
        return own;
    });

const Provider<DecodedList<Project>> archivedProjectsProvider(QStringLiteral("archivedProjectsProvider"), [](Ref &ref) {
    DecodedList<Project> archived;
    for (const auto &project : projectsOf(ref)) {
        if (project->archivedAt)
            archived.push_back(project);
    }
    // Both dates can be dereferenced because the loop above let in only projects that have one.
    std::ranges::stable_sort(archived, [](const auto &a, const auto &b) {
        return a->archivedAt->microsecondsSinceEpoch() > b->archivedAt->microsecondsSinceEpoch();
    });
    return archived;
});

// Archived projects are searched too. An unknown id, an empty stored mode and projects without a
// value all give "list", so a reader may see "list" first and the stored mode once the projects
// arrive.
const ProviderFamily<QString, QString> projectViewModeProvider(
    QStringLiteral("projectViewModeProvider"), [](Ref &ref, const QString &projectId) {
        for (const auto &project : projectsOf(ref)) {
            if (project->id == projectId)
                return project->viewMode.isEmpty() ? QStringLiteral("list") : project->viewMode;
        }
        return QStringLiteral("list");
    });

} // namespace quellory
