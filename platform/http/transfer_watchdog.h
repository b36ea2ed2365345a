#pragma once

#include "platform/async/scheduler.h"
#include "platform/http/http_error.h"

#include <chrono>
#include <functional>

namespace quellory {

struct TransferTimeouts {
    std::chrono::milliseconds connect{0};
    std::chrono::milliseconds send{0};
    std::chrono::milliseconds receive{0};
};

// Watches one transfer for the three time-outs (zero = none):
//   connect: from start until the first sign of a connection (request written, TLS up, any progress);
//   send:    while the body uploads, between two progress reports;
//   receive: from the end of the upload until the first answer byte, and between received chunks.
// Reports the first expiry once, through `onExpired`, and then stays quiet.
class TransferWatchdog {
public:
    using Expired = std::function<void(HttpErrorKind)>;

    TransferWatchdog(Scheduler &scheduler, TransferTimeouts timeouts, Expired onExpired);

    void start(bool hasBody);
    void connectionProgressed();
    void uploadProgressed(qint64 bytesSent, qint64 bytesTotal);
    void requestSent();
    void responseProgressed();
    void stop();

    bool isWatching() const { return m_phase != Phase::idle && m_phase != Phase::done; }

private:
    enum class Phase { idle, connecting, sending, receiving, done };

    void enter(Phase phase);
    void arm(std::chrono::milliseconds timeout, HttpErrorKind kind);

    Scheduler &m_scheduler;
    TransferTimeouts m_timeouts;
    Expired m_onExpired;
    Phase m_phase = Phase::idle;
    bool m_hasBody = false;
    Timer m_timer;
};

} // namespace quellory
