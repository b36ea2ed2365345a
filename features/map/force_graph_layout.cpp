/*
 * Places map items by simulated forces: init() lays them out on a seeded spiral, and each step()
 * then moves them a little and reports whether they have settled. A step rebuilds the quadtree,
 * lets repel() and pull() add into each node's force, turns the forces into a capped move, and
 * ends with collide(). The tree is shared by repel() and collide(), so neither works before a step
 * has built it. Iteration count drives the cooling, which is why pinning and reheating act on the
 * same state. init() must come first, and it discards any earlier pins.
 */
#include "features/map/force_graph_layout.h"

#include "features/map/graph_metrics.h"
#include "platform/async/parallel_for.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace quellory {

namespace {

constexpr quint32 kPlacementSeed = 42;
constexpr double kGoldenAngle = 2.399963229728653;
constexpr double kRepulsion = 1500;
constexpr double kOpeningAngle = 0.8;
constexpr double kGravity = 0.15;
// Must stay a floating-point value: step() divides the integer iteration by it, and integer
// division would keep the cooling factor at 1 until step 110.
constexpr double kCoolingSteps = 110;
constexpr double kDamping = 0.85;
constexpr double kStepCap = 8;
constexpr double kCollisionGap = 20;
constexpr double kCollisionStrength = 0.15;
constexpr double kGroupExtraRadius = 26;
constexpr double kTreeMargin = 200;
constexpr int kMinStepsBeforeConvergence = 41;
constexpr int kMaxSteps = 300;
// Items per range of the repulsion pass shared out over threads: small maps stay on one.
constexpr std::size_t kRepelGrain = 512;

// A stable string hash (FNV-1a over UTF-16 code units), the same in every process.
quint32 stableHash(const QString &text)
{
    quint32 hash = 2166136261u;
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    return hash;
}

// A vector's length by a plain square root, several times cheaper than hypot (which guards
// against overflow that map coordinates never come near).
double length(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

// Starts over completely. An empty graph counts as converged at once, and returning early also
// keeps the maximum further down from running on an empty list.
void ForceGraphLayout::init(const GraphData &data)
{
    m_nodes.clear();
    m_edges.clear();
    m_index.clear();
    m_tree.reset();
    m_iteration = 0;
    m_converged = false;
    m_lastMovement = std::numeric_limits<double>::infinity();
    const int n = int(data.nodes.size());
    if (n == 0) {
        m_converged = true;
        m_lastMovement = 0;
        m_maxRadius = 36;
        return;
    }
    // Inferred links add no mass here, though they still become springs below.
    QHash<QString, int> degree;
    for (const GraphEdge &link : data.links) {
        if (!link.inferred()) {
            ++degree[link.sourceKey()];
            ++degree[link.targetKey()];
        }
    }
    // Up to seven items share the floor of 300; from eight on the disc grows with the square root
    // of the count, so 100 items get 1080.
    const double spread = std::max(0.6 * 180 * std::sqrt(double(n)), 300.0);
    QRandomGenerator random(kPlacementSeed);
    m_nodes.reserve(std::size_t(n));
    for (int j = 0; j < n; ++j) {
        const GraphNode &source = data.nodes[std::size_t(j)];
        Node node;
        node.key = source.key();
        node.keyHash = stableHash(node.key);
        // Both draws happen for every item in list order, so an item's jitter depends on its place
        // in the list. Skipping a draw would shift the start of all later items.
        const double u1 = random.generateDouble();
        const double u2 = random.generateDouble();
        const double angle = j * kGoldenAngle;
        // The square root spreads items evenly over the disc's area instead of crowding the
        // middle. With four items the radii are 150, 212, 260 and 300.
        const double radius = std::sqrt(double(j + 1) / n) * spread;
        node.x = std::cos(angle) * radius + (200 + spread) + (u1 - 0.5) * 15;
        node.y = std::sin(angle) * radius + (200 + spread) + (u2 - 0.5) * 15;
        // The extra one keeps the mass of an unlinked item above zero, so it still repels and
        // feels gravity.
        node.mass = degree.value(node.key, 0) + 1;
        node.sizeWeight = source.sizeWeight;
        // The size weight is tested for presence, not value: a group with weight 0 still gets the
        // extra radius.
        node.radius = graphNodeRadius(int(node.mass - 1), n, node.sizeWeight)
                      + (node.sizeWeight ? kGroupExtraRadius : 0);
        m_index.insert(node.key, j);
        m_nodes.push_back(std::move(node));
    }
    m_maxRadius = std::ranges::max(m_nodes, {}, &Node::radius).radius;
    for (const GraphEdge &link : data.links) {
        // A link with an end that isn't among the nodes gets no spring.
        const auto a = m_index.constFind(link.sourceKey());
        const auto b = m_index.constFind(link.targetKey());
        if (a != m_index.cend() && b != m_index.cend())
            m_edges.push_back({*a, *b});
    }
}

// Items without a seed position keep their spiral place. All of them start at rest and unpinned,
// since init() has just rebuilt them.
void ForceGraphLayout::initWithSeed(const GraphData &data, const GraphPositions &seed)
{
    init(data);
    for (Node &node : m_nodes) {
        if (const auto found = seed.constFind(node.key); found != seed.cend()) {
            node.x = found->x();
            node.y = found->y();
        }
    }
}

GraphPositions ForceGraphLayout::positions() const
{
    GraphPositions positions;
    positions.reserve(qsizetype(m_nodes.size()));
    for (const Node &node : m_nodes)
        positions.insert(node.key, QPointF(node.x, node.y));
    return positions;
}

void ForceGraphLayout::repel()
{
    // Each item reads the tree and writes only its own force, so ranges of items can run at once
    // and the sums come out as they would one after another.
    parallelFor(m_nodes.size(), kRepelGrain, [this](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            Node &node = m_nodes[i];
            if (node.pinned)
                continue;
            m_tree->forEachBody(QPointF(node.x, node.y), kOpeningAngle, [&node](QPointF c, int k, double d) {
                // Skips bodies almost on top of the item, such as its own point in the tree, and
                // avoids dividing by a distance near zero.
                if (d < 1)
                    return;
                // Falls with the square of the distance: mass 3 against a cluster of 4 at distance
                // 10 gives 3 * 1500 * 4 / 100 = 180, pointing away from the cluster.
                const double f = node.mass * kRepulsion * k / (d * d);
                node.fx += (node.x - c.x()) / d * f;
                node.fy += (node.y - c.y()) / d * f;
            });
        }
    });
}

void ForceGraphLayout::pull()
{
    for (const Edge &edge : m_edges) {
        Node &a = m_nodes[std::size_t(edge.a)];
        Node &b = m_nodes[std::size_t(edge.b)];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double d = length(dx, dy);
        if (d < 0.1)
            continue;
        // Only the first end's mass divides the spring, at both ends.
        const double s = std::log(d + 1) / std::max(a.mass, 1.0);
        if (!a.pinned) {
            a.fx += dx / d * s;
            a.fy += dy / d * s;
        }
        if (!b.pinned) {
            b.fx -= dx / d * s;
            b.fy -= dy / d * s;
        }
    }
    // The centroid counts each item once, pinned ones included and whatever its mass.
    double cx = 0;
    double cy = 0;
    for (const Node &node : m_nodes) {
        cx += node.x;
        cy += node.y;
    }
    cx /= double(m_nodes.size());
    cy /= double(m_nodes.size());
    for (Node &node : m_nodes) {
        if (node.pinned)
            continue;
        const double dx = cx - node.x;
        const double dy = cy - node.y;
        const double d = length(dx, dy);
        if (d > 1) {
            // Gravity has the same strength at any distance, because the offset is divided by its
            // own length.
            const double f = node.mass * kGravity;
            node.fx += dx * f / d;
            node.fy += dy * f / d;
        }
    }
}

// Pushes overlapping items apart. The tree holds positions from before this step's move, so it
// only proposes candidates; the overlap test reads the current ones. Only `node` moves here, and
// the other item is pushed in its own turn.
void ForceGraphLayout::collide(double alpha)
{
    if (!m_tree || alpha <= 0)
        return;
    for (std::size_t j = 0; j < m_nodes.size(); ++j) {
        Node &node = m_nodes[j];
        if (node.pinned)
            continue;
        // Uses the largest radius of all, since the size of a neighbour isn't known until it is
        // found.
        const double reach = m_maxRadius + node.radius + kCollisionGap;
        m_candidates.clear();
        m_tree->collectInRect(node.x - reach, node.y - reach, node.x + reach, node.y + reach, m_candidates);
        for (const int index : m_candidates) {
            if (std::size_t(index) == j)
                continue;
            const Node &other = m_nodes[std::size_t(index)];
            double dx = other.x - node.x;
            double dy = other.y - node.y;
            double d = length(dx, dy);
            const double minD = node.radius + other.radius + kCollisionGap;
            if (d >= minD)
                continue;
            // Items on the same spot have no direction to part in, so one is drawn from the two
            // key hashes and the iteration, which keeps runs repeatable.
            if (d < 0.1) {
                QRandomGenerator random((quint32(m_iteration) + other.keyHash) ^ node.keyHash);
                dx = (random.generateDouble() - 0.5) * 2;
                dy = (random.generateDouble() - 0.5) * 2;
                d = length(dx, dy);
                if (d == 0)
                    continue;
            }
            // Radii 10 and 12 need 42 between centres; at distance 30 and alpha 0.5 the push is 12
            // * 0.15 * 0.5 = 0.9.
            const double push = (minD - d) * kCollisionStrength * alpha;
            node.x -= dx / d * push;
            node.y -= dy / d * push;
        }
    }
}

GraphLayoutSnapshot ForceGraphLayout::step()
{
    if (m_nodes.empty())
        return {{}, true, 0};
    ++m_iteration;
    double left = m_nodes.front().x, right = left, top = m_nodes.front().y, bottom = top;
    for (const Node &node : m_nodes) {
        left = std::min(left, node.x);
        right = std::max(right, node.x);
        top = std::min(top, node.y);
        bottom = std::max(bottom, node.y);
    }
    // The margin gives the box an area even when all items share one point or line.
    if (m_tree)
        m_tree->reset(left - kTreeMargin, top - kTreeMargin, right + kTreeMargin, bottom + kTreeMargin);
    else
        m_tree.emplace(left - kTreeMargin, top - kTreeMargin, right + kTreeMargin, bottom + kTreeMargin);
    for (std::size_t j = 0; j < m_nodes.size(); ++j)
        m_tree->insert(int(j), QPointF(m_nodes[j].x, m_nodes[j].y));
    repel();
    pull();
    // Taken before the move and the collision pass, so the movement measured below covers both.
    std::vector<QPointF> before;
    before.reserve(m_nodes.size());
    for (const Node &node : m_nodes)
        before.emplace_back(node.x, node.y);
    // Falls to 0 at step 110. From there on nothing moves until reheat() rewinds the iteration.
    const double alpha = std::max(0.0, 1 - m_iteration / kCoolingSteps);
    for (Node &node : m_nodes) {
        if (node.pinned)
            continue;
        node.vx = (node.vx + node.fx) * kDamping * alpha;
        node.vy = (node.vy + node.fy) * kDamping * alpha;
        const double speed = length(node.vx, node.vy);
        const double cap = kStepCap * alpha;
        if (speed > cap && speed > 0) {
            node.vx *= cap / speed;
            node.vy *= cap / speed;
        }
        node.x += node.vx;
        node.y += node.vy;
        // repel() and pull() only add to the force, so it has to be cleared once used.
        node.fx = 0;
        node.fy = 0;
    }
    collide(alpha);
    double movement = 0;
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
        movement += length(m_nodes[i].x - before[i].x(), m_nodes[i].y - before[i].y());
    m_lastMovement = movement;
    // An average move under 0.1 counts only from step 41: 50 items moving 4 in total average 0.08
    // and have settled by then.
    m_converged = (m_iteration >= kMinStepsBeforeConvergence && movement / double(m_nodes.size()) < 0.1)
                  || m_iteration > kMaxSteps;
    return {positions(), m_converged, movement};
}

// Restarts the cooling but keeps positions, velocities and pins.
void ForceGraphLayout::reheat()
{
    m_iteration = 0;
    m_converged = false;
}

// A pinned item stays put yet still repels and pulls the others. Pinning doesn't rewind the
// cooling, so late in a run the others need reheat() to respond. Unknown keys are ignored.
void ForceGraphLayout::pin(const QString &key, double x, double y)
{
    const auto found = m_index.constFind(key);
    if (found == m_index.cend())
        return;
    Node &node = m_nodes[std::size_t(*found)];
    node.pinned = true;
    node.x = x;
    node.y = y;
    node.vx = node.vy = node.fx = node.fy = 0;
    m_converged = false;
}

// The item is at rest when released, as pin() cleared its velocity and no force was added to it
// since.
void ForceGraphLayout::unpin(const QString &key)
{
    const auto found = m_index.constFind(key);
    if (found == m_index.cend())
        return;
    m_nodes[std::size_t(*found)].pinned = false;
    m_converged = false;
}

} // namespace quellory
