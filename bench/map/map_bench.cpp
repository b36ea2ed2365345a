// The connections map at 500, 2,000 and 5,000 items with twice as many links: the overview's
// structure view beside a pass that only hashes every item and link key (the least a linear,
// hashed build must do), one whole layout run as the layout worker does it (init, then steps until
// converged) and one step of a running layout beside the floor of copying the positions out (which
// every step must do anyway), and one frame of the map panned and zoomed over 2,000 items into a
// 1280 by 800 image, as a drag and a wheel zoom (in and out) draw it, the sharp frame a zoom
// settles on, and drawn straight onto the image, beside a frame of the same items as plain dots.
#include "bench/bench_targets.h"
#include "features/map/force_graph_layout.h"
#include "features/map/screen/graph_painter.h"
#include "features/map/structure_view.h"

#include <benchmark/benchmark.h>

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <chrono>

namespace quellory {
namespace {

// Items of every kind, one in twenty a project and one in fifty an area; half the links file an
// item in a project or area, the rest join two items.
GraphData workspace(int items)
{
    GraphData data;
    const int links = 2 * items;
    for (int i = 0; i < items; ++i) {
        GraphNode node;
        node.type = i % 20 == 0   ? QStringLiteral("project")
                    : i % 50 == 1 ? QStringLiteral("area")
                    : i % 3 == 0  ? QStringLiteral("task")
                    : i % 3 == 1  ? QStringLiteral("note")
                                  : QStringLiteral("person");
        node.id = QString::number(i);
        node.title = QStringLiteral("Item number %1").arg(i);
        node.degree = 1 + i % 7;
        data.nodes.push_back(node);
    }
    QRandomGenerator random(7);
    for (int i = 0; i < links; ++i) {
        GraphEdge link;
        const GraphNode &a = data.nodes[std::size_t(random.bounded(items))];
        const bool filing = i % 2 == 0;
        const int group = filing ? (i % 4 == 0 ? 20 * random.bounded(std::max(1, items / 20))
                                               : 50 * random.bounded(std::max(1, items / 50)) + 1)
                                 : random.bounded(items);
        const GraphNode &b = data.nodes[std::size_t(std::min(group, items - 1))];
        link.id = QString::number(i);
        link.sourceType = a.type;
        link.sourceId = a.id;
        link.targetType = b.type;
        link.targetId = b.id;
        link.relationType =
            filing ? (b.type == u"project" ? QStringLiteral("in_project") : QStringLiteral("in_area"))
                   : QStringLiteral("related");
        link.state = i % 9 == 0 ? EdgeRelationshipState::inferred : EdgeRelationshipState::established;
        link.weight = 0.5;
        data.links.push_back(link);
    }
    return data;
}

void sizes(benchmark::internal::Benchmark *bench)
{
    bench->ArgName("items")->Arg(500)->Arg(2000)->Arg(5000);
}

void BM_StructureView(benchmark::State &state)
{
    const GraphData data = workspace(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(buildStructureGraphData(data, false));
}
BENCHMARK(BM_StructureView)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_KeyHashingFloor(benchmark::State &state)
{
    const GraphData data = workspace(int(state.range(0)));
    for (auto _ : state) {
        QHash<QString, int> seen;
        seen.reserve(qsizetype(data.nodes.size()));
        for (const GraphNode &node : data.nodes)
            seen.insert(node.key(), node.degree);
        int found = 0;
        for (const GraphEdge &link : data.links)
            found += seen.value(link.sourceKey()) + seen.value(link.targetKey());
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_KeyHashingFloor)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_ForceLayoutRun(benchmark::State &state)
{
    const GraphData data = workspace(int(state.range(0)));
    int steps = 0;
    for (auto _ : state) {
        ForceGraphLayout layout;
        layout.init(data);
        GraphLayoutSnapshot snapshot;
        steps = 0;
        do {
            snapshot = layout.step();
            ++steps;
        } while (!snapshot.converged);
        benchmark::DoNotOptimize(snapshot);
    }
    state.counters["steps"] = steps;
}
BENCHMARK(BM_ForceLayoutRun)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(3);

// One step of a layout still moving: the first 20 steps are taken before the clock runs.
void BM_ForceLayoutStep(benchmark::State &state)
{
    const GraphData data = workspace(int(state.range(0)));
    ForceGraphLayout layout;
    layout.init(data);
    for (int i = 0; i < 20; ++i)
        layout.step();
    for (auto _ : state) {
        if (layout.converged())
            layout.reheat();
        benchmark::DoNotOptimize(layout.step());
    }
}
BENCHMARK(BM_ForceLayoutStep)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_PositionsCopyFloor(benchmark::State &state)
{
    const GraphData data = workspace(int(state.range(0)));
    ForceGraphLayout layout;
    layout.init(data);
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.positions());
}
BENCHMARK(BM_PositionsCopyFloor)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The map of 2,000 laid-out items, panned and zoomed so that about half of it shows.
struct Frame {
    GraphData data = workspace(2000);
    GraphPositions positions;
    QImage image{1280, 800, QImage::Format_ARGB32_Premultiplied};
    QTransform transform;

    Frame()
    {
        ForceGraphLayout layout;
        layout.init(data);
        for (int i = 0; i < 300 && !layout.converged(); ++i)
            layout.step();
        positions = layout.positions();
        QRectF bounds;
        for (auto it = positions.cbegin(); it != positions.cend(); ++it)
            bounds |= QRectF(*it, QSizeF(1, 1));
        const double zoom = 1.4 * std::min(1280 / bounds.width(), 800 / bounds.height());
        transform = QTransform::fromTranslate(640, 400)
                        .scale(zoom, zoom)
                        .translate(-bounds.center().x() - bounds.width() / 8, -bounds.center().y());
    }
    QRectF visible() const { return transform.inverted().mapRect(QRectF(0, 0, 1280, 800)); }
};

enum class Motion { drag, zoomIn, zoomOut, zoomSettled, drawnDirectly };

// Frames of a drag (3 pixels further each frame) or a wheel zoom (1 % closer or further each
// frame) as the map view draws them, through the tiles the map keeps; a zoom whose every frame is
// the sharp one it settles on; or the drag drawn straight onto the image.
void mapFrames(benchmark::State &state, Motion motion)
{
    Frame frame;
    GraphPaintInput input;
    input.data = &frame.data;
    input.positions = &frame.positions;
    input.ink = QColor(0x24, 0x1F, 0x1B);
    input.secondaryInk = QColor(0x6B, 0x64, 0x5C);
    input.surface = Qt::white;
    input.background = QColor(0xFA, 0xF8, 0xF5);
    input.shadow = QColor(0, 0, 0, 40);
    GraphFrameCache frames;
    double pan = 0;
    double zoom = 1;
    const auto drawFrame = [&] {
        if (motion == Motion::zoomIn || motion == Motion::zoomSettled)
            zoom *= 1.01;
        else if (motion == Motion::zoomOut)
            zoom /= 1.01;
        else
            pan += 3;
        const QTransform moved = frame.transform * QTransform::fromTranslate(-640, -400).scale(zoom, zoom) *
                                 QTransform::fromTranslate(640 + pan, 400);
        input.zoom = moved.m11();
        input.visibleRect = moved.inverted().mapRect(QRectF(0, 0, 1280, 800));
        frame.image.fill(input.background);
        QPainter painter(&frame.image);
        painter.setRenderHint(QPainter::Antialiasing);
        if (motion == Motion::drawnDirectly) {
            painter.setTransform(moved);
            paintConnectionsGraph(painter, input);
        } else {
            frames.paint(painter, moved, input, motion == Motion::zoomIn || motion == Motion::zoomOut);
        }
    };
    // The motion is under way: its first frames have drawn what it shows.
    drawFrame();
    drawFrame();
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        drawFrame();
        slowest = std::max(
            slowest,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["slowest_ms"] = slowest;
}

// The frames of each motion: a drag of 300 pixels brings a column of new tiles into view; thirty
// zoom steps stay inside the tiles the zoom has drawn.
const bool kMapFramesRegistered = [] {
    const struct {
        const char *name;
        Motion motion;
        int iterations;
    } motions[] = {
        {"BM_MapFrame", Motion::drag, 100},
        {"BM_MapZoomFrame", Motion::zoomIn, 30},
        {"BM_MapZoomOutFrame", Motion::zoomOut, 30},
        {"BM_MapZoomSettledFrame", Motion::zoomSettled, 10},
        {"BM_MapFrameDrawnDirectly", Motion::drawnDirectly, 5},
    };
    for (const auto &m : motions)
        benchmark::RegisterBenchmark(m.name, mapFrames, m.motion)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(m.iterations);
    return true;
}();

void BM_PlainDotsFrame(benchmark::State &state)
{
    Frame frame;
    double pan = 0;
    for (auto _ : state) {
        pan += 3;
        const QTransform moved = frame.transform * QTransform::fromTranslate(pan, 0);
        frame.image.fill(Qt::white);
        QPainter painter(&frame.image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(moved);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x7A, 0x85, 0x60));
        for (auto it = frame.positions.cbegin(); it != frame.positions.cend(); ++it)
            painter.drawEllipse(*it, 6, 6);
    }
}
BENCHMARK(BM_PlainDotsFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quellory

QUELLORY_BENCH_TARGET({.figure = "BM_StructureView", .floor = "BM_KeyHashingFloor", .goal = 5});
// The map keeps moving until its layout converges: it must come to rest within a second.
QUELLORY_BENCH_TARGET({.figure = "BM_ForceLayoutRun", .floor = "BM_PositionsCopyFloor", .goal = 1'000});
// A step runs on the layout's worker; at 5,000 items it must stay within a frame there.
QUELLORY_BENCH_TARGET({.figure = "BM_ForceLayoutStep", .floor = "BM_PositionsCopyFloor", .goal = 16});
QUELLORY_BENCH_TARGET({.figure = "BM_MapFrame", .floor = "BM_PlainDotsFrame", .goal = 16});
QUELLORY_BENCH_TARGET({.figure = "BM_MapZoomFrame", .floor = "BM_PlainDotsFrame", .goal = 16});
QUELLORY_BENCH_TARGET({.figure = "BM_MapZoomOutFrame", .floor = "BM_PlainDotsFrame", .goal = 16});
// Frames drawn on the window's thread: each within one.
QUELLORY_BENCH_TARGET({.figure = "BM_MapZoomSettledFrame", .floor = "BM_PlainDotsFrame", .goal = 16});
QUELLORY_BENCH_TARGET({.figure = "BM_MapFrameDrawnDirectly", .floor = "BM_PlainDotsFrame", .goal = 16});
