#include "app/pages/app_links.h"
#include "platform/http/url_safety.h"
#include "features/tasks/row/task_row_controller.h"

#include "features/account/web/app_link.h"
#include "features/account/web/app_link_dispatch.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

namespace quellory {

struct AppLinkRouter::State {
    AppLinkWindow window;
    AppLinkTargets::Action waiting;
};

namespace {

QCoro::Task<> pushTask(std::weak_ptr<AppLinkRouter::State> weak, QString taskId)
{
    if (const auto state = weak.lock(); state && state->window.push)
        state->window.push(taskRoutePath(taskId));
    co_return;
}

QCoro::Task<> runOrWait(std::weak_ptr<AppLinkRouter::State> weak, AppLinkTargets::Action action)
{
    const auto state = weak.lock();
    if (!state)
        co_return;
    if (state->window.sessionReady && state->window.sessionReady()) {
        co_await action();
        co_return;
    }
    logLine(QStringLiteral("[AppLink] waiting for the session"));
    state->waiting = std::move(action);
}

AppLinkTargets targetsOf(const std::shared_ptr<AppLinkRouter::State> &state)
{
    std::weak_ptr<AppLinkRouter::State> weak = state;
    AppLinkTargets targets;
    targets.openTask = [weak](QString taskId) { return pushTask(weak, std::move(taskId)); };
    targets.runWhenSessionReady = [weak](AppLinkTargets::Action action) { return runOrWait(weak, std::move(action)); };
    targets.isRootMounted = state->window.isRootMounted;
    targets.showErrorToast = state->window.showErrorToast;
    return targets;
}

} // namespace

AppLinkRouter::AppLinkRouter(AppLinkWindow window) : m_state(std::make_shared<State>())
{
    m_state->window = std::move(window);
}

AppLinkRouter::~AppLinkRouter() = default;

void AppLinkRouter::open(const QUrl &url)
{
    const std::optional<AppLink> link = DeepLinkService::parse(url);
    if (!link) {
        logLine(QStringLiteral("[AppLink] not an application link: ") + linkForLog(url));
        return;
    }
    detach(dispatchAppLink(*link, targetsOf(m_state)), QStringLiteral("AppLink"));
}

void AppLinkRouter::retry()
{
    if (!m_state->waiting || !m_state->window.sessionReady || !m_state->window.sessionReady())
        return;
    AppLinkTargets::Action action = std::exchange(m_state->waiting, {});
    detach(action(), QStringLiteral("AppLink"));
}

bool AppLinkRouter::hasWaitingLink() const
{
    return static_cast<bool>(m_state->waiting);
}

} // namespace quellory
