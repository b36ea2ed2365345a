/*
 * Answers method calls from a handler table, running each call as a free coroutine. invokeMethod
 * encodes the arguments and starts deliverCall, which waits for the event loop, looks up the
 * handler, awaits it and passes its result or error back through the codec. Synchronous handlers
 * are wrapped as coroutines, so the table holds a single kind of handler.
 */
#include "platform/channels/method_channel.h"

#include "platform/async/next_turn.h"
#include "platform/channels/channel_codec.h"

#include <QCborMap>

namespace quellory {

namespace {

// The handler is taken by value so that the coroutine owns it. An exception it throws is kept in
// the task and surfaces where deliverCall awaits it.
QCoro::Task<QCborValue> answerSynchronously(MethodChannelRegistry::SyncHandler handler, QString method,
                                            QCborValue arguments)
{
    co_return handler(method, arguments);
}

QCborValue callDetails(const QString &channel, const QString &method)
{
    QCborMap details;
    details.insert(QStringLiteral("channel"), channel);
    details.insert(QStringLiteral("method"), method);
    return details;
}

// A free coroutine: it holds the handler table only weakly, so a registry destroyed before the
// call is delivered simply means nobody answers.
QCoro::Task<QCborValue>
deliverCall(std::weak_ptr<const std::map<QString, MethodChannelRegistry::Handler>> table, QString channel,
            QString method, QByteArray arguments)
{
    // The lookup comes after this wait, so a handler set after invokeMethod but before delivery
    // still answers, and a missing one also fails from the event loop.
    co_await NextEventLoopTurn{};

    MethodChannelRegistry::Handler handler;
    if (const auto handlers = table.lock()) {
        if (const auto it = handlers->find(channel); it != handlers->end())
            handler = it->second; // a copy: the handler may be replaced while this call runs
    }
    if (!handler)
        throw MethodChannelError::notImplemented(callDetails(channel, method));

    QByteArray outcome;
    bool failed = false;
    try {
        const QCborValue result = co_await handler(method, channel_detail::decode(arguments));
        outcome = channel_detail::encode(result);
    } catch (...) {
        // Going through bytes turns any failure into a MethodChannelError: a
        // std::runtime_error("boom") reaches the caller with code "error" and message "boom".
        outcome = channel_detail::encodeError(std::current_exception());
        failed = true;
    }
    if (failed)
        throw channel_detail::decodeError<MethodChannelError>(outcome);
    co_return channel_detail::decode(outcome);
}

} // namespace

MethodChannelRegistry::MethodChannelRegistry() : m_handlers(std::make_shared<HandlerTable>()) {}

MethodChannelRegistry::~MethodChannelRegistry() = default;

void MethodChannelRegistry::setHandler(const QString &channel, Handler handler)
{
    if (!handler) {
        removeHandler(channel);
        return;
    }
    (*m_handlers)[channel] = std::move(handler);
}

void MethodChannelRegistry::setSyncHandler(const QString &channel, SyncHandler handler)
{
    // Checked before wrapping, because the lambda below is never empty and setHandler would store
    // it as a working handler.
    if (!handler) {
        removeHandler(channel);
        return;
    }
    setHandler(channel, [handler = std::move(handler)](QString method, QCborValue arguments) {
        return answerSynchronously(handler, std::move(method), std::move(arguments));
    });
}

void MethodChannelRegistry::removeHandler(const QString &channel)
{
    m_handlers->erase(channel);
}

bool MethodChannelRegistry::hasHandler(const QString &channel) const
{
    return m_handlers->contains(channel);
}

QCoro::Task<QCborValue> MethodChannelRegistry::invokeMethod(const QString &channel, const QString &method,
                                                            const QCborValue &arguments) const
{
    // Encoded now, so changes the caller makes after this call are not seen by the handler.
    return deliverCall(m_handlers, channel, method, channel_detail::encode(arguments));
}

} // namespace quellory
