#pragma once

// Usage events of the signed-in user (session start and end, features used), uploaded in batches.

#include "core/model/statistics_account.h"
#include "core/services/usage/event_batcher.h"

#include <QString>

#include <optional>

namespace quellory {

// "task_created", "feature_used", "session_started", ...
QString wireName(AnalyticsEventType type);

// {"event_type", "entity_type", "entity_id", "metadata", "client_timestamp"} in that order; the time
// in UTC ending in "Z", a missing entity as null.
nlohmann::ordered_json analyticsEventJson(const AnalyticsEvent &event);

class AnalyticsLogger final : public EventBatcher {
public:
    static constexpr auto kLabel = "analytics";
    static constexpr auto kEndpoint = "/analytics/events";
    static constexpr Duration kFlushInterval = std::chrono::seconds(30);
    static constexpr int kBatchSize = 100;
    static constexpr int kCapacity = 500;

    AnalyticsLogger(std::shared_ptr<HttpClient> client, Scheduler &scheduler,
                    UsageDiagnostics diagnostics = writeUsageDiagnostic);

    // Records an event of `type` now, without entity.
    void track(AnalyticsEventType type, std::optional<nlohmann::ordered_json> metadata = std::nullopt);
    // Records "session_started" unless a session is open.
    void startSession();
    // Records "session_ended" when a session is open; flushes in every case.
    SharedFuture<> endSessionAndFlush();
    bool sessionOpen() const { return m_sessionOpen; }

private:
    Scheduler &m_scheduler;
    bool m_sessionOpen = false;
};

// Records "feature_used" with {"feature": name} followed by `extra` (an extra "feature" wins).
void trackFeatureUsed(AnalyticsLogger &logger, const QString &feature,
                      std::optional<nlohmann::ordered_json> extra = std::nullopt);

} // namespace quellory
