/*
 * Keeps the shown list of favourites and changes it before the service has answered. Adding,
 * removing and reordering edit the state at once, then a coroutine sends the request; a failure
 * logs, reloads the list and reaches the caller, apart from writes queued offline. Two counters
 * settle races: the generation lets only the newest load set the state, and the local change count
 * stops an outdated reorder answer or quiet refresh from covering a later edit. Coroutines check
 * the alive token after a wait before touching the notifier. The helpers at the end add a removal
 * that can be undone.
 */
#include "features/organisation/public/favorites_notifier.h"

#include "core/api/api_error.h"
#include "core/store/collections/collection_descriptor.h"
#include "core/time/app_clock.h"
#include "core/types/provider_names.h"
#include "core/types/value_text.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <QHash>

#include <algorithm>
#include <tuple>

namespace quellory {

namespace {

const QString kLogPrefix = QStringLiteral("[FavoritesNotifier] ");
const QString kAddFailed = QStringLiteral("Add favorite failed: ");
const QString kRemoveFailed = QStringLiteral("Remove favorite failed: ");
const QString kReorderFailed = QStringLiteral("Reorder favorites failed: ");
const QString kRefreshFailed = QStringLiteral("Silent refresh failed: ");

QCoro::Task<> nothing()
{
    co_return;
}

FavoriteList without(FavoriteList favorites, const QString &entityId, FavoriteType type)
{
    std::erase_if(favorites, [&](const Favorite &f) { return f.entityId == entityId && f.type == type; });
    return favorites;
}

// One step past the largest order, not past the last entry, so a new favourite sorts last even if
// the list is not in order. With orders of 0, 1 and 2 steps the new one gets 3; an empty list
// starts at one step.
qint64 nextSortOrder(const FavoriteList &favorites)
{
    if (favorites.empty())
        return FavoritesNotifier::kSortStep;
    const auto largest = std::ranges::max_element(favorites, {}, &Favorite::sortOrder);
    return largest->sortOrder + FavoritesNotifier::kSortStep;
}

} // namespace

FavoritesNotifier::State FavoritesNotifier::build(Ref &ref)
{
    m_repository = ref.watch(favoriteRepositoryProvider);
    auto outcome = std::make_shared<FirstLoad>();
    // A QCoro task starts running at once, so the load may already be complete when this call
    // returns. The shared outcome tells both cases apart.
    detach(firstLoad(this, m_alive.token(), m_repository, ++m_generation, outcome),
           QStringLiteral("FavoritesNotifier"));
    if (outcome->state)
        return *outcome->state;
    // From now on the coroutine sets the state itself when the fetch ends.
    outcome->pending = true;
    return State::loading();
}

FavoriteList FavoritesNotifier::currentList() const
{
    const State &current = state();
    if (current.isLoading() || current.hasError() || !current.hasValue())
        return {};
    return current.value();
}

bool FavoritesNotifier::isFavorited(const QString &entityId, FavoriteType type) const
{
    return findFavorite(currentList(), entityId, type) != nullptr;
}

QCoro::Task<> FavoritesNotifier::toggle(QString entityId, FavoriteType type)
{
    if (isFavorited(entityId, type))
        return removeFavorite(std::move(entityId), type);
    return addFavorite(std::move(entityId), type);
}

bool FavoritesNotifier::listLoaded() const
{
    const State &current = state();
    return !current.isLoading() && !current.hasError() && current.hasValue();
}

QCoro::Task<> FavoritesNotifier::afterLoad(FavoritesNotifier *self, AliveToken alive, QString entityId,
                                           FavoriteType type, bool adding)
{
    // Loading or failed: the change is made on a freshly read list, never on an empty one.
    co_await self->reload();
    // A failed load ends here without sending anything. With the list loaded, the calls below take
    // their direct path and do not come back to this coroutine.
    if (!live(self, alive) || !self->listLoaded())
        co_return;
    if (adding)
        co_await self->addFavorite(std::move(entityId), type);
    else
        co_await self->removeFavorite(std::move(entityId), type);
}

// Not a coroutine: with a loaded list, the local edit is done when the call returns, and only the
// sending is left in the task. An entry already present costs no request.
QCoro::Task<> FavoritesNotifier::addFavorite(QString entityId, FavoriteType type)
{
    if (!listLoaded())
        return afterLoad(this, m_alive.token(), std::move(entityId), type, true);
    FavoriteList favorites = currentList();
    if (findFavorite(favorites, entityId, type))
        return nothing();
    // This entry lacks the service's id until sendAdd() swaps in the answered record.
    Favorite local;
    local.entityId = entityId;
    local.type = type;
    local.sortOrder = nextSortOrder(favorites);
    local.createdAt = AppClock::now();
    favorites.push_back(std::move(local));
    // Counted before the send, so a refresh or reorder already in flight sees that its answer is
    // outdated.
    ++m_localChanges;
    setState(State::data(std::move(favorites)));
    return sendAdd(this, m_alive.token(), m_repository, std::move(entityId), type);
}

QCoro::Task<> FavoritesNotifier::removeFavorite(QString entityId, FavoriteType type)
{
    if (!listLoaded())
        return afterLoad(this, m_alive.token(), std::move(entityId), type, false);
    ++m_localChanges;
    setState(State::data(without(currentList(), entityId, type)));
    return sendRemove(this, m_alive.token(), m_repository, std::move(entityId), type);
}

QCoro::Task<> FavoritesNotifier::reorder(FavoriteList favorites)
{
    // Orders are rewritten from the positions, so 3 entries get 0, 1 and 2 steps. The given list
    // replaces the whole state, so it must hold every favourite, not just the moved ones.
    for (std::size_t i = 0; i < favorites.size(); ++i)
        favorites[i].sortOrder = qint64(i) * kSortStep;
    ++m_localChanges;
    setState(State::data(favorites));
    return sendReorder(this, m_alive.token(), m_repository, std::move(favorites));
}

QCoro::Task<> FavoritesNotifier::reload()
{
    // Listeners see loading straight away, and the raised generation makes a load still running
    // drop its result.
    setState(State::loading());
    return load(this, m_alive.token(), m_repository, ++m_generation);
}

QCoro::Task<bool> FavoritesNotifier::silentRefresh()
{
    return refetchQuietly(this, m_alive.token(), m_repository);
}

// Only an entry still present is overwritten, so an answer that arrives after the favourite was
// removed does not bring it back.
void FavoritesNotifier::replaceEntry(const Favorite &answered)
{
    FavoriteList favorites = currentList();
    for (Favorite &favorite : favorites) {
        if (favorite.entityId == answered.entityId && favorite.type == answered.type)
            favorite = answered;
    }
    setState(State::data(std::move(favorites)));
}

QCoro::Task<FavoritesNotifier::State>
FavoritesNotifier::fetchState(std::shared_ptr<FavoriteRepository> repository)
{
    try {
        FavoriteList favorites = co_await repository->fetchFavorites();
        co_return State::data(std::move(favorites));
    } catch (...) {
        co_return State::fromError(std::current_exception());
    }
}

QCoro::Task<> FavoritesNotifier::firstLoad(FavoritesNotifier *self, AliveToken alive,
                                           std::shared_ptr<FavoriteRepository> repository, quint64 generation,
                                           std::shared_ptr<FirstLoad> outcome)
{
    QCoro::Task<State> fetch = fetchState(std::move(repository));
    State state = co_await std::move(fetch);
    // While build() is still on the stack the state goes back through the outcome; later it is set
    // directly, provided no newer load has begun.
    if (!outcome->pending)
        outcome->state = std::move(state);
    else if (live(self, alive) && self->m_generation == generation)
        self->setState(std::move(state));
}

QCoro::Task<> FavoritesNotifier::load(FavoritesNotifier *self, AliveToken alive,
                                      std::shared_ptr<FavoriteRepository> repository, quint64 generation)
{
    QCoro::Task<State> fetch = fetchState(std::move(repository));
    State state = co_await std::move(fetch);
    // If two reloads overlap as generations 2 and 3, the answer to 2 is dropped whenever it comes,
    // even after that of 3.
    if (live(self, alive) && self->m_generation == generation)
        self->setState(std::move(state));
}

QCoro::Task<> FavoritesNotifier::recoverAndRethrow(FavoritesNotifier *self, AliveToken alive, QString what,
                                                   std::exception_ptr failure)
{
    // A write kept in the outbox stands: the local list already shows it and the replay sends it later,
    // so it neither reloads (offline that would turn the list into an error) nor fails the caller.
    if (ApiError::isOfflineQueued(failure))
        co_return;
    logLine(kLogPrefix + what + failureText(failure));
    // Reading the list again takes the rejected edit off the screen; the caller gets the exception
    // only after that load has ended.
    if (live(self, alive))
        co_await self->reload();
    std::rethrow_exception(failure);
}

QCoro::Task<> FavoritesNotifier::sendAdd(FavoritesNotifier *self, AliveToken alive,
                                         std::shared_ptr<FavoriteRepository> repository, QString entityId,
                                         FavoriteType type)
{
    // The exception is kept because co_await is not allowed inside a catch handler, and the
    // recovery has to wait for a reload.
    std::exception_ptr failure;
    try {
        const Favorite answered = co_await repository->addFavorite(entityId, type);
        if (live(self, alive))
            self->replaceEntry(answered);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    QCoro::Task<> recovery = recoverAndRethrow(self, alive, kAddFailed, failure);
    co_await std::move(recovery);
}

QCoro::Task<> FavoritesNotifier::sendRemove(FavoritesNotifier *self, AliveToken alive,
                                            std::shared_ptr<FavoriteRepository> repository, QString entityId,
                                            FavoriteType type)
{
    std::exception_ptr failure;
    try {
        co_await repository->removeFavorite(entityId, type);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    QCoro::Task<> recovery = recoverAndRethrow(self, alive, kRemoveFailed, failure);
    co_await std::move(recovery);
}

QCoro::Task<> FavoritesNotifier::sendReorder(FavoritesNotifier *self, AliveToken alive,
                                             std::shared_ptr<FavoriteRepository> repository,
                                             FavoriteList favorites)
{
    std::exception_ptr failure;
    // Read before the first suspension, so it includes the reorder's own increment and differs
    // later only if another edit happened.
    const quint64 change = self->m_localChanges;
    try {
        FavoriteList answered = co_await repository->reorderFavorites(std::move(favorites));
        // An answer that comes after a later add or removal would undo it: the list shown stays.
        if (live(self, alive) && self->m_localChanges == change)
            self->setState(State::data(std::move(answered)));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    QCoro::Task<> recovery = recoverAndRethrow(self, alive, kReorderFailed, failure);
    co_await std::move(recovery);
}

// True means the service answered, even if nothing changed; false means the fetch failed and the
// shown state was left alone.
QCoro::Task<bool> FavoritesNotifier::refetchQuietly(FavoritesNotifier *self, AliveToken alive,
                                                    std::shared_ptr<FavoriteRepository> repository)
{
    FavoriteList fetched;
    std::exception_ptr failure;
    // Say the count is 4 here and an add raises it to 5 during the fetch: the fetched list is
    // thrown away and a new round starts from 5.
    const quint64 change = self->m_localChanges;
    try {
        fetched = co_await repository->fetchFavorites();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logLine(kLogPrefix + kRefreshFailed + failureText(failure));
        co_return false;
    }
    // A list read before a local change landed would undo it: read again.
    if (live(self, alive) && self->m_localChanges != change)
        co_return co_await refetchQuietly(self, alive, std::move(repository));
    if (live(self, alive)) {
        const State &current = self->state();
        // An equal list is not set again, which spares listeners a change that shows nothing new.
        const bool same = !current.hasError() && current.hasValue() && current.value() == fetched;
        if (!same)
            self->setState(State::data(std::move(fetched)));
    }
    co_return true;
}

const NotifierProvider<FavoritesNotifier> favoritesProvider(QStringLiteral("favoritesProvider"),
                                                            KeepAlive::yes);

QString providerArgText(const FavoriteKey &key)
{
    return recordArgumentText(key.entityId, key.type);
}

// The multiplier spreads the small type number over the whole word, so one id under two types
// gives different hashes.
std::size_t hashValue(const FavoriteKey &key)
{
    return qHash(key.entityId) ^ (std::size_t(key.type) * 0x9e3779b97f4a7c15ULL);
}

const ProviderFamily<bool, FavoriteKey>
    isFavoritedProvider(QStringLiteral("isFavoritedProvider"), [](Ref &ref, FavoriteKey key) {
        const auto favorites = ref.watch(favoritesProvider);
        if (favorites.isLoading() || favorites.hasError() || !favorites.hasValue())
            return false;
        return findFavorite(favorites.value(), key.entityId, key.type) != nullptr;
    });

// Adding appends the entry, so a second request moves it back. To restore B at 1 in [A, C]: the
// add gives [A, C, B], then taking B out and inserting it at 1 gives [A, B, C].
QCoro::Task<> restoreFavoriteAt(ProviderContainer *container, QString entityId, FavoriteType type,
                                int position)
{
    auto &favorites = container->notifier(favoritesProvider);
    co_await favorites.addFavorite(entityId, type);
    FavoriteList list = favorites.currentList();
    const auto found = std::ranges::find_if(list, [&](const Favorite &favorite) {
        return favorite.entityId == entityId && favorite.type == type;
    });
    // The entry can be missing when the list failed to load; then there is nothing to move.
    if (found == list.end())
        co_return;
    const Favorite entry = *found;
    list.erase(found);
    // Others may have been removed meanwhile: position 5 with 2 entries left is clamped to 2, the
    // end.
    list.insert(list.begin() + std::clamp(position, 0, int(list.size())), entry);
    co_await favorites.reorder(std::move(list));
}

QCoro::Task<> removeFavoriteWithUndo(ProviderContainer *container, QString entityId, FavoriteType type,
                                     int position)
{
    ToastController &toasts = container->notifier(toastControllerProvider);
    std::exception_ptr failure;
    try {
        co_await container->notifier(favoritesProvider).removeFavorite(entityId, type);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        showFailureToast(toasts, failure);
        co_return;
    }
    // Undo is offered only once the removal went through or was queued offline, since both return
    // without an exception.
    toasts.showUndo(
        QStringLiteral("Removed from favorites"),
        [container, entityId, type, position] {
            return restoreFavoriteAt(container, entityId, type, position);
        },
        ToastTone::destructive, std::chrono::seconds(6));
}

} // namespace quellory
