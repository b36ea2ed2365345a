// The layout boxes in a window, driven by keys and the pointer as a user would.

#include "tests/support/qml_items.h"
#include "tests/ui/layout/layout_qml_window.h"
#include "ui/theme/theme.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// In a static build nothing else refers to these plugin classes, so the linker would drop them and
// the `import Quellory.Ui.Layout` in the sources below would not resolve.
Q_IMPORT_QML_PLUGIN(Quellory_Ui_LayoutPlugin)
Q_IMPORT_QML_PLUGIN(Quellory_Ui_WidgetsPlugin)

namespace quellory {
namespace {

using testing::findItem;

// The window holds a pointer to `theme` and runs on `engine`, so each test declares theme, engine,
// window in that order and they are destroyed the other way round.
std::unique_ptr<QQuickWindow> openWindow(QQmlEngine &engine, const char *qml, Theme &theme)
{
    return testing::openLayoutWindow(engine, qml, theme);
}

const char *const panelQml = R"(
import QtQuick
import Quellory.Ui.Layout

Window {
    id: window
    required property QtObject appTheme
    property real stored: 400
    property bool shown: true
    width: 900
    height: 400
    ResizablePanel {
        id: panel
        anchors.right: parent.right
        height: parent.height
        theme: window.appTheme
        label: "Resize detail panel"
        panelWidth: window.stored
        open: window.shown
        // The owner clamps and keeps the width.
        onWidthRequested: width => window.stored = Math.max(320, Math.min(640, width))
        Rectangle { objectName: "inside"; width: 40; height: 40; activeFocusOnTab: true }
    }
}
)";

TEST(LayoutQmlTest, ThePanelHandleResizesByKeysAndPointerAndAClosedPanelTakesNoFocus)
{
    Theme theme;
    theme.setAccessibilitySettings({true, false});
    QQmlEngine engine;
    auto window = openWindow(engine, panelQml, theme);
    ASSERT_TRUE(window);
    QQuickItem *handle = findItem(window->contentItem(), QStringLiteral("panelResizeHandle"));
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->property("accessibleValue").toString(), QStringLiteral("400 pixels"));
    EXPECT_EQ(handle->property("increasedValue").toString(), QStringLiteral("416 pixels"));

    // Key events go to the item with active focus, so the handle must have it first. The panel is
    // anchored to the right edge, which is why Left widens it.
    handle->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_Left);
    EXPECT_DOUBLE_EQ(window->property("stored").toDouble(), 416);
    QTest::keyClick(window.get(), Qt::Key_Right);
    QTest::keyClick(window.get(), Qt::Key_Right);
    // 416 less two steps of 16.
    EXPECT_DOUBLE_EQ(window->property("stored").toDouble(), 384);

    // A drag 30 px to the left asks for 30 more.
    const QPoint start = handle->mapToScene(QPointF(4, 200)).toPoint();
    // The press finds the width the keys left, 384, so 30 px to the left gives 414. Each later
    // point is counted from the same `start`, although the handle moves along with the panel's
    // edge.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, start);
    QTest::mouseMove(window.get(), start - QPoint(30, 0));
    EXPECT_DOUBLE_EQ(window->property("stored").toDouble(), 414);
    // Asks for 384 + 1000 = 1384, which the owner cuts to 640.
    QTest::mouseMove(window.get(), start - QPoint(1000, 0));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, start - QPoint(1000, 0));
    EXPECT_DOUBLE_EQ(window->property("stored").toDouble(), 640) << "the owner's limit holds";

    window->setProperty("shown", false);
    QQuickItem *panel = findItem(window->contentItem(), QStringLiteral("resizablePanel"));
    // Polls while events run, so the close may take several frames. The focus check has to come
    // after it, when the panel is fully shut.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->width() == 0; }));
    QQuickItem *inside = findItem(window->contentItem(), QStringLiteral("inside"));
    // A direct request bypasses the Tab order, so this fails if the closed panel merely takes its
    // content out of tabbing.
    inside->forceActiveFocus();
    EXPECT_FALSE(inside->hasActiveFocus()) << "a closed panel's content cannot take focus";
}

// The repeater gives the two counted columns and the last rectangle is the trailing element, which
// makes three pages. All three take the board's own `columnWidth`, so their steps are 320 + 12 =
// 332.
const char *const boardQml = R"(
import QtQuick
import Quellory.Ui.Layout

Window {
    id: window
    required property QtObject appTheme
    width: 400
    height: 500
    SnappingColumns {
        id: board
        objectName: "board"
        anchors.fill: parent
        theme: window.appTheme
        count: 2
        hasTrailing: true
        Repeater {
            model: 2
            Rectangle { width: board.columnWidth; height: 300; color: "#ddd" }
        }
        Rectangle { width: board.columnWidth; height: 300; color: "#bbb" }
    }
}
)";

TEST(LayoutQmlTest, ANarrowBoardPagesByColumnWithDots)
{
    Theme theme;
    // The theme keeps a window width of its own. It is set to the same 400 as the QML window,
    // before the board is created.
    theme.setWindowWidth(400);
    theme.setAccessibilitySettings({true, false});
    QQmlEngine engine;
    auto window = openWindow(engine, boardQml, theme);
    ASSERT_TRUE(window);
    QQuickItem *board = findItem(window->contentItem(), QStringLiteral("board"));
    QQuickItem *indicator = findItem(window->contentItem(), QStringLiteral("columnIndicator"));
    QQuickItem *scroller = findItem(window->contentItem(), QStringLiteral("boardScroller"));
    ASSERT_TRUE(board && indicator && scroller);
    EXPECT_DOUBLE_EQ(board->property("columnWidth").toDouble(), 320);
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_EQ(indicator->property("label").toString(), QStringLiteral("Column 1 of 3"));

    // A short slow drag to the left settles back or on the next column, centred.
    const QPoint start(300, 200);
    // Twenty moves of 12 px, 40 ms apart, carry the content up to 240 px, past the halfway point
    // of 152 between the first two snap offsets, 0 and 304.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, start);
    for (int step = 1; step <= 20; ++step) {
        QTest::mouseMove(window.get(), start - QPoint(step * 12, 0), 40);
    }
    // Holding still with the button down lets the drag's speed die away, so the release settles on
    // the nearest column and does not count as a fling.
    QTest::qWait(200);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, start - QPoint(240, 0));
    // Both conditions are needed: the label can change while the board is still gliding, and
    // `contentX` is only final once it has stopped.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return indicator->property("label").toString() == QStringLiteral("Column 2 of 3")
               && !scroller->property("moving").toBool();
    }));
    // The second column starts at 332; adding the 12 pad and half its 320 gives its centre, 504,
    // and taking off half the window leaves 304.
    EXPECT_NEAR(scroller->property("contentX").toDouble(), 332 + 12 + 160 - 200, 1.0);

    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    // Saving an image does not create missing folders, so the path is made first; `mkpath` also
    // succeeds when it already exists.
    QDir().mkpath(dir);
    for (const bool dark : {false, true}) {
        // The theme is switched on the open window; the wait lets the bindings and a new frame
        // through before the grab.
        theme.setDark(dark);
        QTest::qWait(50);
        window->grabWindow().save(dir + QStringLiteral("/board_pager_480_%1.png").arg(dark ? u"dark" : u"light"));
    }
}

// Header and body take their parent's width, so measuring them shows the room the frame leaves
// after its maximum width and padding.
const char *const frameQml = R"(
import QtQuick
import Quellory.Ui.Layout

Window {
    id: window
    required property QtObject appTheme
    width: 1200
    height: 800
    DetailPageFrame {
        objectName: "frame"
        anchors.fill: parent
        maximumWidth: 900
        paddingLeft: 24
        paddingRight: 24
        header: Rectangle { objectName: "head"; width: parent.width; height: 200 }
        body: Rectangle { objectName: "connections"; width: parent.width; height: 120 }
    }
}
)";

TEST(LayoutQmlTest, DetailFrameCentresAtItsMaximumWidthAndSitsTheBodyAtTheBottom)
{
    Theme theme;
    QQmlEngine engine;
    auto window = openWindow(engine, frameQml, theme);
    ASSERT_TRUE(window);
    QQuickItem *head = findItem(window->contentItem(), QStringLiteral("head"));
    QQuickItem *body = findItem(window->contentItem(), QStringLiteral("connections"));
    ASSERT_TRUE(head && body);
    // Measured in scene coordinates, since an item's own x and y are relative to its parent inside
    // the frame.
    const QRectF headRect = head->mapRectToScene(QRectF(0, 0, head->width(), head->height()));
    // The 1200 window leaves 300 beside the 900 frame, 150 on each side; the left padding of 24
    // comes on top.
    EXPECT_DOUBLE_EQ(headRect.left(), 150 + 24);
    EXPECT_DOUBLE_EQ(headRect.width(), 900 - 48);
    const QRectF bodyRect = body->mapRectToScene(QRectF(0, 0, body->width(), body->height()));
    // Header and body need far less than 800, so the spare height goes between them and the body
    // ends 24 above the bottom edge.
    EXPECT_DOUBLE_EQ(bodyRect.bottom(), 800 - 24);

    // Shorter than its content: the body follows the header after 32 and the page scrolls.
    window->resize(500, 300);
    QTest::qWait(50);
    QQuickItem *frame = findItem(window->contentItem(), QStringLiteral("frame"));
    // 376 in all, more than the window's 300.
    EXPECT_DOUBLE_EQ(frame->property("contentHeight").toDouble(), 200 + 32 + 120 + 24);
    // At 500 the maximum of 900 no longer applies, and only the two paddings of 24 come off.
    EXPECT_DOUBLE_EQ(head->width(), 500 - 48);
}

} // namespace
} // namespace quellory
