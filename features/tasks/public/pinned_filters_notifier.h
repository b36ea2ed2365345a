#pragma once

// The saved filters of the sidebar: read cache-first, kept fresh by revalidation and silent
// refreshes. An empty list from the service means the user has none yet, so it asks the service for
// the default set instead of emptying the state.

#include "core/store/collections/refresh_groups.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "platform/async/alive_flag.h"
#include "features/filters/public/filter_repository.h"

namespace quellory {

class PinnedFiltersNotifier final : public Notifier<AsyncValue<PinnedFilterList>> {
public:
    using State = AsyncValue<PinnedFilterList>;
    static constexpr Duration kMaxAge = std::chrono::seconds(300);

    State build(Ref &ref) override;

    // A fresher list: a non-empty one replaces the state unless it holds an equal one; an empty one
    // starts seedDefaults. Nothing once unmounted.
    void adoptFetched(PinnedFilterList filters);
    // Asks the service for the default filters and adopts them when they differ. A failure is logged
    // ("[PinnedFiltersNotifier] Default seeding failed: ") and leaves the state. While one seeding
    // runs, another call returns at once.
    QCoro::Task<> seedDefaults();
    // Fetches the collection again and passes it to adoptFetched. False when it failed (logged). The
    // context carries a no-retry zone when the sync retries a failing group.
    QCoro::Task<bool> silentRefresh(RequestContext context = {});
    // Re-reads the cached rows (no request) and passes them to replaceList.
    QCoro::Task<> refreshFromCache();

    // Local edits of the held list (a state without a value counts as an empty list); the filter
    // mutations use them for their optimistic steps. Nothing once unmounted.
    // Appends at the end.
    void addFilter(PinnedFilter filter);
    // Replaces every held filter with the same id in place; nothing is added when none matches.
    void replaceFilter(PinnedFilter filter);
    void removeFilter(const QString &id);
    void setFilters(PinnedFilterList filters);

private:
    struct LoadOutcome {
        std::optional<State> state;
        bool pending = false;
    };
    static QCoro::Task<> load(PinnedFiltersNotifier *self, AliveToken alive,
                              std::shared_ptr<const CollectionDescriptor<PinnedFilter>> descriptor,
                              std::shared_ptr<LoadOutcome> outcome);
    static QCoro::Task<> seed(PinnedFiltersNotifier *self, AliveToken alive,
                              std::shared_ptr<FilterRepository> repository);
    static QCoro::Task<bool> refetch(PinnedFiltersNotifier *self, AliveToken alive,
                                     std::shared_ptr<const CollectionDescriptor<PinnedFilter>> descriptor,
                                     RequestContext context);
    static QCoro::Task<> reread(PinnedFiltersNotifier *self, AliveToken alive,
                                std::shared_ptr<const CollectionDescriptor<PinnedFilter>> descriptor);
    void adopt(PinnedFilterList filters);

    std::shared_ptr<FilterRepository> m_repository;
    bool m_seeding = false;
    // Turned over on each build, so the work of an earlier build never lands.
    AliveFlag m_buildGuard;
};

// Kept alive: the sidebar's filters stay loaded while no screen shows them.
extern const NotifierProvider<PinnedFiltersNotifier> pinnedFiltersProvider;

// The silent refresh of the group `filters` and the cache re-read of the kind "filter".
void registerPinnedFilters(RefreshRegistry &registry);

} // namespace quellory
