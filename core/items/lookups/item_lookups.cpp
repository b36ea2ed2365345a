/*
 * Derives small values from other providers: drag flags, filtered areas and notes, section
 * identifiers, and repository answers as futures. The builders watch their sources, so a change
 * there rebuilds them, and `select` narrows some watches to a single derived value. The two
 * loggers hang on the user in the auth state and are disposed with their providers; the flush
 * function reads both from the container.
 */
#include "core/items/lookups/item_lookups.h"

#include "core/api/api_providers.h"
#include "core/services/usage/analytics_logger.h"
#include "core/services/usage/interactions_logger.h"
#include "core/services/usage/usage_flush.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/store/collections/collection_providers.h"
#include "core/types/provider_names.h"
#include "core/items/organisation/organisation_data.h"

#include <QHashFunctions>

#include <algorithm>

namespace quellory {

namespace {

// Without a payload kind, any running drag counts. A session carrying a note makes the general and
// the note flag true, the task and block flags false. Watching through `select` means a new item
// or size within the same kind does not rebuild the flag.
Provider<bool> draggingOf(const char *name, std::optional<DragPayloadKind> payload)
{
    return Provider<bool>(QString::fromLatin1(name), [payload](Ref &ref) {
        return ref.watch(select(dragSessionProvider, [payload](const std::optional<DragSession> &session) {
            return session && (!payload || session->payload == *payload);
        }));
    });
}

std::optional<QString> signedInSessionUserId(const AuthState &state)
{
    if (!state.isSignedIn())
        return std::nullopt;
    return state.user->id;
}

// Looser than signedInSessionUserId: it asks only for a user, so an auth state that has one
// without being signed in still yields the identifier.
std::optional<QString> userIdOf(const AuthState &state)
{
    if (!state.user)
        return std::nullopt;
    return state.user->id;
}

// The state of `source` with its data passed through `map`; loading and errors stay as they are.
template <typename T, typename F> AsyncValue<T> mapAsync(const AsyncValue<T> &source, F map)
{
    using Value = AsyncValue<T>;
    // Plain data needs no previous state; everything below handles loading, errors and mixtures of
    // them.
    if (!source.isLoading() && !source.hasError())
        return Value::data(map(source.value()));
    Value state =
        source.isLoading() ? Value::loading() : Value::fromError(source.error(), source.errorMessage());
    // A reload after a failure is loading and failed at once; the error is carried along here, as
    // the loading state alone would lose it.
    if (source.isLoading() && source.hasError())
        state = state.withPrevious(Value::fromError(source.error(), source.errorMessage()));
    // Data still known during a reload or after an error is mapped too, so no unmapped value slips
    // through and watchers can go on showing the earlier one.
    if (const T *data = source.valueOrNull())
        state = state.withPrevious(Value::data(map(*data)));
    return state;
}

QCoro::Task<GamificationProgress> loadProgress(Ref ref)
{
    const auto repository = ref.watch(gamificationRepositoryProvider);
    GamificationProgress progress = co_await repository->progress();
    co_return progress;
}

QCoro::Task<int> countSuggestions(Ref ref, EntityReference item)
{
    CancelSource cancel;
    // Registered before the request starts, so that disposal while the coroutine is suspended
    // reaches the token handed to the repository.
    ref.onDispose([cancel]() mutable { cancel.cancel(); });
    const auto repository = ref.watch(linkRepositoryProvider);
    const int count = co_await repository->suggestionCount(item.entityType, item.entityId, cancel.token());
    co_return count;
}

} // namespace

QString providerArgText(const EntityReference &reference)
{
    return recordArgumentText(reference.entityType, reference.entityId);
}

std::size_t hashValue(const EntityReference &reference)
{
    // Hashes the same two fields that equality compares, as equal references must give equal
    // hashes.
    return qHashMulti(0, reference.entityType, reference.entityId);
}

const Provider<bool> isDraggingProvider = draggingOf("isDraggingProvider", std::nullopt);
const Provider<bool> isDraggingTaskProvider = draggingOf("isDraggingTaskProvider", DragPayloadKind::task);
const Provider<bool> isDraggingNoteProvider = draggingOf("isDraggingNoteProvider", DragPayloadKind::note);
const Provider<bool> isDraggingBlockProvider = draggingOf("isDraggingBlockProvider", DragPayloadKind::block);

const Provider<std::shared_ptr<AnalyticsLogger>> analyticsLoggerProvider(
    QStringLiteral("analyticsLoggerProvider"), [](Ref &ref) -> std::shared_ptr<AnalyticsLogger> {
        // Only the identifier is watched: an auth change that leaves it the same keeps the logger
        // and its queue.
        const auto userId = ref.watch(select(authStateProvider, signedInSessionUserId));
        if (!userId)
            return nullptr;
        auto logger = std::make_shared<AnalyticsLogger>(ref.watch(apiClientProvider), ref.scheduler());
        // Read, not watched: a watch would rebuild the provider on each lifecycle change and so
        // dispose the running logger.
        if (ref.read(appLifecycleStateProvider) == AppLifecycleState::resumed)
            logger->startSession();
        ref.onDispose([logger] { logger->dispose(); });
        return logger;
    },
    KeepAlive::yes);

const Provider<std::shared_ptr<InteractionsLogger>> interactionsLoggerProvider(
    QStringLiteral("interactionsLoggerProvider"),
    [](Ref &ref) -> std::shared_ptr<InteractionsLogger> {
        // One per user identifier, also while nobody is signed in.
        ref.watch(select(authStateProvider, userIdOf));
        auto logger = std::make_shared<InteractionsLogger>(ref.watch(apiClientProvider), ref.scheduler());
        ref.onDispose([logger] { logger->dispose(); });
        return logger;
    },
    KeepAlive::yes);

SharedFuture<> flushPendingEventBatches(ProviderContainer &providers)
{
    // Returning before the reads matters, since the interactions logger is built even with nobody
    // signed in and would be created just to be flushed.
    if (!providers.read(authStateProvider).isSignedIn())
        return SharedFuture<>::ready();
    const auto analytics = providers.read(analyticsLoggerProvider);
    const auto interactions = providers.read(interactionsLoggerProvider);
    return endSessionAndFlushAll(analytics.get(), interactions.get());
}

AreaWithProjectsList withoutSystemAreas(const AreaWithProjectsList &areas)
{
    AreaWithProjectsList kept;
    std::ranges::copy_if(areas, std::back_inserter(kept), [](const auto &area) { return !area->isSystem; });
    return kept;
}

const Provider<AsyncValue<AreaWithProjectsList>>
    destinationAreasProvider(QStringLiteral("destinationAreasProvider"), [](Ref &ref) {
        return mapAsync(ref.watch(areasWithProjectsProvider), withoutSystemAreas);
    });

const FutureProvider<GamificationProgress>
    gamificationProgressProvider(QStringLiteral("gamificationProgressProvider"), loadProgress);

const FutureProviderFamily<int, EntityReference>
    suggestionsCountProvider(QStringLiteral("suggestionsCountProvider"), countSuggestions);

// An empty result may mean either a project without sections or a list not yet known; callers that
// must tell them apart need projectSectionsProvider itself.
const ProviderFamily<SectionList, QString> projectSectionsOrEmptyProvider(
    QStringLiteral("projectSectionsOrEmptyProvider"), [](Ref &ref, QString projectId) {
        const AsyncValue<SectionList> sections = ref.watch(projectSectionsProvider(projectId));
        const SectionList *latest = sections.valueOrNull();
        return latest ? *latest : SectionList{};
    });

ProjectSectionIds watchProjectSectionIds(Ref &ref, const QString &projectId)
{
    // Collects into a set, so the order of the sections is dropped.
    ProjectSectionIds ids;
    for (const auto &section : ref.watch(projectSectionsOrEmptyProvider(projectId)))
        ids.ids.insert(section->id);
    return ids;
}

NoteList activeNotesOf(const NoteList &notes)
{
    NoteList active;
    // Only the presence of an archive time counts, not its value; the remaining notes keep their
    // order.
    std::ranges::copy_if(notes, std::back_inserter(active),
                         [](const auto &note) { return !note->archivedAt; });
    return active;
}

const Provider<NoteList> activeNotesProvider(QStringLiteral("activeNotesProvider"), [](Ref &ref) {
    const auto notes = ref.watch(notesProvider);
    // Points into the local `notes`, which therefore has to outlive the filtering.
    const NoteList *latest = notes.valueOrNull();
    return latest ? activeNotesOf(*latest) : NoteList{};
});

} // namespace quellory
