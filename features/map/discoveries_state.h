#pragma once

// The discoveries as the Found view watches them: the found connections loaded so far with their
// groups, the items that need a home and the people, following the user's verdicts and the inbox.

#include "core/api/cursor_pager.h"
#include "features/map/discoveries.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QStringList>

#include <cstdint>
#include <memory>

#include <optional>
#include <utility>
#include <vector>

namespace quellory {

struct NeedsAHomeItem {
    DiscoveryEndpoint entity;
    std::optional<DateTime> createdAt;

    bool operator==(const NeedsAHomeItem &) const = default;
};

struct NeedsAHome {
    qint64 total = 0;
    std::vector<NeedsAHomeItem> items; // newest first

    bool operator==(const NeedsAHome &) const = default;
};

struct PersonDiscovery {
    QString personId;
    QString name;
    int itemCount = 0;
    std::vector<DiscoveryEndpoint> recentItems;

    bool operator==(const PersonDiscovery &) const = default;
};

struct DiscoveriesState {
    static constexpr std::size_t kRemembered = 50;

    // False until an answer was read (a service without discoveries never gets there).
    bool loaded = false;
    CursorPage<FoundConnection> page;
    qint64 total = 0;
    QHash<QString, QString> groups; // connection id -> key of the end it is shown under
    std::optional<DateTime> since;
    std::optional<NeedsAHome> needsAHome;
    std::optional<std::vector<PersonDiscovery>> people;
    bool truncated = false;

    // The period's start as the service wrote it, sent back with further pages.
    QString sinceText;
    // Taken out by a verdict, oldest first, so an undo can put them back.
    std::vector<FoundConnection> hidden;
    // Items that left the inbox, under "kind:id", oldest first, so they return in place.
    std::vector<std::pair<QString, NeedsAHomeItem>> stash;

    bool operator==(const DiscoveriesState &) const = default;
};

// The first answer of "/graph/discoveries", loaded and grouped afresh. Throws RecordReadError when
// a required member has the wrong shape.
DiscoveriesState readDiscoveriesOverview(const Json &answer);
// A further page's "found_recently".
CursorPage<FoundConnection> readFoundConnections(const Json &found);

// The state with another page of found connections, regrouped from the groups it had.
DiscoveriesState withFoundPage(DiscoveriesState state, CursorPage<FoundConnection> page);
// Takes the connection out of the page (the total drops by one) and remembers it.
DiscoveriesState hideFound(DiscoveriesState state, const QString &connectionId);
// Puts a hidden connection back where it sorts (weight, highest first, then id); past the loaded
// page it waits for a later page, though the total still rises.
DiscoveriesState restoreFound(DiscoveriesState state, const QString &connectionId);
// `kind`'s inbox went from `previous` to `next` ids: items that left leave "Needs a home", items
// that came back return before the first older one.
DiscoveriesState followInbox(DiscoveriesState state, const QString &kind, const QStringList &previous,
                             const QStringList &next);

// Takes the unfiled item ("task" or "note" and its id) out of "Needs a home", the total one lower;
// the place it had, none when it isn't listed.
std::optional<std::size_t> takeUnfiled(DiscoveriesState &state, const QString &kind, const QString &id);
// Puts the item back at `index` (past the end: last) with the total one higher, unless it is listed
// again by then.
void putBackUnfiled(DiscoveriesState &state, const NeedsAHomeItem &item, std::size_t index);

// GET "/graph/discoveries" through the missing-route tracker: a service without it stays not
// loaded and is not asked again for six hours.
extern const FutureProvider<DiscoveriesState> graphDiscoveriesProvider;

// An unfiled item taken out of the shown "Needs a home" while it moves, and the build of the
// discoveries it was taken from.
struct TakenUnfiled {
    NeedsAHomeItem item;
    std::size_t index = 0;
    std::weak_ptr<const void> build;
    std::uint64_t generation = 0;
};
// None when the discoveries aren't loaded or don't list the item.
std::optional<TakenUnfiled> takeUnfiledItem(ProviderContainer &providers, const QString &kind,
                                            const QString &id);
// Puts it back in place, unless the discoveries were built again since (the new answer knows where
// the item is).
void putBackUnfiledItem(ProviderContainer &providers, const TakenUnfiled &taken);

void hideDiscovery(ProviderContainer &providers, const QString &connectionId);
void restoreDiscovery(ProviderContainer &providers, const QString &connectionId);
// The next page of found connections, at the cursor with the period's start; a no-op without one.
QCoro::Task<> loadMoreDiscoveries(ProviderContainer &providers);

} // namespace quellory
