#pragma once

// After a pull of the change feed: lists whose rows landed re-read the cache, collections the feed
// could not fill are fetched again by provider group, derived providers are invalidated, and groups
// whose lists failed with a retryable error are retried with their own back-off. Task, note and
// habit changes then reach the reminders and the desktop widgets.

#include "core/api/handlers/no_retry_zone_interceptor.h"
#include "core/store/invalidation_groups.h"
#include "core/sync/refresh/group_retry_backoff.h"
#include "core/sync/service/sync_seams.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

// Why the reminder coordinator rebuilds its reminders: rows were `loaded` by a sync, the
// `currentDay` began or resumed, or a `fresh` list is needed (another user signed in).
enum class ReminderRefreshCause { loaded, currentDay, fresh };

// Note identifier -> the changed daily note row, or nothing when it was removed.
using DailyNoteChanges = std::map<QString, std::optional<Json>>;

// What a pull brought beyond the names and kinds: groups to refresh on top of the refetched
// collections', and the changed daily notes. Read from the pull's details, which hold the feed's
// PullResult (or a PullExtras); anything else reads as none.
struct PullExtras {
    std::vector<InvalidationGroup> extraGroups;
    DailyNoteChanges dailyNoteChanges;
};
PullExtras pullExtrasOf(const FeedPull &pull);

// Runs `body` with a context whose requests the HTTP client does not retry while the body runs.
using RetrylessRun = std::function<QCoro::Task<bool>(std::function<QCoro::Task<bool>(RequestContext)> body)>;
// Runs the body in a zone of `zones`, the no-retry zones the service client's first handler reads.
RetrylessRun retrylessRunIn(std::shared_ptr<NoRetryZones> zones);

// Seams to the features around the refresh; each may be missing.
struct ChangedTypesRefreshContext {
    // The window's providers; without it a refresh answers true at once. Outlives the refresher.
    ProviderContainer *container = nullptr;
    const Clock *clock = nullptr; // the system clock when not given
    std::shared_ptr<SyncReminders> reminders;
    // The reminder coordinator's refresh.
    std::function<QCoro::Task<>(ReminderRefreshCause)> refreshReminders;
    // Applies changed daily notes to the loaded journal lists (or refreshes the journal group).
    std::function<std::vector<QCoro::Task<bool>>(ProviderContainer &, DailyNoteChanges)> patchJournalFromFeed;
    std::function<void()> reloadTodayWidget;
    std::function<void()> reloadTodayNoteWidget;
    // Without it the retries run with the client's usual retries.
    RetrylessRun runWithoutRetries;
};

class ChangedTypesRefresh final : public ChangedTypesRefresher {
public:
    explicit ChangedTypesRefresh(ChangedTypesRefreshContext context);

    // True when every refresh the changes required succeeded; retries of failing groups never count.
    QCoro::Task<bool> refreshChangedTypes(FeedPull pull, std::set<QString> names) override;
    QCoro::Task<> refreshFromCache(QString kind) override;
    void clearRetryBackoff() override;

private:
    struct State {
        ChangedTypesRefreshContext context;
        GroupRetryBackoff backoff;
    };
    static QCoro::Task<bool> run(std::shared_ptr<State> state, FeedPull pull, std::set<QString> names);
    static QCoro::Task<bool> retryGroups(ProviderContainer *container, std::vector<InvalidationGroup> groups,
                                         RequestContext context);
    static QCoro::Task<> followUp(std::shared_ptr<State> state, std::set<QString> changed);

    std::shared_ptr<State> m_state;
};

} // namespace quellory
