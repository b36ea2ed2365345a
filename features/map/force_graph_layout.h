#pragma once

// A deterministic, incremental force simulation that places the map's items: Barnes-Hut repulsion,
// springs along links, gravity to the centroid, cooling, then a collision pass. The same graph and
// seed give the same positions on the GUI thread and on the layout worker.

#include "features/map/graph_data.h"
#include "features/map/point_quadtree.h"

#include <QHash>
#include <QPointF>
#include <QString>

#include <limits>
#include <optional>
#include <vector>

namespace quellory {

using GraphPositions = QHash<QString, QPointF>;

// The positions of one layout step or run.
struct GraphLayoutSnapshot {
    GraphPositions positions;
    bool converged = false;
    double movement = 0;

    friend bool operator==(const GraphLayoutSnapshot &, const GraphLayoutSnapshot &) = default;
};

class ForceGraphLayout {
public:
    void init(const GraphData &data);
    void initWithSeed(const GraphData &data, const GraphPositions &seed);
    GraphLayoutSnapshot step();
    void reheat();
    void pin(const QString &key, double x, double y);
    void unpin(const QString &key);

    bool converged() const { return m_converged; }
    int iteration() const { return m_iteration; }
    GraphPositions positions() const;

private:
    struct Node {
        QString key;
        quint32 keyHash = 0; // stableHash(key), which parts two items on the same spot
        std::optional<double> sizeWeight;
        double x = 0, y = 0, vx = 0, vy = 0, mass = 1, fx = 0, fy = 0, radius = 0;
        bool pinned = false;
    };
    struct Edge {
        int a = 0, b = 0;
    };
    void repel();
    void pull();
    void collide(double alpha);

    std::vector<Node> m_nodes;
    std::vector<Edge> m_edges;
    QHash<QString, int> m_index;
    std::optional<BasicPointQuadtree<int>> m_tree; // node numbers
    std::vector<int> m_candidates;
    int m_iteration = 0;
    double m_maxRadius = 36;
    bool m_converged = false;
    double m_lastMovement = std::numeric_limits<double>::infinity();
};

} // namespace quellory
