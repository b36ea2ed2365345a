/*
 * Delivers messages to ports by number and lets a caller find a port by name and wait for a yes or
 * no. A call looks the name up, opens a reply port of its own, sends its values with that port's
 * handle at the end, and waits for the answer or the time-out. The receiving side takes the handle
 * off, answers through it and then runs its handler. Ports and names live in one state that the
 * registry owns and the receive ports only refer to.
 */
#include "core/types/named_port.h"

#include "platform/async/detach.h"
#include "platform/async/shared_future.h"
#include "platform/channels/method_channel.h"

#include <map>
#include <stdexcept>

namespace quellory {

namespace named_port_detail {

// Receive ports hold this weakly, so one that outlives the registry finds it gone and its close
// does nothing.
struct RegistryState {
    explicit RegistryState(Scheduler &s) : scheduler(s) {}

    Scheduler &scheduler;
    // One channel per open port, named after its send handle.
    MethodChannelRegistry ports;
    // Closing a port does not touch this map, so a name may still lead to a closed port.
    std::map<QString, SendHandle> names;
    // Starts at 1 because 0 is the handle of an empty ReceivePort. Numbers are not reused, so an
    // old handle cannot reach a newer port.
    std::uint64_t nextPort = 1;
};

} // namespace named_port_detail

namespace {

// A private tag ("PORT") marks send handles inside messages.
constexpr auto kSendHandleTag = QCborTag(0x504F5254);
const QString kMessageMethod = QStringLiteral("message");

// Handle 3 gives "port/3". Opening, sending, checking and closing must all build the name here, or
// they would miss each other's channel.
QString portChannel(SendHandle handle)
{
    return QStringLiteral("port/") + QString::number(handle.port);
}

// A port closed before the message arrived simply drops it.
QCoro::Task<> dropIfClosed(QCoro::Task<QCborValue> delivery)
{
    try {
        co_await delivery;
    } catch (const MethodChannelError &e) {
        // The channel has no handler once its port is closed. Other channel errors are passed on.
        if (e.code() != QLatin1String(channel_error_codes::notImplemented))
            throw;
    }
}

void answerPortMessage(NamedPortRegistry &registry, const NamedPortEndpoint::Handler &handler,
                       const NamedPortEndpoint::Acceptor &accepts, const QCborValue &message)
{
    if (!message.isArray())
        return;
    QCborArray values = message.toArray();
    if (values.isEmpty())
        return;
    const std::optional<SendHandle> replyTo = SendHandle::fromCbor(values.last());
    if (!replyTo)
        return;
    // Neither the acceptor nor the handler sees the reply handle: [7, "done", handle] reaches them
    // as [7, "done"].
    values.removeLast();
    const bool taken = !accepts || accepts(values);
    // Sent before the handler runs, so a slow handler does not use up the caller's reply time.
    // True therefore means taken, not finished.
    registry.send(*replyTo, QCborValue(taken));
    if (taken && handler)
        handler(values);
}

// The endpoint and the values are copies held by the coroutine, since the endpoint's name is read
// again after the wait.
QCoro::Task<bool> callNamedPort(NamedPortEndpoint endpoint, QCborArray values, NamedPortRegistry *registry)
{
    const std::optional<SendHandle> target = registry->lookUp(endpoint.name);
    if (!target || !registry->isOpen(*target))
        co_return false;

    // The first message on the reply port, or nothing when the time-out comes first.
    Completer<std::optional<QCborValue>> reply;
    // The listener and the timer race to complete the same reply; the check makes the later one do
    // nothing. This port must stay in scope across the wait, because its destructor would close it
    // and the answer would be dropped.
    ReceivePort replyPort = registry->openPort([reply](const QCborValue &message) mutable {
        if (!reply.isCompleted())
            reply.complete(message);
    });
    const Timer timeout = registry->scheduler().singleShot(endpoint.replyTimeout, [reply]() mutable {
        if (!reply.isCompleted())
            reply.complete(std::nullopt);
    });
    // The handle has to come last, where answerPortMessage looks for it.
    values.append(replyPort.sendHandle().toCbor());
    registry->send(*target, values);

    const std::optional<QCborValue> answer = co_await reply.future();
    if (!answer)
        co_return false;
    if (!answer->isBool()) {
        throw std::runtime_error("NamedPortEndpoint: the reply on " + endpoint.name.toStdString() +
                                 " is not a boolean");
    }
    co_return answer->toBool();
}

} // namespace

// --- SendHandle

QCborValue SendHandle::toCbor() const
{
    return QCborValue(kSendHandleTag, QCborValue(static_cast<qint64>(port)));
}

std::optional<SendHandle> SendHandle::fromCbor(const QCborValue &value)
{
    // A bare integer is refused, so an ordinary number at the end of a message is not mistaken for
    // a handle.
    if (!value.isTag() || value.tag() != kSendHandleTag || !value.taggedValue().isInteger())
        return std::nullopt;
    return SendHandle{static_cast<std::uint64_t>(value.taggedValue().toInteger())};
}

// --- ReceivePort

ReceivePort::ReceivePort(std::weak_ptr<named_port_detail::RegistryState> registry, SendHandle handle)
    : m_registry(std::move(registry)), m_handle(handle)
{
}

// The source is left without a registry, so its destructor does not close the port that moved
// here.
ReceivePort::ReceivePort(ReceivePort &&other) noexcept
    : m_registry(std::exchange(other.m_registry, {})), m_handle(std::exchange(other.m_handle, {}))
{
}

ReceivePort &ReceivePort::operator=(ReceivePort &&other) noexcept
{
    if (this != &other) {
        // The port held until now is closed before it is replaced. Without the self-check above,
        // assigning a port to itself would close it.
        close();
        m_registry = std::exchange(other.m_registry, {});
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

ReceivePort::~ReceivePort()
{
    close();
}

bool ReceivePort::isOpen() const
{
    const auto registry = m_registry.lock();
    return registry && registry->ports.hasHandler(portChannel(m_handle));
}

void ReceivePort::close()
{
    // Emptying the reference first makes a second close do nothing. The handle is kept, so
    // sendHandle() still identifies the port afterwards.
    if (const auto registry = std::exchange(m_registry, {}).lock())
        registry->ports.removeHandler(portChannel(m_handle));
}

// --- NamedPortRegistry

NamedPortRegistry::NamedPortRegistry(Scheduler &scheduler)
    : m_state(std::make_shared<named_port_detail::RegistryState>(scheduler))
{
}

NamedPortRegistry::~NamedPortRegistry() = default;

NamedPortRegistry &NamedPortRegistry::instance()
{
    static NamedPortRegistry registry(SystemScheduler::instance());
    return registry;
}

Scheduler &NamedPortRegistry::scheduler() const
{
    return m_state->scheduler;
}

// The caller must keep the result: discarding it destroys the ReceivePort and closes the port at
// once.
ReceivePort NamedPortRegistry::openPort(ReceivePort::Listener listener)
{
    const SendHandle handle{m_state->nextPort++};
    m_state->ports.setSyncHandler(
        portChannel(handle), [listener = std::move(listener)](const QString &, const QCborValue &message) {
            if (listener)
                listener(message);
            // The channel's own result is unused; an answer travels as a separate message to a
            // reply port.
            return QCborValue();
        });
    return ReceivePort(m_state, handle);
}

void NamedPortRegistry::send(SendHandle target, const QCborValue &message)
{
    detach(dropIfClosed(m_state->ports.invokeMethod(portChannel(target), kMessageMethod, message)),
           QStringLiteral("NamedPort"));
}

bool NamedPortRegistry::isOpen(SendHandle handle) const
{
    return m_state->ports.hasHandler(portChannel(handle));
}

void NamedPortRegistry::mapName(const QString &name, SendHandle handle)
{
    m_state->names[name] = handle;
}

void NamedPortRegistry::removeName(const QString &name)
{
    m_state->names.erase(name);
}

std::optional<SendHandle> NamedPortRegistry::lookUp(const QString &name) const
{
    const auto it = m_state->names.find(name);
    if (it == m_state->names.end())
        return std::nullopt;
    return it->second;
}

// --- NamedPortEndpoint

NamedPortEndpoint NamedPortEndpoint::syncWake()
{
    return {QStringLiteral("app.getquellory/sync_wake")};
}

NamedPortEndpoint NamedPortEndpoint::notificationActions()
{
    return {QStringLiteral("app.getquellory/notification_actions")};
}

NamedPortEndpoint NamedPortEndpoint::shareCapture()
{
    return {QStringLiteral("app.getquellory/share_capture")};
}

ReceivePort NamedPortEndpoint::registerPort(Handler handler, NamedPortRegistry &registry, Acceptor accepts) const
{
    // This only unmaps the name. An earlier port stays open for those who hold its handle, until
    // its owner closes it.
    registry.removeName(name);
    NamedPortRegistry *owner = &registry; // the port lives inside the registry, never longer
    ReceivePort port = registry.openPort(
        [owner, handler = std::move(handler), accepts = std::move(accepts)](const QCborValue &message) {
            answerPortMessage(*owner, handler, accepts, message);
        });
    registry.mapName(name, port.sendHandle());
    return port;
}

void NamedPortEndpoint::unregister(ReceivePort &port, NamedPortRegistry &registry) const
{
    // If port 4 registered the name and port 6 took it over, unregistering port 4 leaves the name
    // with 6.
    if (registry.lookUp(name) == port.sendHandle())
        registry.removeName(name);
    port.close();
}

QCoro::Task<bool> NamedPortEndpoint::call(QCborArray values, NamedPortRegistry &registry) const
{
    return callNamedPort(*this, std::move(values), &registry);
}

} // namespace quellory
