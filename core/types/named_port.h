#pragma once

// Named in-process ports: how a background entry (the push-triggered sync, a notification action
// handled in the background) reaches the running application. Parts of the process that share no
// memory talk through a registry of named ports; every message is copied through the channel codec
// and delivered from the event loop.

#include "platform/async/scheduler.h"

#include <QCborArray>
#include <QCborValue>
#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace quellory {

namespace named_port_detail {
struct RegistryState;
}

// The capability to send to one port. It travels inside messages (as a tagged CBOR value) so that
// the receiver can answer.
struct SendHandle {
    std::uint64_t port = 0;

    QCborValue toCbor() const;
    // No value when `value` is not a send handle.
    static std::optional<SendHandle> fromCbor(const QCborValue &value);

    friend auto operator<=>(const SendHandle &, const SendHandle &) = default;
};

// The receiving end of a port. Messages reach the listener as decoded copies, from the event loop.
// Move-only; destroying it closes the port. A message sent to a closed port is dropped.
class ReceivePort {
public:
    using Listener = std::function<void(const QCborValue &message)>;

    ReceivePort() = default;
    ReceivePort(ReceivePort &&other) noexcept;
    ReceivePort &operator=(ReceivePort &&other) noexcept;
    ReceivePort(const ReceivePort &) = delete;
    ReceivePort &operator=(const ReceivePort &) = delete;
    ~ReceivePort();

    SendHandle sendHandle() const { return m_handle; }
    bool isOpen() const;
    void close();

private:
    friend class NamedPortRegistry;
    ReceivePort(std::weak_ptr<named_port_detail::RegistryState> registry, SendHandle handle);

    std::weak_ptr<named_port_detail::RegistryState> m_registry;
    SendHandle m_handle;
};

// The process-wide registry of named ports (tests make their own). Ports are channels of a
// MethodChannelRegistry, one per send handle; the registry adds the names. Single-threaded.
class NamedPortRegistry {
public:
    // `scheduler` times the reply waits of NamedPortEndpoint::call; it must outlive the registry.
    explicit NamedPortRegistry(Scheduler &scheduler);
    ~NamedPortRegistry();
    NamedPortRegistry(const NamedPortRegistry &) = delete;
    NamedPortRegistry &operator=(const NamedPortRegistry &) = delete;

    static NamedPortRegistry &instance();

    Scheduler &scheduler() const;

    ReceivePort openPort(ReceivePort::Listener listener);
    // Queues a copy of `message` for the port; a closed port drops it.
    void send(SendHandle target, const QCborValue &message);
    // Whether the port behind `handle` is still open.
    bool isOpen(SendHandle handle) const;

    // Maps `name` to `handle`, replacing any earlier mapping of the name.
    void mapName(const QString &name, SendHandle handle);
    void removeName(const QString &name);
    std::optional<SendHandle> lookUp(const QString &name) const;

private:
    std::shared_ptr<named_port_detail::RegistryState> m_state;
};

// A named port that the running application registers and a background entry calls. A message is
// the list of values followed by the caller's reply handle; the receiver answers true at once and
// then hands the values to its handler.
struct NamedPortEndpoint {
    using Handler = std::function<void(const QCborArray &values)>;
    // Whether the receiver takes a message's values; one it refuses is answered false, so that the
    // caller does the work itself rather than lose it.
    using Acceptor = std::function<bool(const QCborArray &values)>;
    static constexpr Duration kReplyTimeout = std::chrono::seconds(2);

    QString name;
    Duration replyTimeout = kReplyTimeout;

    // Registered by the running sync service; called with no values.
    static NamedPortEndpoint syncWake();
    // Registered by the running application's notification-action handling; called with the
    // notification identifier (integer), the action identifier and the payload (text or null).
    static NamedPortEndpoint notificationActions();
    // Registered by the running application's main window; called with the shared text and whether
    // it goes to today's daily note.
    static NamedPortEndpoint shareCapture();

    // (`register` is a C++ keyword.) Removes any mapping of the name, opens a port, maps the name to
    // it and answers each message: a list of at least one element whose last element is a send
    // handle gets the reply true at once, then the other elements go to `handler` in order; any
    // other message is ignored without reply. With `accepts`, the values are checked before the
    // reply: refused ones are answered false and never reach `handler`.
    ReceivePort registerPort(Handler handler, NamedPortRegistry &registry = NamedPortRegistry::instance(),
                             Acceptor accepts = {}) const;
    // Removes the name's mapping when it still maps to `port` (a later registration stays), and
    // closes `port` in any case.
    void unregister(ReceivePort &port, NamedPortRegistry &registry = NamedPortRegistry::instance()) const;

    // True when a running receiver took the message; false at once when no open port has the name,
    // false when no reply comes within the reply time-out. A missing or busy receiver is never an
    // error; a reply that is not a boolean is (std::runtime_error).
    QCoro::Task<bool> call(QCborArray values = {},
                           NamedPortRegistry &registry = NamedPortRegistry::instance()) const;
};

} // namespace quellory
