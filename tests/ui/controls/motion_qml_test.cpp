// The animated shared views in a window: the staggered and slide-up entrances, the fade that keeps
// its space, the option group's body, the swipe background and the lifted drag card, each with
// and without reduced motion.

#include "tests/ui/controls/controls_qml_window.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Adds a choice of motion setting to the shared window fixture, so that one scene can be loaded
// both animated and still.
class MotionQml : public ControlsQmlWindow {
protected:
    void loadWith(const char *qml, bool reducedMotion)
    {
        // Set before the scene loads, so the entrances are created with the setting already in
        // force; set afterwards, they could have begun to animate. The second setting stays false
        // in both modes.
        theme.setAccessibilitySettings({reducedMotion, false});
        load(qml);
    }
};

// The tests find items by objectName, so these names must match the strings passed to item(). rows
// and slideShown let a test remove the entrances while the window lives. Fifteen rows reach past
// the tenth, where the stagger ends.
const char *const entranceQml = R"(
import QtQuick
import Quellory.Ui.Controls

Window {
    id: window
    required property QtObject appTheme
    property int rows: 15
    property bool slideShown: true
    width: 400
    height: 800
    Column {
        Repeater {
            model: window.rows
            StaggeredEntrance {
                required property int modelData
                objectName: "row" + modelData
                theme: window.appTheme
                index: modelData
                Rectangle { width: 300; height: 20 }
            }
        }
    }
    Repeater {
        model: window.slideShown ? 1 : 0
        SlideUpEntrance {
            objectName: "slide"
            x: 320
            theme: window.appTheme
            delay: 150
            Rectangle { width: 60; height: 40 }
        }
    }
    SlideUpEntrance {
        objectName: "still"
        x: 320
        y: 100
        theme: window.appTheme
        animate: false
        Rectangle { width: 60; height: 40 }
    }
}
)";

// Rows 0 to 9 wait 25 ms times their index, while rows 10 to 14 report a delay of -1 and are
// complete from the start.
TEST_F(MotionQml, FifteenNewRowsStartTwentyFiveMillisecondsApartThenAppearAtOnce)
{
    // The clock starts before the load, so the time it shows is at least as long as row 9 has
    // existed. That makes the lower bound of 225 ms below hold however slow the load is.
    QElapsedTimer clock;
    clock.start();
    loadWith(entranceQml, false);
    for (int index = 0; index < 15; ++index) {
        QQuickItem *row = item(QStringLiteral("row%1").arg(index));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->property("startDelay").toInt(), index < 10 ? 25 * index : -1) << index;
        if (index >= 10) {
            EXPECT_TRUE(row->property("started").toBool()) << index;
            EXPECT_EQ(row->property("progress").toDouble(), 1) << "row " << index << " shows whole at once";
        }
    }
    // Row 9 is the last one with a delay, 25 * 9 = 225 ms, so once it has finished the whole
    // stagger is over.
    QQuickItem *last = item(QStringLiteral("row9"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return last->property("started").toBool(); }, 2000));
    EXPECT_GE(clock.elapsed(), 225);
    ASSERT_TRUE(QTest::qWaitFor([&] { return last->property("progress").toDouble() == 1; }, 2000));
    EXPECT_EQ(findItem(last, QStringLiteral("entranceContent"))->opacity(), 1);

    // Slide-up: with animate off it shows at once; one removed before its delay never starts.
    EXPECT_EQ(item(QStringLiteral("still"))->property("progress").toDouble(), 1);
    window->setProperty("rows", 0);
    window->setProperty("slideShown", false);
    // Gives the event loop time to carry out the removal, and lasts longer than the slide's own
    // delay of 150 ms.
    QTest::qWait(250);
    EXPECT_FALSE(item(QStringLiteral("slide")));
}

// Nothing is waited for between the load and the checks. With motion on, row 3 would start 75 ms
// in and the slide after 150 ms, so whole content at this point means that neither delay nor
// animation was applied.
TEST_F(MotionQml, UnderReducedMotionEntrancesShowTheirRowsWhole)
{
    loadWith(entranceQml, true);
    QQuickItem *first = item(QStringLiteral("row3"));
    ASSERT_TRUE(first);
    QQuickItem *content = findItem(first, QStringLiteral("entranceContent"));
    EXPECT_EQ(content->opacity(), 1);
    EXPECT_EQ(item(QStringLiteral("slide"))->property("progress").toDouble(), 1);
}

// The window holds the state and the controls only show it. The group does not flip itself: a tap
// on its header reaches onTapped, which changes window.open, and that drives expanded. The item
// "after" is a second Tab stop, from which the test steps back towards the faded button.
const char *const fadeGroupQml = R"(
import QtQuick
import Quellory.Ui.Controls

Window {
    id: window
    required property QtObject appTheme
    property bool shown: true
    property bool open: true
    property int clicks: 0
    property bool armed: false
    width: 500
    height: 500
    FadeVisibility {
        objectName: "fade"
        theme: window.appTheme
        shown: window.shown
        duration: 200
        Rectangle {
            objectName: "fadeButton"
            width: 80
            height: 30
            activeFocusOnTab: true
            MouseArea { anchors.fill: parent; onClicked: window.clicks++ }
        }
    }
    Rectangle {
        objectName: "after"
        y: 40
        width: 80
        height: 30
        activeFocusOnTab: true
    }
    ExpandableOptionGroup {
        objectName: "group"
        y: 100
        width: 300
        theme: window.appTheme
        title: "Sort"
        value: "Due Date · Earliest first"
        expanded: window.open
        onTapped: window.open = !window.open
        Rectangle { objectName: "groupBody"; width: 300; height: 90 }
    }
    SwipeActionBackground {
        objectName: "swipe"
        y: 300
        width: 300
        height: 60
        theme: window.appTheme
        color: "#E2725B"
        icon: 0xE156
        label: "Done"
        armed: window.armed
    }
    DragFeedbackCard {
        objectName: "dragCard"
        y: 380
        width: 200
        theme: window.appTheme
        Rectangle { width: 200; height: 40 }
    }
}
)";

TEST_F(MotionQml, AHiddenFadeKeepsItsSpaceButCannotBeClickedOrTabbedTo)
{
    loadWith(fadeGroupQml, false);
    QQuickItem *fade = item(QStringLiteral("fade"));
    QQuickItem *button = item(QStringLiteral("fadeButton"));
    // This click proves that the button can be reached while shown; without it, the unchanged
    // count further down would say nothing.
    click(button);
    EXPECT_EQ(value("clicks").toInt(), 1);
    const QSizeF size = fade->size();
    window->setProperty("shown", false);
    EXPECT_FALSE(fade->isEnabled()) << "input stops at once, while the fade runs";
    // The content turns invisible only when the fade has ended, so the size is compared in the
    // final state and not halfway through.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !findItem(fade, QStringLiteral("fadeContent"))->isVisible(); }, 1000));
    EXPECT_EQ(fade->size(), size) << "the space stays";
    // Clicks at the place where the button was, since its space is still kept there.
    clickAt(centreOf(button));
    EXPECT_EQ(value("clicks").toInt(), 1);
    button->forceActiveFocus();
    EXPECT_FALSE(button->hasActiveFocus());
    // Backtab from this item would land on the button, the Tab stop declared before it, if the
    // hidden fade still took part in the focus chain.
    item(QStringLiteral("after"))->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_Backtab);
    EXPECT_FALSE(button->hasActiveFocus());

    // The swipe background grows while armed; the drag card lifts to 1.03 and stays there.
    QQuickItem *column = item(QStringLiteral("swipeActionColumn"));
    EXPECT_EQ(column->scale(), 1.0);
    window->setProperty("armed", true);
    // The comparison may be exact because a finished animation sets its end value; the wait ends
    // as soon as the scale reads 1.2.
    EXPECT_TRUE(QTest::qWaitFor([&] { return column->scale() == 1.2; }, 1000));
    EXPECT_LE(column->x() + column->width(), 300);
    QQuickItem *card = item(QStringLiteral("dragCard"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(card->scale() - 1.03) < 1e-3; }, 1000));
}

TEST_F(MotionQml, UnderReducedMotionACollapsingGroupDropsItsBodyInTheSameFrame)
{
    loadWith(fadeGroupQml, true);
    QQuickItem *group = item(QStringLiteral("group"));
    QQuickItem *body = item(QStringLiteral("optionGroupBody"));
    EXPECT_TRUE(body->isVisible());
    // The header is 36 high and the body 90, so the group is 126 high when open and 36 when
    // closed.
    EXPECT_EQ(group->height(), 36 + 90);
    // The click passes through onTapped to window.open, and the checks follow without any wait, so
    // the body has to be gone by the time the click returns.
    click(item(QStringLiteral("optionGroupHeader")));
    EXPECT_FALSE(value("open").toBool());
    EXPECT_FALSE(body->isVisible()) << "no frame with a half-closed body";
    EXPECT_EQ(group->height(), 36);
    EXPECT_EQ(item(QStringLiteral("optionGroupChevron"))->rotation(), 0);
}

TEST_F(MotionQml, AnOptionGroupOpensDownwardsOverItsDuration)
{
    loadWith(fadeGroupQml, false);
    // Closes the group first, animated, and waits for the bare header height, so that the opening
    // below starts from a known 36.
    window->setProperty("open", false);
    QQuickItem *group = item(QStringLiteral("group"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return group->height() == 36; }, 1000));
    click(item(QStringLiteral("optionGroupHeader")));
    // A sample in mid-animation. Both bounds are strict, so the opening has to be under way at 60
    // ms and not yet finished.
    QTest::qWait(60);
    EXPECT_GT(group->height(), 36);
    EXPECT_LT(group->height(), 126) << "still opening";
    EXPECT_TRUE(QTest::qWaitFor([&] { return group->height() == 126; }, 1000));
}

} // namespace
} // namespace quellory::testing
