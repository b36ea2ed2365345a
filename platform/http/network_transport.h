#pragma once

#include "platform/async/scheduler.h"
#include "platform/http/transport.h"

#include <memory>

class QNetworkAccessManager;

namespace quellory {

// The production transport over QNetworkAccessManager.
// - Time-outs come from a TransferWatchdog on the given scheduler, fed by the reply's progress signals;
//   the request kind's overall deadline (responseLimitsFor) ends even a transfer that keeps trickling,
//   as a receiveTimeout.
// - A body larger than its kind's cap, or a stream line longer than its cap, fails the request as
//   tooLarge as soon as it passes the cap (at once when Content-Length announces it).
// - Redirects are followed only within the same origin, so credentials never reach another host; a
//   refused redirect comes back as its 3xx answer.
// - SSL errors are never ignored: they fail the request as badCertificate.
// - ResponseType::stream answers with status 200-299 are delivered once the headers arrive; the body
//   then flows through Response::stream. Other statuses are read whole.
class NetworkTransport final : public Transport {
public:
    explicit NetworkTransport(Scheduler &scheduler = SystemScheduler::instance());
    // Aborts every request still running (they fail as cancelled).
    ~NetworkTransport() override;
    NetworkTransport(const NetworkTransport &) = delete;
    NetworkTransport &operator=(const NetworkTransport &) = delete;

    QCoro::Task<Response> send(RequestOptions options) override;

    QNetworkAccessManager &manager() const { return *m_manager; }

    // For an owner whose scheduler is about to go while work it started may still hold a transport
    // (a window closing): every transport on `scheduler` aborts what is running (it fails as
    // cancelled) and refuses what comes after, so none of them touches the scheduler again.
    static void closeAllOn(Scheduler &scheduler);

private:
    void abortRunning();

    Scheduler &m_scheduler;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    bool m_closed = false;
};

} // namespace quellory
