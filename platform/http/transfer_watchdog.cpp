/*
 * Follows a transfer through its phases with a single timer. Progress reports lead to enter(),
 * which records the phase and has arm() replace the timer, so entering the same phase again
 * restarts its clock. Reports that come before start(), or after stop() or an expiry, change
 * nothing.
 */
#include "platform/http/transfer_watchdog.h"

namespace quellory {

TransferWatchdog::TransferWatchdog(Scheduler &scheduler, TransferTimeouts timeouts, Expired onExpired)
    : m_scheduler(scheduler), m_timeouts(timeouts), m_onExpired(std::move(onExpired))
{
}

void TransferWatchdog::start(bool hasBody)
{
    m_hasBody = hasBody;
    enter(Phase::connecting);
}

void TransferWatchdog::connectionProgressed()
{
    if (m_phase == Phase::connecting)
        enter(m_hasBody ? Phase::sending : Phase::receiving);
}

void TransferWatchdog::uploadProgressed(qint64 bytesSent, qint64 bytesTotal)
{
    // An upload report may be the first sign of a connection, so the connecting phase is left
    // before the sending check.
    connectionProgressed();
    if (m_phase != Phase::sending)
        return;
    // 100 of 100 bytes moves on to receiving. With a total of 0 the end cannot be told from here,
    // and requestSent() or the first answer bytes end the phase.
    if (bytesTotal > 0 && bytesSent >= bytesTotal)
        enter(Phase::receiving);
    else
        enter(Phase::sending); // progress: the send clock starts again
}

void TransferWatchdog::requestSent()
{
    connectionProgressed();
    if (m_phase == Phase::sending)
        enter(Phase::receiving);
}

void TransferWatchdog::responseProgressed()
{
    // Also leaves connecting or sending directly, since an answer can begin before the upload has
    // finished.
    if (m_phase != Phase::idle && m_phase != Phase::done)
        enter(Phase::receiving); // each arrival starts the receive clock again
}

void TransferWatchdog::stop()
{
    m_phase = Phase::done;
    m_timer.cancel();
}

void TransferWatchdog::enter(Phase phase)
{
    m_phase = phase;
    switch (phase) {
    case Phase::connecting:
        arm(m_timeouts.connect, HttpErrorKind::connectTimeout);
        break;
    case Phase::sending:
        arm(m_timeouts.send, HttpErrorKind::sendTimeout);
        break;
    case Phase::receiving:
        arm(m_timeouts.receive, HttpErrorKind::receiveTimeout);
        break;
    case Phase::idle:
    case Phase::done:
        m_timer.cancel();
        break;
    }
}

void TransferWatchdog::arm(std::chrono::milliseconds timeout, HttpErrorKind kind)
{
    m_timer.cancel();
    // A phase without a time-out runs untimed, but the phase is still recorded, so later ones get
    // their clocks.
    if (timeout.count() <= 0)
        return;
    m_timer = m_scheduler.singleShot(timeout, [this, kind] {
        // Set before the callback runs, so isWatching() is already false inside it and late
        // reports cannot arm the timer again.
        m_phase = Phase::done;
        if (m_onExpired)
            m_onExpired(kind);
    });
}

} // namespace quellory
