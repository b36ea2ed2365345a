#pragma once

// Batching uploader of usage events: events queue in memory and go out in batches when enough have
// gathered or a short interval has passed. Temporary upload failures are retried with growing pauses,
// rejected batches are dropped, and the queue is bounded so that a long outage cannot grow it.
// Nothing is stored on disk.

#include "platform/async/clock.h"
#include "platform/async/shared_future.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <exception>
#include <functional>
#include <memory>

namespace quellory {

class HttpClient;
class Scheduler;

// Where the batcher's diagnostic lines go: the developer log under the batcher's label.
enum class DiagnosticLevel { info, warning };
using UsageDiagnostics =
    std::function<void(const QString &label, DiagnosticLevel level, const QString &line)>;
// Writes "[label] line" to the developer log (not the application log).
void writeUsageDiagnostic(const QString &label, DiagnosticLevel level, const QString &line);

// Whether a failed upload is worth retrying: only a failure of the client's request counts. An open
// circuit, 408, 429 and 5xx answers, connect and send time-outs, connection errors and unknown
// failures are temporary; other statuses, receive time-outs, bad certificates, bad responses and
// cancellations are not.
bool isTransientUploadError(const std::exception_ptr &error);

// The pause before the next attempt after `consecutiveFailures` (>= 1) failed uploads:
// 2 s doubling per failure, at most 60 s.
Duration uploadRetryPause(int consecutiveFailures);

class EventBatcher {
public:
    static constexpr Duration kShortestRetryPause = std::chrono::seconds(2);
    static constexpr Duration kLongestRetryPause = std::chrono::seconds(60);

    struct Options {
        std::shared_ptr<HttpClient> client;
        Scheduler *scheduler = nullptr;
        QString label;
        // POSTed as {bodyKey: [events]}.
        QString endpoint;
        QString bodyKey;
        Duration flushInterval{};
        int batchSize = 1;
        int capacity = 1;
        UsageDiagnostics diagnostics = writeUsageDiagnostic;
    };

    explicit EventBatcher(Options options);
    virtual ~EventBatcher();
    EventBatcher(const EventBatcher &) = delete;
    EventBatcher &operator=(const EventBatcher &) = delete;

    // Queues one event's JSON; drops the oldest at capacity. Uploads at once when a batch is full
    // (unless a retry is pending), otherwise arms the flush timer.
    void add(nlohmann::ordered_json event);
    // Uploads everything queued now; a flush in progress is shared. Never fails.
    SharedFuture<> flush();
    // Stops the batcher and forgets its queue; a drain in progress stops before its next batch.
    void dispose();

    bool isDisposed() const;
    std::size_t queuedCount() const;
    int consecutiveFailures() const;
    bool flushTimerActive() const;
    const QString &label() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace quellory
