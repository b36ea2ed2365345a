// The settings home's "Notifications" category in a real main window over the stand-in: without a
// notification server the permission notice shows above the rows; a default-reminder chip is saved
// to the account's document; a refused save puts the switch back and offers "Retry", which saves it.

#include "tests/app/wiring/stand_in_window.h"

#include "tools/stand-in-service/fault_injection.h"
#include "ui/theme/theme.h"
#include "ui/toast/toast_controller.h"

#include <QDir>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

class NotificationSettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.boot());
        window.context->window()->resize(1280, 800);
        ASSERT_TRUE(window.signIn());
        window.context->router()->go(QStringLiteral("/settings"));
        ASSERT_TRUE(waitUntil([&] { return shown("categoryNotifications"); }));
    }

    bool shown(const char *name) { return window.shownItem(QString::fromLatin1(name)) != nullptr; }
    QQuickItem *list() { return window.shownItem(QStringLiteral("settingsHomeList")); }
    // Scrolls the settings list so that the item stands near the top of the window (twice: the
    // column may still be laying out rows that just appeared).
    void scrollTo(QQuickItem *item)
    {
        for (int pass = 0; pass < 2; ++pass) {
            QTest::qWait(100);
            const QPointF inList = item->mapToItem(list(), QPointF(0, 0));
            const double contentY = list()->property("contentY").toDouble();
            list()->setProperty("contentY", std::max(0.0, contentY + inList.y() - 100));
        }
        QTest::qWait(50);
    }
    void clickRow(const char *name)
    {
        QQuickItem *item = window.shownItem(QString::fromLatin1(name));
        ASSERT_TRUE(item) << name;
        scrollTo(item);
        window.click(item);
    }
    // The chip of a chip row by its accessible name ("Default reminders, 1 day").
    QQuickItem *chip(const char *row, const QString &accessibleName)
    {
        QQuickItem *found = nullptr;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (item->objectName() == QStringLiteral("settingsChoiceChip") &&
                item->property("accessibleName").toString() == accessibleName)
                found = item;
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        if (QQuickItem *rowItem = window.shownItem(QString::fromLatin1(row)))
            walk(rowItem);
        return found;
    }
    Json document() { return window.service.preferences().document(window.adaId); }
    std::optional<Toast> toast() { return window.context->providers().notifier(toastControllerProvider).current(); }
    bool switchValue(const char *name)
    {
        QQuickItem *row = window.shownItem(QString::fromLatin1(name));
        return row && row->property("model").value<QObject *>()->property("value").toBool();
    }

    StandInWindow window;
};

TEST_F(NotificationSettingsWindowTest, WithoutANotificationServerTheNoticeStandsAboveTheRows)
{
    ASSERT_TRUE(waitUntil([&] { return shown("notificationPermissionBanner"); }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("notificationPermissionText"))
                    ->property("text")
                    .toString()
                    .startsWith(QStringLiteral("Quellory doesn't have permission to send notifications")));
    // Rows the window has no source for stay away: no calendar account is known to be connected.
    EXPECT_TRUE(shown("completionSoundsSwitch"));
    EXPECT_FALSE(shown("eventRemindersSwitch"));
    EXPECT_FALSE(shown("eventOffsetRow"));

    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        window.context->themeMode().set(mode);
        scrollTo(window.shownItem(QStringLiteral("categoryNotifications")));
        QTest::qWait(300);
        window.context->window()->grabWindow().save(
            dir + QStringLiteral("/notification_settings_%1.png")
                      .arg(mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light")));
    }
    window.context->themeMode().set(ThemeMode::light);
}

TEST_F(NotificationSettingsWindowTest, ChipsAreSavedSortedAndARefusedSwitchComesBackWithRetry)
{
    // From the default [0]: "1 day" then "15m" keeps the list ascending.
    for (const char *label : {"1 day", "15m"}) {
        QQuickItem *item = chip("defaultRemindersRow", QStringLiteral("Default reminders, ") + QString::fromLatin1(label));
        ASSERT_TRUE(item) << label;
        scrollTo(item);
        window.click(item);
        QTest::qWait(100);
    }
    EXPECT_TRUE(waitUntil([&] { return document().value("default_reminder_offsets", Json()) == Json({0, 15, 1440}); }))
        << document().dump();

    // A refused save takes the switch back and says so with "Retry".
    ASSERT_TRUE(switchValue("overdueAlertsSwitch"));
    window.service.faults().arm(
        {.kind = FaultKind::BadRequest, .count = 0, .method = QStringLiteral("PUT"), .path = QStringLiteral("/users/me/preferences")});
    clickRow("overdueAlertsSwitch");
    ASSERT_TRUE(waitUntil([&] { return toast().has_value(); }));
    EXPECT_EQ(toast()->message, QStringLiteral("Couldn't save that change, check your connection and try again."));
    EXPECT_TRUE(waitUntil([&] { return switchValue("overdueAlertsSwitch"); }));
    EXPECT_FALSE(document().contains("notify_overdue_alerts"));
    const Toast refused = *toast();
    const auto *retry = std::get_if<ToastRetryAction>(&refused.action);
    ASSERT_TRUE(retry);

    window.service.faults().clear();
    const ToastCallback again = retry->callback;
    again();
    EXPECT_TRUE(waitUntil([&] { return document().value("notify_overdue_alerts", Json()) == false; }));
    EXPECT_FALSE(switchValue("overdueAlertsSwitch"));
}

// The daily-note reminder switch answers the daily note's offer too, so the note does not offer the
// reminder again.
TEST_F(NotificationSettingsWindowTest, TheDailyNoteReminderSwitchAlsoAnswersTheNotesOffer)
{
    ASSERT_FALSE(switchValue("dailyNoteReminderSwitch"));
    clickRow("dailyNoteReminderSwitch");
    EXPECT_TRUE(waitUntil([&] { return document().value("daily_note_reminder_enabled", Json()) == true; }))
        << document().dump();
    EXPECT_TRUE(waitUntil([&] {
        return document().value("sidebar_config", Json::object()).value("daily_note_reminder_offer_answered", Json()) ==
               true;
    })) << document().dump();
}

} // namespace
} // namespace quellory
