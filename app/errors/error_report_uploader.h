#pragma once

// Sends error reports to the build's reporting endpoint, one JSON POST per event. Without a usable
// endpoint it is off: nothing is queued or sent. Events are held in memory only.

#include "platform/async/alive_flag.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"

#include <QString>

#include <deque>
#include <memory>
#include <optional>

namespace quellory {

// The build setting QUELLORY_ERROR_REPORTING_ENDPOINT; empty (reporting off) unless the build sets it.
QString builtInErrorReportingEndpoint();

// "https://<32 hex digit public key>@host/<project>" split into where to post and how to sign it.
struct ReportingEndpoint {
    static constexpr auto keyHeader = "X-Quellory-Report-Key";

    // "https://host/api/<project>/events", without the key.
    QString postUrl;
    QString publicKey;
    QString projectId;

    // None for an empty text, another scheme than https, a key that is not 32 hex digits, or no
    // project path.
    static std::optional<ReportingEndpoint> parse(const QString &endpoint);
};

class ErrorReportUploader {
public:
    // Beyond this the oldest waiting event is dropped.
    static constexpr std::size_t maxQueued = 30;

    ErrorReportUploader(const QString &endpoint, std::shared_ptr<Transport> transport);
    ~ErrorReportUploader();
    ErrorReportUploader(const ErrorReportUploader &) = delete;
    ErrorReportUploader &operator=(const ErrorReportUploader &) = delete;

    bool isEnabled() const { return m_endpoint.has_value(); }
    // Queues the event and starts sending; false (and nothing kept) when off.
    bool enqueue(Json event);
    std::size_t queuedCount() const { return m_queue.size(); }
    bool isSending() const { return m_sending; }
    // Sends what waits (after a temporary failure stopped the last run); done when the queue is
    // empty or the next temporary failure stops it.
    QCoro::Task<> flush();

private:
    enum class Outcome { delivered, rejected, temporaryFailure };

    void startSending();
    QCoro::Task<> sendQueued();
    QCoro::Task<Outcome> post(Json event);

    std::optional<ReportingEndpoint> m_endpoint;
    std::unique_ptr<HttpClient> m_client;
    std::deque<Json> m_queue;
    bool m_sending = false;
    AliveFlag m_alive;
};

} // namespace quellory
