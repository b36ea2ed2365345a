// The preference store and the account's preferences document in real main windows over the
// stand-in service: choices kept across a restart per user, and switches that follow the account
// from one window to another.

#include "tests/app/wiring/stand_in_window.h"

#include "app/boot/file_preferences.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/sync/realtime/realtime_client.h"
#include "core/sync/wiring/sync_overrides.h"
#include "features/preferences/public/bool_preference.h"
#include "features/preferences/public/server_preferences.h"
#include "features/tasks/public/habits_today.h"
#include "features/tasks/public/title_parsing_providers.h"
#include "platform/async/detach.h"
#include "platform/providers/provider_container.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

const QString kBobEmail = QStringLiteral("bob@example.com");
const QString kBobPassword = QStringLiteral("battery staple");

QTime endOfDay(StandInWindow &window)
{
    return window.context->providers().read(titleParsingTimesProvider).time(TitleParsingWord::endOfDay);
}

std::optional<Json> believedDocument(StandInWindow &window)
{
    const auto value = window.context->providers().read(serverPreferencesProvider);
    if (value.isLoading() || !value.hasValue())
        return std::nullopt;
    return value.value();
}

TEST(PreferencesWindowTest, ATitleParsingTimeIsKeptForItsUserAcrossARestart)
{
    StandInWindow window;
    const auto bobTokens =
        window.service.accounts().registerUser(kBobEmail, kBobPassword, QStringLiteral("Bob"), QStringLiteral("UTC"));
    window.service.preferences().setDocument(QString::fromStdString(bobTokens.user.at("id").get<std::string>()),
                                             {{"sidebar_config", {{"onboarding_completed", true}}}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    auto times = window.context->providers().listen(titleParsingTimesProvider, [](auto, const auto &) {});
    ASSERT_TRUE(waitUntil([&] { return endOfDay(window) == QTime(17, 0); }));
    QCoro::waitFor(window.context->providers().notifier(titleParsingTimesProvider).setTime(TitleParsingWord::endOfDay,
                                                                                          QTime(17, 30)));
    times.close();
    window.settleRequests();
    window.context.reset();

    // The file holds the choice under Ada's own key, typed.
    auto stored = runToEnd(FilePreferences::open(window.directory.filePath(QStringLiteral("preferences.json"))));
    const auto kept = stored->getString(QStringLiteral("title_parsing_u_") + window.adaId + QStringLiteral("_times"));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->contains(QStringLiteral("\"end_of_day\":1050"))) << kept->toStdString();
    stored.reset();

    ASSERT_TRUE(window.bootWith(std::nullopt));
    ASSERT_TRUE(window.signIn());
    auto again = window.context->providers().listen(titleParsingTimesProvider, [](auto, const auto &) {});
    EXPECT_TRUE(waitUntil([&] { return endOfDay(window) == QTime(17, 30); }));
    again.close();

    // Another account on the same device keeps the default.
    window.settleRequests();
    QCoro::waitFor(window.context->providers().notifier(authStateProvider).requestSignOut());
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/login"); }));
    // The sign-out's fresh root scope builds its login page anew: type into that one.
    window.settleRequests();
    ASSERT_TRUE(window.signIn(kBobEmail, kBobPassword)) << window.location().toStdString();
    auto bob = window.context->providers().listen(titleParsingTimesProvider, [](auto, const auto &) {});
    window.settleRequests();
    EXPECT_EQ(endOfDay(window), QTime(17, 0));
    bob.close();
}

TEST(PreferencesWindowTest, ASwitchChangedInOneWindowReachesAnotherOfTheSameAccount)
{
    StandInWindow first;
    StandInWindow second;
    second.serviceUrl = first.serviceUrl; // both on the first's service, as two devices of Ada's
    ASSERT_TRUE(first.boot());
    ASSERT_TRUE(first.signIn());
    ASSERT_TRUE(second.boot());
    ASSERT_TRUE(second.signIn());
    ProviderContainer &one = first.context->providers();
    ProviderContainer &two = second.context->providers();
    auto watchOne = one.listen(habitTrackingProvider, [](auto, bool) {});
    auto watchTwo = two.listen(habitTrackingProvider, [](auto, bool) {});
    ASSERT_TRUE(waitUntil([&] { return believedDocument(first) && believedDocument(second); }));
    EXPECT_TRUE(two.read(habitTrackingProvider));
    // The other window hears of the change on its event stream, once that is open.
    ASSERT_TRUE(waitUntil([&] {
        const auto realtime = two.read(realtimeClientProvider);
        return realtime && realtime->isStreamOpen();
    }));

    detach(one.notifier(habitTrackingSwitchProvider).set(false), QStringLiteral("test"));
    EXPECT_FALSE(one.read(habitTrackingProvider));
    // The other window hears "preferences_changed" and fetches the document again.
    EXPECT_TRUE(waitUntil([&] { return !two.read(habitTrackingProvider); }));
    EXPECT_EQ(believedDocument(second)->value("habit_tracking_enabled", true), false);

    // Offline, a change waits in the outbox and shows through it; replayed, the document matches.
    first.network->setOnline(false);
    detach(one.notifier(aiEnabledProvider).set(true), QStringLiteral("test"));
    ASSERT_TRUE(waitUntil([&] { return believedDocument(first)->value("ai_enabled", false); }));
    EXPECT_TRUE(one.read(aiEnabledProvider));
    EXPECT_FALSE(believedDocument(second)->contains("ai_enabled"));
    first.network->setOnline(true);
    // Back online, the replay waits for the sync run, spaced 10 s from the sign-in's.
    EXPECT_TRUE(waitUntil([&] { return believedDocument(second)->value("ai_enabled", false); }));
    EXPECT_TRUE(waitUntil([&] { return believedDocument(first) == believedDocument(second); }));
    EXPECT_TRUE(two.read(aiEnabledProvider));
    watchOne.close();
    watchTwo.close();
}

} // namespace
} // namespace quellory
