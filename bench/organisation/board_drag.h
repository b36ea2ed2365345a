#pragma once

// A drag across a board's columns, one pointer step at a time, each step timed from the mouse move
// to the frame that shows it; and the plain board that sets the floor: the same columns of plain
// rectangles, a dragged rectangle following the pointer and a drop area per column that tints while
// the drag is over it. Shared by the board benchmarks of the small project and of the heavy account.
//
// Rendered by the software backend off screen, with no idle delay before an update request, so a
// step's time is the work the move causes (bindings, drop areas, polish, rendering) and nothing else.

#include "tests/app/wiring/stand_in_window.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <functional>
#include <memory>
#include <vector>

namespace quellory::bench {

// Off screen, the software renderer, and a frame as soon as one is asked for. Read when the first
// window is made, so set before any.
inline void renderImmediately()
{
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
}

// Where the drag goes: the grip it starts on, and the centres of the first and last columns.
struct DragPath {
    QPoint grip;
    QPoint first;
    QPoint last;
};

// How the drag goes: steps of one pass from the first column to the last, and how many passes
// there and back (an even number lets go over the first column, an odd one over the last).
struct DragSweep {
    int stepsPerPass = 40;
    int passes = 4;
};

// The sweep's ends: the centres of the first column and of the last one wholly in view, of
// `columns` columns.
inline bool sweepColumns(DragPath &path, QQuickWindow *window, int columns,
                         const std::function<QQuickItem *(int)> &column)
{
    QQuickItem *first = column(0);
    if (!first)
        return false;
    path.first = testing::StandInWindow::centreOf(first);
    for (int index = columns - 1; index > 0; --index) {
        QQuickItem *last = column(index);
        if (last && last->mapToScene(QPointF(last->width(), 0)).x() <= window->width()) {
            path.last = testing::StandInWindow::centreOf(last);
            return true;
        }
    }
    return false;
}

// One step: the pointer moves, then the event loop runs until the window has rendered a frame.
// Milliseconds, or a negative number when no frame came within half a second.
inline double stepFrameMillis(QQuickWindow *window, const QPoint &to)
{
    int frames = 0;
    const QMetaObject::Connection counted =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { ++frames; });
    QElapsedTimer timer;
    timer.start();
    QTest::mouseMove(window, to);
    while (frames == 0 && timer.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const double millis = double(timer.nsecsElapsed()) / 1e6;
    QObject::disconnect(counted);
    return frames > 0 ? millis : -1;
}

// Presses on the grip, moves off it far enough to start the drag, then sweeps between the first and
// last columns; answers each sweep step's frame time and counts the steps that drew no frame in
// `missed`. The button stays down; `at` is where the pointer ends.
inline std::vector<double> sweepFrameTimes(QQuickWindow *window, const DragPath &path, const DragSweep &sweep,
                                           int &missed, QPoint &at)
{
    QTest::mousePress(window, Qt::LeftButton, {}, path.grip);
    for (int step = 1; step <= 5; ++step)
        stepFrameMillis(window, path.grip + QPoint(step * 4, step * 4));
    std::vector<double> millis;
    at = path.grip + QPoint(20, 20);
    for (int pass = 0; pass < sweep.passes; ++pass) {
        const QPoint to = pass % 2 == 0 ? path.last : path.first;
        const QPoint from = pass == 0 ? at : (pass % 2 == 0 ? path.first : path.last);
        for (int step = 1; step <= sweep.stepsPerPass; ++step) {
            at = from + (to - from) * step / sweep.stepsPerPass;
            const double frame = stepFrameMillis(window, at);
            if (frame < 0)
                ++missed;
            else
                millis.push_back(frame);
        }
    }
    return millis;
}

// The sweep, let go where it ends.
inline std::vector<double> dragFrameTimes(QQuickWindow *window, const DragPath &path, const DragSweep &sweep,
                                          int &missed)
{
    QPoint at;
    std::vector<double> millis = sweepFrameTimes(window, path, sweep, missed, at);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    return millis;
}

// `sections` columns of `cards` plain rectangles where the project board puts its columns at
// 1280 × 800.
inline const char *const kRectangleBoard = R"(
import QtQuick

Window {
    id: root
    width: 1280
    height: 800
    visible: true
    property int sections: 4
    property int cards: 125

    Row {
        x: 277
        y: 215
        spacing: 12
        Repeater {
            model: root.sections
            Rectangle {
                id: column
                objectName: "column" + index
                required property int index
                width: 280
                height: 577
                radius: 12
                color: drop.containsDrag ? "#e8eefc" : "#f2f2f2"
                border.color: drop.containsDrag ? "#3366cc" : "#dddddd"
                DropArea {
                    id: drop
                    anchors.fill: parent
                    keys: ["card"]
                }
                Flickable {
                    x: 8
                    y: 52
                    width: parent.width - 16
                    height: parent.height - 60
                    clip: true
                    contentHeight: cards.height
                    Column {
                        id: cards
                        spacing: 6
                        Repeater {
                            model: root.cards
                            Rectangle {
                                objectName: "card" + column.index + "_" + index
                                required property int index
                                width: 264
                                height: 54
                                radius: 10
                                color: "#ffffff"
                                border.color: "#dddddd"
                            }
                        }
                    }
                }
            }
        }
    }
    Rectangle {
        id: dragged
        visible: Drag.active
        width: 264
        height: 54
        radius: 10
        color: "#ffffff"
        border.color: "#3366cc"
        Drag.keys: ["card"]
        Drag.hotSpot.x: 24
        Drag.hotSpot.y: 27
    }
    MouseArea {
        anchors.fill: parent
        property point pressedAt
        onPressed: mouse => pressedAt = Qt.point(mouse.x, mouse.y)
        onPositionChanged: mouse => {
            if (!dragged.Drag.active && Math.abs(mouse.x - pressedAt.x) + Math.abs(mouse.y - pressedAt.y) > 8)
                dragged.Drag.active = true;
            dragged.x = mouse.x - dragged.Drag.hotSpot.x;
            dragged.y = mouse.y - dragged.Drag.hotSpot.y;
        }
        onReleased: {
            dragged.Drag.drop();
            dragged.Drag.active = false;
        }
    }
}
)";

// The plain board shown and come to rest, with the path of a drag from its first card; an empty
// window and the reason in `failure` when it does not come up.
struct PlainBoard {
    QQmlEngine engine;
    std::unique_ptr<QObject> created;
    QQuickWindow *window = nullptr;
    DragPath path;

    bool open(int sections, int cards, QString &failure)
    {
        QQmlComponent component(&engine);
        component.setData(kRectangleBoard, QUrl(QStringLiteral("qrc:/bench/RectangleBoard.qml")));
        created.reset(component.createWithInitialProperties(
            {{QStringLiteral("sections"), sections}, {QStringLiteral("cards"), cards}}));
        window = qobject_cast<QQuickWindow *>(created.get());
        if (!window) {
            failure = component.errorString();
            return false;
        }
        if (!QTest::qWaitForWindowExposed(window)) {
            failure = QStringLiteral("the window is not exposed");
            return false;
        }
        QTest::qWait(300);
        QQuickItem *firstCard =
            testing::StandInWindow::shownItem(window->contentItem(), QStringLiteral("card0_0"));
        if (!firstCard || !sweepColumns(path, window, sections, [&](int section) {
                return testing::StandInWindow::shownItem(window->contentItem(),
                                                         QStringLiteral("column%1").arg(section));
            })) {
            failure = QStringLiteral("no drag path over the rectangles");
            return false;
        }
        path.grip = firstCard->mapToScene(QPointF(10, firstCard->height() / 2)).toPoint();
        return true;
    }
};

} // namespace quellory::bench
