/*
 * Turns node positions into a view of the map, and pointer events into hover, drag and selection.
 * The camera holds one world-to-view transform; fits, centring, zooming, panning and animation
 * steps all store it through setTransform, which reports the change. Pointer positions arrive in
 * view coordinates, go through the camera's toWorld and are looked up in a quadtree, so nothing
 * can be hit until rebuildIndex has had some positions. The dim animation stands apart from both
 * and moves a progress value between 0 and 1 on its own timer.
 */
#include "features/map/graph_viewport.h"

#include "features/map/graph_metrics.h"

#include <QEasingCurve>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quellory {

namespace {

constexpr double kFitMargin = 200;
constexpr double kFitFactor = 0.9;
constexpr double kIndexMargin = 100;
// In view units, not world units: it is compared with distances between local points, so the same
// hand movement starts a drag at any zoom.
constexpr double kDragThreshold = 18;
constexpr auto kAnimation = std::chrono::milliseconds(350);
constexpr auto kFrame = std::chrono::milliseconds(16);

// The cubic curve (0.645, 0.045, 0.355, 1.0) of the camera's moves.
double cameraCurve(double t)
{
    // Built on the first call and reused, since this runs on each animation frame. The segment has
    // to end at (1, 1) for the curve to finish on the target.
    static const QEasingCurve curve = [] {
        QEasingCurve made(QEasingCurve::BezierSpline);
        made.addCubicBezierSegment(QPointF(0.645, 0.045), QPointF(0.355, 1.0), QPointF(1, 1));
        return made;
    }();
    return curve.valueForProgress(t);
}

// Mixes the matrices element by element. For the scale-and-offset matrices the camera builds,
// every stage is again a scale and an offset, and each world point crosses the view in a straight
// line from its old place to its new one.
QTransform blend(const QTransform &a, const QTransform &b, double t)
{
    const auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return QTransform(mix(a.m11(), b.m11()), mix(a.m12(), b.m12()), mix(a.m13(), b.m13()), mix(a.m21(), b.m21()),
                      mix(a.m22(), b.m22()), mix(a.m23(), b.m23()), mix(a.m31(), b.m31()), mix(a.m32(), b.m32()),
                      mix(a.m33(), b.m33()));
}

struct Bounds {
    double minX, minY, maxX, maxY;
};

// The bounding box of non-empty positions.
Bounds boundsOf(const GraphPositions &positions)
{
    // Seeded from the first position, so an empty container must be turned away by the caller;
    // both callers check before they get here.
    Bounds box{positions.cbegin()->x(), positions.cbegin()->y(), positions.cbegin()->x(), positions.cbegin()->y()};
    for (const QPointF &p : positions) {
        box.minX = std::min(box.minX, p.x());
        box.maxX = std::max(box.maxX, p.x());
        box.minY = std::min(box.minY, p.y());
        box.maxY = std::max(box.maxY, p.y());
    }
    return box;
}

} // namespace

std::optional<QTransform> graphFitTransform(const GraphPositions &positions, QSizeF size)
{
    if (positions.isEmpty())
        return std::nullopt;
    const auto [minX, minY, maxX, maxY] = boundsOf(positions);
    // The margin also keeps the box from having zero width when there is a single node or all
    // nodes share one x.
    const double w = maxX - minX + kFitMargin;
    const double h = maxY - minY + kFitMargin;
    // Written as a negated comparison so that NaN from bad coordinates is rejected too; `w <= 0`
    // would let it through.
    if (!(w > 0) || !(h > 0))
        return std::nullopt;
    // The tighter axis decides. For positions from (0, 0) to (800, 300) in a 1000 x 500 view, w is
    // 1000 and h is 500, both ratios are 1 and the scale becomes 0.9.
    double scale = std::min(size.width() / w, size.height() / h) * kFitFactor;
    // A view with no width or height gives a scale of 0, which could not be inverted later, so a
    // fixed scale stands in.
    if (!std::isfinite(scale) || scale <= 0)
        scale = 0.5;
    scale = std::clamp(scale, kGraphMinZoom, kGraphMaxZoom);
    // Puts the middle of the box in the middle of the view. In the example above tx = 500 - 400 *
    // 0.9 = 140 and ty = 250 - 150 * 0.9 = 115.
    const double tx = size.width() / 2 - (minX + maxX) / 2 * scale;
    const double ty = size.height() / 2 - (minY + maxY) / 2 * scale;
    if (!std::isfinite(tx) || !std::isfinite(ty))
        return std::nullopt;
    return QTransform(scale, 0, 0, scale, tx, ty);
}

GraphCamera::GraphCamera(Scheduler &scheduler, Callbacks callbacks)
    : m_scheduler(scheduler), m_callbacks(std::move(callbacks))
{
}

void GraphCamera::setTransform(const QTransform &transform)
{
    // Setting an equal transform stays silent, so listeners do no work for a camera that did not
    // move. The new value is stored before the callback, which can therefore read it back.
    if (m_transform == transform)
        return;
    m_transform = transform;
    if (m_callbacks.changed)
        m_callbacks.changed();
}

double GraphCamera::zoom() const
{
    // Takes the longer of the two transformed unit axes. With the uniform scales built here both
    // have the same length, which is the scale itself.
    return std::max(std::hypot(m_transform.m11(), m_transform.m12()), std::hypot(m_transform.m21(), m_transform.m22()));
}

QSizeF GraphCamera::visibleSize() const
{
    // viewportSize and panelWidth are called unchecked, so both must be set, unlike `changed`. A
    // panel wider than the viewport leaves a width of 0 rather than a negative one.
    const QSizeF size = m_callbacks.viewportSize().value_or(QSizeF());
    return QSizeF(std::max(size.width() - m_callbacks.panelWidth(), 0.0), size.height());
}

QRectF GraphCamera::visibleWorldRect(QSizeF area) const
{
    bool invertible = false;
    const QTransform inverse = m_transform.inverted(&invertible);
    // A transform that cannot be inverted falls back to the identity, so the result is then the
    // area itself in view coordinates.
    const QTransform use = invertible ? inverse : QTransform();
    return QRectF(use.map(QPointF(0, 0)), use.map(QPointF(area.width(), area.height()))).normalized();
}

QPointF GraphCamera::toWorld(QPointF local) const
{
    bool invertible = false;
    const QTransform inverse = m_transform.inverted(&invertible);
    return invertible ? inverse.map(local) : local;
}

void GraphCamera::afterFrame(std::function<void()> action)
{
    // Runs the action from the scheduler rather than inside the caller. dispose() does not drop
    // m_pending, so the flag is what stops an action that is still waiting.
    m_pending = m_scheduler.singleShot(Duration(0), [this, action = std::move(action)] {
        if (!m_disposed)
            action();
    });
}

// Jumps without animation, and tells the caller whether a fit could be made at all; fitAll is the
// animated counterpart.
bool GraphCamera::fitNow(const GraphPositions &positions)
{
    if (positions.isEmpty() || !m_callbacks.viewportSize())
        return false;
    const auto fitted = graphFitTransform(positions, visibleSize());
    if (!fitted)
        return false;
    setTransform(*fitted);
    return true;
}

void GraphCamera::fitAll(const GraphPositions &positions)
{
    if (positions.isEmpty())
        return;
    // Has to come before the next line, because it clears both fit flags. Marking the converged
    // fit as done afterwards keeps a later autoFit from fitting again on convergence, and lets
    // refitOnResize act.
    resetFits();
    m_convergedFitDone = true;
    if (m_callbacks.viewportSize()) {
        if (const auto fitted = graphFitTransform(positions, visibleSize()))
            animateTo(*fitted);
    }
}

void GraphCamera::centreOnPosition(QPointF at)
{
    if (!m_callbacks.viewportSize())
        return;
    double s = zoom();
    if (!std::isfinite(s) || s <= 0)
        s = 1;
    const QSizeF visible = visibleSize();
    // Keeps the zoom and solves at * s + t = middle for the offset. With a visible width of 800, s
    // = 2 and at.x = 100, tx is 200, and 100 * 2 + 200 gives 400.
    const double tx = visible.width() / 2 - at.x() * s;
    const double ty = visible.height() / 2 - at.y() * s;
    if (std::isfinite(tx) && std::isfinite(ty))
        animateTo(QTransform(s, 0, 0, s, tx, ty));
}

void GraphCamera::centreOnItem(const QString &key, const GraphPositions &positions)
{
    if (const auto found = positions.constFind(key); found != positions.cend())
        centreOnPosition(*found);
}

void GraphCamera::animateTo(const QTransform &target)
{
    // Drops a move still under way. The new one starts from the transform as it stands now, so
    // interrupting a move causes no jump.
    m_animation = Timer();
    if (m_callbacks.reducedMotion()) {
        setTransform(target);
        return;
    }
    const QTransform start = m_transform;
    const TimePoint began = m_scheduler.now();
    m_animation = m_scheduler.periodic(kFrame, [this, start, target, began] {
        const double t = std::min(1.0, double((m_scheduler.now() - began).count()) / double(Duration(kAnimation).count()));
        // The last step sets the target itself, so rounding in the blend cannot leave the camera
        // slightly off.
        setTransform(t >= 1 ? target : blend(start, target, cameraCurve(t)));
        // Cleared after setTransform, so the `changed` call of the last step still sees
        // animating() return true.
        if (t >= 1)
            m_animation = Timer();
    });
}

// Fits at most twice between resets: once for the first non-empty layout and once when the layout
// has converged. The flags are set when the fit is scheduled, so further calls before it runs do
// not queue another. The lambdas hold their own copy of the positions.
void GraphCamera::autoFit(const GraphPositions &positions, bool converged)
{
    if (positions.isEmpty())
        return;
    if (!m_firstFitDone) {
        m_firstFitDone = true;
        afterFrame([this, positions] { fitNow(positions); });
    }
    if (converged && !m_convergedFitDone) {
        m_convergedFitDone = true;
        afterFrame([this, positions] { fitNow(positions); });
    }
}

void GraphCamera::refitOnResize(const GraphPositions &positions)
{
    // Until the converged fit has been done, a resize is left to autoFit.
    if (m_convergedFitDone && !positions.isEmpty())
        afterFrame([this, positions] {
            if (fitNow(positions))
                m_convergedFitDone = true;
        });
}

void GraphCamera::resetFits()
{
    m_firstFitDone = false;
    m_convergedFitDone = false;
    m_animation = Timer();
}

void GraphCamera::zoomAbout(QPointF local, double factor)
{
    const double current = zoom();
    if (!(current > 0))
        return;
    const double next = std::clamp(current * factor, kGraphMinZoom, kGraphMaxZoom);
    // The world point under the pointer must be read with the old transform. Solving local = world
    // * s + t for the offset then keeps it in place: zooming from 1 to 2 about x = 100 with no
    // offset gives 100 - 200 = -100, and 100 * 2 - 100 is 100 again.
    const QPointF world = toWorld(local);
    const double s = next;
    setTransform(QTransform(s, 0, 0, s, local.x() - world.x() * s, local.y() - world.y() * s));
}

void GraphCamera::panBy(QPointF delta)
{
    QTransform moved = m_transform;
    // The delta is in view units and goes straight onto the translation, so the map follows the
    // pointer one to one at any zoom.
    moved.setMatrix(moved.m11(), moved.m12(), moved.m13(), moved.m21(), moved.m22(), moved.m23(),
                    moved.m31() + delta.x(), moved.m32() + delta.y(), moved.m33());
    setTransform(moved);
}

GraphPointerController::GraphPointerController(GraphCamera &camera, Callbacks callbacks)
    : m_camera(camera), m_callbacks(std::move(callbacks))
{
}

void GraphPointerController::rebuildIndex(const GraphPositions &positions, QHash<QString, NodeSize> sizes)
{
    // Taken over before the early return, because degrees and weights can change while the
    // positions stay the same. Empty or unchanged positions keep the index already built.
    m_sizes = std::move(sizes);
    if (positions.isEmpty() || positions == m_positions)
        return;
    m_positions = positions;
    const auto [minX, minY, maxX, maxY] = boundsOf(positions);
    // The margin gives the tree a box with some area even for one node: a lone point at (50, 50)
    // gets -50 to 150 on both axes.
    m_index = std::make_unique<PointQuadtree>(minX - kIndexMargin, minY - kIndexMargin, maxX + kIndexMargin,
                                              maxY + kIndexMargin);
    for (auto it = positions.cbegin(); it != positions.cend(); ++it)
        m_index->insert(it.key(), it.value());
}

std::optional<QString> GraphPointerController::hitTest(QPointF world) const
{
    if (!m_index)
        return std::nullopt;
    const double z = std::clamp(m_camera.zoom(), kGraphMinZoom, kGraphMaxZoom);
    // A reach of 22 view units expressed in world units, so small nodes stay easy to hit when
    // zoomed out: 44 at zoom 0.5, 11 at zoom 2.
    const double m = 22 / z;
    const auto candidate = m_index->nearest(world, std::max(m, 42.0));
    if (!candidate)
        return std::nullopt;
    const int count = int(m_sizes.size());
    const auto size = m_sizes.constFind(candidate->key);
    // A node with no known size gets a default radius scaled by the node count. The larger of the
    // radius and the zoom-based reach then decides the hit.
    double r = size != m_sizes.cend() ? graphNodeRadius(size->degree, count, size->sizeWeight) + 6
                                      : 20 * graphNodeCountFactor(count) + 6;
    r = std::max(r, m);
    const QPointF p = candidate->at;
    if (std::hypot(world.x() - p.x(), world.y() - p.y()) <= r)
        return candidate->key;
    return std::nullopt;
}

GraphDimAnimation::GraphDimAnimation(Scheduler &scheduler, std::function<bool()> reducedMotion,
                                     std::function<void()> frame)
    : m_scheduler(scheduler), m_reducedMotion(std::move(reducedMotion)), m_frame(std::move(frame))
{
}

void GraphDimAnimation::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    // Cancelling the timer matters when reduced motion is turned on during a fade; a later step
    // would otherwise overwrite the value set here.
    if (m_reducedMotion && m_reducedMotion()) {
        m_timer.cancel();
        m_progress = focused ? 1 : 0;
        if (m_frame)
            m_frame();
        return;
    }
    // Restarts the timing from the current progress. A timer already running is kept, and its next
    // step picks up the new start and target.
    m_from = m_progress;
    m_start = m_scheduler.now();
    if (!m_timer.isActive())
        m_timer = m_scheduler.periodic(std::chrono::milliseconds(16), [this] { step(); });
}

void GraphDimAnimation::step()
{
    const double target = m_focused ? 1 : 0;
    // A reversal part way runs for the share of the way left.
    const double span = std::abs(target - m_from) * double(kDuration.count());
    const double elapsed = double((m_scheduler.now() - m_start).count());
    const double done = span > 0 ? std::min(1.0, elapsed / span) : 1.0;
    m_progress = m_from + (target - m_from) * done;
    if (done >= 1)
        m_timer.cancel();
    if (m_frame)
        m_frame();
}

void GraphPointerController::onHoverLeft()
{
    if (!m_hoverKey)
        return;
    m_hoverKey.reset();
    m_callbacks.rebuild();
}

void GraphPointerController::onHover(QPointF local)
{
    const auto key = hitTest(m_camera.toWorld(local));
    // Moving about within one item, or across empty space, gives the same key and triggers no
    // rebuild.
    if (key == m_hoverKey)
        return;
    m_hoverKey = key;
    m_callbacks.rebuild();
}

void GraphPointerController::onPointerDown(QPointF local)
{
    const QPointF world = m_camera.toWorld(local);
    const auto key = hitTest(world);
    // Recorded before the early return, since onBackgroundTap relies on it to tell a tap that
    // began on empty space from one that began on an item. A press during a drag does not replace
    // the dragged item.
    m_downOnEmpty = !key;
    if (!key || m_dragKey)
        return;
    m_dragKey = key;
    m_dragStart = local;
    m_dragMoved = false;
    m_callbacks.rebuild();
    m_callbacks.pin(*key, world.x(), world.y());
}

void GraphPointerController::onPointerMove(QPointF local)
{
    if (!m_dragKey)
        return;
    // Once set, the flag stays set for the whole drag, so bringing the item back to where it
    // started does not turn the drag into a tap.
    if (!m_dragMoved)
        m_dragMoved = std::hypot(local.x() - m_dragStart.x(), local.y() - m_dragStart.y()) > kDragThreshold;
    const QPointF world = m_camera.toWorld(local);
    m_callbacks.pin(*m_dragKey, world.x(), world.y());
}

void GraphPointerController::onPointerUp(QPointF, bool cancelled)
{
    if (!m_dragKey)
        return;
    // The key is copied and the drag cleared before any callback runs, so dragging() already
    // returns false inside them. The item is unpinned in every case, the layout is reheated only
    // after real movement, and a cancelled press never selects.
    const QString key = *m_dragKey;
    const bool moved = m_dragMoved;
    const bool tap = !cancelled && !moved;
    m_dragKey.reset();
    m_callbacks.unpin(key);
    if (moved)
        m_callbacks.reheat();
    if (tap)
        m_callbacks.select(key);
    else
        m_callbacks.rebuild();
}

void GraphPointerController::onBackgroundTap()
{
    if (m_downOnEmpty && m_callbacks.hasSelection())
        m_callbacks.select(std::nullopt);
    m_downOnEmpty = false;
}

QString GraphPointerController::cursor() const
{
    // The drag is checked first because a hover key can still be set while an item is being
    // dragged.
    if (m_dragKey)
        return QStringLiteral("grabbing");
    return m_hoverKey ? QStringLiteral("click") : QStringLiteral("basic");
}

} // namespace quellory
