/*
 * Decides whether onboarding counts as done for the current user, from a local flag per user and a
 * flag in the server document. build() publishes the local flag if there is one; otherwise it
 * returns a state without a user and starts a timer. reconcile() then compares with the server,
 * and whichever of it and the timer comes first fills in the user. complete() marks onboarding
 * done locally and sends the flag to the server. The build number keeps work started by an earlier
 * build from touching the state of a later one.
 */
#include "features/preferences/public/onboarding_controller.h"

#include "core/session/auth/auth_state.h"
#include "core/session/auth/auth_state_notifier.h"
#include "features/preferences/public/preference_scope.h"
#include "features/preferences/public/server_preferences.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "platform/providers/provider_container.h"

namespace quellory {

const NotifierProvider<OnboardingController> onboardingControllerProvider(
    QStringLiteral("onboardingControllerProvider"), KeepAlive::yes);

namespace {

std::optional<QString> sessionUserId(const AuthState &state)
{
    if (!state.user || state.user->id.isEmpty())
        return std::nullopt;
    return state.user->id;
}

QString localKey(const QString &userId) { return QString::fromLatin1(kOnboardingLocalPrefix) + userId; }

// A missing entry, null or a string such as "true" counts as not done.
bool serverFlag(const Json &document)
{
    if (!document.is_object() || !document.contains(kSidebarConfigKey))
        return false;
    const Json &config = document[kSidebarConfigKey];
    return config.is_object() && config.contains(kOnboardingServerKey) && config[kOnboardingServerKey] == true;
}

Json completionPatch()
{
    Json patch = Json::object();
    patch[kSidebarConfigKey] = Json{{kOnboardingServerKey, true}};
    return patch;
}

} // namespace

OnboardingState OnboardingController::build(Ref &ref)
{
    const std::uint64_t build = ++m_builds;
    // A timer left from the previous build, perhaps for another user, must not run on.
    m_fallback.cancel();
    // Selecting the id means other changes of the auth state don't rebuild and restart the
    // reconciliation.
    const auto user = ref.watch(select(authStateProvider, sessionUserId));
    if (!user)
        return OnboardingState{false, std::nullopt};
    std::optional<bool> local;
    try {
        local = ref.read(sharedPreferencesProvider)->getBool(localKey(*user));
    } catch (...) {
        logLine(QStringLiteral("OnboardingController: local flag unreadable: ") +
                exceptionMessage(std::current_exception()));
    }
    detach(reconcile(*user, local, build), QStringLiteral("OnboardingController.reconcile"));
    if (local)
        return OnboardingState{*local, *user};
    m_fallback = ref.scheduler().singleShot(kOnboardingFallbackDelay, [this, alive = aliveToken(), user, build] {
        if (alive.isAlive())
            applyFallback(*user, build);
    });
    return OnboardingState{false, std::nullopt};
}

// Counts onboarding as done when no answer has arrived. A state that already names a user is left
// alone, so a timer firing after reconcile() has published {false, user} changes nothing.
void OnboardingController::applyFallback(const QString &userId, std::uint64_t build)
{
    if (build == m_builds && !state().forUserId)
        setState(OnboardingState{true, userId});
}

QCoro::Task<> OnboardingController::reconcile(QString userId, std::optional<bool> local, std::uint64_t build)
{
    const auto alive = aliveToken();
    co_await ref().scheduler().yield(); // a separate task, after the build
    if (!alive.isAlive() || build != m_builds)
        co_return;
    std::optional<QString> failure;
    try {
        const SharedFuture<Json> first = ref().container().notifier(serverPreferencesProvider).firstDocument();
        const Json document = co_await first;
        if (!alive.isAlive() || build != m_builds)
            co_return;
        const bool server = serverFlag(document);
        // A local true wins over the server: the flag is sent if the document lacks it, and the
        // state published by build() stays.
        if (local == true) {
            if (!server)
                co_await ref().container().notifier(serverPreferencesProvider).putPatch(completionPatch());
            co_return;
        }
        // The document may have arrived after a change of session, so the user is compared again
        // before anything is stored under their key.
        if (sessionUserId(ref().read(authStateProvider)) != userId)
            co_return;
        const auto store = ref().read(sharedPreferencesProvider);
        if (server)
            co_await store->setValue(localKey(userId), true);
        else if (!store->contains(localKey(userId)))
            co_await store->setValue(localKey(userId), false);
        if (alive.isAlive() && build == m_builds)
            setState(OnboardingState{server, userId});
    } catch (...) {
        failure = exceptionMessage(std::current_exception());
    }
    if (!failure)
        co_return;
    logLine(QStringLiteral("OnboardingController: reconcile failed: ") + *failure);
    // With no local flag there is nothing to show, so the fallback applies at once instead of
    // waiting for the timer. A local false was already published and stays.
    if (!local && alive.isAlive())
        applyFallback(userId, build);
}

QCoro::Task<> OnboardingController::complete()
{
    Ref own = ref();
    // The session is read once, before the wait, so the local key and the decision to sync refer
    // to the same session.
    const auto auth = own.read(authStateProvider);
    const auto user = sessionUserId(auth);
    setState(OnboardingState{true, user});
    if (user)
        co_await own.read(sharedPreferencesProvider)->setValue(localKey(*user), true);
    if (auth.isSignedIn())
        detach(syncCompletion(own), QStringLiteral("OnboardingController.syncCompletion"));
}

// A failed patch is only logged. The local flag is already true, so reconcile() sends it again on
// a later build whose document lacks it.
QCoro::Task<> OnboardingController::syncCompletion(Ref ref)
{
    std::optional<QString> failure;
    try {
        co_await ref.container().notifier(serverPreferencesProvider).putPatch(completionPatch());
    } catch (...) {
        failure = exceptionMessage(std::current_exception());
    }
    if (failure)
        logLine(QStringLiteral("OnboardingController: server sync failed: ") + *failure);
}

} // namespace quellory
