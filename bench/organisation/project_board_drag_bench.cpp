// Dragging a card across a project's board of 500 cards (four sections of 125) in the main window
// over the stand-in service on 127.0.0.1: for each step of the pointer, the time from the mouse move
// to the frame that shows it. Beside it, the same drag over a window of 500 plain rectangles laid
// out in the board's columns: the floor the scene graph and the drag machinery set. Each step must
// stay inside one frame (16 ms).
// Rendered as board_drag.h tells.

#include "bench/bench_stats.h"
#include "bench/bench_targets.h"
#include "bench/organisation/board_drag.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

using namespace quellory;
using namespace quellory::testing;
using namespace quellory::bench;

namespace {

constexpr int kSections = 4;
constexpr int kCardsPerSection = 125;
// The drag goes from the first column to the last and back twice, 40 steps each way.
constexpr DragSweep kSweep{40, 4};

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
        return sweepColumns(path, window.context->window(), kSections, [&](int section) {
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
        std::vector<double> pass = dragFrameTimes(board.window.context->window(), path, kSweep, missed);
        millis.insert(millis.end(), pass.begin(), pass.end());
        QTest::qWait(300); // the drop settles
    }
    report(state, millis, missed);
    board.window.settleRequests();
}
BENCHMARK(BM_ProjectBoardDragFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PlainRectangleBoardDragFrame(benchmark::State &state)
{
    renderImmediately();
    PlainBoard board;
    QString failure;
    if (!board.open(kSections, kCardsPerSection, failure)) {
        state.SkipWithError(qPrintable(failure));
        return;
    }
    std::vector<double> millis;
    int missed = 0;
    for (auto _ : state) {
        std::vector<double> pass = dragFrameTimes(board.window, board.path, kSweep, missed);
        millis.insert(millis.end(), pass.begin(), pass.end());
        QTest::qWait(300);
    }
    report(state, millis, missed);
}
BENCHMARK(BM_PlainRectangleBoardDragFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

QUELLORY_BENCH_TARGET({.figure = "BM_ProjectBoardDragFrame",
                       .floor = "BM_PlainRectangleBoardDragFrame",
                       .goal = 16,
                       .counter = "frame_median_ms"});
