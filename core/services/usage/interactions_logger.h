#pragma once

// Clicks on links between items, which the service uses to rank link suggestions.

#include "core/services/usage/event_batcher.h"

namespace quellory {

struct LinkClickEvent {
    QString linkId;

    // {"link_id": id}
    nlohmann::ordered_json toJson() const;
};

class InteractionsLogger final : public EventBatcher {
public:
    static constexpr auto kLabel = "interactions";
    static constexpr auto kEndpoint = "/graph/clicks/batch";
    static constexpr Duration kFlushInterval = std::chrono::seconds(5);
    static constexpr int kBatchSize = 50;
    static constexpr int kCapacity = 200;

    InteractionsLogger(std::shared_ptr<HttpClient> client, Scheduler &scheduler,
                       UsageDiagnostics diagnostics = writeUsageDiagnostic);
};

// Records one click on the link `linkId`.
void logLinkClick(InteractionsLogger &logger, const QString &linkId);

} // namespace quellory
