#pragma once

// A point quadtree over item positions, rebuilt every layout step: it answers the Barnes-Hut
// repulsion, the collision search and the map's hit test. Cells and points live in two flat
// arrays that a rebuild reuses, so a step allocates nothing once the first tree has grown; the
// layout tags its points with node numbers, the hit test with item keys.

#include <QPointF>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace quellory {

template <typename Tag> class BasicPointQuadtree {
public:
    struct Point {
        Tag key;
        QPointF at;
    };
    // Bounds are left <= x < right, top <= y < bottom.
    BasicPointQuadtree(double left, double top, double right, double bottom)
    {
        reset(left, top, right, bottom);
    }

    // Empties the tree and gives it new bounds, keeping the memory it has.
    void reset(double left, double top, double right, double bottom)
    {
        m_cells.clear();
        m_points.clear();
        m_cells.emplace_back(left, top, right, bottom, 0);
    }

    // A point outside the bounds is dropped.
    void insert(Tag key, QPointF at)
    {
        if (!m_cells.front().contains(at))
            return;
        m_points.push_back({{std::move(key), at}, -1});
        place(0, int(m_points.size()) - 1);
    }

    // Calls `body(centroid, count, distance)` for every body that the Barnes-Hut walk from `query`
    // yields with the opening angle `theta`.
    template <typename Body> void forEachBody(QPointF query, double theta, Body &&body) const
    {
        bodiesFrom(0, query, theta, body);
    }

    // The keys of the points inside `rect` (left and top inclusive), in traversal order.
    void collectInRect(double left, double top, double right, double bottom, std::vector<Tag> &keys) const
    {
        collectFrom(0, left, top, right, bottom, keys);
    }

    // The point nearest to `at` strictly closer than `radius`; on equal distances the first visited.
    std::optional<Point> nearest(QPointF at, double radius) const
    {
        double best = radius;
        int found = -1;
        nearestFrom(0, at, best, found);
        if (found < 0)
            return std::nullopt;
        return m_points[std::size_t(found)].point;
    }

    int count() const { return m_cells.front().count; }
    QPointF centroid() const { return m_cells.front().centroid; }

private:
    static constexpr int kLeafCapacity = 4;
    static constexpr int kMaxDepth = 32;

    // What the Barnes-Hut walk reads comes first, within one cache line.
    struct Cell {
        QPointF centroid;
        int count = 0;       // points in the cell and below it
        int firstChild = -1; // four cells: top-left, top-right, bottom-left, bottom-right
        double left, right, top, bottom;
        int depth = 0;
        int firstPoint = -1; // the cell's own points, in the order they came
        int lastPoint = -1;
        int ownPoints = 0;

        Cell(double l, double t, double r, double b, int d) : left(l), right(r), top(t), bottom(b), depth(d)
        {
        }
        bool contains(QPointF at) const
        {
            return at.x() >= left && at.x() < right && at.y() >= top && at.y() < bottom;
        }
        bool divided() const { return firstChild >= 0; }
    };
    struct StoredPoint {
        Point point;
        int next = -1;
    };

    // A plain square root: hypot's care for overflow costs more than the rest of the walk, and
    // map coordinates stay far from it.
    static double distance(QPointF a, QPointF b)
    {
        const double dx = a.x() - b.x();
        const double dy = a.y() - b.y();
        return std::sqrt(dx * dx + dy * dy);
    }

    // Files the stored point `index` under the cell `c`, which contains it.
    void place(int c, int index)
    {
        const QPointF at = m_points[std::size_t(index)].point.at;
        for (;;) {
            Cell &cell = m_cells[std::size_t(c)];
            ++cell.count;
            cell.centroid = cell.count == 1 ? at : (cell.centroid * (cell.count - 1) + at) / cell.count;
            if (!cell.divided() && (cell.ownPoints < kLeafCapacity || cell.depth >= kMaxDepth)) {
                m_points[std::size_t(index)].next = -1;
                if (cell.lastPoint < 0)
                    cell.firstPoint = index;
                else
                    m_points[std::size_t(cell.lastPoint)].next = index;
                cell.lastPoint = index;
                ++cell.ownPoints;
                return;
            }
            if (!cell.divided())
                subdivide(c);
            c = childFor(c, at);
            if (!m_cells[std::size_t(c)].contains(at))
                return;
        }
    }

    void subdivide(int c)
    {
        const Cell parent = m_cells[std::size_t(c)];
        const double midX = (parent.left + parent.right) / 2;
        const double midY = (parent.top + parent.bottom) / 2;
        const int first = int(m_cells.size());
        const int depth = parent.depth + 1;
        m_cells.emplace_back(parent.left, parent.top, midX, midY, depth);
        m_cells.emplace_back(midX, parent.top, parent.right, midY, depth);
        m_cells.emplace_back(parent.left, midY, midX, parent.bottom, depth);
        m_cells.emplace_back(midX, midY, parent.right, parent.bottom, depth);
        Cell &cell = m_cells[std::size_t(c)];
        cell.firstChild = first;
        int held = cell.firstPoint;
        cell.firstPoint = cell.lastPoint = -1;
        cell.ownPoints = 0;
        while (held >= 0) {
            const int next = m_points[std::size_t(held)].next;
            const int child = childFor(c, m_points[std::size_t(held)].point.at);
            if (m_cells[std::size_t(child)].contains(m_points[std::size_t(held)].point.at))
                place(child, held);
            held = next;
        }
    }

    int childFor(int c, QPointF at) const
    {
        const Cell &cell = m_cells[std::size_t(c)];
        const bool right = at.x() >= (cell.left + cell.right) / 2;
        const bool bottom = at.y() >= (cell.top + cell.bottom) / 2;
        return cell.firstChild + (bottom ? 2 : 0) + (right ? 1 : 0);
    }

    template <typename Body> void bodiesFrom(int c, QPointF query, double theta, Body &body) const
    {
        const Cell &cell = m_cells[std::size_t(c)];
        if (cell.count == 0)
            return;
        // Squared distances, so that only a body taken whole costs a square root.
        const double dx = cell.centroid.x() - query.x();
        const double dy = cell.centroid.y() - query.y();
        const double squared = dx * dx + dy * dy;
        if (cell.count == 1 && squared < 1e-4)
            return;
        const double width = cell.right - cell.left;
        if (!cell.divided() || (squared > 0 && width * width < theta * theta * squared)) {
            if (squared > 1e-4)
                body(cell.centroid, cell.count, std::sqrt(squared));
            return;
        }
        for (int child = cell.firstChild; child < cell.firstChild + 4; ++child)
            bodiesFrom(child, query, theta, body);
    }

    void collectFrom(int c, double left, double top, double right, double bottom,
                     std::vector<Tag> &keys) const
    {
        const Cell &cell = m_cells[std::size_t(c)];
        if (cell.right <= left || cell.left >= right || cell.bottom <= top || cell.top >= bottom)
            return;
        for (int p = cell.firstPoint; p >= 0; p = m_points[std::size_t(p)].next) {
            const QPointF at = m_points[std::size_t(p)].point.at;
            if (at.x() >= left && at.x() < right && at.y() >= top && at.y() < bottom)
                keys.push_back(m_points[std::size_t(p)].point.key);
        }
        if (cell.divided()) {
            for (int child = cell.firstChild; child < cell.firstChild + 4; ++child)
                collectFrom(child, left, top, right, bottom, keys);
        }
    }

    void nearestFrom(int c, QPointF at, double &best, int &found) const
    {
        const Cell &cell = m_cells[std::size_t(c)];
        const QPointF clamped(std::clamp(at.x(), cell.left, cell.right),
                              std::clamp(at.y(), cell.top, cell.bottom));
        if (distance(clamped, at) > best)
            return;
        for (int p = cell.firstPoint; p >= 0; p = m_points[std::size_t(p)].next) {
            const double d = distance(m_points[std::size_t(p)].point.at, at);
            if (d < best) {
                best = d;
                found = p;
            }
        }
        if (cell.divided()) {
            for (int child = cell.firstChild; child < cell.firstChild + 4; ++child)
                nearestFrom(child, at, best, found);
        }
    }

    std::vector<Cell> m_cells;
    std::vector<StoredPoint> m_points;
};

// The map's hit test: points by item key.
using PointQuadtree = BasicPointQuadtree<QString>;

} // namespace quellory
