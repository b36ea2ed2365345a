#pragma once

// The favourites list: fetched from the service when first watched, changed optimistically by add,
// remove and reorder. A failed change is never rolled back by hand: the list is fetched afresh and the
// failure reaches the caller.

#include "features/organisation/favorites/favorite_repository.h"
#include "platform/async/alive_flag.h"

#include <QString>

#include <exception>
#include <memory>

namespace quellory {

class FavoritesNotifier final : public Notifier<AsyncValue<FavoriteList>> {
public:
    using State = AsyncValue<FavoriteList>;
    // Added favourites go this far behind the last one.
    static constexpr qint64 kSortStep = 1000;

    State build(Ref &ref) override;

    // The listed favourites; empty while loading or failed.
    FavoriteList currentList() const;
    bool isFavorited(const QString &entityId, FavoriteType type) const;

    // Removes the pair when it is a favourite, else adds it.
    QCoro::Task<> toggle(QString entityId, FavoriteType type);
    // Appends a local favourite (no id, created now) behind the largest sort order, then adopts the
    // service's copy. Nothing happens when the pair is already listed.
    QCoro::Task<> addFavorite(QString entityId, FavoriteType type);
    QCoro::Task<> removeFavorite(QString entityId, FavoriteType type);
    // Shows `favorites` renumbered 0, 1000, 2000, ... and then the service's answer.
    QCoro::Task<> reorder(FavoriteList favorites);
    // Loading (nothing kept), then the fetched list or the failure.
    QCoro::Task<> reload();
    // Fetches quietly; publishes only a list that differs. False when the fetch failed (logged, value
    // kept).
    QCoro::Task<bool> silentRefresh();

private:
    struct FirstLoad {
        std::optional<State> state;
        bool pending = false;
    };

    void replaceEntry(const Favorite &answered);
    static QCoro::Task<> firstLoad(FavoritesNotifier *self, AliveToken alive,
                                   std::shared_ptr<FavoriteRepository> repository, quint64 generation,
                                   std::shared_ptr<FirstLoad> outcome);
    static QCoro::Task<> load(FavoritesNotifier *self, AliveToken alive,
                              std::shared_ptr<FavoriteRepository> repository, quint64 generation);
    bool listLoaded() const;
    // An add (`adding`) or removal asked for while the list loads or after it failed: reloads, then
    // makes the change on the list read.
    static QCoro::Task<> afterLoad(FavoritesNotifier *self, AliveToken alive, QString entityId,
                                   FavoriteType type, bool adding);
    static QCoro::Task<> sendAdd(FavoritesNotifier *self, AliveToken alive,
                                 std::shared_ptr<FavoriteRepository> repository, QString entityId,
                                 FavoriteType type);
    static QCoro::Task<> sendRemove(FavoritesNotifier *self, AliveToken alive,
                                    std::shared_ptr<FavoriteRepository> repository, QString entityId,
                                    FavoriteType type);
    static QCoro::Task<> sendReorder(FavoritesNotifier *self, AliveToken alive,
                                     std::shared_ptr<FavoriteRepository> repository, FavoriteList favorites);
    static QCoro::Task<bool> refetchQuietly(FavoritesNotifier *self, AliveToken alive,
                                            std::shared_ptr<FavoriteRepository> repository);
    // Logs "[FavoritesNotifier] <what><error>", reloads while the notifier lives, then rethrows; a write
    // kept in the outbox ("OFFLINE_QUEUED") is neither reloaded nor raised.
    static QCoro::Task<> recoverAndRethrow(FavoritesNotifier *self, AliveToken alive, QString what,
                                           std::exception_ptr failure);
    // The fetched list, or the failure, as a state.
    static QCoro::Task<State> fetchState(std::shared_ptr<FavoriteRepository> repository);
    // Checks the token before touching the notifier: even a call of a member function through a
    // pointer to a freed notifier reads it (the sanitizer's dynamic type check does).
    static bool live(const FavoritesNotifier *self, const AliveToken &alive)
    {
        return alive && self->mounted();
    }

    std::shared_ptr<FavoriteRepository> m_repository;
    // Only the latest fetch started by build or reload lands.
    quint64 m_generation = 0;
    // Counts the optimistic changes: a reorder's answer stands only while none came after it.
    quint64 m_localChanges = 0;
    AliveFlag m_alive;
};

// Kept while the container lives.
// "Remove from favorites" with Undo: removes the pair (a failure is shown as a toast and ends it), then
// shows "Removed from favorites" for 6 s. Undo adds the pair again and puts it back at `position` of the
// list shown (clamped to the end), renumbering the whole list.
QCoro::Task<> removeFavoriteWithUndo(ProviderContainer *container, QString entityId, FavoriteType type,
                                     int position);
// The Undo's own step, apart so that it can be run without the toast.
QCoro::Task<> restoreFavoriteAt(ProviderContainer *container, QString entityId, FavoriteType type,
                                int position);

extern const NotifierProvider<FavoritesNotifier> favoritesProvider;

// The member key of isFavoritedProvider; its member prints "isFavoritedProvider(<entity id>,
// FavoriteType.<kind>)".
struct FavoriteKey {
    QString entityId;
    FavoriteType type = FavoriteType::project;

    friend bool operator==(const FavoriteKey &, const FavoriteKey &) = default;
};
QString providerArgText(const FavoriteKey &key);
std::size_t hashValue(const FavoriteKey &key);

// True when the current favourites (none while loading or failed) list the pair.
extern const ProviderFamily<bool, FavoriteKey> isFavoritedProvider;

} // namespace quellory
