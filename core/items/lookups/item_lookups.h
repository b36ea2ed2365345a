#pragma once

// Small providers of neighbouring features kept with the task providers: drag-state flags, the
// usage-event and link-click loggers, destination areas, gamification progress, link-suggestion
// counts, project section lookups and the active notes.

#include "core/model/selections.h"
#include "core/model/tasks_notes.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "core/items/organisation/organisation_data.h"
#include "platform/async/shared_future.h"

#include <QString>

#include <memory>

namespace quellory {

class AnalyticsLogger;
class InteractionsLogger;

// An item named by its entity type and identifier; equal when both parts are.
struct EntityReference {
    QString entityType;
    QString entityId;

    friend bool operator==(const EntityReference &, const EntityReference &) = default;
};
QString providerArgText(const EntityReference &reference);
std::size_t hashValue(const EntityReference &reference);

extern const Provider<bool> isDraggingProvider;
extern const Provider<bool> isDraggingTaskProvider;
extern const Provider<bool> isDraggingNoteProvider;
extern const Provider<bool> isDraggingBlockProvider;

// The usage-event logger while a user is signed in (authenticated, with a user and an access token),
// else none. A new logger per user; it starts the session when the application is resumed at that
// moment and is disposed with the provider, dropping what it has queued.
extern const Provider<std::shared_ptr<AnalyticsLogger>> analyticsLoggerProvider;
// The link-click logger of the current user identifier (no user counts as one identifier too): a
// new logger whenever the identifier changes, disposed with the provider.
extern const Provider<std::shared_ptr<InteractionsLogger>> interactionsLoggerProvider;
// While a user is signed in: ends the analytics session and flushes the usage events and the link
// clicks together; completes when both uploads have ended. Signed out: nothing.
SharedFuture<> flushPendingEventBatches(ProviderContainer &providers);

// areasWithProjectsProvider without the system areas; loading and errors pass through.
extern const Provider<AsyncValue<AreaWithProjectsList>> destinationAreasProvider;

// The gamification repository's progress.
extern const FutureProvider<GamificationProgress> gamificationProgressProvider;

// The link repository's suggestion count of one item; the request is cancelled when the provider is
// disposed.
extern const FutureProviderFamily<int, EntityReference> suggestionsCountProvider;

// The latest list of projectSectionsProvider(project id), or an empty list while none is known.
extern const ProviderFamily<SectionList, QString> projectSectionsOrEmptyProvider;
// The section identifiers of projectSectionsOrEmptyProvider(project id); the builder of
// projectSectionIdsProvider.
ProjectSectionIds watchProjectSectionIds(Ref &ref, const QString &projectId);

using NoteList = DecodedList<Note>;
// notesProvider's latest list without archived notes (empty while none is loaded).
extern const Provider<NoteList> activeNotesProvider;

// The areas a task or note may be moved to: all but the system areas.
AreaWithProjectsList withoutSystemAreas(const AreaWithProjectsList &areas);
// Notes that are not archived.
NoteList activeNotesOf(const NoteList &notes);

} // namespace quellory
