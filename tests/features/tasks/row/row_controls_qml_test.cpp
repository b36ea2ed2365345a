/*
 * Loads the row's QML controls into a real window and drives them with mouse events, then checks
 * that the icon font has the glyphs they name. The fixture's load method builds the window from a
 * QML string, hands it the theme and waits until it is on screen; a test then finds items by name
 * and clicks at their scene positions. The QML writes what it was asked into a window property,
 * which C++ reads back. The glyph test needs no window and asks the font directly.
 */
#include "tests/support/qml_items.h"
#include "features/tasks/row/row_glyphs.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/theme.h"

#include <QDir>
#include <QFont>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRawFont>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// The QML modules are linked in statically, and a static plugin has to be imported by name, or the
// engine would not find the module when the QML asks for it.
Q_IMPORT_QML_PLUGIN(Quellory_Tasks_RowPlugin)
Q_IMPORT_QML_PLUGIN(Quellory_Ui_ControlsPlugin)

namespace quellory::testing {
namespace {

class RowControlsQmlTest : public ::testing::Test {
protected:
    // Returns void because the ASSERT macros leave the function with a plain return.
    void load(const char *qml)
    {
        // The modules' files lie in the resource system under this path, which has to be known
        // before the component resolves its imports.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/row_controls_test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The theme is a required property, so it has to be there at creation; setting it
        // afterwards would be too late and the creation would fail.
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("rowTheme"), QVariant::fromValue(static_cast<QObject *>(&theme))}})));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->show();
        // Mouse events are sent to window positions, so the window must be on screen before a test
        // sends the first one.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Parks the pointer in the bottom right corner so that no row starts out hovered: in the
        // 420 by 360 window that is (418, 358), while the column's controls are 380 wide from x =
        // 12 and end at 392.
        QTest::mouseMove(window.get(), QPoint(window->width() - 2, window->height() - 2));
    }

    QQuickItem *item(const QString &name) { return findItem(window->contentItem(), name); }

    QString focusedName()
    {
        QTest::qWait(20); // the hand-off runs a turn after the removal
        QQuickItem *focused = window->activeFocusItem();
        return focused ? focused->objectName() : QString();
    }

    // The order matters: members are destroyed from last to first, so the window goes before the
    // engine that runs its bindings, and the theme those bindings read goes last.
    Theme theme;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

// One window holds a sample of each control, so that loading it also shows that they can all be
// created together. `asked` is given a new array for each entry, since adding to a var array in
// place sends no change signal. The Connections block plays the owner of the button: without it a
// click would ask for a change and the value would stay as it was.
const char *const controlsQml = R"(
import QtQuick
import Quellory.Tasks.Row
import Quellory.Ui.Controls

Window {
    id: window
    required property QtObject rowTheme
    property var asked: []
    width: 420
    height: 360
    color: rowTheme.background

    MarkCompleteController { id: mark }

    Column {
        x: 12
        y: 12
        spacing: 10

        HoverListRow {
            objectName: "hoverRow"
            theme: window.rowTheme
            width: 380
            trailingOnHover: true
            semanticLabel: "Ana Lima"
            leading: Rectangle { width: 24; height: 24; radius: 12; color: "#3366CC" }
            title: Text { text: "Ana Lima"; font.pixelSize: 14; color: window.rowTheme.ink }
            trailing: Text { text: "\u22ef"; color: window.rowTheme.ink }
            onTapped: window.asked = window.asked.concat(["tap"])
            onContextMenuRequested: position => window.asked = window.asked.concat(["menu"])
        }
        Row {
            spacing: 12
            MarkCompleteButton {
                objectName: "markComplete"
                controller: mark
                theme: window.rowTheme
                Connections {
                    target: mark
                    function onChangeRequested(value) { mark.value = value }
                }
            }
            CountBadge { theme: window.rowTheme; count: 12; Text { text: "Sync"; color: window.rowTheme.ink } }
            DotBadgeIcon { theme: window.rowTheme; showDot: true; Text { text: ControlIcons.tag; font.family: ControlIcons.family; font.pixelSize: 20; color: window.rowTheme.ink } }
            AddGlyph { theme: window.rowTheme }
            HeaderIconButton { theme: window.rowTheme; glyph: ControlIcons.panel; tooltip: "Close panel" }
        }
        NavigationCard { theme: window.rowTheme; cardWidth: 380; title: "Notifications"; subtitle: "Reminders and digests" }
        CheckedMenuRow { theme: window.rowTheme; glyph: ControlIcons.check; text: "Due date"; selected: true }
        EntityTagsRow { theme: window.rowTheme; width: 380; tags: ["work", "phone"] }
    }
}
)";

TEST_F(RowControlsQmlTest, HoverRowShowsItsTrailingOnHoverAndAsksForTheMenu)
{
    load(controlsQml);
    auto *row = item("hoverRow");
    auto *trailing = item("hoverRowTrailing");
    ASSERT_TRUE(row && trailing);
    // The row fades in when it is made; its position and the resting state of the trailing item
    // are read once that has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->opacity() == 1.0; }));
    EXPECT_FALSE(trailing->isVisible());
    // Mouse events take window coordinates, so the centre is mapped out of the row's own
    // coordinates first.
    const QPoint centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    QTest::mouseMove(window.get(), centre);
    EXPECT_TRUE(QTest::qWaitFor([&] { return trailing->opacity() == 1.0; }));
    EXPECT_TRUE(item("hoverRowShade")->property("shownHovered").toBool()) << "shaded while hovered";
    QTest::mouseClick(window.get(), Qt::RightButton, {}, centre);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre);
    // The right click came first, so the list checks the order as well as the fact that neither
    // click caused the other's action.
    EXPECT_EQ(window->property("asked").toStringList(), (QStringList{"menu", "tap"}));
}

TEST_F(RowControlsQmlTest, MarkCompleteTogglesThroughItsOwner)
{
    load(controlsQml);
    auto *button = item("markComplete");
    ASSERT_TRUE(button);
    // A point in the button's own coordinates, mapped to the window like the row's centre.
    const QPoint centre = button->mapToScene(QPointF(22, 22)).toPoint();
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre);
    // The controller is an id inside the QML, which C++ cannot look up, so it is reached through
    // the button's property.
    auto *controller = button->property("controller").value<QObject *>();
    EXPECT_TRUE(controller->property("value").toBool());

    QTest::qWait(600); // the row's entrance and the check's motion settle
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    // Saving does not create folders, so the path is made first. The picture is kept for looking
    // at and is not compared with another.
    QDir().mkpath(dir);
    EXPECT_TRUE(window->grabWindow().save(dir + "/row_controls_light.png"));
}

TEST(RowGlyphs, EveryGlyphTheRowNamesIsInTheInstalledFont)
{
    const QRawFont font = QRawFont::fromFont(QFont(QStringLiteral("Material Icons"), 16));
    ASSERT_TRUE(font.isValid());
    // Font matching may answer with a substitute family, which can be valid and still say nothing
    // about the icons, so the name is checked before the glyphs.
    ASSERT_EQ(font.familyName(), "Material Icons");
    for (char32_t glyph : {RowFontGlyph::dueDate, RowFontGlyph::priority, RowFontGlyph::moveTo,
                           RowFontGlyph::moreActions, RowFontGlyph::parentTask, RowFontGlyph::parentNote,
                           RowFontGlyph::subtasks, RowFontGlyph::subtasksDone, RowFontGlyph::overdue,
                           RowFontGlyph::dueToday, RowFontGlyph::add})
        EXPECT_TRUE(font.supportsCharacter(glyph)) << std::hex << uint(glyph);
    // These are plain code points that go through materialIconText first; an empty text means that
    // no glyph was found for them.
    for (int codePoint : {RowCodePoint::pendingSync, RowCodePoint::bell, RowCodePoint::repeat, RowCodePoint::inbox,
                          ControlCodePoint::refresh, ControlCodePoint::panel, ControlCodePoint::chevron,
                          ControlCodePoint::check, ControlCodePoint::tag, ControlCodePoint::add,
                          ControlCodePoint::close, ControlCodePoint::search, ControlCodePoint::listView,
                          ControlCodePoint::gridView})
        EXPECT_FALSE(materialIconText(codePoint).isEmpty()) << std::hex << codePoint;
}

} // namespace
} // namespace quellory::testing
