// The month picker and the schedule panel drawn in a window with a small test body, driven by
// clicks: what is shown for the state, and what each click reports.
#include "ui/pickers/schedule_picker_model.h"

#include "core/time/app_clock.h"
#include "tests/support/qml_items.h"
#include "ui/theme/theme.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// A statically linked QML plugin has to be referenced from code, or the linker may drop it and the
// import in the QML below would not resolve.
Q_IMPORT_QML_PLUGIN(Quellory_Ui_PickersPlugin)

namespace quellory {
namespace {

// The picker and the panel share no state here: the picker writes picked and selected, while the
// panel works through panelModel. The day handler builds a new array with concat, because pushing
// into the old one would not signal a property change. It also feeds the day back into
// selectedDate, which is how a pick becomes the selection.
const char *const windowQml = R"(
import QtQuick
import Quellory.Ui.Pickers

Window {
    id: window
    required property QtObject appTheme
    required property SchedulePickerModel panelModel
    property var picked: []
    property string selected: "2025-03-05"
    width: 700
    height: 900

    MonthDatePicker {
        objectName: "picker"
        width: 280
        theme: window.appTheme
        selectedDate: window.selected
        onDateSelected: date => {
            window.picked = window.picked.concat([date])
            window.selected = date
        }
    }
    SchedulePickerPanel {
        objectName: "panel"
        x: 320
        width: 320
        theme: window.appTheme
        model: window.panelModel
    }
}
)";

using testing::findItem;

// Each test calls open() first, then looks items up with shown() and acts through click(). The
// panel's results are read from reports, in the order the model sent them, and the month picker's
// from the window's picked property.
class SchedulePanelQmlTest : public ::testing::Test {
protected:
    // Returns void because the ASSERT macros leave the function with a plain return.
    void open(ScheduleInputs inputs)
    {
        SchedulePickerPorts ports;
        ports.report = [this](const ScheduleSelection &selection) { reports.push_back(selection); };
        ports.defaultReminders = [] { return QList<qint64>{15}; };
        // The model has to exist before the window, whose panelModel is a required property set at
        // creation.
        model = std::make_unique<SchedulePickerModel>(inputs, std::move(ports));
        // The engine looks for the Quellory.Ui.Pickers module under this resource directory.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // The source comes from memory; the URL serves as the base for relative names and as the
        // file name in error messages.
        component.setData(windowQml, QUrl(QStringLiteral("qrc:/schedule_panel_test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // Required properties must be given at creation, since setting them afterwards is too late
        // and creation fails. The cast gives null if the root object is not a window, which the
        // next assertion catches.
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("appTheme"), QVariant::fromValue(&theme)},
             {QStringLiteral("panelModel"), QVariant::fromValue(static_cast<QObject *>(model.get()))}})));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Gives null both for an item that does not exist and for one that is hidden, itself or
    // through a parent. Tests can thus ask whether a section is on screen without depending on how
    // the panel leaves it out.
    QQuickItem *shown(const QString &name) const
    {
        QQuickItem *item = findItem(window->contentItem(), name);
        return item && item->isVisible() ? item : nullptr;
    }

    // Clicks the named item where it is drawn: a section that a click showed or hid moves the sections
    // below it only when the window next lays out and draws, so the frame is drawn first (at once,
    // without turning the event loop).
    void click(const QString &name)
    {
        window->grabWindow();
        QQuickItem *item = shown(name);
        ASSERT_TRUE(item) << name.toStdString();
        // The centre is mapped through the item's parents into scene coordinates, which are what
        // the window's mouse events use.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    // Today is 10 March 2025 on this device.
    ManualClock clock{DateTime::local(2025, 3, 10, 12).toTimePoint()};
    // Refers to clock, so it is declared after it and is gone before it. While it lives, code that
    // asks AppClock gets the fixed day.
    AppClock::Override useClock{clock};
    Theme theme;
    QQmlEngine engine;
    std::vector<ScheduleSelection> reports;
    std::unique_ptr<SchedulePickerModel> model;
    // Declared last so that it is destroyed first: its items are still bound to the model and the
    // theme and belong to the engine.
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(SchedulePanelQmlTest, TheMonthPickerShowsItsWeeksAndReportsTheTappedDay)
{
    open({});
    QQuickItem *picker = shown(QStringLiteral("picker"));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->property("title").toString(), QStringLiteral("Mar 2025"));
    // Weeks start on Monday and 1 March 2025 is a Saturday, so five days of February lead the
    // grid: 5 + 31 = 36 cells need six rows. This is why 28 February has a cell below.
    EXPECT_EQ(picker->property("rowCount").toInt(), 6);
    QQuickItem *cell = shown(QStringLiteral("dayCell_2025-03-05"));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->property("selected").toBool());
    EXPECT_EQ(cell->property("label").toString(), QStringLiteral("5 March"));
    EXPECT_EQ(shown(QStringLiteral("dayCell_2025-02-28"))->property("label").toString(), QStringLiteral("28 February"));
    EXPECT_EQ(cell->height(), theme.rowHeight());

    // Enter on a focused day picks it, and the day keeps the focus.
    window->requestActivate();
    // Key events go to the focused item only in an active window, so the test waits for activation
    // before it sets the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QQuickItem *twelfth = shown(QStringLiteral("dayCell_2025-03-12"));
    ASSERT_TRUE(twelfth);
    twelfth->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(window->property("picked").toStringList(), QStringList{QStringLiteral("2025-03-12")});
    // The cell is looked up again instead of using the earlier pointer, so the check does not
    // depend on the cells surviving the pick.
    EXPECT_TRUE(shown(QStringLiteral("dayCell_2025-03-12"))->property("selected").toBool());
    EXPECT_TRUE(shown(QStringLiteral("dayCell_2025-03-12"))->hasActiveFocus());
    window->setProperty("picked", QStringList());

    // 2 April sits in March's last row, 31 March to 6 April. Picking it changes the selected date,
    // and the month shown follows.
    click(QStringLiteral("dayCell_2025-04-02"));
    EXPECT_EQ(window->property("picked").toStringList(), QStringList{QStringLiteral("2025-04-02")});
    EXPECT_EQ(picker->property("title").toString(), QStringLiteral("Apr 2025"));
    click(QStringLiteral("previousMonth"));
    click(QStringLiteral("previousMonth"));
    EXPECT_EQ(picker->property("title").toString(), QStringLiteral("Feb 2025"));
    // February 2025 also starts on a Saturday: 5 + 28 = 33 cells fit in five rows.
    EXPECT_EQ(picker->property("rowCount").toInt(), 5);
    EXPECT_EQ(window->property("picked").toStringList().size(), 1) << "the header buttons report nothing";
}

TEST_F(SchedulePanelQmlTest, ThePanelShowsTheSectionsTheStateCallsFor)
{
    ScheduleInputs inputs;
    inputs.showRepeat = false;
    open(inputs);
    EXPECT_FALSE(shown(QStringLiteral("scheduleClear"))) << "nothing to clear";
    EXPECT_FALSE(shown(QStringLiteral("timeChoices"))) << "no time without a day";
    EXPECT_FALSE(shown(QStringLiteral("repeat_on"))) << "the repeat section is not offered";

    click(QStringLiteral("quickDay_tomorrow"));
    ASSERT_EQ(reports.size(), 1u);
    // A day without a time is reported as local midnight of that day, counted from the fixed 10
    // March.
    EXPECT_EQ(reports[0].dateTime, DateTime::local(2025, 3, 11));
    EXPECT_TRUE(shown(QStringLiteral("scheduleClear")));
    EXPECT_FALSE(shown(QStringLiteral("reminderChoices"))) << "reminders need a time";

    click(QStringLiteral("time_morning"));
    ASSERT_EQ(reports.size(), 2u) << "a time choice is one report";
    EXPECT_EQ(reports[1].dateTime, DateTime::local(2025, 3, 11, 9));
    // The first time given to the task brings in the default reminders, here the 15 set up in
    // open().
    EXPECT_EQ(reports[1].reminderOffsets, QList<qint64>{15});
    EXPECT_TRUE(shown(QStringLiteral("durationChoices")));
    EXPECT_TRUE(shown(QStringLiteral("reminder_15"))->property("selected").toBool());

    click(QStringLiteral("duration_oneHour"));
    EXPECT_EQ(reports.back().durationMinutes, 60);
    // Removing the time also drops the hour chosen just above, since a duration needs a start.
    click(QStringLiteral("time_none"));
    EXPECT_FALSE(reports.back().hasTime);
    EXPECT_FALSE(reports.back().durationMinutes);
    EXPECT_FALSE(shown(QStringLiteral("durationChoices")));

    click(QStringLiteral("scheduleClear"));
    EXPECT_TRUE(reports.back().cleared);
}

TEST_F(SchedulePanelQmlTest, TheRepeatSectionFollowsTheRule)
{
    ScheduleInputs inputs;
    inputs.dateTime = DateTime::utc(2025, 3, 5); // a Wednesday
    open(inputs);
    EXPECT_FALSE(shown(QStringLiteral("frequency_weekly")));
    click(QStringLiteral("repeat_on"));
    ASSERT_TRUE(reports.back().rule);
    // Weekdays count from Monday as 0, so Wednesday is 2 and weekday_4 is Friday.
    EXPECT_EQ(reports.back().rule->weekdays, QList<qint64>{2});
    EXPECT_TRUE(shown(QStringLiteral("weekday_2"))->property("selected").toBool());
    click(QStringLiteral("weekday_4"));
    EXPECT_EQ(reports.back().rule->weekdays, (QList<qint64>{2, 4}));
    click(QStringLiteral("frequency_monthly"));
    EXPECT_FALSE(shown(QStringLiteral("weekday_2")));
    click(QStringLiteral("monthAnchor_weekday"));
    // The week comes from the date: 5 March is the month's first Wednesday, so (5 - 1) / 7 + 1 =
    // 1.
    EXPECT_EQ(reports.back().rule->monthWeek, 1);
    click(QStringLiteral("end_afterCount"));
    // Choosing an end by count starts at 10, and the up button then adds one.
    EXPECT_EQ(reports.back().rule->endCount, 10);
    click(QStringLiteral("endCountUp"));
    EXPECT_EQ(reports.back().rule->endCount, 11);
}

// Gives an empty name when nothing has the focus, so a comparison fails with a readable message
// instead of following a null pointer.
QString focusedName(QQuickWindow *window)
{
    QQuickItem *focused = window->activeFocusItem();
    return focused ? focused->objectName() : QString();
}

// The month's days are one Tab stop: the arrows move the focused day, Page Down the month, Enter
// picks the day reached; Tab leaves the grid.
TEST_F(SchedulePanelQmlTest, TheMonthGridIsOneTabStopWalkedByArrows)
{
    open({});
    window->requestActivate();
    QQuickItem *picker = shown(QStringLiteral("picker"));
    ASSERT_TRUE(picker);
    // Searched from the picker rather than the window, so that a grid in the panel beside it
    // cannot be taken for this one.
    QQuickItem *grid = findItem(picker, QStringLiteral("monthGrid"));
    ASSERT_TRUE(grid);
    int stops = 0;
    for (QQuickItem *cell : grid->childItems())
        stops += cell->activeFocusOnTab() ? 1 : 0;
    EXPECT_EQ(stops, 1);
    QMetaObject::invokeMethod(picker, "focusDay");
    EXPECT_EQ(focusedName(window.get()), QStringLiteral("dayCell_2025-03-05")) << "the selected day";
    struct Step {
        Qt::Key key;
        const char *focused;
    };
    // The steps build on each other, each starting from the day the last one reached: 5, 6, 13,
    // 12, 5. Home and End then go to that week's Monday the 3rd and Sunday the 9th, and Page Down
    // keeps the day number in the next month.
    const Step steps[] = {
        {Qt::Key_Right, "dayCell_2025-03-06"}, {Qt::Key_Down, "dayCell_2025-03-13"},
        {Qt::Key_Left, "dayCell_2025-03-12"},  {Qt::Key_Up, "dayCell_2025-03-05"},
        {Qt::Key_Home, "dayCell_2025-03-03"},  {Qt::Key_End, "dayCell_2025-03-09"},
        {Qt::Key_PageDown, "dayCell_2025-04-09"},
    };
    for (const Step &step : steps) {
        QTest::keyClick(window.get(), step.key);
        EXPECT_EQ(focusedName(window.get()), QString::fromLatin1(step.focused)) << step.focused;
    }
    EXPECT_EQ(picker->property("title").toString(), QStringLiteral("Apr 2025"));
    QQuickItem *focused = window->activeFocusItem();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->property("label").toString(), QStringLiteral("9 April")) << "what a screen reader hears";
    QTest::keyClick(window.get(), Qt::Key_Return);
    // A single entry shows that walking the grid picked nothing on the way; only Enter reported a
    // day.
    EXPECT_EQ(window->property("picked").toStringList(), QStringList{QStringLiteral("2025-04-09")});
    QTest::keyClick(window.get(), Qt::Key_Tab);
    EXPECT_FALSE(focusedName(window.get()).startsWith(QLatin1String("dayCell_"))) << "Tab leaves the days";
}

// Opened as an overlay's content, the panel hands the keys to the month's day at once.
TEST_F(SchedulePanelQmlTest, TheOpenedPanelHasTheKeysOnItsDay)
{
    open({});
    QQmlComponent component(&engine);
    // The surface gets its model inside the content object. The parentheses around the braces make
    // QML read an object literal and not a block of statements.
    component.setData(R"(
import QtQuick
import Quellory.Ui.Pickers

Window {
    id: popup
    required property QtObject appTheme
    required property SchedulePickerModel panelModel
    width: 360
    height: 900

    SchedulePickerSurface {
        objectName: "surface"
        theme: popup.appTheme
        content: ({ model: popup.panelModel })
    }
}
)",
                      QUrl(QStringLiteral("qrc:/schedule_surface_test.qml")));
    // A local owner, so this second window is destroyed before the fixture's model, theme and
    // engine that it uses.
    std::unique_ptr<QQuickWindow> popup(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
        {{QStringLiteral("appTheme"), QVariant::fromValue(&theme)},
         {QStringLiteral("panelModel"), QVariant::fromValue(static_cast<QObject *>(model.get()))}})));
    ASSERT_TRUE(popup) << component.errorString().toStdString();
    popup->show();
    popup->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup.get()));
    // The model was opened without a date, so the focus falls on the fixed today. The 5 March
    // selected in the other window belongs to its separate picker.
    EXPECT_EQ(focusedName(popup.get()), QStringLiteral("dayCell_2025-03-10")) << "today, with no day chosen";
}

} // namespace
} // namespace quellory
