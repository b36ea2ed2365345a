/*
 * Builds one PushMessaging for a provider container and ties its lifetime to the handle it
 * returns. The dependencies look the client, device id and sync service up in the container at
 * call time, while an auth listener feeds session epochs in. The sign-out hold, the auth listener
 * and the channel handler capture a raw pointer to the PushMessaging, so the handle's destructor
 * undoes them before that object goes. The shell is approached last, once the session and the
 * handler are in place.
 */
#include "features/reminders/push_session.h"

#include "core/api/api_providers.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/wiring/session_overrides.h"
#include "core/sync/service/sync_service.h"
#include "core/sync/service/sync_service_providers.h"
#include "features/reminders/public/notification_service.h"
#include "features/reminders/push_messaging.h"
#include "platform/async/detach.h"
#include "platform/channels/method_channel.h"
#include "platform/providers/held_subscription.h"
#include "platform/providers/provider_container.h"

namespace quellory {

namespace {

std::optional<int> sessionEpochOf(const AuthState &state)
{
    return state.isSignedIn() ? std::optional<int>(int(state.epoch)) : std::nullopt;
}

// The registration, the session watch and the channel handler, undone together.
struct PushSession {
    std::unique_ptr<PushMessaging> push;
    std::shared_ptr<void> authWatch;
    // Sign-out's hold on this registration's unregistration.
    std::shared_ptr<void> teardown;
    MethodChannelRegistry *channels = nullptr;

    // The callbacks released here hold a raw `push`, so they must go while it still exists; `push`
    // is declared first and therefore destroyed last. The handler belongs to the registry, not to
    // a member, which is why it is removed by hand and why the registry must outlive this object.
    ~PushSession()
    {
        teardown.reset();
        if (channels)
            channels->removeHandler(QString::fromLatin1(kPushChannel));
        authWatch.reset();
    }
};

QCoro::Task<> askForToken(MethodChannelRegistry *channels)
{
    try {
        co_await channels->invokeMethod(QString::fromLatin1(kPushChannel), QStringLiteral("requestToken"));
    } catch (const ChannelError &) {
        // No shell handler, or the shell cannot register: no token comes.
    }
}

} // namespace

std::shared_ptr<void> startPushMessaging(ProviderContainer &container, MethodChannelRegistry *shellChannels,
                                         MethodChannelRegistry *libraryChannels,
                                         std::shared_ptr<NotificationService> service, PushTapHandlers taps)
{
    // The closures below test isDisposed() before reading, which covers a disposed container but
    // not a destroyed one: the object itself must outlive them.
    ProviderContainer *owner = &container;
    PushMessaging::Dependencies deps;
    deps.client = [owner] { return owner->isDisposed() ? nullptr : owner->read(apiClientProvider); };
    deps.deviceId = [owner]() -> std::optional<QString> {
        const QString id = owner->isDisposed() ? QString() : owner->read(deviceIdProvider);
        return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    };
    // The flag is set before the reschedule, because the task job reads pushDeliveryConfirmed() to
    // choose between cancelling and planning.
    deps.deliveryConfirmedChanged = [owner, service](bool confirmed) {
        if (service)
            service->setPushDeliveryConfirmed(confirmed);
        if (owner->isDisposed())
            return;
        if (const auto sync = owner->read(syncServiceProvider))
            detach(sync->rescheduleTaskReminders(), QStringLiteral("PushMessaging"));
    };
    deps.runHeadlessSync = [owner]() -> QCoro::Task<> {
        const auto sync = owner->isDisposed() ? nullptr : owner->read(syncServiceProvider);
        if (sync)
            co_await sync->syncNowForced();
    };
    deps.openTapped = std::move(taps.openTapped);
    deps.presentsFor = std::move(taps.presentsFor);
    deps.runTaskAction = [service](const QString &action, const QString &taskId) {
        if (service && service->actionHandler())
            service->actionHandler()(NotificationResponse{std::nullopt, action, taskId});
    };
    auto session = std::make_shared<PushSession>();
    session->push = std::make_unique<PushMessaging>(std::move(deps));
    PushMessaging *push = session->push.get();
    session->teardown = container.read(pushTeardownHookProvider)->hold([push] { return push->unregisterCurrentToken(); });
    session->authWatch = holdSubscription(container.listen(
        authStateProvider, [push](const auto &, const AuthState &state) { push->setSessionEpoch(sessionEpochOf(state)); }));
    // The listener reports changes, so the state at start is handed over here; otherwise an
    // already signed-in session would wait for its next auth change.
    push->setSessionEpoch(sessionEpochOf(container.read(authStateProvider)));
    if (libraryChannels) {
        session->channels = libraryChannels;
        libraryChannels->setHandler(QString::fromLatin1(kPushChannel), [push](QString method, QCborValue argument) {
            return push->handleChannelCall(std::move(method), std::move(argument));
        });
    }
    if (shellChannels) {
        // The library's handler is already set at this point, so a token the shell sends at once
        // finds someone to answer.
        detach(askForToken(shellChannels), QStringLiteral("PushMessaging"));
        detach(push->handleColdStart(shellChannels, container.scheduler()), QStringLiteral("PushMessaging"));
    }
    // As a shared_ptr<void> it still runs ~PushSession when the last copy is dropped.
    return session;
}

} // namespace quellory
