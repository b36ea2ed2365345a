// The notification settings' rows: the chip toggles, rows that are off ignore taps, a fifth deadline
// day is refused with a warning, and the permission notice with its "Enable".
#include "features/preferences/public/account_values.h"
#include "features/preferences/public/bool_preference.h"
#include "features/settings/home/notification_settings_model.h"
#include "features/tasks/public/task_reminders.h"
#include "platform/async/shared_future.h"
#include "tests/features/preferences/preferences_fixture.h"
#include "ui/surfaces/surfaces.h"
#include "ui/toast/toast_controller.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// Checks the notification settings at two levels: the toggle functions on plain lists, then the
// models over a container with a served document and scripted permissions. The fixture puts the
// scripted permissions in place of the real ones and signs in before a test starts. The models do
// their work in coroutines, so settle() has to run between an action and the check of its result.
// Results are read from the providers, the served document, the last request and the current
// toast.
TEST(NotificationSettingsToggles, OffsetsStaySortedAndAFifthDayIsRefused)
{
    // The inner call adds 1440 and the outer one 15, which lands between 0 and 1440: the order
    // follows the value, not the taps.
    EXPECT_EQ(toggledReminderOffsets(toggledReminderOffsets({0}, 1440), 15), (std::vector<int>{0, 15, 1440}));
    EXPECT_EQ(toggledReminderOffsets({0, 15, 1440}, 15), (std::vector<int>{0, 1440}));
    // nullopt means the tap was refused, as opposed to a new list. The limit of four holds only
    // for adding: from {0, 1, 2, 7} a tap on 3 is refused, while a tap on 7 takes it out.
    const struct {
        std::vector<int> days;
        int tapped;
        std::optional<std::vector<int>> expected;
    } cases[] = {
        {{0, 1, 2, 7}, 3, std::nullopt},
        {{0, 1, 2, 7}, 7, std::vector<int>{0, 1, 2}},
        {{1}, 0, std::vector<int>{0, 1}},
        {{}, 7, std::vector<int>{7}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tapped);
        EXPECT_EQ(toggledDeadlineDays(c.days, c.tapped), c.expected);
    }
}

// Answers checks and requests as told; a held request waits until released.
class ScriptedPermissions final : public NotificationPermissions {
public:
    // What check() reports. A granted request sets it, and tests set it directly to act out a
    // change made in the system's settings.
    bool allowed = false;
    NotificationPermission answer = NotificationPermission::denied;
    bool holdRequest = false;
    int requests = 0;
    Completer<> release;

    QCoro::Task<NotificationPermission> request() override
    {
        // Counted before the wait, so a request that is still held is included.
        ++requests;
        // Suspends here until the test completes release, which leaves it time to act in between.
        if (holdRequest)
            co_await release.future();
        // Denied and unavailable leave allowed as it was.
        if (answer == NotificationPermission::granted)
            allowed = true;
        co_return answer;
    }
    QCoro::Task<bool> check() override { co_return allowed; }
};

class NotificationSettingsTest : public ::testing::Test, protected PreferencesFixture {
protected:
    void SetUp() override
    {
        serveDocument();
        // The cast gives the override the interface type, while the test keeps the concrete
        // pointer to script the answers.
        container = makeContainer({notificationPermissionsProvider.overrideWithValue(
            std::static_pointer_cast<NotificationPermissions>(permissions))});
        signIn(QStringLiteral("U"));
        settle();
    }

    std::optional<Toast> toast() { return container->notifier(toastControllerProvider).current(); }

    // Created with the fixture object, so it already exists when SetUp hands it to the container.
    std::shared_ptr<ScriptedPermissions> permissions = std::make_shared<ScriptedPermissions>();
};

TEST_F(NotificationSettingsTest, RowsThatAreOffIgnoreTapsAndAFifthDayWarnsWithoutSaving)
{
    NotificationSettingsModel model(*container, QPointer<Surfaces>(), {});
    settle();
    // The switch goes off first, so the tap on 15 must change neither the setting, still {0}, nor
    // the served document.
    runToEnd(container->notifier(taskReminderSwitchProvider).set(false));
    settle();
    model.toggleDefaultReminder(15);
    settle();
    EXPECT_EQ(container->read(defaultReminderOffsetsSettingProvider), std::vector<int>{0});
    EXPECT_FALSE(serverDocument.contains("default_reminder_offsets"));

    // Starts from the current settings and replaces only the days, so the other deadline values
    // stay as they are.
    DeadlineReminderSettings four = container->read(deadlineReminderSettingsProvider);
    four.daysBefore = {0, 1, 2, 7};
    runToEnd(container->notifier(deadlineReminderSettingsProvider).set(four));
    settle();
    model.toggleDeadlineDay(3);
    settle();
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message, QStringLiteral("Choose up to 4 reminder days."));
    EXPECT_EQ(toast()->tone, ToastTone::warning);
    EXPECT_EQ(serverDocument["deadline_reminder_days_before"], Json({0, 1, 2, 7}));

    // "1 week" instead takes a day away, saving only the days.
    transport->clearRequests();
    // With the earlier requests cleared, the last request can only be the one this tap caused.
    model.toggleDeadlineDay(7);
    settle();
    EXPECT_EQ(model.deadlineDays(), (QVariantList{0, 1, 2}));
    EXPECT_EQ(std::get<JsonBody>(transport->lastRequest().body).value,
              (Json{{"deadline_reminder_days_before", {0, 1, 2}}}));
}

TEST_F(NotificationSettingsTest, TheNoticeShowsOnlyAfterARefusalAndEnableAsksThenPointsToTheSettings)
{
    const struct {
        const char *name;
        NotificationPermission answer;
        bool shownAfter;
        bool warned;
    } cases[] = {
        {"granted", NotificationPermission::granted, false, false},
        {"denied", NotificationPermission::denied, true, true},
        {"unavailable", NotificationPermission::unavailable, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The container and the permissions outlive a case, so each round resets them. Otherwise
        // the granted case would leave allowed set and the banner would stay hidden in the next
        // one, and an old toast could pass for a new warning.
        permissions->allowed = false;
        permissions->answer = c.answer;
        container->notifier(toastControllerProvider).clear();
        NotificationPermissionBannerModel banner(*container);
        settle();
        EXPECT_TRUE(banner.shown());
        banner.enable();
        settle();
        EXPECT_EQ(banner.shown(), c.shownAfter);
        EXPECT_EQ(toast().has_value(), c.warned);
        if (c.warned) {
            EXPECT_EQ(toast()->message, QStringLiteral("Enable notifications in device Settings → Apps → Quellory."));
            EXPECT_EQ(toast()->tone, ToastTone::warning);
        }
    }

    // Allowed from the start it never shows; one allowed later in the system's settings goes on
    // the next check.
    permissions->allowed = true;
    NotificationPermissionBannerModel allowed(*container);
    // Read before settling as well as after, so that the notice does not flash up before the check
    // has answered.
    EXPECT_FALSE(allowed.shown());
    settle();
    EXPECT_FALSE(allowed.shown());
    permissions->allowed = false;
    // refresh() asks check() again, and the answer can bring the notice back as well as take it
    // away.
    allowed.refresh();
    settle();
    EXPECT_TRUE(allowed.shown());
    permissions->allowed = true;
    allowed.refresh();
    settle();
    EXPECT_FALSE(allowed.shown());
}

TEST_F(NotificationSettingsTest, LeavingThePageWhileEnableWaitsShowsNothing)
{
    container->notifier(toastControllerProvider).clear();
    permissions->holdRequest = true;
    // A raw pointer, so that the test picks the moment the banner is destroyed: after the request
    // has started and before it is answered.
    auto *banner = new NotificationPermissionBannerModel(*container);
    settle();
    banner->enable();
    settle();
    delete banner;
    // Lets the held request finish with its banner gone. The single counted request proves that it
    // had really begun, and no toast may follow.
    permissions->release.complete();
    settle();
    EXPECT_EQ(permissions->requests, 1);
    EXPECT_FALSE(toast().has_value());
}

} // namespace
} // namespace quellory
