// Dragging a card across a project's board of 500 cards (four sections of 125) in the main window
// over the stand-in service on 127.0.0.1: for each step of the pointer, the time from the mouse move
// to the frame that shows it. Beside it, the same drag over a window of 500 plain rectangles laid
// out in the board's columns: the floor the scene graph and the drag machinery set. Each step must
// stay inside one frame (16 ms).
//
// Rendered by the software backend off screen, with no idle delay before an update request, so a
// step's time is the work the move causes (bindings, drop areas, polish, rendering) and nothing else.

#include "bench/bench_stats.h"
#include "bench/bench_targets.h"
#include "tests/app/wiring/stand_in_window.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

using namespace quellory;
using namespace quellory::testing;

namespace {

constexpr int kSections = 4;
constexpr int kCardsPerSection = 125;
// Steps of one pass from the first column to the last; the drag goes there and back twice.
constexpr int kStepsPerPass = 40;
constexpr int kPasses = 4;

// Off screen, the software renderer, and a frame as soon as one is asked for. Read when the first
// window is made, so set before any.
void renderImmediately()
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

// The sweep's ends: the centres of the first column and of the last one wholly in view.
bool sweepColumns(DragPath &path, QQuickWindow *window, const std::function<QQuickItem *(int)> &column)
{
    QQuickItem *first = column(0);
    if (!first)
        return false;
    path.first = StandInWindow::centreOf(first);
    for (int section = kSections - 1; section > 0; --section) {
        QQuickItem *last = column(section);
        if (last && last->mapToScene(QPointF(last->width(), 0)).x() <= window->width()) {
            path.last = StandInWindow::centreOf(last);
            return true;
        }
    }
    return false;
}

// One step: the pointer moves, then the event loop runs until the window has rendered a frame.
// Milliseconds, or a negative number when no frame came within half a second.
double stepFrameMillis(QQuickWindow *window, const QPoint &to)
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
// last columns; answers each sweep step's frame time. The button is let go over the first column.
std::vector<double> dragFrameTimes(QQuickWindow *window, const DragPath &path, int &missed)
{
    QTest::mousePress(window, Qt::LeftButton, {}, path.grip);
    for (int step = 1; step <= 5; ++step)
        stepFrameMillis(window, path.grip + QPoint(step * 4, step * 4));
    std::vector<double> millis;
    QPoint at = path.grip + QPoint(20, 20);
    for (int pass = 0; pass < kPasses; ++pass) {
        const QPoint to = pass % 2 == 0 ? path.last : path.first;
        const QPoint from = pass == 0 ? at : (pass % 2 == 0 ? path.first : path.last);
        for (int step = 1; step <= kStepsPerPass; ++step) {
            at = from + (to - from) * step / kStepsPerPass;
            const double frame = stepFrameMillis(window, at);
            if (frame < 0)
                ++missed;
            else
                millis.push_back(frame);
        }
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    return millis;
}

void report(benchmark::State &state, const std::vector<double> &millis, int missed)
{
    state.counters["steps"] = double(millis.size());
    state.counters["no_frame_steps"] = double(missed);
    state.counters["frame_median_ms"] = percentile(millis, 0.5);
    state.counters["frame_p95_ms"] = percentile(millis, 0.95);
}

// The main window signed in, with the project "Garden" of 500 open tasks in four sections, open as
// a board at 1280 × 800.
struct BoardWindow {
    BoardWindow()
    {
        auto &entities = window.service.entities();
        entities.create(QStringLiteral("areas"), window.adaId, {{"id", "home"}, {"name", "Home"}, {"sort_order", 0}});
        entities.create(QStringLiteral("projects"), window.adaId,
                        {{"id", "garden"}, {"name", "Garden"}, {"color", "#587C5F"}, {"area_id", "home"}, {"sort_order", 0}});
        for (int section = 0; section < kSections; ++section) {
            const std::string sectionId = "section" + std::to_string(section);
            entities.create(QStringLiteral("sections"), window.adaId,
                            {{"id", sectionId},
                             {"name", "Section " + std::to_string(section + 1)},
                             {"project_id", "garden"},
                             {"sort_order", section * 1000}});
            for (int card = 0; card < kCardsPerSection; ++card)
                entities.create(QStringLiteral("tasks"), window.adaId,
                                {{"id", sectionId + "-task" + std::to_string(card)},
                                 {"title", "Prepare the beds for row " + std::to_string(card + 1)},
                                 {"project_id", "garden"},
                                 {"section_id", sectionId},
                                 {"sort_order", card * 1000}});
        }
    }

    // False (with the reason) when the board does not come up.
    bool open(QString &failure)
    {
        if (!window.boot() || !window.signIn()) {
            failure = QStringLiteral("the window did not sign in");
            return false;
        }
        window.context->window()->resize(1280, 800);
        if (!waitUntil([&] { return window.shownItem(QStringLiteral("projectRow_garden")) != nullptr; })) {
            failure = QStringLiteral("the project is not in the sidebar");
            return false;
        }
        QTest::qWait(500); // the sidebar comes to rest
        window.click(window.shownItem(QStringLiteral("projectRow_garden")));
        if (!waitUntil([&] { return window.shownItem(QStringLiteral("projectViewOptions")) != nullptr; })) {
            failure = QStringLiteral("the project page did not open");
            return false;
        }
        window.click(window.shownItem(QStringLiteral("projectViewOptions")));
        QQuickItem *board = nullptr;
        if (!waitUntil([&] { return (board = window.shownItem(QStringLiteral("layout_board"))) != nullptr; })) {
            failure = QStringLiteral("the view options do not offer the board");
            return false;
        }
        window.click(board);
        window.click(window.shownItem(QStringLiteral("projectOptionsScrim")));
        const QString lastCard = QStringLiteral("boardCard_section%1-task%2").arg(kSections - 1).arg(kCardsPerSection - 1);
        if (!waitUntil([&] { return window.shownItem(lastCard) != nullptr; }, std::chrono::seconds(30))) {
            failure = QStringLiteral("the board does not show all 500 cards");
            return false;
        }
        QTest::qWait(500); // the board comes to rest
        return true;
    }

    // From the first card's grip to the last column wholly in view.
    bool path(DragPath &path)
    {
        QQuickItem *card = window.shownItem(QStringLiteral("boardCard_section0-task0"));
        if (!card)
            return false;
        window.hover(card);
        QTest::qWait(250); // the grip fades in
        QQuickItem *grip = window.shownItem(QStringLiteral("dragHandle_section0-task0"));
        if (!grip)
            return false;
        path.grip = StandInWindow::centreOf(grip);
        return sweepColumns(path, window.context->window(), [&](int section) {
            return window.shownItem(QStringLiteral("boardColumn_section%1").arg(section));
        });
    }

    StandInWindow window;
};

void BM_ProjectBoardDragFrame(benchmark::State &state)
{
    renderImmediately();
    BoardWindow board;
    QString failure;
    DragPath path;
    if (!board.open(failure) || !board.path(path)) {
        state.SkipWithError(failure.isEmpty() ? "no drag path over the board" : qPrintable(failure));
        return;
    }
    std::vector<double> millis;
    int missed = 0;
    for (auto _ : state) {
        std::vector<double> pass = dragFrameTimes(board.window.context->window(), path, missed);
        millis.insert(millis.end(), pass.begin(), pass.end());
        QTest::qWait(300); // the drop settles
    }
    report(state, millis, missed);
    board.window.settleRequests();
}
BENCHMARK(BM_ProjectBoardDragFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same window size and columns (where the board puts them at 1280 × 800), 125 plain rectangles in each, a dragged rectangle following the
// pointer and a drop area per column that tints while the drag is over it.
const char *const kRectangleBoard = R"(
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

void BM_PlainRectangleBoardDragFrame(benchmark::State &state)
{
    renderImmediately();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(kRectangleBoard, QUrl(QStringLiteral("qrc:/bench/RectangleBoard.qml")));
    std::unique_ptr<QObject> created(component.create());
    auto *window = qobject_cast<QQuickWindow *>(created.get());
    if (!window) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    if (!QTest::qWaitForWindowExposed(window)) {
        state.SkipWithError("the window is not exposed");
        return;
    }
    QTest::qWait(300);
    DragPath path;
    QQuickItem *firstCard = StandInWindow::shownItem(window->contentItem(), QStringLiteral("card0_0"));
    if (!firstCard || !sweepColumns(path, window, [&](int section) {
            return StandInWindow::shownItem(window->contentItem(), QStringLiteral("column%1").arg(section));
        })) {
        state.SkipWithError("no drag path over the rectangles");
        return;
    }
    path.grip = firstCard->mapToScene(QPointF(10, firstCard->height() / 2)).toPoint();
    std::vector<double> millis;
    int missed = 0;
    for (auto _ : state) {
        std::vector<double> pass = dragFrameTimes(window, path, missed);
        millis.insert(millis.end(), pass.begin(), pass.end());
        QTest::qWait(300);
    }
    report(state, millis, missed);
}
BENCHMARK(BM_PlainRectangleBoardDragFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

QUELLORY_BENCH_TARGET({.figure = "BM_ProjectBoardDragFrame", .floor = "BM_PlainRectangleBoardDragFrame"});
