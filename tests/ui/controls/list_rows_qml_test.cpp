// Focusable list rows in a window: the focus hand-off when a focused row removes itself, and the
// multi-select rows' modifier taps beside the row's own click.

#include "tests/ui/controls/controls_qml_window.h"
#include "ui/controls/qml/focus_handoff.h"

#include <QtQml/qqmlextensionplugin.h>

// Pulls in the statically linked QML plugin, which nothing else here refers to by symbol, so that
// the import of Quellory.Ui.Controls in the QML texts below can resolve.
Q_IMPORT_QML_PLUGIN(Quellory_Ui_ControlsPlugin)

namespace quellory::testing {
namespace {

class ListRowsQmlTest : public ControlsQmlWindow {
protected:
    // Reads the focus only after running the event loop, so a deferred hand-off has finished.
    // Gives an empty string when no item has the focus.
    QString focusedName()
    {
        QTest::qWait(20); // the hand-off runs a turn after the removal
        QQuickItem *focused = window->activeFocusItem();
        return focused ? focused->objectName() : QString();
    }
};

// Rows remove themselves on Delete; Space only toggles; a button follows the list.
const char *const listQml = R"(
import QtQuick
import Quellory.Ui.Controls

Window {
    id: window
    required property QtObject appTheme
    property int toggles: 0
    width: 300
    height: 300

    ListModel {
        id: rowsModel
        ListElement { name: "a" }
        ListElement { name: "b" }
        ListElement { name: "c" }
    }

    Column {
        Repeater {
            model: rowsModel
            FocusableListRow {
                required property string name
                required property int index
                objectName: "row_" + name
                theme: window.appTheme
                hasToggle: true
                width: 200
                height: 30
                onDeleteRequested: rowsModel.remove(index)
                onToggled: window.toggles++
            }
        }
        Rectangle {
            objectName: "after"
            activeFocusOnTab: true
            width: 100
            height: 20
        }
    }
}
)";

// Focus is set by hand only once; after that each Delete acts on the row that the previous
// hand-off chose. From a, b, c the list goes to a, c with c focused, then to a alone, then to
// nothing, which covers a middle row, a last row and an only row.
TEST_F(ListRowsQmlTest, DeletingAFocusedRowHandsTheFocusOn)
{
    load(listQml);
    item(QStringLiteral("row_b"))->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_Delete);
    // The wait inside focusedName() matters for the next step too: the key is sent to the window
    // and reaches whichever item has the focus by then.
    EXPECT_EQ(focusedName(), "row_c") << "the row below";
    QTest::keyClick(window.get(), Qt::Key_Delete);
    EXPECT_EQ(focusedName(), "row_a") << "the last row hands back to the row above";
    QTest::keyClick(window.get(), Qt::Key_Delete);
    EXPECT_EQ(focusedName(), "after") << "the only row hands on to the next focusable element";
}

TEST_F(ListRowsQmlTest, SpaceKeepsTheFocusAndAMoveAwayForgetsTheSuccessor)
{
    load(listQml);
    auto *rowB = item(QStringLiteral("row_b"));
    rowB->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_Space);
    EXPECT_EQ(window->property("toggles").toInt(), 1);
    EXPECT_EQ(focusedName(), "row_b") << "a row that stays keeps the focus";
    // The hand-off object is looked up by type among the row's children, so the test can see the
    // stored successor directly and not just its effect on the focus.
    auto *handoff = rowB->findChild<FocusHandoff *>();
    ASSERT_TRUE(handoff);
    EXPECT_TRUE(handoff->successor()) << "worked out before the toggle ran";

    // Moving the focus elsewhere must drop the successor worked out for the Space key. If it were
    // kept, removing the row later could take the focus away from the item the user went to.
    item(QStringLiteral("after"))->forceActiveFocus();
    EXPECT_FALSE(handoff->successor());
    // Emits the row's signal by name, since a Delete key would now go to the focused "after" item.
    // The row's handler then removes it from the model while it is unfocused.
    QMetaObject::invokeMethod(rowB, "deleteRequested");
    EXPECT_EQ(focusedName(), "after") << "a later removal does not pull the focus back";
}

// A multi-select row: its own click opens it; the recognizer over it takes the selection taps.
const char *const selectRowQml = R"(
import QtQuick
import Quellory.Ui.Controls

Window {
    id: window
    required property QtObject appTheme
    property var picks: []
    property int opens: 0
    property bool selecting: false
    width: 400
    height: 200

    TextInput { objectName: "field"; x: 10; y: 10; width: 200; height: 24; text: "find" }
    Rectangle {
        objectName: "row"
        x: 10; y: 60; width: 300; height: 40
        MouseArea { anchors.fill: parent; onClicked: window.opens += 1 }
        ModifierClickRecognizer {
            anchors.fill: parent
            selecting: window.selecting
            onClicked: modifiers => window.picks = window.picks.concat([modifiers])
        }
    }
}
)";

// Runs each case as one click on the same spot and checks that exactly one side reacts: either the
// recognizer reports one pick and the row stays closed, or the row opens once and nothing is
// picked.
TEST_F(ListRowsQmlTest, SelectionTapsNeedAModifierAndThePrimaryButtonAlone)
{
    const struct {
        const char *label;
        Qt::KeyboardModifiers keys;
        Qt::MouseButton held; // pressed before the primary button and let go after it
        bool fieldFocused;
        bool selecting;
        // The marker has to be negative because 0 is a real report: a bare tap while selecting
        // passes no modifiers.
        int picked; // the modifiers reported, or -1 for the row's own click
    } cases[] = {
        {"ctrl selects", Qt::ControlModifier, Qt::NoButton, false, false, Qt::ControlModifier},
        {"ctrl and shift: a range", Qt::ControlModifier | Qt::ShiftModifier, Qt::NoButton, false, false,
         int(Qt::ControlModifier | Qt::ShiftModifier)},
        {"meta", Qt::MetaModifier, Qt::NoButton, false, false, Qt::MetaModifier},
        {"shift with a field focused", Qt::ShiftModifier, Qt::NoButton, true, false, -1},
        {"alt", Qt::AltModifier, Qt::NoButton, false, false, -1},
        {"no modifier", Qt::NoModifier, Qt::NoButton, false, false, -1},
        {"ctrl on primary and middle", Qt::ControlModifier, Qt::MiddleButton, false, false, -1},
        {"ctrl on primary and secondary", Qt::ControlModifier, Qt::RightButton, false, false, -1},
        {"selecting: a bare tap picks", Qt::NoModifier, Qt::NoButton, true, true, 0},
        {"selecting with the middle button held", Qt::NoModifier, Qt::MiddleButton, false, true, -1},
    };
    // One window serves the whole table, so the loop has to put back whatever an earlier case
    // changed.
    load(selectRowQml);
    QQuickItem *row = item("row");
    ASSERT_TRUE(row);
    // The row sits at (10, 60) and is 300 x 40, so the clicks land at (160, 80).
    const QPoint centre = centreOf(row);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // Both results add up over clicks; without the reset a second selecting case would find
        // two picks instead of one.
        window->setProperty("picks", QVariantList());
        window->setProperty("opens", 0);
        window->setProperty("selecting", c.selecting);
        // The focus is set in both branches, otherwise the field focused for the shift case would
        // still have it in the alt case that follows.
        if (c.fieldFocused)
            item("field")->forceActiveFocus();
        else
            window->contentItem()->forceActiveFocus();
        // The other button goes down first, so the primary press arrives while it is held. It is
        // released after the click, so it does not carry over into the next case.
        if (c.held != Qt::NoButton)
            QTest::mousePress(window.get(), c.held, c.keys, centre);
        QTest::mouseClick(window.get(), Qt::LeftButton, c.keys, centre);
        if (c.held != Qt::NoButton)
            QTest::mouseRelease(window.get(), c.held, c.keys, centre);
        // Lets pending events run before the results are read.
        QTest::qWait(10);
        const QVariantList picks = value("picks").toList();
        if (c.picked < 0) {
            EXPECT_TRUE(picks.isEmpty());
            EXPECT_EQ(value("opens").toInt(), 1) << "the row's own click";
        } else {
            // Stops here on a wrong count, because front() needs a non-empty list.
            ASSERT_EQ(picks.size(), 1);
            // Combined modifiers come back as one number: control (0x04000000) with shift
            // (0x02000000) is reported as 0x06000000.
            EXPECT_EQ(picks.front().toInt(), c.picked);
            EXPECT_EQ(value("opens").toInt(), 0);
        }
    }
}

} // namespace
} // namespace quellory::testing
