/*
 * Keeps keyed points in a tree of cells and answers three questions from it: grouped bodies for a
 * repulsion walk, the keys inside a rectangle, and the nearest point within a radius. Inserting
 * updates the count and centroid of each cell on the way down, which lets forEachBody use a
 * distant cell as one body. The rectangle and nearest searches skip a cell by its bounds before
 * looking at its points or children.
 */
#include "features/map/point_quadtree.h"

#include <algorithm>
#include <cmath>

namespace quellory {

namespace {

// The fifth point splits a leaf. At depth 32 a leaf takes any number instead, since points at the
// same position would otherwise split cells without end.
constexpr int kLeafCapacity = 4;
constexpr int kMaxDepth = 32;

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

PointQuadtree::PointQuadtree(double left, double top, double right, double bottom, int depth)
    : m_left(left), m_top(top), m_right(right), m_bottom(bottom), m_depth(depth)
{
}

bool PointQuadtree::contains(QPointF at) const
{
    return at.x() >= m_left && at.x() < m_right && at.y() >= m_top && at.y() < m_bottom;
}

void PointQuadtree::subdivide()
{
    const double midX = (m_left + m_right) / 2;
    const double midY = (m_top + m_bottom) / 2;
    m_children[0] = std::make_unique<PointQuadtree>(m_left, m_top, midX, midY, m_depth + 1);
    m_children[1] = std::make_unique<PointQuadtree>(midX, m_top, m_right, midY, m_depth + 1);
    m_children[2] = std::make_unique<PointQuadtree>(m_left, midY, midX, m_bottom, m_depth + 1);
    m_children[3] = std::make_unique<PointQuadtree>(midX, midY, m_right, m_bottom, m_depth + 1);
    m_divided = true;
    // The held points go straight to the children, because this cell's count and centroid already
    // include them.
    std::vector<Point> held = std::move(m_points);
    m_points.clear();
    for (const Point &point : held)
        childFor(point.at).insert(point.key, point.at);
}

PointQuadtree &PointQuadtree::childFor(QPointF at)
{
    const bool right = at.x() >= (m_left + m_right) / 2;
    const bool bottom = at.y() >= (m_top + m_bottom) / 2;
    // The index must match the order in which subdivide creates the children: right adds 1, bottom
    // adds 2.
    return *m_children[std::size_t((bottom ? 2 : 0) + (right ? 1 : 0))];
}

void PointQuadtree::insert(const QString &key, QPointF at)
{
    if (!contains(at))
        return;
    ++m_count;
    // Running mean: two points centred on x = 10 and a third at 16 give (10 * 2 + 16) / 3 = 12.
    m_centroid = m_count == 1 ? at : (m_centroid * (m_count - 1) + at) / m_count;
    if (!m_divided && (int(m_points.size()) < kLeafCapacity || m_depth >= kMaxDepth)) {
        m_points.push_back({key, at});
        return;
    }
    if (!m_divided)
        subdivide();
    childFor(at).insert(key, at);
}

void PointQuadtree::forEachBody(QPointF query, double theta,
                                const std::function<void(QPointF, int, double)> &body) const
{
    if (m_count == 0)
        return;
    const double d = distance(m_centroid, query);
    if (m_count == 1 && d < 0.01)
        return;
    // A cell 100 wide at distance 200 has the ratio 0.5, so with theta 0.9 it counts as one body.
    if (!m_divided || (d > 0 && (m_right - m_left) / d < theta)) {
        if (d > 0.01)
            body(m_centroid, m_count, d);
        return;
    }
    for (const auto &child : m_children)
        child->forEachBody(query, theta, body);
}

void PointQuadtree::collectInRect(double left, double top, double right, double bottom,
                                  std::vector<QString> &keys) const
{
    if (m_right <= left || m_left >= right || m_bottom <= top || m_top >= bottom)
        return;
    for (const Point &point : m_points) {
        if (point.at.x() >= left && point.at.x() < right && point.at.y() >= top && point.at.y() < bottom)
            keys.push_back(point.key);
    }
    if (m_divided) {
        for (const auto &child : m_children)
            child->collectInRect(left, top, right, bottom, keys);
    }
}

void PointQuadtree::nearestIn(QPointF at, double &best, const Point *&found) const
{
    const QPointF clamped(std::clamp(at.x(), m_left, m_right), std::clamp(at.y(), m_top, m_bottom));
    // The clamped point is the closest this cell could offer; if even that is farther than the
    // best so far, the whole branch is skipped.
    if (distance(clamped, at) > best)
        return;
    for (const Point &point : m_points) {
        const double d = distance(point.at, at);
        if (d < best) {
            best = d;
            found = &point;
        }
    }
    if (m_divided) {
        for (const auto &child : m_children)
            child->nearestIn(at, best, found);
    }
}

std::optional<PointQuadtree::Point> PointQuadtree::nearest(QPointF at, double radius) const
{
    double best = radius;
    const Point *found = nullptr;
    nearestIn(at, best, found);
    if (!found)
        return std::nullopt;
    return *found;
}

} // namespace quellory
