/*
 * Builds the lists of provider overrides that bind a container to this window's own services.
 * mainWindowOverrides covers repositories, routing and links, and desktopOverrides covers
 * start-up, reminders, the badge and widgets. Both only return their lists; putting them into a
 * container is left to the caller. Several overrides are added only when their input is present,
 * and otherwise the list has no entry for that provider. Callbacks that run later capture copies
 * of what they need and never `in`, which is only borrowed for the call.
 */
#include "app/host/window_overrides.h"

#include "app/desktop/launch/launch_at_startup_plugin.h"
#include "app/desktop/launch/launch_at_startup_setting.h"
#include "app/errors/error_reporter.h"
#include "app/errors/navigation_reporting.h"
#include "app/navigation/item_opener.h"
#include "app/pages/window_router.h"
#include "app/root/badge_service.h"
#include "app/root/home_widgets.h"
#include "app/root/notification_handler.h"
#include "app/router/app_router_provider.h"
#include "app/search/recent_searches.h"
#include "core/api/api_providers.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/auth/session_scope.h"
#include "core/session/wiring/session_overrides.h"
#include "features/account/public/auth_providers.h"
#include "features/connections/public/link_repository.h"
#include "features/reminders/public/notification_service.h"
#include "features/reminders/public/reminders_wiring.h"
#include "features/tasks/public/calendar_day_providers.h"
#include "features/tasks/public/today_memory.h"
#include "features/tasks/public/detail_seams.h"
#include "features/tasks/public/task_repository.h"
#include "ui/links/external_link.h"

namespace quellory {

namespace {

// Sign-out's badge step on the window's dock badge.
class DockBadgeStep final : public SignOutBadge {
public:
    // Shares ownership of the badge service, so it stays alive as long as this step does.
    explicit DockBadgeStep(std::shared_ptr<BadgeService> badge) : m_badge(std::move(badge)) {}
    QCoro::Task<> setBadge(int count) override { return m_badge->setBadge(count); }

private:
    std::shared_ptr<BadgeService> m_badge;
};

} // namespace

std::vector<Override> mainWindowOverrides(const WindowOverrideInputs &in)
{
    std::vector<Override> overrides;
    overrides.push_back(overrideAuthRepositoryWithAccountRepository());
    overrides.push_back(linkRepositoryProvider.overrideWith(buildServiceLinkRepository));
    overrides.push_back(detailPanelHostProvider.overrideWithValue(in.detailPanel));
    // An empty reader is left out, so the provider is never bound to a function that can't be
    // called.
    if (in.lastActiveUserReader)
        overrides.push_back(lastActiveUserBeforeSessionProvider.overrideWithValue(in.lastActiveUserReader));
    for (auto &override : windowRouterOverrides(in.deviceHasSignedIn))
        overrides.push_back(std::move(override));
    if (in.errorReporter)
        overrides.push_back(
            routerObserversProvider.overrideWithValue(errorReportingObservers(in.errorReporter)));
    // Today's Looking Back memory from the service; its server failures go to the error reports.
    overrides.push_back(fetchTodayMemoryProvider.overrideWith([reporter = in.errorReporter](Ref &ref) {
        // Watched and not just read, so that a new API client leads to a new fetch function
        // instead of one still holding the old client.
        auto client = ref.watch(apiClientProvider);
        return FetchTodayMemory([client, reporter] {
            // The failure callback holds its own copy of the reporter, because the fetch may fail
            // long after this lambda has returned. Without a reporter the failure is not recorded
            // here.
            return fetchTodayMemory(client, [reporter](std::exception_ptr failure) {
                if (reporter)
                    reporter->captureFailure(failure, QStringLiteral("todayMemory"));
            });
        });
    }));
    if (in.shell.urlLauncher)
        overrides.push_back(urlLauncherProvider.overrideWithValue(in.shell.urlLauncher));
    // An event's link goes the one road that opens only safe schemes.
    overrides.push_back(openLinkInBrowserProvider.overrideWith([](Ref &ref) {
        // ref is a parameter of this build step, while the returned function runs later, when a
        // link is opened. It therefore keeps the container's address and not the ref.
        ProviderContainer *container = &ref.container();
        return OpenLink([container](const QString &address) { openExternalLink(*container, address); });
    }));
    // An event's "Open in calendar" goes to the calendar as the sidebar does.
    overrides.push_back(navigateProvider.overrideWith([](Ref &ref) {
        // Held weakly, so that the navigate function doesn't keep the router alive. Once the
        // router is gone, a call does nothing.
        const std::weak_ptr<Router> router = ref.read(appRouterProvider);
        return Navigate([router](const QString &route) {
            if (const auto shown = router.lock())
                shown->go(route);
        });
    }));
    // A note opened by identifier (a calendar event's note) goes where note links go.
    overrides.push_back(openNoteByIdProvider.overrideWith([](Ref &ref) {
        ProviderContainer *container = &ref.container();
        return OpenNoteById([container](const QString &noteId) {
            // Turns the place where the note opened into a plain success flag: OpenedIn::nothing
            // gives false, and any other place gives true.
            return openNoteFromLink(*container, noteId) != OpenedIn::nothing;
        });
    }));
    return overrides;
}

std::vector<Override> desktopOverrides(const WindowOverrideInputs &in)
{
    std::vector<Override> overrides;
    // The plug-in talks over the shell's channels, so without them launch at start-up gets no
    // override.
    if (in.shell.channels) {
        for (auto &override :
             launchAtStartupOverrides(std::make_shared<LaunchAtStartupPlugin>(*in.shell.channels)))
            overrides.push_back(std::move(override));
    }
    for (auto &override : remindersOverrides(in.notifications))
        overrides.push_back(std::move(override));
    overrides.push_back(notificationActionCallbackProvider.overrideWithValue(
        NotificationActionCallback([service = in.notifications](const NotificationResponse &response) {
            // The handler is looked up for each response and not when the override is made, so one
            // installed later is still found. A response that arrives while there is none is
            // dropped.
            if (const auto &handler = service->actionHandler())
                handler(response);
        })));
    // The badge service is wrapped in DockBadgeStep because the provider holds a SignOutBadge.
    // With no badge service, sign-out's badge provider isn't overridden here.
    if (in.badge) {
        overrides.push_back(signOutBadgeProvider.overrideWithValue(
            std::shared_ptr<SignOutBadge>(std::make_shared<DockBadgeStep>(in.badge))));
    }
    // One HomeWidgets object serves both overrides: the first exposes it as DesktopWidgets, and
    // the second wraps a reload of the today widget alone. The reload function holds a shared
    // pointer, so the object lives at least as long as that function.
    if (const std::shared_ptr<HomeWidgets> widgets = in.widgets) {
        overrides.push_back(
            desktopWidgetsProvider.overrideWithValue(std::shared_ptr<DesktopWidgets>(widgets)));
        overrides.push_back(reloadTodayWidgetProvider.overrideWithValue(
            std::function<void()>([widgets] { widgets->reload(QString::fromLatin1(kTodayWidgetKind)); })));
    }
    return overrides;
}

} // namespace quellory
