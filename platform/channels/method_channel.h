#pragma once

#include "platform/channels/channel_error.h"

#include <QCborValue>
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace quellory {

// The named method channels of one process side ("app.getquellory/badge" and so on). The native
// side registers one handler per channel; the library side calls methods on it. Arguments, results
// and errors are copied through the CBOR codec, and every answer arrives from the event loop,
// never inside invokeMethod. Used from one thread: the one that owns the registry.
class MethodChannelRegistry {
public:
    // Answers `method` with `arguments`. Throws MethodChannelError::notImplemented() for a method
    // it does not know, or any ChannelError for its own failures.
    using Handler = std::function<QCoro::Task<QCborValue>(QString method, QCborValue arguments)>;
    using SyncHandler = std::function<QCborValue(const QString &method, const QCborValue &arguments)>;

    MethodChannelRegistry();
    ~MethodChannelRegistry();
    MethodChannelRegistry(const MethodChannelRegistry &) = delete;
    MethodChannelRegistry &operator=(const MethodChannelRegistry &) = delete;

    // Replaces the channel's handler; an empty handler removes it.
    void setHandler(const QString &channel, Handler handler);
    void setSyncHandler(const QString &channel, SyncHandler handler);
    void removeHandler(const QString &channel);
    bool hasHandler(const QString &channel) const;

    // Calls `method` on `channel`. Fails with MethodChannelError: "notImplemented" when nobody
    // answers (also when the registry is destroyed before the call is delivered), otherwise with
    // the handler's code, message and details.
    QCoro::Task<QCborValue> invokeMethod(const QString &channel, const QString &method,
                                         const QCborValue &arguments = {}) const;

private:
    using HandlerTable = std::map<QString, Handler>;
    std::shared_ptr<HandlerTable> m_handlers;
};

// One named channel of a registry, for code that talks to a single channel. It must not outlive
// the registry.
class MethodChannel {
public:
    MethodChannel(MethodChannelRegistry &registry, QString name)
        : m_registry(&registry), m_name(std::move(name))
    {
    }

    const QString &name() const { return m_name; }

    QCoro::Task<QCborValue> invokeMethod(const QString &method, const QCborValue &arguments = {}) const
    {
        return m_registry->invokeMethod(m_name, method, arguments);
    }
    void setMethodCallHandler(MethodChannelRegistry::Handler handler)
    {
        m_registry->setHandler(m_name, std::move(handler));
    }
    void setSyncMethodCallHandler(MethodChannelRegistry::SyncHandler handler)
    {
        m_registry->setSyncHandler(m_name, std::move(handler));
    }

private:
    MethodChannelRegistry *m_registry;
    QString m_name;
};

} // namespace quellory
