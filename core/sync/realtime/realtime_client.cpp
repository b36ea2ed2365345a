/*
 * Keeps one event stream open and turns what arrives on it into calls on the session's sync target
 * and effects. run() is the only loop: it calls connect() for one stream at a time, waits, and
 * tries again, while the public methods set flags and cancel whatever the loop is waiting on. Two
 * cancel sources carry that control, m_streamCancel for the open request and m_wake for a wait
 * between streams. In both coroutines the alive token is checked after a wait, before members are
 * touched again.
 */
#include "core/sync/realtime/realtime_client.h"

#include "core/sync/realtime/sse_event_cutter.h"
#include "platform/async/detach.h"
#include "platform/http/http_error.h"
#include "platform/log/log.h"

#include <QRandomGenerator>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quellory {

namespace {

using namespace std::chrono_literals;

// Sleeps for `delay` unless `wake` is cancelled first; either way returns normally.
QCoro::Task<> sleepUnlessWoken(Scheduler *scheduler, Duration delay, CancelToken wake)
{
    try {
        co_await scheduler->sleep(delay, wake);
    } catch (const OperationCancelled &) {
    }
}

// Rethrows the stored exception because an exception_ptr reveals its type only through a handler.
// The pointer must not be null; run() calls this only after a failure was caught.
QString failureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

double defaultRandom()
{
    return QRandomGenerator::global()->generateDouble();
}

} // namespace

RealtimeClient::RealtimeClient(Scheduler &scheduler, std::shared_ptr<ConnectivityService> connectivity,
                               std::function<double()> random)
    : m_scheduler(scheduler), m_connectivity(std::move(connectivity)),
      m_random(random ? std::move(random) : std::function<double()>(defaultRandom))
{
}

RealtimeClient::~RealtimeClient()
{
    // Lets a running loop see the stop and finish while the members still exist.
    stop();
    // A suspended run() or connect() holds its own token of this flag and returns on seeing it,
    // without reading the destroyed members.
    m_alive.invalidate();
}

Duration RealtimeClient::backoffDelay(int attempt, double r)
{
    // The clamp keeps the shift in range however long the retries go on.
    const int n = std::clamp(attempt, 0, 10);
    const std::int64_t baseMs = std::min<std::int64_t>(std::int64_t(1000) << n, 30'000);
    // Maps r from [0, 1) to a factor from -0.2 up to 0.2. Attempt 3 with r = 0.75 gives a base of
    // 8000 ms and a jitter of 800 ms, so 8800 ms; attempt 5 is capped from 32000 to 30000 ms, and
    // r = 0 makes it 24000 ms.
    const auto jitterMs = std::llround(double(baseMs) * 0.2 * (2.0 * r - 1.0));
    return std::chrono::milliseconds(std::max<std::int64_t>(0, baseMs + jitterMs));
}

void RealtimeClient::start(RealtimeSession session)
{
    // Replaced even when already started: events dispatched from now on use the new session, while
    // a stream that is already open keeps running on the client it began with.
    m_session = std::move(session);
    if (m_started)
        return;
    m_started = true;
    m_paused = false;
    if (m_connectivity) {
        m_connectivitySubscription = m_connectivity->statusStream().listen([this](ConnectivityStatus status) {
            if (status == ConnectivityStatus::online)
                wake();
        });
    }
    // After a quick stop() and start() the old loop may not have ended yet. It then sees m_started
    // set again and carries on, so a second loop must not be launched beside it.
    if (!m_loopRunning)
        detach(run(), QStringLiteral("Realtime"));
}

void RealtimeClient::stop()
{
    // The flags change before anything is cancelled, since cancelling can resume the loop at once
    // and it must already find itself stopped.
    m_started = false;
    m_paused = false;
    m_connectedBefore = false;
    m_connectivitySubscription.cancel();
    cancelStream(QStringLiteral("aborted"));
    discardInvalidation();
    wake();
    m_session = {};
}

void RealtimeClient::pause()
{
    // m_connectedBefore stays set, unlike in stop(), so the stream opened after resume() can count
    // as a reopened one. Names still waiting for the flush are dropped.
    m_paused = true;
    cancelStream(QStringLiteral("aborted"));
    discardInvalidation();
    wake();
}

void RealtimeClient::resume()
{
    if (!m_started)
        return;
    m_paused = false;
    wake();
}

void RealtimeClient::wake()
{
    // The member is emptied before the cancel, because the resumed loop may put a new source there
    // for its next wait.
    if (auto wake = std::exchange(m_wake, std::nullopt))
        wake->cancel();
}

bool RealtimeClient::mayConnect() const
{
    if (!m_session.client)
        return false;
    if (m_session.isSignedIn && !m_session.isSignedIn())
        return false;
    // Without a connectivity service the device counts as online; otherwise only a definite
    // offline status holds the loop back.
    return !m_connectivity || m_connectivity->effectiveStatus() != ConnectivityStatus::offline;
}

QCoro::Task<> RealtimeClient::run()
{
    // Held in the coroutine frame, so it can still be read when the client is gone.
    const auto alive = m_alive.token();
    m_loopRunning = true;
    int attempt = 0;
    while (m_started) {
        if (m_paused || !mayConnect()) {
            m_wake.emplace();
            // A bounded wait, because nothing here signals a change of isSignedIn(); the condition
            // is looked at again every 2 s or on wake(). The attempt count is left alone.
            co_await sleepUnlessWoken(&m_scheduler, waitStep, m_wake->token());
            if (!alive)
                co_return;
            continue;
        }
        const TimePoint openedAt = m_scheduler.now();
        std::exception_ptr failure;
        try {
            co_await connect();
        } catch (...) {
            // Only stored here: a handler cannot contain co_await, and the members needed for the
            // log line may be read only after the alive check.
            failure = std::current_exception();
        }
        if (!alive)
            co_return;
        if (failure) {
            // A cancellation started by this class is logged by its own reason, such as "idle",
            // instead of the exception's text.
            const QString reason = m_cancelReason.isEmpty() ? failureText(failure) : m_cancelReason;
            logLine(QStringLiteral("[Realtime] stream ended: ") + reason);
        }
        stopStreamTimers();
        m_streamCancel.reset();
        m_cancelReason.clear();
        m_streamOpen = false;
        if (!m_started)
            break;
        // A stream that lasted over 30 s, opening included, resets the back-off, so a recycled one
        // is replaced after about 1 s. One that ends after 10 s at attempt 3 waits about 8 s, and
        // the next about 16 s.
        if (m_scheduler.now() - openedAt > healthyStream)
            attempt = 0;
        m_wake.emplace();
        co_await sleepUnlessWoken(&m_scheduler, backoffDelay(attempt, m_random()), m_wake->token());
        if (!alive)
            co_return;
        ++attempt;
    }
    m_loopRunning = false;
}

QCoro::Task<> RealtimeClient::connect()
{
    const auto alive = m_alive.token();
    m_streamCancel.emplace();
    m_cancelReason.clear();
    const CancelToken cancel = m_streamCancel->token();

    RequestOptions options;
    options.method = HttpMethod::get;
    options.path = QStringLiteral("/realtime/events");
    options.headers.set(QStringLiteral("Accept"), QStringLiteral("text/event-stream"));
    options.headers.set(QStringLiteral("Cache-Control"), QStringLiteral("no-cache"));
    options.responseType = ResponseType::stream;
    // No overall deadline and no total: only each line is capped.
    options.responseKind = ResponseKind::eventStream;
    // The idle watchdog takes the place of a receive time-out.
    options.receiveTimeout = std::chrono::milliseconds(0);
    options.cancelToken = cancel;

    // A copy, so that stop() can clear the session during the request without releasing the client
    // in use.
    const auto client = m_session.client;
    const Response response = co_await client->request(std::move(options));
    if (!alive)
        co_return;
    const auto stream = response.stream;
    if (!stream)
        throw std::runtime_error("the event stream has no body");
    // Extends the cancel token to the body, so cancelStream() also ends the reading and not just
    // the request.
    const auto stopReading = cancel.onCancel([stream] { stream->cancel(); });

    m_streamOpen = true;
    m_idleTimer = m_scheduler.singleShot(idleTimeout, [this] { cancelStream(QStringLiteral("idle")); });
    m_recycleTimer = m_scheduler.singleShot(recycleAfter, [this] {
        // Marks a planned replacement, so the next stream to open is not reported through
        // onStreamReopened().
        m_recycling = true;
        cancelStream(QStringLiteral("recycle"));
    });
    if (m_connectedBefore && !m_recycling && m_session.effects)
        m_session.effects->onStreamReopened();
    m_recycling = false;
    m_connectedBefore = true;

    // Lives across chunks because it keeps state: a character whose bytes are split between two
    // chunks is completed by the second one.
    QStringDecoder decoder(QStringDecoder::Utf8);
    SseEventCutter cutter;
    while (true) {
        const std::optional<QByteArray> chunk = co_await stream->next();
        if (!alive)
            co_return;
        // The server ended the body. This is no failure: run() logs nothing and reconnects after
        // the usual wait.
        if (!chunk)
            break;
        onChunk();
        const QString text = decoder.decode(*chunk);
        if (decoder.hasError())
            throw std::runtime_error("the event stream is not valid UTF-8");
        const QStringList blocks = cutter.push(text);
        for (const QString &block : blocks) {
            if (const auto event = parseSseChunk(block))
                dispatch(*event);
            if (!alive)
                co_return;
            // Paused or stopped by an event's effect: the next read reports the cancellation.
            if (cancel.isCancelled())
                break;
        }
    }
}

void RealtimeClient::onChunk()
{
    // Runs before decoding, so any chunk proves the stream alive, even one with only a comment
    // line or half an event.
    m_idleTimer = m_scheduler.singleShot(idleTimeout, [this] { cancelStream(QStringLiteral("idle")); });
}

void RealtimeClient::cancelStream(const QString &reason)
{
    if (!m_streamCancel || m_streamCancel->isCancelled())
        return;
    // Set before the cancel, as run() may read it during that call. The guard above keeps the
    // first reason when a second cancel follows.
    m_cancelReason = reason;
    // A copy: cancelling can resume the loop, which drops the member.
    CancelSource source = *m_streamCancel;
    source.cancel();
}

void RealtimeClient::stopStreamTimers()
{
    m_idleTimer.cancel();
    m_recycleTimer.cancel();
}

void RealtimeClient::dispatch(const RealtimeEvent &event)
{
    // A copy keeps the effects alive if a handler calls stop(), which clears the session.
    const auto effects = m_session.effects;
    if (const auto *invalidation = std::get_if<RealtimeSyncInvalidation>(&event)) {
        addInvalidation(*invalidation);
    } else if (const auto *reminder = std::get_if<RealtimeReminder>(&event)) {
        if (effects)
            effects->onReminder(*reminder);
    } else if (std::holds_alternative<RealtimeUpdateAvailable>(event)) {
        if (effects)
            effects->onUpdateAvailable();
    } else if (std::holds_alternative<RealtimeNoticeChanged>(event)) {
        if (effects)
            effects->onNoticeChanged();
    } else if (std::holds_alternative<RealtimePreferencesChanged>(event)) {
        if (effects)
            effects->onPreferencesChanged();
    }
}

void RealtimeClient::addInvalidation(const RealtimeSyncInvalidation &event)
{
    // This device's own change, echoed back.
    if (event.device && *event.device == m_session.deviceId)
        return;
    // The flag outranks names gathered before or after it until the flush.
    if (event.entities.empty())
        m_invalidateEverything = true;
    else
        m_pendingNames.insert(event.entities.begin(), event.entities.end());
    // Names are merged until the flush: "tasks" followed 100 ms later by "notes" reaches the sync
    // target as one set.
    m_invalidationTimer = m_scheduler.singleShot(invalidationDelay, [this] { flushInvalidation(); });
}

void RealtimeClient::flushInvalidation()
{
    // Taken before discardInvalidation() clears the state, and the state is cleared before the
    // target is called, so an invalidation added during that call starts a new batch. Pending
    // "tasks" plus an event without names gives the empty set, meaning everything.
    std::set<QString> names = m_invalidateEverything ? std::set<QString>{} : std::move(m_pendingNames);
    discardInvalidation();
    if (const auto sync = m_session.sync)
        sync->onRealtimeInvalidation(std::move(names));
}

void RealtimeClient::discardInvalidation()
{
    m_invalidationTimer.cancel();
    m_invalidateEverything = false;
    m_pendingNames.clear();
}

} // namespace quellory
