// The habits of the main window over the stand-in service: the sidebar opens the habits page, the
// editor makes a habit, its ring checks it in for today, its page shows the streak and the week
// strip and edits it, and an archived habit is found on the archived habits page, from where it
// comes back. On Today, the Habits group checks a habit in and folds its row away, and a daily
// toggle skips today by a long press or the "Skip" swipe, with Undo.

#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "core/store/collections/collection_providers.h"
#include "core/items/lists/task_list_providers.h"
#include "platform/ui/overlay_stack.h"
#include "tools/stand-in-service/habit_routes.h"
#include "ui/toast/toast_controller.h"

#include <QAccessible>
#include <functional>
#include <QDir>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

const QString kShots = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");

QString textOf(StandInWindow &window, const QString &name)
{
    QQuickItem *item = window.shownItem(name);
    return item ? item->property("text").toString() : QString();
}

std::optional<nlohmann::ordered_json> storedHabit(StandInWindow &window, const QString &title)
{
    for (const auto &row : window.service.entities().all(QStringLiteral("habits"), window.adaId)) {
        if (row.at("title") == title.toStdString())
            return row;
    }
    return std::nullopt;
}

TEST(HabitsWindowTest, MakeCheckInArchiveAndRestoreAHabit)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("navRow_habits")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("navRow_habits")));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/habits"); }));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("habitsEmpty")) != nullptr; }))
        << "no habits yet";
    EXPECT_FALSE(window.shownItem(QStringLiteral("headerProgressText"))) << "no progress without habits";

    // "Add a habit" opens the editor; saving without a name shows why, a name makes the habit.
    OverlayStack &overlays = window.overlays();
    const int before = overlays.topId();
    window.click(window.shownItem(QStringLiteral("addHabitRow")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("habitNameField")) != nullptr; }));
    const int editor = overlays.topId();
    EXPECT_NE(editor, before);
    EXPECT_EQ(textOf(window, QStringLiteral("habitEditorHeading")), QStringLiteral("New habit"));
    EXPECT_EQ(textOf(window, QStringLiteral("habitEditorSummary")), QStringLiteral("Once · every day"));
    // The summary's place below the name field (the form may scroll as a whole).
    const auto summaryTop = [&] {
        QQuickItem *summary = window.shownItem(QStringLiteral("habitEditorSummary"));
        QQuickItem *name = window.shownItem(QStringLiteral("habitNameField"));
        return summary && name ? summary->mapToItem(name, QPointF(0, 0)).y() : -1.0;
    };
    const double summaryBefore = summaryTop();
    window.click(window.shownItem(QStringLiteral("habitEditorSave")));
    EXPECT_TRUE(waitUntil([&] {
        return textOf(window, QStringLiteral("habitNameError")) == QStringLiteral("Give your habit a name");
    }));
    EXPECT_EQ(summaryTop(), summaryBefore) << "the error takes the line kept for it: nothing below moves";
    QDir().mkpath(kShots);
    window.click(window.shownItem(QStringLiteral("habitNameField")));
    window.type(QStringLiteral("Stretch"));
    window.photograph(kShots, QStringLiteral("habit_editor"));
    window.click(window.shownItem(QStringLiteral("habitEditorSave")));
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != editor; })) << "the editor closes once saved";
    ASSERT_TRUE(waitUntil([&] { return storedHabit(window, QStringLiteral("Stretch")).has_value(); }));
    const auto stored = *storedHabit(window, QStringLiteral("Stretch"));
    EXPECT_EQ(stored.at("schedule_type"), "daily");
    EXPECT_EQ(stored.at("period_target"), 1.0);
    EXPECT_EQ(stored.at("goal_direction"), "at_least");
    const QString id = QString::fromStdString(stored.at("id").get<std::string>());
    const QString row = QStringLiteral("habitRow_") + id;
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(row) != nullptr; }));
    EXPECT_TRUE(waitUntil(
        [&] { return textOf(window, QStringLiteral("headerProgressText")) == QStringLiteral("0 of 1"); }));

    // The ring checks it in for today: the service counts it, the row shows it done, and the
    // header's progress plays its burst as the count reaches the total.
    // The header is built again for another window width: its burst is looked up each time.
    const auto headerBurst = [&]() -> QObject * {
        QObject *found = nullptr;
        for (QQuickItem *up = window.shownItem(QStringLiteral("headerProgressText")); up && !found;
             up = up->parentItem())
            found = up->property("burst").value<QObject *>();
        return found;
    };
    const QPointer<QObject> burst = headerBurst();
    ASSERT_TRUE(burst);
    const int burstsBefore = burst->property("serial").toInt();
    // The service's answer to the create builds the row anew (the local copy out, the stored one in):
    // the ring is clicked as drawn, once it holds still (the only habit, so the only ring).
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("habitRing")));
    EXPECT_TRUE(waitUntil(
        [&] { return textOf(window, QStringLiteral("headerProgressText")) == QStringLiteral("1 of 1"); }));
    // A header built again meanwhile (the list's answer can rebuild it) has a burst of its own,
    // counting afresh: only the header the count reached is waited on.
    EXPECT_TRUE(waitUntil([&] { return !burst || burst->property("serial").toInt() == burstsBefore + 1; }));
    const QSize size = window.context->window()->size();
    const auto burstAgain = [&] {
        if (QObject *shown = headerBurst())
            QMetaObject::invokeMethod(shown, "fire");
    };
    saveThemeShots(window, QStringLiteral("habits-header-burst"), 1280, burstAgain);
    saveThemeShots(window, QStringLiteral("habits-header-burst"), 480, burstAgain);
    window.context->window()->resize(size);
    EXPECT_TRUE(waitUntil([&] {
        const auto now = storedHabit(window, QStringLiteral("Stretch"));
        return now && now->value("current_streak", 0) == 1 && now->value("today_value", 0.0) == 1.0;
    }));
    EXPECT_TRUE(waitUntil([&] {
        return textOf(window, QStringLiteral("habitStreak")) == QStringLiteral("1");
    })) << "the streak chip shows the service's streak";
    window.photograph(kShots, QStringLiteral("habits_screen"));

    // Its page: the streak and today's cell of the week strip done; a tap on yesterday checks that day in.
    window.click(window.shownItem(row)->findChild<QQuickItem *>(QStringLiteral("habitRowBody")));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/habits/") + id; }));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("habitWeekStrip")) != nullptr; }));
    EXPECT_EQ(textOf(window, QStringLiteral("habitCurrentStreak")), QStringLiteral("1 day"));
    EXPECT_EQ(textOf(window, QStringLiteral("habitDetailProgress")), QStringLiteral("Done"));
    const QDate today = window.context->providers().read(todayAnchorProvider);
    const auto cellKey = [](const QDate &day) {
        return QStringLiteral("week-strip-%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
    };
    QQuickItem *todayCell = window.shownItem(cellKey(today));
    ASSERT_TRUE(todayCell);
    EXPECT_TRUE(todayCell->property("day").toMap().value(QStringLiteral("done")).toBool());
    QQuickItem *yesterdayCell = window.shownItem(cellKey(today.addDays(-1)));
    ASSERT_TRUE(yesterdayCell);
    EXPECT_TRUE(yesterdayCell->property("day").toMap().value(QStringLiteral("beforeCreation")).toBool())
        << "the habit was made today";
    window.photograph(kShots, QStringLiteral("habit_page"));

    // Edit from its page: the editor opens on the habit, and a new schedule is saved with its version.
    const int pageEditor = overlays.topId();
    window.click(window.shownItem(QStringLiteral("habitEdit")));
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != pageEditor; }));
    ASSERT_TRUE(waitUntil([&] {
        return textOf(window, QStringLiteral("habitEditorHeading")) == QStringLiteral("Edit habit");
    }));
    EXPECT_EQ(textOf(window, QStringLiteral("habitNameField")), QStringLiteral("Stretch"));
    const int editing = overlays.topId();
    window.click(window.shownItem(QStringLiteral("segment_weekdays")));
    EXPECT_TRUE(waitUntil([&] {
        return textOf(window, QStringLiteral("habitEditorSummary")) ==
               QStringLiteral("Once · Mon, Tue, Wed, Thu, Fri");
    }));
    // Return in the name field saves (the button may lie below the fold of a long form).
    window.click(window.shownItem(QStringLiteral("habitNameField")));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != editing; }));
    EXPECT_TRUE(waitUntil([&] {
        const auto now = storedHabit(window, QStringLiteral("Stretch"));
        return now && now->at("schedule_type") == "weekdays" &&
               now->at("scheduled_weekdays") == nlohmann::ordered_json({1, 2, 3, 4, 5});
    }));

    // Archive from its page's More menu: it leaves the habits page and is listed as archived;
    // Unarchive brings it back.
    window.click(window.shownItem(QStringLiteral("habitMore")));
    QQuickItem *archive = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (archive = window.shownItem(QStringLiteral("choiceMenuRow_archive"))) != nullptr; }));
    window.click(archive);
    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    EXPECT_TRUE(waitUntil([&] {
        return toasts.current() && toasts.current()->message == QStringLiteral("Archived \"Stretch\"");
    }));
    EXPECT_TRUE(waitUntil([&] {
        const auto now = storedHabit(window, QStringLiteral("Stretch"));
        return now && !now->at("archived_at").is_null();
    }));
    window.context->router()->go(QStringLiteral("/settings/archived-habits"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("archivedHabitsPage")) != nullptr; }));
    ASSERT_TRUE(waitUntil(
        [&] { return textOf(window, QStringLiteral("archiveRowTitle")) == QStringLiteral("Stretch"); }));
    EXPECT_EQ(textOf(window, QStringLiteral("archiveRowSubtitle")),
              QStringLiteral("Mon · Tue · Wed · Thu · Fri"));
    EXPECT_EQ(textOf(window, QStringLiteral("archiveCount")), QStringLiteral("1 item"));
    window.photograph(kShots, QStringLiteral("archived_habits"));
    window.click(window.shownItem(QStringLiteral("archiveRowRestore")));
    EXPECT_TRUE(waitUntil(
        [&] { return toasts.current() && toasts.current()->message == QStringLiteral("Restored Stretch"); }));
    EXPECT_TRUE(waitUntil([&] {
        const auto now = storedHabit(window, QStringLiteral("Stretch"));
        return now && now->at("archived_at").is_null();
    }));
    window.context->router()->go(QStringLiteral("/habits"));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(row) != nullptr; })) << "back on the habits page";
}

// A habit of Ada's as the service stores a created one: a daily yes/no habit unless `fields` say else.
void seedHabit(StandInWindow &window, const char *id, const char *title, int sortOrder,
               const nlohmann::ordered_json &fields = nlohmann::ordered_json::object())
{
    nlohmann::ordered_json row = newHabitRow(window.adaId, title, sortOrder);
    row["id"] = id;
    row.update(fields);
    window.service.entities().create(QStringLiteral("habits"), window.adaId, row);
}

bool skippedToday(StandInWindow &window, const char *id)
{
    const auto row =
        window.service.entities().current(QStringLiteral("habits"), window.adaId, QString::fromLatin1(id));
    return row && row->value("today_skipped", false);
}

class TodayHabitsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        seedHabit(window, "stretch", "Stretch", 0);
        seedHabit(window, "read", "Read", 1);
        seedHabit(window, "walk", "Walk", 2);
        // Several a week, more than once a day: no daily toggle.
        seedHabit(window, "water", "Water", 3,
                  {{"schedule_type", "times_per_period"},
                   {"period", "week"},
                   {"period_target", 3.0},
                   {"allow_multiple_per_day", true}});
        ASSERT_TRUE(window.boot());
        ASSERT_TRUE(window.signIn());
        ASSERT_TRUE(waitUntil([&] { return row("water") != nullptr; }));
    }

    QQuickItem *row(const QString &id) { return window.shownItem(QStringLiteral("habitRow_") + id); }
    QQuickItem *inRow(const QString &id, const QString &name)
    {
        QQuickItem *found = row(id);
        return found ? StandInWindow::shownItem(found, name + QLatin1Char('_') + id) : nullptr;
    }

    // The accessible "Skip" action of the row's swipe; none when the row has no swipe.
    QAccessibleInterface *skipAction(const QString &id)
    {
        QQuickItem *swipe = inRow(id, QStringLiteral("habitSwipe"));
        QQuickItem *action =
            swipe ? StandInWindow::shownItem(swipe, QStringLiteral("swipeActionTrailing")) : nullptr;
        return action ? QAccessible::queryAccessibleInterface(action) : nullptr;
    }

    void longPress(QQuickItem *item)
    {
        QQuickWindow *shown = window.context->window();
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mousePress(shown, Qt::LeftButton, {}, at);
        QTest::qWait(1000);
        QTest::mouseRelease(shown, Qt::LeftButton, {}, at);
    }

    QString toastText()
    {
        const auto toast = window.context->providers().read(toastControllerProvider);
        return toast ? toast->message : QString();
    }

    StandInWindow window;
};

TEST_F(TodayHabitsWindowTest, TheRingChecksInAndTheRowFoldsAway)
{
    EXPECT_EQ(textOf(window, QStringLiteral("habitsCount")), QStringLiteral("4"));
    ASSERT_TRUE(inRow(QStringLiteral("stretch"), QStringLiteral("habitSummary")));
    EXPECT_EQ(inRow(QStringLiteral("stretch"), QStringLiteral("habitSummary"))->property("text").toString(),
              QStringLiteral("Daily"));
    QDir().mkpath(kShots);
    window.photograph(kShots, QStringLiteral("today_habits"));

    QQuickItem *stretch = row(QStringLiteral("stretch"));
    window.click(inRow(QStringLiteral("stretch"), QStringLiteral("habitRing")));
    EXPECT_TRUE(waitUntil([&] { return stretch->property("busy").toBool(); })) << "busy while it completes";
    EXPECT_TRUE(waitUntil([&] { return stretch->property("folded").toBool(); }));
    QTest::qWait(120);
    window.context->window()->grabWindow().save(kShots + QStringLiteral("/today_habit_folding.png"));
    EXPECT_TRUE(waitUntil([&] { return row(QStringLiteral("stretch")) == nullptr; })) << "it leaves Today";
    EXPECT_TRUE(waitUntil([&] {
        const auto now = storedHabit(window, QStringLiteral("Stretch"));
        return now && now->value("today_value", 0.0) == 1.0;
    }));
    EXPECT_TRUE(
        waitUntil([&] { return textOf(window, QStringLiteral("habitsCount")) == QStringLiteral("3"); }));

    // The body opens the habit's page.
    window.click(inRow(QStringLiteral("read"), QStringLiteral("habitBody")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/habits/read"); }));
}

// Presses Tab until the item `accepts` has the keys; false when the walk never reaches one.
bool tabUntil(StandInWindow &window, const std::function<bool(QQuickItem *)> &accepts)
{
    for (int step = 0; step < 200; ++step) {
        QQuickItem *focused = window.context->window()->activeFocusItem();
        if (focused && accepts(focused))
            return true;
        window.press(Qt::Key_Tab);
    }
    return false;
}

bool inside(QQuickItem *item, QQuickItem *holder)
{
    for (QQuickItem *up = item; up; up = up->parentItem()) {
        if (up == holder)
            return true;
    }
    return false;
}

// The rings and the rows work from the keyboard: a ring named after its habit checks it in with
// Space and reads as checked; Enter on a habits-page row opens the habit.
TEST_F(TodayHabitsWindowTest, TheRingsAndRowsWorkFromTheKeyboard)
{
    QQuickItem *todayRing = inRow(QStringLiteral("stretch"), QStringLiteral("habitRing"));
    ASSERT_TRUE(todayRing);
    ASSERT_TRUE(tabUntil(window, [&](QQuickItem *item) { return item == todayRing; })) << "Today's ring is a Tab stop";
    QAccessibleInterface *ring = QAccessible::queryAccessibleInterface(todayRing);
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->text(QAccessible::Name), QStringLiteral("Stretch: Not done. Tap to check in."));
    EXPECT_TRUE(ring->state().checkable);
    EXPECT_FALSE(ring->state().checked);
    window.press(Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] {
        const auto now = storedHabit(window, QStringLiteral("Stretch"));
        return now && now->value("today_value", 0.0) == 1.0;
    }));

    window.context->router()->go(QStringLiteral("/habits"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("habitRow_read")) != nullptr; }));
    QQuickItem *readRow = window.shownItem(QStringLiteral("habitRow_read"));
    QQuickItem *stretchRow = window.shownItem(QStringLiteral("habitRow_stretch"));
    ASSERT_TRUE(stretchRow);
    QQuickItem *stretchRing = StandInWindow::shownItem(stretchRow, QStringLiteral("habitRing"));
    ASSERT_TRUE(stretchRing);
    EXPECT_TRUE(waitUntil([&] {
        QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(stretchRing);
        return shown && shown->state().checked;
    })) << "a done habit's ring reads as checked";
    ASSERT_TRUE(tabUntil(window, [&](QQuickItem *item) {
        return item->objectName() == QStringLiteral("habitRowBody") && inside(item, readRow);
    })) << "a row's body is a Tab stop";
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/habits/read"); }));
}

TEST_F(TodayHabitsWindowTest, ADailyToggleSkipsByLongPressOrSwipeWithUndo)
{
    longPress(inRow(QStringLiteral("read"), QStringLiteral("habitBody")));
    EXPECT_TRUE(waitUntil([&] { return toastText() == QStringLiteral("Skipped Read"); }));
    EXPECT_TRUE(waitUntil([&] { return skippedToday(window, "read"); }));
    EXPECT_TRUE(waitUntil([&] { return row(QStringLiteral("read")) == nullptr; })) << "no longer due today";
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("toastButton_Undo")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("toastButton_Undo")));
    EXPECT_TRUE(waitUntil([&] { return !skippedToday(window, "read"); }));
    EXPECT_TRUE(waitUntil([&] { return row(QStringLiteral("read")) != nullptr; })) << "Undo brings it back";

    QAccessibleInterface *skip = skipAction(QStringLiteral("walk"));
    ASSERT_TRUE(skip && skip->actionInterface());
    EXPECT_EQ(skip->text(QAccessible::Name), QStringLiteral("Skip"));
    skip->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(waitUntil([&] { return skippedToday(window, "walk"); }));
    EXPECT_TRUE(waitUntil([&] { return toastText() == QStringLiteral("Skipped Walk"); }));

    // Several check-ins a week is no daily toggle: neither a swipe nor a long press skips it.
    EXPECT_FALSE(skipAction(QStringLiteral("water")));
    QQuickItem *waterRing = inRow(QStringLiteral("water"), QStringLiteral("habitRing"));
    ASSERT_TRUE(waterRing);
    EXPECT_TRUE(waterRing->isEnabled()) << "its ring still checks in";
    longPress(inRow(QStringLiteral("water"), QStringLiteral("habitBody")));
    QTest::qWait(200);
    EXPECT_FALSE(skippedToday(window, "water"));
    EXPECT_EQ(window.location(), QStringLiteral("/tasks/today"));
}

} // namespace
} // namespace quellory::testing
