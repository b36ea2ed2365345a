/*
 * Turns a window's services into the account feature: factories for the page models, functions
 * that open the dialogs, and the table of pages, routes and overlays. A factory fills a struct of
 * callbacks, the seams, and hands it to a new model, which reaches navigation, toasts and dialogs
 * through them. Many of these callbacks run long after they were made, so they hold a container
 * lookup or a QPointer and test it when called. Dialogs and the sign-out run as detached
 * coroutines. The names of screens and dialogs are plain strings that must match between the
 * functions and the table.
 */
#include "features/account/public/account_module.h"

#include "core/services/usage/analytics_logger.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/store/entity_cache.h"
#include "core/sync/outbox/offline_queue_service.h"
#include "core/sync/wiring/sync_overrides.h"
#include "features/account/public/account_dialogs.h"
#include "features/account/login/app_logo_model.h"
#include "features/account/login/sign_in_notice_models.h"
#include "features/account/profile/account_texts.h"
#include "features/account/profile/change_email_form.h"
#include "features/account/profile/data_transfer_form.h"
#include "features/account/profile/delete_account_form.h"
#include "features/account/profile/password_dialog_form.h"
#include "features/account/profile/profile_screen_model.h"
#include "features/account/profile/sessions_screen_model.h"
#include "features/account/welcome/welcome_model.h"
#include "features/notes/public/note_export.h"
#include "features/preferences/public/onboarding_controller.h"
#include "features/preferences/public/starter_checklist.h"
#include "core/items/lookups/item_lookups.h"
#include "features/tasks/public/today_screen_model.h"
#include "platform/async/detach.h"
#include "platform/router/screen_routes.h"
#include "platform/ui/overlay_stack.h"
#include "ui/links/external_link.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"
#include "ui/theme/theme.h"

#include <QUrl>

#include <stdexcept>

namespace quellory {

namespace {

enum class SignOutChoice { keep, discard };

// Where the user removes an application's access to a Google account.
constexpr auto kGooglePermissionsAddress = "https://myaccount.google.com/permissions";

// Folds an empty lookup and a lookup that finds nothing into one null, so callers need a single
// test. The pointer is good until the next suspension; after a co_await it has to be asked for
// again.
ProviderContainer *liveContainer(const LiveContainer &live)
{
    return live ? live() : nullptr;
}

// Cancel (focused), "Discard and sign out", "Keep and sign out"; any other close is no choice.
QCoro::Task<std::optional<SignOutChoice>> askAboutUnsyncedWork(QPointer<Surfaces> surfaces, int count)
{
    AlertDialogContent content;
    content.title = QStringLiteral("Sign out with changes waiting?");
    content.message = unsyncedSignOutMessage(count);
    const QString discard = QStringLiteral("discard");
    const QString keep = QStringLiteral("keep");
    // Cancel carries false where the other two carry their own word. The test for a string below
    // therefore turns Cancel into no choice without naming it.
    content.buttons = {DialogButton{QStringLiteral("Cancel"), QStringLiteral("cancel"), false, false, true},
                       DialogButton{QStringLiteral("Discard and sign out"), discard, discard, true, false},
                       DialogButton{QStringLiteral("Keep and sign out"), keep, keep, false, false}};
    content.focusedButton = 0;
    // Without surfaces nobody can be asked, and no choice makes the caller stop, so the user stays
    // signed in instead of losing work unasked.
    if (!surfaces)
        co_return std::nullopt;
    const OverlayResult result = co_await surfaces->showAppDialog(content.toSurfaceContent());
    // An empty result and one that is not a string both end here; the type is tested first because
    // toString() would also turn a bool into text.
    if (!result || result->typeId() != QMetaType::QString)
        co_return std::nullopt;
    if (result->toString() == discard)
        co_return SignOutChoice::discard;
    if (result->toString() == keep)
        co_return SignOutChoice::keep;
    co_return std::nullopt;
}

// Runs in a fixed order: find out what is waiting, ask at most one question, discard if that was
// chosen, then request the sign-out. Leaving at an earlier step means that no sign-out is
// requested.
QCoro::Task<> runConfirmSignOut(LiveContainer live, QPointer<Surfaces> surfaces, bool confirm)
{
    ProviderContainer *container = liveContainer(live);
    if (!container)
        co_return;
    // A queue is read just when the container already has one. Otherwise it stays null, the count
    // below stays 0 and the discard step is skipped.
    const std::shared_ptr<OfflineQueueService> queue = container->exists(offlineQueueServiceProvider)
                                                           ? container->read(offlineQueueServiceProvider)
                                                           : nullptr;
    EntityCache *cache = container->read(syncEntityCacheProvider);
    // The cache decides whether there is unsynced work; the queue merely supplies the number for
    // the message. Without a cache the answer is false and the ordinary question, or none,
    // follows.
    const bool unsynced = cache ? co_await cache->hasUnsyncedWork() : false;
    int count = 0;
    if (queue) {
        // Queued changes and conflicts are added together: 3 queued and 2 in conflict are reported
        // as 5.
        count = int(queue->queue().size());
        count += int((co_await queue->conflicts()).size());
    }
    // The awaits above may have outlasted the window, so the lookup is asked again before a dialog
    // is shown. The pointer from the start of the function is not used past this point.
    if (!liveContainer(live))
        co_return;
    // Starting from keep lets a sign-out with nothing unsynced and `confirm` false go straight
    // through. The branches below can replace it with the user's answer or with no choice.
    std::optional<SignOutChoice> choice = SignOutChoice::keep;
    // Unsynced work is asked about even when `confirm` is false, and it replaces the plain
    // confirmation, so the user never gets both questions.
    if (unsynced)
        choice = co_await askAboutUnsyncedWork(surfaces, count);
    else if (confirm && !co_await showConfirmDialog(surfaces, QStringLiteral("Sign out"),
                                                    QStringLiteral("Are you sure you want to sign out?"),
                                                    QStringLiteral("Sign out"), true))
        choice = std::nullopt;
    if (!choice || !liveContainer(live))
        co_return;
    // The discard comes before the sign-out request and is awaited; if it throws, the request
    // below is not made. With keep, the queue is left as it is.
    if (*choice == SignOutChoice::discard && queue)
        co_await queue->discardUnsynced();
    // Discarding suspends too, so the container is looked up once more instead of reusing an older
    // pointer.
    if (ProviderContainer *now = liveContainer(live))
        co_await now->notifier(authStateProvider).requestSignOut();
}

// Takes the lookup and the id by value because a coroutine's frame keeps copies, while references
// could dangle once it suspends. With no container or no cache it finishes without an error and
// without forgetting anything.
QCoro::Task<> forgetAccountStore(LiveContainer live, QString userId)
{
    ProviderContainer *container = liveContainer(live);
    EntityCache *cache = container ? container->read(syncEntityCacheProvider) : nullptr;
    if (cache)
        co_await cache->forgetAccount(std::move(userId));
}

// No value means the dialog was closed without an answer. An empty string is still an answer and
// is passed on as one, so callers must tell the two apart.
QCoro::Task<std::optional<QString>> askAvatarAddress(QPointer<Surfaces> surfaces, QString current)
{
    if (!surfaces)
        co_return std::nullopt;
    SurfaceContent content{QStringLiteral("ProfilePhotoDialog"), {{QStringLiteral("current"), current}}};
    const OverlayResult result = co_await surfaces->showAppDialog(std::move(content));
    if (!result || result->typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return result->toString();
}

// The sign-out is the window's; the e-mail and photo dialogs show on its surfaces.
QObject *makeProfileModel(const PageRequest &request)
{
    const WindowServices &window = request.window;
    const QPointer<Surfaces> surfaces = window.surfaces;
    const LiveContainer live = window.liveProviders;
    ProfileScreenSeams seams;
    seams.push = window.navigator.pusher();
    seams.go = window.navigator.goer();
    seams.confirmSignOut = window.signOut;
    seams.showErrorToastFor = accountErrorToasts(live);
    seams.showToast = accountSuccessToasts(live);
    // The container is looked up when the action is used, not when the page is built, since the
    // page's model may call this much later. If the container or the surfaces are gone, nothing
    // opens.
    seams.changeEmail = [live, surfaces] {
        ProviderContainer *container = live ? live() : nullptr;
        if (!container || !surfaces)
            return;
        QPointer<ChangeEmailForm> form =
            new ChangeEmailForm(*container, accountSuccessToasts(live), surfaces);
        // runFormDialog closes the dialog on the form's finished() and releases the form after the
        // dialog has left, so the form is not deleted here. The final true lets the barrier
        // dismiss it.
        detach(runFormDialog<ChangeEmailForm>(surfaces, QStringLiteral("ChangeEmailDialog"), form, true),
               QStringLiteral("ChangeEmailDialog"));
    };
    seams.askAvatarAddress = [surfaces](QString current) {
        return askAvatarAddress(surfaces, std::move(current));
    };
    return new ProfileScreenModel(*window.providers, std::move(seams), request.owner);
}

QObject *makeSessionsModel(const PageRequest &request)
{
    const QPointer<Surfaces> surfaces = request.window.surfaces;
    SessionsScreenSeams seams;
    seams.go = request.window.navigator.goer();
    seams.confirm = [surfaces](QString title, QString message, QString confirmLabel) {
        return showConfirmDialog(surfaces, std::move(confirmLabel), std::move(message), std::move(title),
                                 true);
    };
    // Unlike the profile's seams, these include an error toast but no success toast.
    seams.showErrorToastFor = accountErrorToasts(request.window.liveProviders);
    return new SessionsScreenModel(*request.window.providers, std::move(seams), request.owner);
}

// The login page's model from the window's sign-in pages, with the animated logo, which keeps still
// while the window's theme asks for reduced motion.
QObject *makeLoginModel(const PageRequest &request)
{
    const WindowServices &window = request.window;
    QObject *model =
        window.signInModel ? window.signInModel(QStringLiteral("login"), request.owner) : nullptr;
    // The logo needs both a scheduler and a theme. Without either, the sign-in model is still
    // returned, just with no "logo" property set, so the page has to cope with its absence.
    if (!model || !window.scheduler || !window.theme)
        return model;
    Theme *theme = window.theme;
    // The logo starts with the theme's present setting, and the connection below covers later
    // changes. Both are needed, since the signal reports changes and not the starting value.
    auto *logo = new AppLogoModel(*window.scheduler, theme->reducedMotion(), {}, model);
    // With the logo as context object, Qt drops the connection when the logo is destroyed. The
    // theme is the sender, so the captured pointer is valid whenever the handler runs.
    QObject::connect(theme, &Theme::reducedMotionChanged, logo,
                     [logo, theme] { logo->setReducedMotion(theme->reducedMotion()); });
    model->setProperty("logo", QVariant::fromValue(logo));
    return model;
}

// Without a sign-in model factory the result is null, as for the login page; this page gets no
// logo.
QObject *makeRegisterModel(const PageRequest &request)
{
    return request.window.signInModel ? request.window.signInModel(QStringLiteral("register"), request.owner)
                                      : nullptr;
}

// The registration page's terms and privacy links, opened outside the application.
QObject *makeLegalLinksPanel(const PanelRequest &request)
{
    ProviderContainer *providers = request.window.providers;
    return new LegalLinksModel(
        QString::fromLatin1(registrationLegalPrefix), QUrl(QString::fromLatin1(productWebsiteAddress)),
        [providers](const QUrl &url) { openExternalLink(*providers, url.toString()); }, request.owner);
}

// The welcome (the replay from Settings with `replay`): its choices start a note, a task or the
// starter checklist and complete the onboarding.
QObject *makeWelcomeModel(const PageRequest &request, bool replay)
{
    const WindowServices &window = request.window;
    const LiveContainer live = window.liveProviders;
    const QPointer<Theme> theme = window.theme;
    WelcomeSeams seams;
    seams.scheduler = window.scheduler;
    // A theme that is gone counts as not asking for reduced motion. The theme is asked at each
    // call, so a change of the setting is seen without rebuilding the model.
    seams.reducedMotion = [theme] { return theme && theme->reducedMotion(); };
    // Recording is optional: with no container or no logger the event is dropped silently, unlike
    // the two actions below, which throw. A name such as "skip" would be logged as
    // "onboarding_skip".
    seams.record = [live](const QString &name, std::optional<nlohmann::ordered_json> extra) {
        ProviderContainer *container = live ? live() : nullptr;
        if (!container)
            return;
        if (const auto logger = container->read(analyticsLoggerProvider))
            trackFeatureUsed(*logger, QStringLiteral("onboarding_") + name, std::move(extra));
    };
    // This lambda returns another task and is not itself a coroutine. With the window gone, the
    // exception therefore leaves the call itself, before there is a task to await.
    seams.complete = [live]() -> QCoro::Task<> {
        ProviderContainer *container = live ? live() : nullptr;
        if (!container)
            throw std::runtime_error("the window is gone");
        return container->notifier(onboardingControllerProvider).complete();
    };
    seams.go = window.navigator.goer();
    seams.push = window.navigator.pusher();
    seams.showFailure = window.showFailure;
    seams.startNote = window.openTodaysDailyNote;
    ProviderContainer &providers = *window.providers;
    // Read once while the model is built. If no composer opener is set, startTask stays empty, so
    // it must be tested before it is called.
    if (const auto openComposer = providers.read(openQuickAddComposerProvider))
        seams.startTask = [openComposer] { openComposer(std::nullopt, std::nullopt); };
    // Throws instead of returning no value when the window is gone, so that the caller can tell
    // this from a checklist call that completed without a value.
    seams.startOrganize = [live]() -> QCoro::Task<std::optional<QString>> {
        ProviderContainer *container = live ? live() : nullptr;
        if (!container)
            throw std::runtime_error("the window is gone");
        return container->notifier(starterChecklistControllerProvider).create();
    };
    seams.leaveReplay = window.navigator.backer(QStringLiteral("/settings"));
    // An empty string stands for three cases: the window is gone, nobody is signed in, or the
    // address is already verified. A non-empty one is the address still to be verified.
    seams.unverifiedEmail = [live] {
        ProviderContainer *container = live ? live() : nullptr;
        if (!container)
            return QString();
        const AuthState &state = container->read(authStateProvider);
        return state.user && !state.user->emailVerified ? state.user->email : QString();
    };
    auto *model = new WelcomeModel(std::move(seams), replay, request.owner);
    // Verifying the address elsewhere takes the line away without leaving the page.
    auto listener = std::make_shared<ProviderSubscription<AuthState>>(
        providers.listen(authStateProvider, [model = QPointer<WelcomeModel>(model)](auto, const AuthState &) {
            if (model)
                model->refreshVerifyLine();
        }));
    // The handler's copy of the shared pointer keeps the subscription object alive after this
    // function returns. When the model is destroyed it closes the subscription, so later auth
    // changes no longer reach the listener; the QPointer inside covers a model that is already
    // gone.
    QObject::connect(model, &QObject::destroyed, model, [listener]() mutable { listener->close(); });
    return model;
}

} // namespace

// Returns at once, while the questions and the sign-out go on in the detached coroutine. The
// lookup and the surfaces are copied into it, so `window` need not outlive this call.
void confirmSignOut(const WindowServices &window, bool confirm)
{
    detach(runConfirmSignOut(window.liveProviders, window.surfaces, confirm),
           QStringLiteral("WindowContext.confirmSignOut"));
}

void showPasswordDialog(const WindowServices &window)
{
    const QPointer<Surfaces> surfaces = window.surfaces;
    // Both are tested before the form is made, because the form's constructor takes the container
    // by reference and a null pointer must not be dereferenced.
    if (!surfaces || !window.providers)
        return;
    PasswordDialogForm::Seams seams;
    seams.showToast = accountSuccessToasts(window.liveProviders);
    // The desktop offers Apple sign-in through the browser.
    seams.appleSignInAvailable = [] { return true; };
    QPointer<PasswordDialogForm> form = new PasswordDialogForm(*window.providers, std::move(seams), surfaces);
    detach(runFormDialog<PasswordDialogForm>(surfaces, QStringLiteral("PasswordDialog"), form, true),
           QStringLiteral("PasswordDialog"));
}

void showDeleteAccountDialog(const WindowServices &window)
{
    const QPointer<Surfaces> surfaces = window.surfaces;
    if (!surfaces || !window.providers)
        return;
    const LiveContainer live = window.liveProviders;
    DeleteAccountForm::Seams seams;
    // Looks the container up on each use, since the dialog may stay open for a long time before
    // the link is followed.
    seams.openGooglePermissions = [live] {
        if (ProviderContainer *container = liveContainer(live))
            openExternalLink(*container, QString::fromLatin1(kGooglePermissionsAddress));
    };
    seams.forgetSignIns = window.forgetDeviceSignIns;
    // Copies the whole set of window services, including the plain `providers` pointer.
    // showDataTransferDialog tests that pointer for null and not for a disposed container, so the
    // live lookup has to come first. The false opens the export form.
    seams.openExport = [window] {
        if (liveContainer(window.liveProviders))
            showDataTransferDialog(window, false);
    };
    // Hands out the task of the coroutine above; `live` is copied into it, so that task does not
    // depend on this lambda or on the form staying alive.
    seams.forgetAccountStore = [live](QString userId) { return forgetAccountStore(live, std::move(userId)); };
    QPointer<DeleteAccountForm> form = new DeleteAccountForm(*window.providers, std::move(seams), surfaces);
    // Only its own buttons close it.
    detach(runFormDialog<DeleteAccountForm>(surfaces, QStringLiteral("DeleteAccountDialog"), form, false),
           QStringLiteral("DeleteAccountDialog"));
}

void showDataTransferDialog(const WindowServices &window, bool import)
{
    const QPointer<Surfaces> surfaces = window.surfaces;
    if (!surfaces || !window.providers)
        return;
    DataTransferForm::Seams seams;
    seams.askSavePath = window.providers->read(fileSaveDialogProvider);
    // When the window has no file picker, seams.pickFile stays empty instead of wrapping an empty
    // function that would throw once called.
    if (const auto pick = window.pickFile)
        seams.pickFile = [pick] { return pick(QString()); };
    seams.showToast = accountSuccessToasts(window.liveProviders);
    // One form and one overlay serve both directions; the kind given here is what tells them
    // apart.
    const auto kind = import ? DataTransferForm::Kind::importData : DataTransferForm::Kind::exportData;
    QPointer<DataTransferForm> form =
        new DataTransferForm(*window.providers, kind, std::move(seams), surfaces);
    // Only its own buttons close it: Cancel also stops the transfer.
    detach(runFormDialog<DataTransferForm>(surfaces, QStringLiteral("DataTransferDialog"), form, false),
           QStringLiteral("DataTransferDialog"));
}

FeatureModule accountModule()
{
    // Each screen name here is repeated in the route lists below, which is how a path leads to a
    // page. The welcome and its replay share one QML file and one factory and differ in the
    // `replay` flag, so a change to that file shows in both.
    FeatureModule module{
        QStringLiteral("account"),
        {screenPage("login", "SignInScreen", u"Quellory/Account/Login", u"LoginRoute.qml", makeLoginModel),
         screenPage("register", "RegisterScreen", u"Quellory/Account/Login", u"RegisterRoute.qml",
                    makeRegisterModel),
         screenPage("welcome", "OnboardingScreen", u"Quellory/Account/Welcome", u"WelcomeRoute.qml",
                    [](const PageRequest &request) { return makeWelcomeModel(request, false); }),
         screenPage("welcomeReplay", "WelcomeReplayScreen", u"Quellory/Account/Welcome", u"WelcomeRoute.qml",
                    [](const PageRequest &request) { return makeWelcomeModel(request, true); }),
         screenPage("profile", "ProfileScreen", u"Quellory/Account/Profile", u"ProfileRoute.qml",
                    makeProfileModel),
         screenPage("profileSessions", "SessionsScreen", u"Quellory/Account/Profile", u"SessionsRoute.qml",
                    makeSessionsModel)}};
    module.panels = {{QStringLiteral("legalLinks"), makeLegalLinksPanel}};
    // Login, registration and the first welcome are listed apart from module.routes. The replay
    // under "/settings/welcome" is a separate screen name, so the same page can be in both lists.
    module.signedOutRoutes = {
        standardRoute(QStringLiteral("/login"), QStringLiteral("SignInScreen")),
        standardRoute(QStringLiteral("/register"), QStringLiteral("RegisterScreen")),
        standardRoute(QStringLiteral("/onboarding"), QStringLiteral("OnboardingScreen"))};
    module.routes = {
        settingsRoute(QStringLiteral("/settings/welcome"), QStringLiteral("WelcomeReplayScreen")),
        instantRoute(QStringLiteral("/profile"), QStringLiteral("ProfileScreen")),
        instantRoute(QStringLiteral("/profile/sessions"), QStringLiteral("SessionsScreen"))};
    // These keys are the strings that askAvatarAddress, the e-mail seam and the show...Dialog
    // functions pass to the surfaces. Renaming one means changing it in both places, and the
    // compiler will not notice a mismatch.
    module.overlays = {{QStringLiteral("ProfilePhotoDialog"),
                        featureQmlFile(u"Quellory/Account/Profile", u"ProfilePhotoDialog.qml")},
                       {QStringLiteral("PasswordDialog"),
                        featureQmlFile(u"Quellory/Account/Profile", u"PasswordDialog.qml")},
                       {QStringLiteral("DeleteAccountDialog"),
                        featureQmlFile(u"Quellory/Account/Profile", u"DeleteAccountDialog.qml")},
                       {QStringLiteral("ChangeEmailDialog"),
                        featureQmlFile(u"Quellory/Account/Profile", u"ChangeEmailDialog.qml")},
                       {QStringLiteral("DataTransferDialog"),
                        featureQmlFile(u"Quellory/Account/Profile", u"DataTransferDialog.qml")}};
    return module;
}

} // namespace quellory
