#pragma once

// The map's view transform (fit everything, centre on an item, the visible part of the world) and
// the pointer handling on top of it: hover, tap and drag of items through a spatial index.

#include "features/map/force_graph_layout.h"
#include "features/map/point_quadtree.h"
#include "platform/async/scheduler.h"

#include <QSizeF>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

inline constexpr double kGraphMinZoom = 0.02;
inline constexpr double kGraphMaxZoom = 5.0;
inline constexpr double kGraphWideScreen = 900;

// The transform that fits every position (plus 100 world units each side) into `size`; none for
// no positions or a degenerate box.
std::optional<QTransform> graphFitTransform(const GraphPositions &positions, QSizeF size);

class GraphCamera {
public:
    struct Callbacks {
        std::function<std::optional<QSizeF>()> viewportSize;
        std::function<double()> panelWidth;
        std::function<bool()> reducedMotion;
        std::function<void()> changed; // the transform moved
    };
    GraphCamera(Scheduler &scheduler, Callbacks callbacks);

    const QTransform &transform() const { return m_transform; }
    void setTransform(const QTransform &transform);
    double zoom() const;
    QSizeF visibleSize() const;
    QRectF visibleWorldRect(QSizeF area) const;
    QPointF toWorld(QPointF local) const;

    bool fitNow(const GraphPositions &positions);
    void fitAll(const GraphPositions &positions);
    void centreOnPosition(QPointF at);
    void centreOnItem(const QString &key, const GraphPositions &positions);
    void animateTo(const QTransform &target);
    // Whether an animated move is under way, its last step included.
    bool animating() const { return m_animation.isActive(); }
    void autoFit(const GraphPositions &positions, bool converged);
    void refitOnResize(const GraphPositions &positions);
    void resetFits();
    // Zooms by `factor` about a point of the view, the zoom kept within 0.02..5.
    void zoomAbout(QPointF local, double factor);
    void panBy(QPointF delta);
    void dispose() { m_disposed = true; m_animation = Timer(); }

private:
    void afterFrame(std::function<void()> action);

    Scheduler &m_scheduler;
    Callbacks m_callbacks;
    QTransform m_transform;
    Timer m_animation;
    Timer m_pending;
    bool m_firstFitDone = false;
    bool m_convergedFitDone = false;
    bool m_disposed = false;
};

// How far the map fades the items away from the hovered or selected one (the painter's dim
// progress): it rises to 1 over 200 ms once there is such an item and falls back to 0 over as long
// when there is none, from wherever it stood; with reduced motion it jumps. `frame` runs on each step.
class GraphDimAnimation {
public:
    static constexpr Duration kDuration = std::chrono::milliseconds(200);

    GraphDimAnimation(Scheduler &scheduler, std::function<bool()> reducedMotion, std::function<void()> frame);

    void setFocused(bool focused);
    double progress() const { return m_progress; }

private:
    void step();

    Scheduler &m_scheduler;
    std::function<bool()> m_reducedMotion;
    std::function<void()> m_frame;
    bool m_focused = false;
    double m_progress = 0;
    double m_from = 0;
    TimePoint m_start;
    Timer m_timer;
};

class GraphPointerController {
public:
    struct Callbacks {
        std::function<void(const QString &key, double x, double y)> pin;
        std::function<void(const QString &key)> unpin;
        std::function<void()> reheat;
        std::function<void(const std::optional<QString> &key)> select; // a tap on an item or the background
        std::function<void()> rebuild;
        std::function<bool()> hasSelection;
    };
    // The node sizes of the shown data, for the hit test.
    struct NodeSize {
        int degree = 0;
        std::optional<double> sizeWeight;
    };
    GraphPointerController(GraphCamera &camera, Callbacks callbacks);

    void rebuildIndex(const GraphPositions &positions, QHash<QString, NodeSize> sizes);
    std::optional<QString> hitTest(QPointF world) const;
    void onHover(QPointF local);
    // The pointer left the map: nothing is hovered.
    void onHoverLeft();
    void onPointerDown(QPointF local);
    void onPointerMove(QPointF local);
    void onPointerUp(QPointF local, bool cancelled);
    void onBackgroundTap();
    void onTapCancelled() { m_downOnEmpty = false; }
    QString cursor() const;
    bool dragging() const { return m_dragKey.has_value(); }
    const std::optional<QString> &hoverKey() const { return m_hoverKey; }

private:
    GraphCamera &m_camera;
    Callbacks m_callbacks;
    std::unique_ptr<PointQuadtree> m_index;
    GraphPositions m_positions;
    QHash<QString, NodeSize> m_sizes;
    std::optional<QString> m_hoverKey;
    std::optional<QString> m_dragKey;
    QPointF m_dragStart;
    bool m_dragMoved = false;
    bool m_downOnEmpty = false;
};

} // namespace quellory
