// Focusable list rows in a window: the focus hand-off when a focused row removes itself.

#include "tests/ui/controls/controls_qml_window.h"
#include "ui/controls/qml/focus_handoff.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Quellory_Ui_ControlsPlugin)

namespace quellory::testing {
namespace {

class ListRowsQmlTest : public ControlsQmlWindow {
protected:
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

TEST_F(ListRowsQmlTest, DeletingAFocusedRowHandsTheFocusOn)
{
    load(listQml);
    item(QStringLiteral("row_b"))->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_Delete);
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
    auto *handoff = rowB->findChild<FocusHandoff *>();
    ASSERT_TRUE(handoff);
    EXPECT_TRUE(handoff->successor()) << "worked out before the toggle ran";

    item(QStringLiteral("after"))->forceActiveFocus();
    EXPECT_FALSE(handoff->successor());
    QMetaObject::invokeMethod(rowB, "deleteRequested");
    EXPECT_EQ(focusedName(), "after") << "a later removal does not pull the focus back";
}

} // namespace
} // namespace quellory::testing
