#pragma once

// A point quadtree over item positions, rebuilt every layout step: it answers the Barnes-Hut
// repulsion, the collision search and the map's hit test.

#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class PointQuadtree {
public:
    struct Point {
        QString key;
        QPointF at;
    };
    // Bounds are left <= x < right, top <= y < bottom.
    PointQuadtree(double left, double top, double right, double bottom, int depth = 0);

    // A point outside the bounds is dropped.
    void insert(const QString &key, QPointF at);
    // Calls `body(centroid, count, distance)` for every body that the Barnes-Hut walk from `query`
    // yields with the opening angle `theta`.
    void forEachBody(QPointF query, double theta, const std::function<void(QPointF, int, double)> &body) const;
    // The keys of the points inside `rect` (left and top inclusive), in traversal order.
    void collectInRect(double left, double top, double right, double bottom, std::vector<QString> &keys) const;
    // The point nearest to `at` strictly closer than `radius`; on equal distances the first visited.
    std::optional<Point> nearest(QPointF at, double radius) const;

    int count() const { return m_count; }
    QPointF centroid() const { return m_centroid; }

private:
    bool contains(QPointF at) const;
    void subdivide();
    PointQuadtree &childFor(QPointF at);
    void nearestIn(QPointF at, double &best, const Point *&found) const;

    double m_left, m_top, m_right, m_bottom;
    int m_depth;
    std::vector<Point> m_points;
    std::array<std::unique_ptr<PointQuadtree>, 4> m_children; // top-left, top-right, bottom-left, bottom-right
    bool m_divided = false;
    int m_count = 0;
    QPointF m_centroid;
};

} // namespace quellory
