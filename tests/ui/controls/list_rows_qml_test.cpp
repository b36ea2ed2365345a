// Focusable list rows in a window: the focus hand-off when a focused row removes itself.

#include "ui/controls/qml/focus_handoff.h"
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

Q_IMPORT_QML_PLUGIN(Quellory_Ui_ControlsPlugin)

namespace quellory::testing {
namespace {

class ListRowsQmlTest : public ::testing::Test {
protected:
    void load(const char *qml)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/list_rows_test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("rowTheme"), QVariant::fromValue(static_cast<QObject *>(&theme))}})));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::mouseMove(window.get(), QPoint(window->width() - 2, window->height() - 2));
    }

    QQuickItem *item(const QString &name) { return findItem(window->contentItem(), name); }

    QString focusedName()
    {
        QTest::qWait(20); // the hand-off runs a turn after the removal
        QQuickItem *focused = window->activeFocusItem();
        return focused ? focused->objectName() : QString();
    }

    Theme theme;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

// Rows remove themselves on Delete; Space only toggles; a button follows the list.
const char *const listQml = R"(
import QtQuick
import Quellory.Ui.Controls

Window {
    id: window
    required property QtObject rowTheme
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
                theme: window.rowTheme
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
    item("row_b")->forceActiveFocus();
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
    auto *rowB = item("row_b");
    rowB->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_Space);
    EXPECT_EQ(window->property("toggles").toInt(), 1);
    EXPECT_EQ(focusedName(), "row_b") << "a row that stays keeps the focus";
    auto *handoff = rowB->findChild<FocusHandoff *>();
    ASSERT_TRUE(handoff);
    EXPECT_TRUE(handoff->successor()) << "worked out before the toggle ran";

    item("after")->forceActiveFocus();
    EXPECT_FALSE(handoff->successor());
    QMetaObject::invokeMethod(rowB, "deleteRequested");
    EXPECT_EQ(focusedName(), "after") << "a later removal does not pull the focus back";
}

} // namespace
} // namespace quellory::testing
