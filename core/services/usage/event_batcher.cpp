/*
 * Queues JSON events and posts them in batches, with one shared state object behind the batcher,
 * its timer and the running upload. add() either arms the timer or, once a batch is full, starts a
 * flush; the timer and flush() take the same path through startFlush(). That starts drain(), which
 * posts batch after batch until the queue is empty, a transient failure puts a batch back and arms
 * the retry timer, or the batcher is disposed.
 */
#include "core/services/usage/event_batcher.h"

#include "core/api/api_error.h"
#include "platform/async/scheduler.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"
#include "platform/log/log_categories.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace quellory {

using Event = nlohmann::ordered_json;

// Held by shared_ptr, because a drain waiting for its response can outlast the batcher itself.
struct EventBatcher::State {
    Options options;
    std::deque<Event> queue;
    Timer flushTimer;
    SharedFuture<> flushInProgress;
    quint64 flushInProgressId = 0;
    quint64 lastFlushId = 0;
    int consecutiveFailures = 0;
    bool disposed = false;

    void diagnose(DiagnosticLevel level, const QString &line) const
    {
        if (options.diagnostics)
            options.diagnostics(options.label, level, line);
    }
};

namespace {

using StatePtr = std::shared_ptr<EventBatcher::State>;

SharedFuture<> startFlush(const StatePtr &state);

void scheduleFlush(const StatePtr &state, Duration delay)
{
    // A timer already running is kept, neither shortened nor extended, so a steady flow of events
    // cannot keep pushing the upload back.
    if (state->disposed || state->queue.empty() || state->flushTimer.isActive())
        return;
    // The state owns the timer, so a strong pointer in the callback would form a cycle and keep
    // the state alive.
    std::weak_ptr<EventBatcher::State> weak = state;
    state->flushTimer = state->options.scheduler->singleShot(delay, [weak] {
        if (auto alive = weak.lock())
            startFlush(alive);
    });
}

RequestBody batchBody(const QString &key, std::vector<Event> batch)
{
    Event body = Event::object();
    body[key.toStdString()] = Event(std::move(batch));
    return JsonBody{std::move(body)};
}

std::vector<Event> takeBatch(EventBatcher::State &state)
{
    // At least one event is taken even for a batch size of 0; otherwise drain() would post empty
    // batches without ever shortening the queue.
    const auto count =
        std::min<std::size_t>(std::size_t(std::max(state.options.batchSize, 1)), state.queue.size());
    std::vector<Event> batch(std::make_move_iterator(state.queue.begin()),
                             std::make_move_iterator(state.queue.begin() + std::ptrdiff_t(count)));
    // The moved-from events still occupy their places until they are erased.
    state.queue.erase(state.queue.begin(), state.queue.begin() + std::ptrdiff_t(count));
    return batch;
}

// Puts a batch that may still succeed back in front, then trims the newest beyond capacity.
void requeue(EventBatcher::State &state, std::vector<Event> batch)
{
    state.queue.insert(state.queue.begin(), std::make_move_iterator(batch.begin()),
                       std::make_move_iterator(batch.end()));
    // Trims at the back, unlike add(), so the older events survive: 100 put back before 450 with
    // capacity 500 makes 550, and the 50 newest go.
    while (state.queue.size() > std::size_t(std::max(state.options.capacity, 1)))
        state.queue.pop_back();
}

// Takes the state by value, which keeps it alive across the wait. Upload failures are caught
// inside, so a completed flush does not prove that the events were delivered.
QCoro::Task<> drain(StatePtr state, quint64 id)
{
    state->flushTimer.cancel();
    while (!state->disposed && !state->queue.empty()) {
        std::vector<Event> batch = takeBatch(*state);
        const auto size = batch.size();
        // The batch is passed as a copy, since requeue() needs the events again after a transient
        // failure.
        RequestBody body = batchBody(state->options.bodyKey, batch);
        auto client = state->options.client;
        RequestOptions request;
        std::exception_ptr failure;
        try {
            co_await client->post(state->options.endpoint, std::move(body), std::move(request));
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            state->consecutiveFailures = 0;
            state->diagnose(DiagnosticLevel::info,
                            QString::fromLatin1("Flushed %1 event(s)").arg(qulonglong(size)));
            continue;
        }
        const bool transient = isTransientUploadError(failure);
        const QString what = transient ? QString::fromLatin1("Flush failed; retrying")
                                       : QString::fromLatin1("Batch rejected; dropping stale events");
        state->diagnose(DiagnosticLevel::warning,
                        what + QString::fromLatin1(": ") + exceptionMessage(failure));
        // dispose() may have run during the wait; the batch is then let go and the loop condition
        // ends the drain.
        if (transient && !state->disposed) {
            requeue(*state, std::move(batch));
            ++state->consecutiveFailures;
            scheduleFlush(state, uploadRetryPause(state->consecutiveFailures));
            // Leaves the remaining events to the timer instead of trying the next batch against a
            // failing service.
            break;
        }
        // A rejected batch is dropped and ends the run of failures, so the loop goes straight on
        // to the next batch.
        state->consecutiveFailures = 0;
    }
    // A drain that finishes before startFlush() has stored its future finds another id here and
    // clears nothing.
    if (state->flushInProgressId == id)
        state->flushInProgress = {};
}

SharedFuture<> startFlush(const StatePtr &state)
{
    if (state->disposed)
        return SharedFuture<>::ready();
    // Callers during an upload share its future, so two drains do not compete for the queue.
    if (state->flushInProgress.isValid())
        return state->flushInProgress;
    const quint64 id = ++state->lastFlushId;
    SharedFuture<> future(drain(state, id));
    // A drain that finished without waiting has nothing left to share.
    if (!future.isReady()) {
        state->flushInProgress = future;
        state->flushInProgressId = id;
    }
    return future;
}

} // namespace

void writeUsageDiagnostic(const QString &label, DiagnosticLevel level, const QString &line)
{
    // Gives lines such as "[analytics] Flushed 3 event(s)".
    const QString text = QLatin1Char('[') + label + QLatin1String("] ") + line;
    if (level == DiagnosticLevel::warning)
        qCWarning(lcNet).noquote() << text;
    else
        qCInfo(lcNet).noquote() << text;
}

// Decides whether drain() keeps a batch for another try (true) or drops it (false). An exception
// other than HttpError counts as final.
bool isTransientUploadError(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const HttpError &failure) {
        // Tested first, so an open circuit is retried whatever the status or kind says.
        if (classifyHandlerFailure(failure.inner()) == HandlerFailure::circuitOpen)
            return true;
        // A real status outranks the error kind: 503 and 429 are retried, 404 is not. A status of
        // 0 falls through to the kind.
        if (failure.response() && failure.response()->statusCode > 0) {
            const int status = failure.response()->statusCode;
            return status == 408 || status == 429 || status >= 500;
        }
        switch (failure.kind()) {
        case HttpErrorKind::connectTimeout:
        case HttpErrorKind::sendTimeout:
        case HttpErrorKind::connectionError:
        case HttpErrorKind::unknown:
            return true;
        // A receive timeout is final, so a batch whose answer did not arrive in time is not sent
        // again.
        case HttpErrorKind::receiveTimeout:
        case HttpErrorKind::badCertificate:
        case HttpErrorKind::badResponse:
        case HttpErrorKind::cancelled:
        case HttpErrorKind::tooLarge:
            return false;
        }
        return false;
    } catch (...) {
        return false;
    }
}

Duration uploadRetryPause(int consecutiveFailures)
{
    // Failures 1, 2 and 3 give 1, 2 and 4 times the shortest pause. The limit of 10 doublings
    // keeps the shift small however long the failures last; the longest pause caps the result.
    const int doublings = std::min(std::max(consecutiveFailures, 1) - 1, 10);
    return std::min<Duration>(EventBatcher::kShortestRetryPause * (1LL << doublings),
                              EventBatcher::kLongestRetryPause);
}

EventBatcher::EventBatcher(Options options) : m_state(std::make_shared<State>())
{
    // Both are used later without a null check, and Q_ASSERT does nothing in builds that define
    // QT_NO_DEBUG.
    Q_ASSERT(options.client && options.scheduler);
    m_state->options = std::move(options);
}

EventBatcher::~EventBatcher()
{
    dispose();
}

void EventBatcher::add(nlohmann::ordered_json event)
{
    State &state = *m_state;
    if (state.disposed)
        return;
    // A full queue loses its oldest event, so the newest one always gets in.
    if (state.queue.size() >= std::size_t(std::max(state.options.capacity, 1)))
        state.queue.pop_front();
    state.queue.push_back(std::move(event));
    // After a failure only the retry timer uploads, so a full batch cannot hammer a failing service.
    if (state.queue.size() < std::size_t(state.options.batchSize) || state.consecutiveFailures > 0) {
        scheduleFlush(m_state, state.consecutiveFailures > 0 ? uploadRetryPause(state.consecutiveFailures)
                                                             : state.options.flushInterval);
        return;
    }
    // Needed when a drain is already running: startFlush() then only returns its future and would
    // leave the timer armed. The running drain picks up this event in a later round.
    state.flushTimer.cancel();
    startFlush(m_state);
}

SharedFuture<> EventBatcher::flush()
{
    // Does not wait for a retry pause: a new drain cancels the pending timer and uploads at once.
    // After dispose() the result is an already completed future.
    return startFlush(m_state);
}

void EventBatcher::dispose()
{
    if (m_state->disposed)
        return;
    // A request already under way is not cancelled; its drain sees this flag when it resumes and
    // stops. Queued events are discarded without an upload, so a caller who wants them sent must
    // flush and wait first.
    m_state->disposed = true;
    m_state->flushTimer.cancel();
    m_state->queue.clear();
}

bool EventBatcher::isDisposed() const
{
    return m_state->disposed;
}

std::size_t EventBatcher::queuedCount() const
{
    // Events of a batch being uploaded are not counted, as they have left the queue.
    return m_state->queue.size();
}

int EventBatcher::consecutiveFailures() const
{
    return m_state->consecutiveFailures;
}

bool EventBatcher::flushTimerActive() const
{
    return m_state->flushTimer.isActive();
}

const QString &EventBatcher::label() const
{
    return m_state->options.label;
}

} // namespace quellory
