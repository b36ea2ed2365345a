#include "features/account/public/deep_link_service.h"

#include "platform/async/detach.h"
#include "platform/log/log.h"

namespace quellory {

struct DeepLinkHub::ServiceState {
    std::shared_ptr<DeepLinkHub> hub;
    DeepLinkService::Handler handler;
    bool started = false;
    bool disposed = false;
};

namespace {

void handleLink(DeepLinkHub::ServiceState &state, const QUrl &url)
{
    const std::optional<AppLink> link = DeepLinkService::parse(url);
    if (!link) {
        // Never the link itself: callbacks carry sign-in codes in their query.
        logLine(QStringLiteral("DeepLinkService: ignoring unhandled link"));
        return;
    }
    if (state.handler) {
        // The handler may dispose of this service; it runs on its own copy.
        const DeepLinkService::Handler handler = state.handler;
        handler(*link);
    }
}

} // namespace

DeepLinkHub::DeepLinkHub(LaunchLinkQuery launchLink) : m_launchLinkQuery(std::move(launchLink)) {}

DeepLinkHub::~DeepLinkHub() = default;

void DeepLinkHub::receive(const QUrl &link)
{
    if (const auto current = m_current.lock()) {
        handleLink(*current, link);
        return;
    }
    m_held = link;
}

QCoro::Task<> DeepLinkService::takeLaunchLink(std::weak_ptr<DeepLinkHub::ServiceState> weak,
                                              std::shared_ptr<DeepLinkHub> hub)
{
    std::optional<QString> text;
    try {
        text = co_await hub->m_launchLinkQuery();
    } catch (...) {
        logLine(QStringLiteral("DeepLinkService: initial link failed: ") +
                exceptionMessage(std::current_exception()));
        co_return;
    }
    const auto state = weak.lock();
    if (!state || state->disposed)
        co_return;
    // Two services may ask at once: only the first answer to arrive is acted on.
    if (hub->m_launchTaken)
        co_return;
    hub->m_launchTaken = true;
    if (text)
        handleLink(*state, QUrl(*text));
}

DeepLinkService::DeepLinkService(std::shared_ptr<DeepLinkHub> hub)
    : m_state(std::make_shared<DeepLinkHub::ServiceState>())
{
    m_state->hub = std::move(hub);
}

DeepLinkService::~DeepLinkService()
{
    dispose();
}

void DeepLinkService::start(Handler handler)
{
    if (m_state->started || m_state->disposed)
        return;
    m_state->started = true;
    m_state->handler = std::move(handler);
    const std::shared_ptr<DeepLinkHub> hub = m_state->hub;
    if (!hub)
        return;
    hub->m_current = m_state;
    if (auto held = std::exchange(hub->m_held, std::nullopt))
        handleLink(*m_state, *held);
    if (m_state->disposed || hub->m_launchTaken)
        return;
    if (!hub->m_launchLinkQuery) {
        hub->m_launchTaken = true;
        return;
    }
    detach(takeLaunchLink(m_state, hub), QStringLiteral("DeepLinkService"));
}

void DeepLinkService::handle(const QUrl &link)
{
    handleLink(*m_state, link);
}

void DeepLinkService::dispose()
{
    m_state->disposed = true;
    m_state->handler = {};
    if (m_state->hub && m_state->hub->m_current.lock() == m_state)
        m_state->hub->m_current.reset();
}

bool DeepLinkService::isStarted() const
{
    return m_state->started;
}

} // namespace quellory
