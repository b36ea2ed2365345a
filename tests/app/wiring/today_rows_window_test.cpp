// Today's rows in a real main window over the stand-in service, driven as a user would: the row
// menu opens on a right click and its entries reach the service, "Set due date" and the due chip
// open the schedule picker, F2 renames, completing a parent with open subtasks asks first, and
// Enter opens the task.
#include "tests/app/wiring/stand_in_window.h"

#include "app/shell/panel_layout_state.h"
#include "platform/router/router.h"
#include "ui/toast/toast_controller.h"
#include "ui/theme/app_palette.h"

#include <QColor>
#include <QDate>
#include <QDir>
#include <QRectF>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;
using Json = nlohmann::ordered_json;

// An all-day due date as the app writes one: the local day at midnight UTC.
QString allDay(QDate day)
{
    // The zone is only a label here: the local calendar day is written out as it stands, with no
    // conversion, so 5 March 2024 gives "2024-03-05T00:00:00.000Z" whatever zone the machine is
    // in. Tests compare it with stored dates as whole strings, so the milliseconds and the Z have
    // to match too.
    return day.toString(Qt::ISODate) + QStringLiteral("T00:00:00.000Z");
}

// Tasks are seeded straight into the service before signedInOnToday(), the window is then driven
// by clicks and keys, and results are mostly read back from the service's own rows. Each test
// needs a seeded task with the id "water", because signing in waits for that row to show.
class TodayRowsWindowTest : public ::testing::Test {
protected:
    // A task of Ada's, as the service stores a created one; answers its id.
    QString seed(const QString &id, const QString &title, std::optional<QString> parentId = std::nullopt,
                 bool dueToday = true, int dueInDays = 0)
    {
        // dueInDays counts from today, so -2 gives a task two days overdue.
        window.seedTask(id, title, std::move(parentId), dueToday, dueInDays);
        return id;
    }

    std::optional<Json> stored(const QString &id)
    {
        // Read afresh on each call, so it can be polled while a request is under way. It is empty
        // once the service no longer holds the task, which is how a delete is checked.
        return window.service.entities().current(QStringLiteral("tasks"), window.adaId, id);
    }

    QString storedText(const QString &id, const char *field)
    {
        // A missing task, an absent field and a value that is not a string, such as null, all come
        // back as an empty string. For "completed_at" that reads as not completed, but it cannot
        // tell an open task from a deleted one.
        const auto row = stored(id);
        // The type is checked before the value is taken, because asking nlohmann::json for a
        // string where it holds null throws.
        if (!row || !row->contains(field) || !(*row)[field].is_string())
            return {};
        return QString::fromStdString((*row)[field].get<std::string>());
    }

    bool signedInOnToday()
    {
        // The steps run left to right and stop at the first that fails. Only the "water" row is
        // waited for, so a test that uses another row has to wait for that one itself.
        return window.boot() && window.signIn() &&
               waitUntil([&] { return row(QStringLiteral("water")) != nullptr; });
    }

    // Null while the row is not shown. Callers look the row up again inside their waits rather
    // than holding on to the pointer, so they see it come and go.
    QQuickItem *row(const QString &id) const { return window.shownItem(QStringLiteral("taskRow_") + id); }
    QQuickItem *shown(const QString &name) const { return window.shownItem(name); }

    void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton) { window.click(item, button); }

    // Right-clicks the row and runs the menu entry `key`.
    void runMenuEntry(const QString &id, const QString &key)
    {
        // A fatal assertion needs a function returning void and ends only this helper. The calling
        // test carries on to its own checks.
        QQuickItem *target = row(id);
        ASSERT_TRUE(target);
        click(target, Qt::RightButton);
        const QString entry = QStringLiteral("choiceMenuRow_") + key;
        ASSERT_TRUE(waitUntil([&] { return shown(entry) != nullptr; }))
            << "no menu entry " << key.toStdString();
        click(shown(entry));
        // With every overlay gone, the test's next click goes to the page and not to a menu on its
        // way out.
        ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == 0; })) << "the menu stayed open";
    }

    void focusRow(const QString &id)
    {
        QQuickItem *target = row(id);
        ASSERT_TRUE(target);
        // Keys go to the active window and activation is only a request that takes effect later,
        // hence the wait for real focus at the end. The Tab reason makes the focus count as
        // reached from the keyboard.
        window.context->window()->requestActivate();
        target->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return target->hasActiveFocus(); }));
    }

    StandInWindow window;
};

TEST_F(TodayRowsWindowTest, TheRowMenuRunsTomorrowAndDeleteOnTheService)
{
    const QString water = seed(QStringLiteral("water"), QStringLiteral("Water the plants"));
    const QString draft = seed(QStringLiteral("draft"), QStringLiteral("Old draft"));
    ASSERT_TRUE(signedInOnToday());
    ASSERT_TRUE(waitUntil([&] { return row(draft) != nullptr; }));

    // The menu offers only what this window can run.
    click(row(water), Qt::RightButton);
    // One entry is waited for; once it shows, the menu is up and the others are checked without
    // waiting.
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("choiceMenuRow_tomorrow")) != nullptr; }));
    for (const char *key :
         {"complete", "someday", "priority", "rename", "move", "duplicate", "copy_link", "select", "delete"})
        EXPECT_TRUE(shown(QStringLiteral("choiceMenuRow_") + QLatin1String(key))) << key;
    // Absence means something only because the menu is known to be open by now; before that, these
    // checks would pass for any key.
    for (const char *key : {"today", "promote", "skip"})
        EXPECT_FALSE(shown(QStringLiteral("choiceMenuRow_") + QLatin1String(key))) << key;
    click(shown(QStringLiteral("choiceMenuRow_tomorrow")));

    // Run on 31 March 2024, this is "2024-04-01T00:00:00.000Z": moving a task to tomorrow keeps it
    // an all-day one.
    const QString tomorrow = allDay(QDate::currentDate().addDays(1));
    ASSERT_TRUE(waitUntil([&] { return storedText(water, "due_date") == tomorrow; }))
        << storedText(water, "due_date").toStdString();
    EXPECT_TRUE(waitUntil([&] { return row(water) == nullptr; })) << "a task due tomorrow leaves Today";

    runMenuEntry(draft, QStringLiteral("delete"));
    EXPECT_TRUE(waitUntil([&] { return !stored(draft).has_value(); }));
    EXPECT_TRUE(waitUntil([&] { return row(draft) == nullptr; }));
    // The delete took only the task whose menu was open.
    EXPECT_TRUE(stored(water).has_value());
}

TEST_F(TodayRowsWindowTest, TheHoverButtonsOfferThePickersTheWindowHas)
{
    seed(QStringLiteral("water"), QStringLiteral("Water the plants"));
    ASSERT_TRUE(signedInOnToday());
    // The buttons come with the pointer over the row, so it is moved there before any of them is
    // looked for.
    window.hover(row(QStringLiteral("water")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("hoverButton_Set priority")) != nullptr; }));
    EXPECT_TRUE(shown(QStringLiteral("hoverButton_More actions")));
    EXPECT_TRUE(shown(QStringLiteral("hoverButton_Set due date")));
    EXPECT_TRUE(shown(QStringLiteral("hoverButton_Move to location")));

    QTest::qWait(300); // the buttons slide in over 150 ms
    click(shown(QStringLiteral("hoverButton_Set priority")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("choiceMenuRow_high")) != nullptr; }));
    click(shown(QStringLiteral("choiceMenuRow_high")));
    // The choice is stored as soon as it is clicked, with no further step to confirm it.
    EXPECT_TRUE(waitUntil([&] { return storedText(QStringLiteral("water"), "priority") == u"high"; }))
        << storedText(QStringLiteral("water"), "priority").toStdString();
}

// Where the screenshots of the pickers go: build/shots beside the test build.
QString shotPath(const QString &name)
{
    // The macro has to expand to a string literal, as it is joined to the rest of the path at
    // compile time.
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/../shots");
    // Creates missing parent folders as well and succeeds when the folder is already there, so the
    // tests can run in any order or alone.
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

TEST_F(TodayRowsWindowTest, SetDueDateOpensTheSchedulePickerAndThePickedDayReachesTheService)
{
    seed(QStringLiteral("water"), QStringLiteral("Water the plants"));
    ASSERT_TRUE(signedInOnToday());
    window.hover(row(QStringLiteral("water")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("hoverButton_Set due date")) != nullptr; }));
    QTest::qWait(300); // the buttons slide in over 150 ms
    click(shown(QStringLiteral("hoverButton_Set due date")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("schedulePickerHeader")) != nullptr; }));

    // A day of this month on the grid, other than today.
    const QDate today = QDate::currentDate();
    // Both days exist in every month and neither can be today: on the 10th this picks the 20th, on
    // the 16th it picks the 3rd. In the second half of a month the picked day is therefore in the
    // past, which the picker has to accept.
    const QDate target(today.year(), today.month(), today.day() > 15 ? 3 : 20);
    QQuickItem *cell = shown(QStringLiteral("dayCell_") + target.toString(Qt::ISODate));
    ASSERT_TRUE(cell);
    click(cell);
    // The day is stored on the click itself, while the picker is still open.
    EXPECT_TRUE(waitUntil([&] { return storedText(QStringLiteral("water"), "due_date") == allDay(target); }))
        << storedText(QStringLiteral("water"), "due_date").toStdString();
    // The panel stays open for more choices and closes without changing anything more.
    ASSERT_TRUE(shown(QStringLiteral("schedulePickerHeader")));
    click(shown(QStringLiteral("scheduleClose")));
    EXPECT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));
    EXPECT_EQ(storedText(QStringLiteral("water"), "due_date"), allDay(target));
}

TEST_F(TodayRowsWindowTest, ACustomTimeFromTheTimeDialogReachesTheService)
{
    seed(QStringLiteral("water"), QStringLiteral("Water the plants"));
    ASSERT_TRUE(signedInOnToday());
    window.hover(row(QStringLiteral("water")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("hoverButton_Set due date")) != nullptr; }));
    QTest::qWait(300);
    click(shown(QStringLiteral("hoverButton_Set due date")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("time_custom")) != nullptr; }));
    click(shown(QStringLiteral("time_custom")));
    // The dialog opens on 9:00 (no time yet); one hour later and two steps of five minutes.
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("timeDialogOk")) != nullptr; }));
    click(shown(QStringLiteral("timeDialogHourUp")));
    click(shown(QStringLiteral("timeDialogMinuteUp")));
    click(shown(QStringLiteral("timeDialogMinuteUp")));
    click(shown(QStringLiteral("timeDialogOk")));
    // Waits for any change from the seeded all-day value, since the exact string depends on the
    // machine's zone: 10:10 at two hours ahead of UTC is 08:10 in UTC.
    ASSERT_TRUE(waitUntil(
        [&] { return storedText(QStringLiteral("water"), "due_date") != allDay(QDate::currentDate()); }));
    const auto due = DateTime::tryParse(storedText(QStringLiteral("water"), "due_date"));
    ASSERT_TRUE(due) << storedText(QStringLiteral("water"), "due_date").toStdString();
    // Day and time are compared only after conversion to local time. At thirteen hours ahead of
    // UTC, 10:10 local is 21:10 of the day before in UTC, so even the date would differ if read
    // unconverted.
    const DateTime local = due->toLocal();
    EXPECT_EQ(QDate(local.year(), local.month(), local.day()), QDate::currentDate());
    // From the dialog's 9:00, one press of the hour makes 10:00 and two of the minutes make 10:05,
    // then 10:10.
    EXPECT_EQ(local.hour(), 10);
    EXPECT_EQ(local.minute(), 10);
    // An all-day date also carries a clock time, midnight, so this flag is what marks the task as
    // timed. A missing flag reads as false and fails the check.
    EXPECT_EQ(stored(QStringLiteral("water"))->value("has_due_time", false), true);
    // The panel stays open on its custom time.
    EXPECT_TRUE(shown(QStringLiteral("schedulePickerHeader")));
}

TEST_F(TodayRowsWindowTest, TheDueChipOpensTheSchedulePicker)
{
    seed(QStringLiteral("water"), QStringLiteral("Water the plants"));
    seed(QStringLiteral("late"), QStringLiteral("Send the invoice"), std::nullopt, true, -2);
    ASSERT_TRUE(signedInOnToday());
    ASSERT_TRUE(waitUntil([&] { return row(QStringLiteral("late")) != nullptr; }));
    // Searched for inside this one row, so a chip of the same name in another row cannot be taken
    // for it.
    QQuickItem *chip = window.shownItem(row(QStringLiteral("late")), QStringLiteral("dueGroup"));
    ASSERT_TRUE(chip) << "an overdue task shows its date";
    click(chip);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("schedulePickerHeader")) != nullptr; }));
    // It opens on the task's day; "Tomorrow" moves it there.
    const QDate due = QDate::currentDate().addDays(-2);
    // On the 1st or 2nd of a month this day lies in the month before, so the cell is found only if
    // the picker opens where the task's date is and not simply on today.
    QQuickItem *dueCell = shown(QStringLiteral("dayCell_") + due.toString(Qt::ISODate));
    ASSERT_TRUE(dueCell);
    EXPECT_TRUE(dueCell->property("selected").toBool());
    click(shown(QStringLiteral("quickDay_tomorrow")));
    EXPECT_TRUE(waitUntil([&] {
        return storedText(QStringLiteral("late"), "due_date") == allDay(QDate::currentDate().addDays(1));
    })) << storedText(QStringLiteral("late"), "due_date").toStdString();
    // Escape only closes the picker; the new day was stored before it.
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));
}

// The picker and its date dialog at both widths and in both themes; the pictures go to build/shots.
TEST_F(TodayRowsWindowTest, ThePickerAndItsDateDialogOpenAtEveryWidthAndTheme)
{
    // Overdue, so its row shows the due chip at every width.
    seed(QStringLiteral("water"), QStringLiteral("Water the plants"), std::nullopt, true, -1);
    ASSERT_TRUE(signedInOnToday());
    // The four rounds share one task, so the time and the repeat set in one round are still there
    // in the next. The steps below have to work from either state.
    for (const int width : {1280, 480}) {
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            // Gives for example "480_dark", used both to name the failing round and to keep the
            // rounds' pictures from overwriting each other.
            const QString suffix =
                QString::number(width) + (mode == ThemeMode::dark ? u"_dark"_qs : u"_light"_qs);
            SCOPED_TRACE(suffix.toStdString());
            window.context->window()->resize(width, 800);
            window.context->themeMode().set(mode);
            QTest::qWait(300); // the page lays out again
            QQuickItem *chip = window.shownItem(row(QStringLiteral("water")), QStringLiteral("dueGroup"));
            ASSERT_TRUE(chip);
            click(chip);
            ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("schedulePickerHeader")) != nullptr; }));
            click(shown(QStringLiteral("time_morning")));
            // The REPEAT row switches; the task may repeat already from the round before.
            if (!shown(QStringLiteral("end_never")))
                click(shown(QStringLiteral("repeat_on")));
            // Needed on both paths: the repeat's end choices appear some time after the switch is
            // clicked, and are there already when it was on.
            ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("end_never")) != nullptr; }));
            QTest::qWait(600); // the popover and the colours settle
            window.context->window()->grabWindow().save(
                shotPath(u"schedule_picker_"_qs + suffix + u".png"_qs));

            // The repeat's end lies below the fold of the popover: scroll to it.
            QQuickItem *scroller = shown(QStringLiteral("overlayScroller"));
            ASSERT_TRUE(scroller);
            // Scrolled to the end until the item shows whole: the popover grows a frame or more after
            // a row appears, and a click below the fold lands on nothing.
            const auto scrolledTo = [&](QQuickItem *item) {
                return waitUntil([&] {
                    // The furthest scroll position is the content's height less the visible
                    // height: 900 in a view of 700 gives 200. The lower bound of 0 covers content
                    // that fits. It is set again on each poll because the content's height may
                    // have grown since the last one.
                    scroller->setProperty(
                        "contentY",
                        std::max(0.0, scroller->property("contentHeight").toDouble() - scroller->height()));
                    // The item's box in the coordinates of the visible area, with the scrolling
                    // already taken into account. It is therefore compared with the scroller's
                    // height and not with the content's.
                    const QRectF box =
                        item->mapRectToItem(scroller, QRectF(0, 0, item->width(), item->height()));
                    return box.top() >= 0 && box.bottom() <= scroller->height();
                });
            };
            ASSERT_TRUE(scrolledTo(shown(QStringLiteral("end_onDate"))));
            window.context->window()->grabWindow().save(
                shotPath(u"schedule_picker_repeat_"_qs + suffix + u".png"_qs));
            click(shown(QStringLiteral("end_onDate")));
            ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("endDate_pick")) != nullptr; }));
            ASSERT_TRUE(scrolledTo(shown(QStringLiteral("endDate_pick"))));
            click(shown(QStringLiteral("endDate_pick")));
            ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("dateDialogOk")) != nullptr; }));
            QTest::qWait(600);
            window.context->window()->grabWindow().save(shotPath(u"date_dialog_"_qs + suffix + u".png"_qs));
            click(shown(QStringLiteral("dateDialogCancel")));
            // The picker is still open beneath the dialog, so the overlay count would not reach
            // zero here; the dialog's own button is watched instead.
            ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("dateDialogOk")) == nullptr; }));
            // The steps above left the popover scrolled to its end; it goes back to the top before
            // the close button is clicked.
            scroller->setProperty("contentY", 0);
            QTest::qWait(100);
            click(shown(QStringLiteral("scheduleClose")));
            ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));
        }
    }
}

// The picker of a timed task stays inside the window at both widths: its panel's box lies within
// the window's, whether the time is picked in it or the task was timed before it opened, and for a
// row near the top of the list as for one far down it.
TEST_F(TodayRowsWindowTest, ATimedTasksPickerStaysInsideTheWindow)
{
    // Ten overdue tasks in all, each with a due chip to click, make the list long enough to have
    // rows both near the top and far down.
    seed(QStringLiteral("water"), QStringLiteral("Water the plants"), std::nullopt, true, -1);
    QStringList ids{QStringLiteral("water")};
    for (int i = 0; i < 9; ++i)
        ids << seed(QStringLiteral("chore%1").arg(i), QStringLiteral("Chore %1").arg(i), std::nullopt, true, -1);
    ASSERT_TRUE(signedInOnToday());
    // The rows shown highest and lowest in the window.
    const auto rowsByHeight = [&] {
        QStringList shownIds;
        // Rows that are not shown are skipped, and so are those starting in the window's last 40
        // pixels: at a height of 800 a row has to begin above 760, so that its chip can be
        // clicked.
        for (const QString &id : ids)
            if (QQuickItem *task = row(id); task && task->mapToScene({}).y() < window.context->window()->height() - 40)
                shownIds << id;
        // Sorted by where the rows are drawn, since the order of seeding need not be the order on
        // screen.
        std::sort(shownIds.begin(), shownIds.end(), [&](const QString &a, const QString &b) {
            return row(a)->mapToScene({}).y() < row(b)->mapToScene({}).y();
        });
        return shownIds;
    };
    // Returns an empty string when the panel fits and a description of its box when it does not,
    // so that a failed comparison prints the position and size.
    const auto panelInside = [&] {
        QQuickItem *panel = shown(QStringLiteral("overlayPanel"));
        if (!panel)
            return std::string("no panel");
        const QRectF box = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
        // This rectangle hides the fixture's member of the same name for the rest of the lambda,
        // which is why the member is reached through this.
        const QRectF window(QPointF(0, 0), this->window.context->window()->size());
        // Edges may touch: a panel flush with the window's border still counts as inside.
        if (window.contains(box))
            return std::string();
        return "panel at " + std::to_string(box.x()) + "," + std::to_string(box.y()) + " size " +
               std::to_string(box.width()) + "x" + std::to_string(box.height());
    };
    for (const int width : {1280, 480}) {
        SCOPED_TRACE(width);
        window.context->window()->resize(width, 800);
        QTest::qWait(300);
        // Worked out again for each width, because the layout decides which rows are on screen.
        const QStringList byHeight = rowsByHeight();
        // With fewer than two rows, the first and the last would be the same one and the low
        // position would go untested.
        ASSERT_GE(byHeight.size(), 2);
        // The order of the pairs matters: for each row the first visit picks a time and leaves the
        // task timed, and the second opens it in that state. Swapped, the first "timed before"
        // visit would open a task that has no time yet.
        for (const auto &[id, timedBefore] : {std::pair{byHeight.front(), false}, std::pair{byHeight.front(), true},
                                               std::pair{byHeight.back(), false}, std::pair{byHeight.back(), true}}) {
            SCOPED_TRACE(id.toStdString() + (timedBefore ? ", timed before" : ", time picked"));
            QQuickItem *task = row(id);
            ASSERT_TRUE(task);
            QQuickItem *chip = window.shownItem(task, QStringLiteral("dueGroup"));
            ASSERT_TRUE(chip);
            click(chip);
            ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("schedulePickerHeader")) != nullptr; }));
            if (!timedBefore)
                click(shown(QStringLiteral("time_morning")));
            QTest::qWait(600); // the popover settles
            // Not fatal, so the picture is still saved when the panel sticks out. A file is named
            // for example "schedule_picker_timed_water_480_reopened.png".
            EXPECT_EQ(panelInside(), std::string());
            window.context->window()->grabWindow().save(
                shotPath(u"schedule_picker_timed_"_qs + id + u"_"_qs + QString::number(width) +
                         (timedBefore ? u"_reopened"_qs : u""_qs) + u".png"_qs));
            click(shown(QStringLiteral("scheduleClose")));
            ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));
        }
    }
}

TEST_F(TodayRowsWindowTest, ThePriorityFlagsTakeTheColoursOfTheThemeInForce)
{
    seed(QStringLiteral("water"), QStringLiteral("Water the plants"));
    ASSERT_TRUE(signedInOnToday());
    const struct {
        const char *name;
        ThemeMode mode;
        const AppPalette &palette;
    } themes[] = {
        {"dark", ThemeMode::dark, AppPalette::dark()},
        {"light", ThemeMode::light, AppPalette::light()},
    };
    for (const auto &theme : themes) {
        SCOPED_TRACE(theme.name);
        // Set before the menu is opened, so its entries are made with this theme's colours.
        window.context->themeMode().set(theme.mode);
        click(row(QStringLiteral("water")), Qt::RightButton);
        ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("choiceMenuRow_priority")) != nullptr; }));
        click(shown(QStringLiteral("choiceMenuRow_priority")));
        ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("choiceMenuRow_high")) != nullptr; }));
        const struct {
            const char *value;
            QColor flag;
        } flags[] = {
            {"high", theme.palette.priorityHigh.color()},
            {"medium", theme.palette.priorityMedium.color()},
            {"low", theme.palette.priorityLow.color()},
        };
        for (const auto &flag : flags) {
            QQuickItem *entry = shown(QStringLiteral("choiceMenuRow_") + QLatin1String(flag.value));
            ASSERT_TRUE(entry) << flag.value;
            // The colour is read from the data the entry was built with, not from the pixels
            // drawn.
            const QString colour =
                entry->property("modelData").toMap().value(QStringLiteral("iconColor")).toString();
            // Compared as colours and not as text, so the spelling does not matter: "#FF0000" and
            // "#ff0000" are equal.
            EXPECT_EQ(QColor(colour), flag.flag) << flag.value << " " << colour.toStdString();
        }
        window.press(Qt::Key_Escape);
        // The count can reach zero while the closing entries are still shown. Without the second
        // wait below, the next round could find an old entry and read the previous theme's colour
        // from it.
        ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));
        // Gone once its exit has played.
        ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("choiceMenuRow_high")) == nullptr; }));
    }
}

TEST_F(TodayRowsWindowTest, F2RenamesTheTaskOnTheService)
{
    seed(QStringLiteral("water"), QStringLiteral("Water the plants"));
    ASSERT_TRUE(signedInOnToday());
    focusRow(QStringLiteral("water"));
    window.press(Qt::Key_F2);
    QQuickItem *field = nullptr;
    // Focus is waited for as well as the field itself, since keys typed before it has focus would
    // go elsewhere.
    ASSERT_TRUE(waitUntil([&] {
        field = shown(QStringLiteral("renameField"));
        return field && field->hasActiveFocus();
    }));
    // The whole title is selected, so typing replaces it.
    window.type(QStringLiteral("Water the ferns"));
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return storedText(QStringLiteral("water"), "title") == u"Water the ferns"; }))
        << storedText(QStringLiteral("water"), "title").toStdString();
    // Not waited for: by the time the new title is stored, the field has to be gone.
    EXPECT_FALSE(shown(QStringLiteral("renameField")));
}

TEST_F(TodayRowsWindowTest, CompletingAParentWithOpenSubtasksAsksAndCompleteAllCompletesAllThree)
{
    seed(QStringLiteral("water"), QStringLiteral("Water the plants"));
    const QString trip = seed(QStringLiteral("trip"), QStringLiteral("Plan the trip"));
    // The subtasks are seeded without being due today, so the parent's row is the one to wait for
    // and click.
    const QString flights = seed(QStringLiteral("flights"), QStringLiteral("Book flights"), trip, false);
    const QString hotel = seed(QStringLiteral("hotel"), QStringLiteral("Book the hotel"), trip, false);
    ASSERT_TRUE(signedInOnToday());
    ASSERT_TRUE(waitUntil([&] { return row(trip) != nullptr; }));

    QQuickItem *check = window.shownItem(row(trip), QStringLiteral("checkArea"));
    ASSERT_TRUE(check);
    click(check);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("dialogButton_all")) != nullptr; }))
        << "completing a parent with open subtasks asks first";
    EXPECT_TRUE(shown(QStringLiteral("dialogButton_parentOnly")));
    EXPECT_TRUE(shown(QStringLiteral("dialogButton_cancel")));
    // Meaningful only while the question is still open, so it comes before the click on the
    // answer.
    EXPECT_TRUE(storedText(trip, "completed_at").isEmpty()) << "nothing is sent before the answer";
    click(shown(QStringLiteral("dialogButton_all")));

    // Each task is waited for by itself, so the completions may reach the service in any order.
    for (const QString &id : {trip, flights, hotel})
        EXPECT_TRUE(waitUntil([&] { return !storedText(id, "completed_at").isEmpty(); })) << id.toStdString();
    // The unrelated task shows that "all" means the parent and its subtasks, not everything on the
    // page.
    EXPECT_TRUE(storedText(QStringLiteral("water"), "completed_at").isEmpty());
}

// A daily task completed offline moves on to tomorrow at once, as the service will move it: it is
// not lost from the lists until the outbox is sent, and back online the service moves it too.
TEST_F(TodayRowsWindowTest, ARepeatingTaskCompletedOfflineMovesOnToItsNextDay)
{
    seed(QStringLiteral("water"), QStringLiteral("Water the plants"));
    // Made to repeat before signing in, so the window's first load already has it as a daily task:
    // due on 5 March, its next day is 6 March.
    window.service.entities().update(QStringLiteral("tasks"), window.adaId, QStringLiteral("water"),
                                     {{"is_recurring", true},
                                      {"recurrence_frequency", "daily"},
                                      {"recurrence_interval", 1},
                                      {"recurrence_schedule_type", "fixed"}});
    ASSERT_TRUE(signedInOnToday());
    // Read from the service before going offline; both later comparisons measure against this
    // value.
    const QString today = storedText(QStringLiteral("water"), "due_date");
    ASSERT_TRUE(window.setOnline(false));
    click(window.shownItem(row(QStringLiteral("water")), QStringLiteral("checkArea")));
    ASSERT_TRUE(waitUntil([&] { return row(QStringLiteral("water")) == nullptr; })) << "it leaves today";

    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    // The kind of action is checked in the same poll as the toast, because std::get on a variant
    // holding another kind throws.
    ASSERT_TRUE(waitUntil(
        [&] { return toasts.current() && std::holds_alternative<ToastUndoAction>(toasts.current()->action); }));
    // Copied out of the toast, so it can still be run after the page changes below, whether or not
    // the toast is still up.
    const UndoAction undo = std::get<ToastUndoAction>(toasts.current()->action).undo;

    window.context->router()->go(QStringLiteral("/tasks/tomorrow"));
    EXPECT_TRUE(waitUntil([&] { return row(QStringLiteral("water")) != nullptr; }))
        << "it waits on its next day";
    // A fixed pause, because polling cannot show that something does not happen: a request sent by
    // mistake gets time to arrive before the date is compared.
    QTest::qWait(200);
    EXPECT_EQ(storedText(QStringLiteral("water"), "due_date"), today) << "nothing reached the service yet";

    // Undone, still offline: back on today.
    QCoro::waitFor(toasts.runUndo(undo));
    // The window is still on Tomorrow, so the row has to leave here before it is looked for on
    // Today.
    EXPECT_TRUE(waitUntil([&] { return row(QStringLiteral("water")) == nullptr; }));
    window.context->router()->go(QStringLiteral("/tasks/today"));
    ASSERT_TRUE(waitUntil([&] { return row(QStringLiteral("water")) != nullptr; })) << "undone, it is due today";

    // Completed again, then back online.
    QTest::qWait(1600); // the completion guard of the first press
    // The row is looked up anew, as the pages have changed since the first press.
    click(window.shownItem(row(QStringLiteral("water")), QStringLiteral("checkArea")));
    ASSERT_TRUE(waitUntil([&] { return row(QStringLiteral("water")) == nullptr; }));
    ASSERT_TRUE(window.setOnline(true));
    // Only a change of date is required; which day the service chose is not checked.
    EXPECT_TRUE(waitUntil([&] { return storedText(QStringLiteral("water"), "due_date") != today; }))
        << "the outbox sends the completion";
}

TEST_F(TodayRowsWindowTest, RowsAreTallerOnNarrowWindows)
{
    seed(QStringLiteral("water"), QStringLiteral("Water the plants"));
    ASSERT_TRUE(signedInOnToday());
    // Window width with the row height expected at it: 44 at 480 wide, 28 at 1280. Going from
    // narrow to wide makes the second round a real change of layout.
    for (const auto &[width, height] : {std::pair{480, 44}, std::pair{1280, 28}}) {
        SCOPED_TRACE(width);
        window.context->window()->resize(width, 800);
        // The new height follows the resize with some delay, and the row may be missing for a
        // moment, so both are polled.
        EXPECT_TRUE(waitUntil([&] {
            QQuickItem *shownRow = row(QStringLiteral("water"));
            return shownRow && shownRow->property("rowHeight").toInt() == height;
        }));
    }
}

TEST_F(TodayRowsWindowTest, EnterOpensTheTask)
{
    seed(QStringLiteral("water"), QStringLiteral("Water the plants"));
    ASSERT_TRUE(signedInOnToday());
    focusRow(QStringLiteral("water"));
    window.press(Qt::Key_Return);
    // The cast gives null for an object of another type, and the assertion then stops the test
    // before the pointer is used in the wait.
    auto *panels = qobject_cast<PanelLayoutState *>(window.context->shell()->panels());
    ASSERT_TRUE(panels);
    // In the docked detail panel when it fits beside the page, else as the task's own page.
    EXPECT_TRUE(waitUntil([&] {
        // Either outcome passes, so the test does not depend on how wide the window happens to be.
        return window.location() == u"/tasks/water" ||
               (panels->detailVisible() && panels->detailContentId() == u"water");
    })) << window.location().toStdString();
}

} // namespace
} // namespace quellory
