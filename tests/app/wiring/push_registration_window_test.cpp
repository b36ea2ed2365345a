// The push registration in a real main window over the stand-in, with a scripted shell on the push
// channel: the token it hands over is registered for the signed-in session, the service's promise
// of push delivery reaches the notification service, and signing out takes the token off the service
// and the promise back. At start the shell is asked once for the push that started the application.

#include "tests/app/wiring/stand_in_window.h"

#include "core/session/auth/auth_state_notifier.h"
#include "features/reminders/public/notification_service.h"
#include "features/reminders/push_session.h"
#include "features/reminders/public/reminders_wiring.h"
#include "platform/async/detach.h"
#include "platform/channels/method_channel.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

QCoro::Task<> deliverToken(MethodChannelRegistry *library)
{
    try {
        co_await library->invokeMethod(QString::fromLatin1(kPushChannel), QStringLiteral("onToken"),
                                       QCborValue(QStringLiteral("ab01cd")));
    } catch (const ChannelError &) {
    }
}

QCoro::Task<> signOut(ProviderContainer *providers)
{
    co_await providers->notifier(authStateProvider).signOut();
}

TEST(PushRegistrationWindowTest, TheShellsTokenIsRegisteredAndConfirmedDeliveryEndsWithTheSession)
{
    MethodChannelRegistry shell;
    MethodChannelRegistry library;
    int tokenRequests = 0;
    int initialResponseRequests = 0;
    shell.setHandler(QString::fromLatin1(kPushChannel), [&](QString method, QCborValue) -> QCoro::Task<QCborValue> {
        if (method == u"getInitialResponse")
            ++initialResponseRequests;
        if (method == u"requestToken") {
            ++tokenRequests;
            detach(deliverToken(&library), QStringLiteral("test shell"));
        }
        co_return QCborValue();
    });
    StandInWindow window;
    ServiceRequest promise;
    promise.method = QStringLiteral("POST");
    promise.path = QStringLiteral("/test-control/push-delivery");
    promise.body = R"({"push_delivery": true})";
    promise.headers.append(qMakePair(QByteArray(StandInService::kControlSecretHeader), window.service.controlSecret()));
    ASSERT_EQ(window.service.handle(promise).status, 204);
    window.shellChannels = &shell;
    window.shellServices.libraryChannels = &library;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());

    const auto service = window.context->providers().read(reminderNotificationServiceProvider);
    ASSERT_TRUE(service);
    const auto registrations = [&] {
        int count = 0;
        for (const auto &request : window.service.requestLog())
            count += request.method == u"POST" && request.path == u"/users/me/devices" && request.status == 200 ? 1 : 0;
        return count;
    };
    ASSERT_TRUE(waitUntil([&] { return service->pushDeliveryConfirmed(); }, std::chrono::seconds(20)));
    EXPECT_GE(tokenRequests, 1);
    EXPECT_EQ(registrations(), 1);
    const QList<LoggedRequest> log = window.service.requestLog();
    const auto posted = std::find_if(log.begin(), log.end(),
                                     [](const auto &request) { return request.path == u"/users/me/devices"; });
    ASSERT_NE(posted, log.end());
    // The log keeps the token redacted; the rest of the body as sent.
    EXPECT_TRUE(posted->body.contains("\"platform\":\"macos\",\"device_id\":")) << posted->body.toStdString();

    EXPECT_EQ(initialResponseRequests, 1);

    QCoro::waitFor(signOut(&window.context->providers()));
    EXPECT_TRUE(waitUntil([&] { return !service->pushDeliveryConfirmed(); }));
    int unregistrations = 0;
    for (const auto &request : window.service.requestLog()) {
        if (request.method == u"DELETE" && request.path == u"/users/me/devices") {
            ++unregistrations;
            EXPECT_LT(request.status, 300) << request.body.toStdString();
        }
    }
    EXPECT_EQ(unregistrations, 1);
}

} // namespace
} // namespace quellory
