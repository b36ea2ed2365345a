/*
 * Carries messages and requests between window endpoints through one mutex-guarded BusState, which
 * the bus and its endpoints share. A sender encodes its payload and the state queues deliver on
 * the target's thread, where the channel's handler runs. For a request, the handler's outcome goes
 * back through reply, which queues completeRequest on the requester; that fills the ReplySlot and
 * resumes the waiting coroutine. An endpoint registers in its constructor and unregisters in its
 * destructor, which also settles the requests that involve it.
 */
#include "platform/channels/window_bus.h"

#include "platform/async/next_turn.h"
#include "platform/channels/channel_codec.h"

#include <QCborMap>
#include <QLoggingCategory>
#include <QMetaObject>

#include <mutex>
#include <stdexcept>
#include <utility>

Q_LOGGING_CATEGORY(lcWindowBus, "quellory.windowbus")

namespace quellory {

namespace window_bus_detail {

// Where a pending request came from and where it went, so either side going away can fail it.
struct Route {
    QString requesterId;
    QString targetId;
};

// The mutex guards the maps and the id counter. Endpoints are held as plain pointers, valid only
// while registered, so they are looked up and posted to under the same lock.
struct BusState {
    mutable std::mutex mutex;
    std::map<QString, WindowBusEndpoint *> endpoints;
    // An entry leaves through reply or remove, whichever comes first, so a request gets at most
    // one completion from the bus.
    std::map<std::uint64_t, Route> inFlight;
    // Starts at 1 because 0 marks a one-way message in deliver and a missing target in
    // startRequest.
    std::uint64_t nextRequestId = 1;

    // Queues a call on the endpoint's thread. The endpoint cannot be destroyed meanwhile: its
    // destructor needs the mutex to unregister, and Qt drops events queued for a destroyed object.
    template <typename Function> static void postLocked(WindowBusEndpoint *endpoint, Function function)
    {
        // Queued even when both sides share a thread: a direct call would run deliver with the
        // mutex held, and a reply from there would try to lock it again.
        QMetaObject::invokeMethod(endpoint, std::move(function), Qt::QueuedConnection);
    }

    void postDelivery(WindowBusEndpoint *target, const QString &channel, const QString &senderId,
                      const QByteArray &payload, std::uint64_t requestId)
    {
        postLocked(target, [target, channel, senderId, payload, requestId] {
            target->deliver(channel, senderId, payload, requestId);
        });
    }

    void postCompletionLocked(const QString &requesterId, std::uint64_t requestId, bool failed,
                              const QByteArray &outcome)
    {
        // The requester may have gone since it asked; its destructor then fails the waiting slot
        // itself, so nothing is posted here.
        const auto it = endpoints.find(requesterId);
        if (it == endpoints.end())
            return;
        WindowBusEndpoint *requester = it->second;
        postLocked(requester, [requester, requestId, failed, outcome] {
            requester->completeRequest(requestId, failed, outcome);
        });
    }

    bool send(const QString &targetId, const QString &channel, const QString &senderId,
              const QByteArray &payload)
    {
        std::lock_guard lock(mutex);
        const auto it = endpoints.find(targetId);
        if (it == endpoints.end())
            return false;
        postDelivery(it->second, channel, senderId, payload, 0);
        // True means queued, not handled: the target may still lack a handler or close before
        // delivery.
        return true;
    }

    int broadcast(const QString &channel, const QString &senderId, const QByteArray &payload)
    {
        std::lock_guard lock(mutex);
        int count = 0;
        for (const auto &[id, endpoint] : endpoints) {
            if (id == senderId)
                continue;
            postDelivery(endpoint, channel, senderId, payload, 0);
            ++count;
        }
        return count;
    }

    // Returns the request id, or 0 when the target has no endpoint.
    std::uint64_t startRequest(const QString &targetId, const QString &channel, const QString &senderId,
                               const QByteArray &payload)
    {
        std::lock_guard lock(mutex);
        const auto it = endpoints.find(targetId);
        if (it == endpoints.end())
            return 0;
        const std::uint64_t requestId = nextRequestId++;
        // Recorded before the lock is released, so even the fastest reply on another thread finds
        // its route.
        inFlight.emplace(requestId, Route{senderId, targetId});
        postDelivery(it->second, channel, senderId, payload, requestId);
        return requestId;
    }

    void reply(std::uint64_t requestId, bool failed, const QByteArray &outcome)
    {
        std::lock_guard lock(mutex);
        const auto it = inFlight.find(requestId);
        if (it == inFlight.end())
            return; // already failed because one side went away
        // Copied because erasing the entry destroys the string it refers to.
        const QString requesterId = it->second.requesterId;
        inFlight.erase(it);
        postCompletionLocked(requesterId, requestId, failed, outcome);
    }

    void add(WindowBusEndpoint *endpoint, const QString &windowId)
    {
        if (windowId.isEmpty())
            throw std::invalid_argument("a window bus endpoint needs a window id");
        std::lock_guard lock(mutex);
        // emplace leaves an existing endpoint in place. The throw escapes the new endpoint's
        // constructor, so its destructor never runs and cannot unregister the window that already
        // holds the id.
        if (!endpoints.emplace(windowId, endpoint).second)
            throw std::invalid_argument("window id already has a bus endpoint: " + windowId.toStdString());
    }

    // Settles requests in both directions. If "a" has asked "b" and "b" closes, "a" is sent
    // closedError; if "a" closes, the entry is just dropped and a later reply is ignored. A window
    // that asked itself is already out of endpoints here, so its destructor is what fails the
    // request.
    void remove(const QString &windowId, const QByteArray &closedError)
    {
        std::lock_guard lock(mutex);
        endpoints.erase(windowId);
        for (auto it = inFlight.begin(); it != inFlight.end();) {
            const Route &route = it->second;
            if (route.targetId == windowId)
                postCompletionLocked(route.requesterId, it->first, true, closedError);
            if (route.targetId == windowId || route.requesterId == windowId)
                it = inFlight.erase(it);
            else
                ++it;
        }
    }
};

// Shared by awaitReply, which waits on it, and the endpoint's m_waiting, which completes it.
// outcome holds an encoded error when failed is set, otherwise the encoded result.
struct ReplySlot {
    std::coroutine_handle<> waiter;
    bool done = false;
    bool failed = false;
    QByteArray outcome;

    void complete(bool hasFailed, const QByteArray &result)
    {
        if (done)
            return;
        // The fields are set before resuming because awaitReply reads them straight away. The
        // waiter is cleared first, as the resumed coroutine may finish and destroy its frame;
        // callers hold their own reference to the slot meanwhile.
        done = true;
        failed = hasFailed;
        outcome = result;
        if (waiter)
            std::exchange(waiter, {}).resume();
    }
};

} // namespace window_bus_detail

namespace {

using window_bus_detail::ReplySlot;

// Puts the bus's own failures in the same byte form as a handler's error, so awaitReply decodes
// both alike. An empty channel is left out of the details.
QByteArray encodedError(const char *code, const QString &message, const QString &windowId,
                        const QString &channel)
{
    QCborMap details;
    details.insert(QStringLiteral("windowId"), windowId);
    if (!channel.isEmpty())
        details.insert(QStringLiteral("channel"), channel);
    return channel_detail::encodeError(
        std::make_exception_ptr(WindowBusError(QString::fromLatin1(code), message, details)));
}

QByteArray windowClosedError(const QString &windowId)
{
    return encodedError(channel_error_codes::windowClosed, QStringLiteral("window closed"), windowId, {});
}

// Holds the slot by plain pointer: the awaiting coroutine owns it, and g++ 12 mishandles temporaries
// with destructors inside co_await expressions.
struct ReplyAwaiter {
    ReplySlot *slot;
    bool await_ready() const noexcept { return slot->done; }
    void await_suspend(std::coroutine_handle<> awaiting) const { slot->waiter = awaiting; }
    void await_resume() const noexcept {}
};

// Runs at once up to its first wait, so the waiter is in place before request returns and before a
// completion queued on this thread can run.
QCoro::Task<QCborValue> awaitReply(std::shared_ptr<ReplySlot> slot)
{
    if (slot->done)
        co_await NextEventLoopTurn{}; // failures known at once still arrive queued
    else
        co_await ReplyAwaiter{slot.get()};
    if (slot->failed)
        throw channel_detail::decodeError<WindowBusError>(slot->outcome);
    co_return channel_detail::decode(slot->outcome);
}

QCoro::Task<QCborValue> answerSynchronously(WindowBusEndpoint::SyncHandler handler, WindowMessage message)
{
    co_return handler(message);
}

// Owns copies of the state and the handler, so it can still reply if the endpoint goes away or the
// handler is replaced while it is suspended. Catching everything matters because deliver discards
// the task.
QCoro::Task<> answerRequest(std::shared_ptr<window_bus_detail::BusState> bus,
                            WindowBusEndpoint::Handler handler, WindowMessage message,
                            std::uint64_t requestId)
{
    QByteArray outcome;
    bool failed = false;
    try {
        outcome = channel_detail::encode(co_await handler(std::move(message)));
    } catch (...) {
        outcome = channel_detail::encodeError(std::current_exception());
        failed = true;
    }
    bus->reply(requestId, failed, outcome);
}

QCoro::Task<> receiveOneWay(WindowBusEndpoint::Handler handler, WindowMessage message)
{
    // Copied first because the message is moved into the handler and the warnings below still need
    // the name.
    const QString channel = message.channel;
    try {
        co_await handler(std::move(message));
    } catch (const std::exception &e) {
        qCWarning(lcWindowBus) << "handler for" << channel << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcWindowBus) << "handler for" << channel << "failed";
    }
}

} // namespace

WindowBus::WindowBus() : m_state(std::make_shared<window_bus_detail::BusState>()) {}

WindowBus::~WindowBus() = default;

QStringList WindowBus::windowIds() const
{
    std::lock_guard lock(m_state->mutex);
    QStringList ids;
    for (const auto &entry : m_state->endpoints)
        ids.append(entry.first);
    return ids;
}

WindowBusEndpoint::WindowBusEndpoint(WindowBus &bus, QString windowId, QObject *parent)
    : QObject(parent), m_bus(bus.m_state), m_windowId(std::move(windowId))
{
    m_bus->add(this, m_windowId);
}

WindowBusEndpoint::~WindowBusEndpoint()
{
    // Unregistering comes first: once remove returns, no other thread can post to this endpoint.
    // Completions still queued for it are dropped by Qt, so their slots are still in m_waiting and
    // are failed below.
    const QByteArray closed = windowClosedError(m_windowId);
    m_bus->remove(m_windowId, closed);
    // Our own waiting requests fail from the event loop, not inside this destructor.
    for (auto &entry : m_waiting) {
        QTimer::singleShot(0, [slot = entry.second, closed] { slot->complete(true, closed); });
    }
}

void WindowBusEndpoint::setHandler(const QString &channel, Handler handler)
{
    if (!handler) {
        removeHandler(channel);
        return;
    }
    m_handlers[channel] = std::move(handler);
}

void WindowBusEndpoint::setSyncHandler(const QString &channel, SyncHandler handler)
{
    if (!handler) {
        removeHandler(channel);
        return;
    }
    setHandler(channel, [handler = std::move(handler)](WindowMessage message) {
        return answerSynchronously(handler, std::move(message));
    });
}

void WindowBusEndpoint::removeHandler(const QString &channel)
{
    m_handlers.erase(channel);
}

bool WindowBusEndpoint::send(const QString &windowId, const QString &channel, const QCborValue &payload)
{
    return m_bus->send(windowId, channel, m_windowId, channel_detail::encode(payload));
}

int WindowBusEndpoint::broadcast(const QString &channel, const QCborValue &payload)
{
    return m_bus->broadcast(channel, m_windowId, channel_detail::encode(payload));
}

QCoro::Task<QCborValue> WindowBusEndpoint::request(const QString &windowId, const QString &channel,
                                                   const QCborValue &payload)
{
    auto slot = std::make_shared<ReplySlot>();
    // The slot is stored only after the request is sent. This relies on request being called on
    // the endpoint's thread, where a queued completion cannot run before this function returns.
    const std::uint64_t requestId =
        m_bus->startRequest(windowId, channel, m_windowId, channel_detail::encode(payload));
    if (requestId == 0) {
        slot->complete(true, encodedError(channel_error_codes::noSuchWindow, QStringLiteral("no such window"),
                                          windowId, channel));
    } else {
        m_waiting.emplace(requestId, slot);
    }
    return awaitReply(std::move(slot));
}

void WindowBusEndpoint::deliver(const QString &channel, const QString &senderId, const QByteArray &payload,
                                std::uint64_t requestId)
{
    const auto it = m_handlers.find(channel);
    if (it == m_handlers.end()) {
        // Only a request is told that nobody listens; a one-way message has no one waiting and is
        // dropped.
        if (requestId != 0) {
            m_bus->reply(requestId, true,
                         encodedError(channel_error_codes::noListener, QStringLiteral("no listener"),
                                      m_windowId, channel));
        }
        return;
    }
    WindowMessage message{channel, senderId, channel_detail::decode(payload)};
    if (requestId != 0)
        answerRequest(m_bus, it->second, std::move(message), requestId);
    else
        receiveOneWay(it->second, std::move(message));
}

void WindowBusEndpoint::completeRequest(std::uint64_t requestId, bool failed, const QByteArray &outcome)
{
    const auto it = m_waiting.find(requestId);
    if (it == m_waiting.end())
        return;
    // Taken out of the map before completing, since the resumed caller may start another request
    // or destroy this endpoint. The local reference keeps the slot alive throughout.
    const auto slot = it->second;
    m_waiting.erase(it);
    slot->complete(failed, outcome);
}

} // namespace quellory
