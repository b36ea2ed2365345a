/*
 * Merges two inputs into one status: the source's reports set the raw status, and request outcomes
 * open or close a failure window laid over it. Changes go through publish(), which stays quiet
 * when the effective status equals the last one sent. The window's end is worked out from the
 * clock when the status is read.
 */
#include "core/sync/connectivity/connectivity_service.h"

namespace quellory {

ConnectivityService::ConnectivityService(std::shared_ptr<ConnectivityProbe> source, Scheduler &scheduler)
    : m_source(std::move(source)), m_scheduler(scheduler)
{
}

QCoro::Task<> ConnectivityService::init()
{
    // Listening starts before the question, so a change reported while check() is awaited is not
    // missed.
    if (!m_sourceSubscription.isActive())
        m_sourceSubscription =
            m_source->changes().listen([this](const ConnectivityResults &results) { handleChange(results); });
    // The token and the source copy live in the coroutine frame: once the service is destroyed,
    // the code after the await must not touch members.
    const auto alive = m_alive.token();
    const auto source = m_source;
    const ConnectivityResults results = co_await source->check();
    if (!alive)
        co_return;
    handleChange(results);
}

bool ConnectivityService::failureWindowOpen() const
{
    return m_lastNetworkFailure && m_scheduler.now() - *m_lastNetworkFailure < failureWindow;
}

ConnectivityStatus ConnectivityService::effectiveStatus() const
{
    // Only online is overridden; unknown stays unknown even inside the window.
    if (m_rawStatus == ConnectivityStatus::online && failureWindowOpen())
        return ConnectivityStatus::offline;
    return m_rawStatus;
}

void ConnectivityService::reportNetworkFailure()
{
    if (failureWindowOpen())
        return;
    m_lastNetworkFailure = m_scheduler.now();
    publish();
}

void ConnectivityService::reportSuccess()
{
    m_lastNetworkFailure.reset();
    publish();
}

void ConnectivityService::handleChange(const ConnectivityResults &results)
{
    const bool usable = !results.isEmpty() && !results.contains(ConnectivityResult::none);
    const auto candidate = usable ? ConnectivityStatus::online : ConnectivityStatus::offline;
    if (candidate == m_rawStatus)
        return;
    m_rawStatus = candidate;
    // A move to online drops a failure seen on the earlier connection. A repeated online report
    // has already returned above and leaves the window open.
    if (candidate == ConnectivityStatus::online)
        m_lastNetworkFailure.reset();
    publish();
}

void ConnectivityService::publish()
{
    const auto status = effectiveStatus();
    if (status == m_lastPublished)
        return;
    m_lastPublished = status;
    // Captures the stream handle and the status rather than this, so a delivery still pending does
    // not depend on the service's lifetime.
    m_scheduler.microtask([stream = m_statusStream, status] {
        if (!stream.isClosed())
            stream.add(status);
    });
}

} // namespace quellory
