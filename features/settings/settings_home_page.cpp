#include "features/settings/settings_home_page.h"

#include "core/session/auth/auth_state_notifier.h"
#include "features/account/public/account_dialogs.h"
#include "features/account/public/account_module.h"
#include "features/account/public/account_auth_repository.h"
#include "features/account/public/auth_providers.h"
#include "features/account/public/apple_account_row.h"
#include "features/account/public/verification_resender.h"
#include "features/account/public/provider_sign_in_controllers.h"
#include "features/calendar/public/calendar_settings_model.h"
#include "features/preferences/public/bottom_bar_config.h"
#include "features/settings/public/changelog.h"
#include "features/settings/home/assistant_consent.h"
#include "features/settings/home/notification_settings_model.h"
#include "features/settings/home/settings_home_model.h"
#include "features/settings/home/settings_links.h"
#include "features/settings/settings_haptic.h"
#include "features/settings/settings_home_window.h"
#include "features/tasks/public/weather_view_models.h"
#include "platform/async/detach.h"
#include "platform/providers/seams.h"
#include "ui/links/external_link.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <stdexcept>

namespace quellory {

const Provider<SettingsHomeWindow> settingsHomeWindowProvider(QStringLiteral("settingsHomeWindowProvider"),
                                                              [](Ref &) { return SettingsHomeWindow{}; });
const SeamRegistration settingsHomeWindowSeam(settingsHomeWindowProvider, "s25");

namespace {

// The consent question: what is sent, then "Not now" and "Allow"; any other close counts as "Not now".
// "See who receives your data" opens the service providers' page and asks again.
QCoro::Task<bool> askAssistantConsent(QPointer<Surfaces> surfaces, AiDataKinds kinds,
                                      std::function<void()> showServiceProviders)
{
    QStringList paragraphs{assistantDataSentence(includedAiDataPhrase(kinds))};
    for (const char *paragraph : kAssistantConsentParagraphs)
        paragraphs.append(QString::fromLatin1(paragraph));
    AlertDialogContent content;
    content.title = QString::fromLatin1(kAssistantConsentTitle);
    content.message = paragraphs.join(QStringLiteral("\n\n"));
    const QString providers = QStringLiteral("providers");
    content.buttons = {
        DialogButton{QStringLiteral("See who receives your data"), providers, providers, false, true},
        DialogButton{QStringLiteral("Not now"), QStringLiteral("cancel"), false, false, true},
        DialogButton{QStringLiteral("Allow"), QStringLiteral("confirm"), true, true}};
    content.focusedButton = 2;
    while (surfaces) {
        const OverlayResult result = co_await surfaces->showAppDialog(content.toSurfaceContent());
        if (!result || result->typeId() != QMetaType::QString || result->toString() != providers)
            co_return isConfirmed(result);
        if (showServiceProviders)
            showServiceProviders();
    }
    co_return false;
}

QCoro::Task<std::optional<AppleSignInMode>> appleModeOf(std::shared_ptr<AccountAuthRepository> repository)
{
    // Only the browser flow exists on this desktop: Apple is offered when its web flow is.
    const ProviderHealth health = co_await repository->appleHealth();
    co_return health.webEnabled ? std::optional<AppleSignInMode>(AppleSignInMode::browser) : std::nullopt;
}

// The window's container, or a failure once the window is gone.
ProviderContainer &liveOrThrow(const LiveContainer &live)
{
    ProviderContainer *container = live ? live() : nullptr;
    if (!container)
        throw std::runtime_error("the window is gone");
    return *container;
}

QObject *makeWeatherPanel(const PanelRequest &request)
{
    ProviderContainer *container = request.window.providers;
    return new WeatherSettingsModel(
        *container, [container](const QString &url) { openExternalLink(*container, url); }, request.owner);
}

QObject *makeNotificationPanel(const PanelRequest &request)
{
    auto *model = new NotificationSettingsModel(*request.window.providers, request.window.surfaces,
                                                settingsHaptic(request.window), request.owner);
    // A user who allowed notifications in the system's settings and comes back sees the notice go.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QObject::connect(gui, &QGuiApplication::applicationStateChanged, model->banner(),
                         [banner = model->banner()](Qt::ApplicationState state) {
                             if (state == Qt::ApplicationActive)
                                 banner->refresh();
                         });
    return model;
}

QObject *makeCalendarPanel(const PanelRequest &request)
{
    return new CalendarSettingsModel(*request.window.providers, request.window.surfaces, request.owner);
}

// The "Sign in with Apple" row over the window's Apple link; none before the provider sign-in is there.
QObject *makeAppleRowPanel(const PanelRequest &request)
{
    ProviderContainer &providers = *request.window.providers;
    const SettingsHomeWindow host = providers.read(settingsHomeWindowProvider);
    AppleLinkController *link = host.appleLink ? host.appleLink() : nullptr;
    if (!link)
        return nullptr;
    const LiveContainer live = request.window.liveProviders;
    AppleAccountRowModel::Sources sources;
    sources.mode = [live]() -> QCoro::Task<std::optional<AppleSignInMode>> {
        return appleModeOf(liveOrThrow(live).read(accountAuthRepositoryProvider));
    };
    sources.methods = [live]() -> QCoro::Task<SignInMethods> {
        return liveOrThrow(live).read(accountAuthRepositoryProvider)->signInMethods();
    };
    sources.emailVerified = [live] {
        ProviderContainer *container = live ? live() : nullptr;
        const AuthState state = container ? container->read(authStateProvider) : AuthState();
        return state.user && state.user->emailVerified;
    };
    auto *row = new AppleAccountRowModel(std::move(sources), *link, request.owner);
    const QPointer<AppleAccountRowModel> shown(row);
    if (host.followSignInMethods)
        host.followSignInMethods(row, [shown] {
            if (shown)
                shown->reload();
        });
    // The row follows the signed-in user while it lives.
    auto watch = std::make_shared<ProviderSubscription<AuthState>>(
        providers.listen(authStateProvider, [shown](const std::optional<AuthState> &, const AuthState &) {
            if (shown)
                shown->refresh();
        }));
    QObject::connect(row, &QObject::destroyed, row, [watch] {});
    return row;
}

} // namespace

// The home's own rows over the window's container and surfaces; the rest is the window's.
QObject *makeSettingsHomeModel(const PageRequest &request)
{
    const WindowServices &window = request.window;
    const QPointer<Surfaces> surfaces = window.surfaces;
    const LiveContainer live = window.liveProviders;
    SettingsHomeSeams seams;
    seams.push = window.navigator.pusher();
    seams.confirmSignOut = window.signOut;
    seams.askAssistantConsent = [live, surfaces](const AiDataKinds &kinds) {
        return askAssistantConsent(surfaces, kinds, [live] {
            if (ProviderContainer *container = live ? live() : nullptr)
                openExternalLink(*container, QString::fromLatin1(kServiceProvidersAddress));
        });
    };
    seams.addAssistantToBottomBar = [live] {
        if (ProviderContainer *container = live ? live() : nullptr)
            detach(container->notifier(bottomBarConfigProvider).addAssistantSlot(),
                   QStringLiteral("BottomBarConfig.addAssistantSlot"));
    };
    seams.openExternal = [live](const QString &address, const QString &failureText) {
        if (ProviderContainer *container = live ? live() : nullptr)
            openExternalLink(*container, address, failureText);
    };
    seams.hapticFeedback = settingsHaptic(window);
    seams.makeVerificationResender = [live](QObject *owner) -> QObject * {
        ProviderContainer *container = live ? live() : nullptr;
        return container ? new VerificationResender(
                               *container, {accountSuccessToasts(live), accountErrorToasts(live)}, owner)
                         : nullptr;
    };
    seams.loadChangelog = [] { return loadChangelogText(); };
    seams.showChangelog = [surfaces](const QString &text) {
        detach(showChangelog(surfaces, text), QStringLiteral("SettingsVersionFooter"));
    };
    const SettingsHomeWindow host = window.providers->read(settingsHomeWindowProvider);
    if (host.lend)
        host.lend(seams);
    auto *model = new SettingsHomeModel(*window.providers, std::move(seams),
                                        QCoreApplication::applicationVersion(), request.owner);
    if (host.follow)
        host.follow(model);
    return model;
}

std::vector<FeaturePanel> settingsHomePanels()
{
    return {{QStringLiteral("weatherSettings"), makeWeatherPanel},
            {QStringLiteral("notificationSettings"), makeNotificationPanel},
            {QStringLiteral("calendarSettings"), makeCalendarPanel},
            {QStringLiteral("appleAccountRow"), makeAppleRowPanel}};
}

std::vector<Override> settingsHomeOverrides(WindowServicesSource source)
{
    SettingsHomeWindow window;
    window.lend = [source](SettingsHomeSeams &seams) {
        const WindowServices now = source();
        if (!now.providers)
            return;
        seams.themeMode = now.themeMode;
        seams.setThemeMode = now.setThemeMode;
        seams.openPasswordDialog = [source] { showPasswordDialog(source()); };
        seams.openDeleteAccount = [source] { showDeleteAccountDialog(source()); };
        seams.openDataTransfer = [source](bool import) { showDataTransferDialog(source(), import); };
        seams.showKeyboardShortcuts = now.showKeyboardShortcuts;
        seams.shortcut = now.globalShortcut;
        seams.chooseShortcut = now.chooseGlobalShortcut;
    };
    window.follow = [source](SettingsHomeModel *model) {
        const WindowServices now = source();
        const QPointer<SettingsHomeModel> shown(model);
        if (now.followThemeMode)
            now.followThemeMode(model, [shown] {
                if (shown)
                    Q_EMIT shown->themeModeChanged();
            });
        if (now.followGlobalShortcuts)
            now.followGlobalShortcuts(model, [shown] {
                if (shown)
                    shown->refreshShortcuts();
            });
    };
    window.appleLink = [source]() -> AppleLinkController * {
        const WindowServices now = source();
        return now.appleLink ? qobject_cast<AppleLinkController *>(now.appleLink()) : nullptr;
    };
    window.followSignInMethods = [source](QObject *receiver, std::function<void()> reload) {
        const WindowServices now = source();
        if (now.followSignInMethods)
            now.followSignInMethods(receiver, std::move(reload));
    };
    return {settingsHomeWindowProvider.overrideWithValue(std::move(window))};
}

} // namespace quellory
