/*
 * Computes node positions in small slices, either on the runner's own thread or, from
 * kGraphWorkerThreshold nodes upwards, in a worker on a separate thread. A start raises the
 * generation, stops the previous run and publishes the seeded positions; later snapshots arrive
 * from slice or workerPositions and go out through publish. Worker and runner talk through queued
 * calls, and the worker gets its data once it has announced itself. Answers carry worker and
 * generation, so those of a stopped run are dropped. Pinned positions are kept in the runner and
 * laid over what the layout returns.
 */
#include "features/map/graph_layout_runner.h"

#include <QSet>
#include <QThread>
#include <QTimer>

#include <chrono>

namespace quellory {

namespace {

// Steps done before control returns to the event loop, on either thread.
constexpr int kStepsPerSlice = 3;
// Pause between animated inline slices; other slices follow without delay.
constexpr auto kAnimatedSlice = std::chrono::milliseconds(16);

// The copy of a run's data that travels to the worker: items and links without titles.
struct LayoutStartMessage {
    GraphData data;
    std::optional<GraphPositions> seed;
    bool animate = true;
};

// Copies just the fields set here and gives all links the same kind and tier. A layout that starts
// reading another field needs it added, or a worker run sees its default value.
GraphData workerCopy(const GraphData &data)
{
    GraphData copy;
    copy.nodes.reserve(data.nodes.size());
    for (const GraphNode &node : data.nodes) {
        GraphNode plain;
        plain.id = node.id;
        plain.type = node.type;
        plain.degree = node.degree;
        plain.sizeWeight = node.sizeWeight;
        copy.nodes.push_back(std::move(plain));
    }
    copy.links.reserve(data.links.size());
    for (const GraphEdge &link : data.links) {
        GraphEdge plain;
        plain.sourceType = link.sourceType;
        plain.sourceId = link.sourceId;
        plain.targetType = link.targetType;
        plain.targetId = link.targetId;
        plain.kind = EdgeSourceKind::system;
        plain.tier = EdgeTier::weak;
        plain.state = link.state;
        copy.links.push_back(std::move(plain));
    }
    return copy;
}

} // namespace

// Lives on the worker thread: steps its own layout in passes of three and answers the runner.
class GraphLayoutWorker : public QObject {
public:
    GraphLayoutWorker(QPointer<GraphLayoutRunner> runner, int generation)
        : m_runner(std::move(runner)), m_generation(generation)
    {
    }

    // Queued, so the runner is called on its own thread. `self` serves there as an identity to
    // compare and isn't dereferenced, since the worker may be gone by then.
    void announce()
    {
        const QPointer<GraphLayoutRunner> runner = m_runner;
        const GraphLayoutWorker *self = this;
        const int generation = m_generation;
        QMetaObject::invokeMethod(runner, [runner, self, generation] {
            if (runner)
                runner->workerReady(self, generation);
        }, Qt::QueuedConnection);
    }

    void startLayout(const LayoutStartMessage &message)
    {
        m_layout = std::make_unique<ForceGraphLayout>();
        if (message.seed)
            m_layout->initWithSeed(message.data, *message.seed);
        else
            m_layout->init(message.data);
        m_animate = message.animate;
        startLoop();
    }
    // Starting a new loop also retires one that is still running, so there are never two stepping
    // the same layout.
    void reheat()
    {
        if (m_layout) {
            m_layout->reheat();
            startLoop();
        }
    }
    void pin(const QString &key, double x, double y)
    {
        if (!m_layout)
            return;
        m_layout->pin(key, x, y);
        // A loop that already ended must answer once more, or the runner stays "not converged".
        if (!m_running)
            startLoop();
    }
    void unpin(const QString &key)
    {
        if (m_layout)
            m_layout->unpin(key);
    }
    // The raised loop number turns a pass that is already queued into a no-op.
    void stopLayout()
    {
        ++m_loop;
        m_running = false;
        m_layout.reset();
    }

private:
    // Each loop gets its own number. If loop 1 has a pass queued when a reheat starts loop 2, that
    // pass finds 1 != 2 and returns.
    void startLoop()
    {
        const int loop = ++m_loop;
        m_running = true;
        m_loopSteps = 0;
        // A zero timer instead of a direct call lets queued pins, reheats and stops be handled
        // between passes.
        QTimer::singleShot(0, this, [this, loop] { pass(loop); });
    }

    void pass(int loop)
    {
        if (!m_layout || loop != m_loop)
            return;
        for (int i = 0; i < kStepsPerSlice; ++i) {
            GraphLayoutSnapshot result = m_layout->step();
            ++m_loopSteps;
            const bool converged = result.converged;
            // The step count restarts with the loop, so an animated loop sends after steps 3, 6, 9
            // and so on. The converged result is sent at whatever step it occurs, say 7, and
            // without animation it is the only one sent.
            if (converged || (m_animate && m_loopSteps % kStepsPerSlice == 0))
                send(std::move(result));
            if (converged) {
                // Lets a later pin see that the loop has ended and must be started again.
                m_running = false;
                return;
            }
        }
        QTimer::singleShot(0, this, [this, loop] { pass(loop); });
    }

    void send(GraphLayoutSnapshot snapshot)
    {
        const QPointer<GraphLayoutRunner> runner = m_runner;
        const GraphLayoutWorker *self = this;
        const int generation = m_generation;
        // The snapshot is moved into the queued call and out again on the runner's side; `mutable`
        // is what permits the second move.
        QMetaObject::invokeMethod(runner, [runner, self, generation, snapshot = std::move(snapshot)]() mutable {
            if (runner)
                runner->workerPositions(self, generation, std::move(snapshot));
        }, Qt::QueuedConnection);
    }

    QPointer<GraphLayoutRunner> m_runner;
    int m_generation;
    std::unique_ptr<ForceGraphLayout> m_layout;
    bool m_animate = true;
    int m_loop = 0;
    int m_loopSteps = 0;
    bool m_running = false; // a pass is queued for the current loop
};

GraphLayoutRunner::GraphLayoutRunner(Scheduler &scheduler, QObject *parent) : QObject(parent), m_scheduler(scheduler)
{
}

GraphLayoutRunner::~GraphLayoutRunner()
{
    dispose();
}

// Stored before the signal, so a listener that reads the snapshot gets the new one.
void GraphLayoutRunner::publish(GraphLayoutSnapshot snapshot)
{
    m_snapshot = std::move(snapshot);
    emit snapshotChanged();
}

void GraphLayoutRunner::start(const GraphData &data, bool animate, const std::optional<GraphPositions> &seed)
{
    // Raised before stopping, so answers from the previous run that are still queued no longer
    // count as current.
    const int generation = ++m_generation;
    stop();
    if (m_disposed)
        return;
    // Nothing to lay out: an empty, converged snapshot is published and no run begins.
    if (data.nodes.empty()) {
        publish({{}, true, 0});
        return;
    }
    // The first snapshot shows seed positions just for nodes in this graph. The layout itself is
    // handed the whole seed.
    GraphPositions seeded;
    if (seed) {
        for (const GraphNode &node : data.nodes) {
            const QString key = node.key();
            if (const auto found = seed->constFind(key); found != seed->cend())
                seeded.insert(key, *found);
        }
    }
    publish({seeded, false, 0});
    m_usesWorker = qsizetype(data.nodes.size()) >= kGraphWorkerThreshold;
    if (m_usesWorker)
        runInWorker(data, seed, generation, animate);
    else
        runInline(data, seed, generation);
}

// Begins with slices that stay silent until convergence; animated slices come from reheat.
void GraphLayoutRunner::runInline(const GraphData &data, const std::optional<GraphPositions> &seed, int generation)
{
    if (!current(generation))
        return;
    m_inline = std::make_unique<ForceGraphLayout>();
    if (seed && !seed->isEmpty())
        m_inline->initWithSeed(data, *seed);
    else
        m_inline->init(data);
    scheduleSlice(generation, false);
}

// m_timer stands for the pending slice, and pin and reheat read it to tell whether the inline run
// is still going.
void GraphLayoutRunner::scheduleSlice(int generation, bool animate)
{
    m_timer = m_scheduler.singleShot(animate ? Duration(kAnimatedSlice) : Duration(0),
                                     [this, generation, animate] { slice(generation, animate); });
}

void GraphLayoutRunner::slice(int generation, bool animate)
{
    if (!current(generation) || !m_inline) {
        m_timer = Timer();
        return;
    }
    GraphLayoutSnapshot result;
    for (int i = 0; i < kStepsPerSlice; ++i) {
        result = m_inline->step();
        if (result.converged)
            break;
    }
    // The held positions replace those the layout computed, so a dragged item stays where the user
    // put it.
    for (auto held = m_pinned.cbegin(); held != m_pinned.cend(); ++held)
        result.positions.insert(held.key(), held.value());
    if (result.converged) {
        // Cleared before publishing: a listener may pin or reheat at once, and clearing afterwards
        // would wipe out the slice that call scheduled.
        m_timer = Timer();
        publish(std::move(result));
        return;
    }
    if (animate)
        publish(std::move(result));
    scheduleSlice(generation, animate);
}

// Sets up thread and worker, then waits for the worker's announcement before any data is sent; the
// start message rests in m_sendStart meanwhile.
void GraphLayoutRunner::runInWorker(const GraphData &data, const std::optional<GraphPositions> &seed,
                                    int generation, bool animate)
{
    m_thread = new QThread();
    m_thread->setObjectName(QStringLiteral("graph-layout"));
    // Created without a parent, because Qt doesn't move an object that has one to another thread.
    m_worker = new GraphLayoutWorker(QPointer<GraphLayoutRunner>(this), generation);
    m_worker->moveToThread(m_thread);
    QObject::connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    // An empty seed is sent as none, so the worker starts from init, as an inline run does.
    LayoutStartMessage message{workerCopy(data), seed && !seed->isEmpty() ? seed : std::nullopt, animate};
    GraphLayoutWorker *worker = m_worker;
    m_sendStart = [worker, message = std::move(message)] {
        QMetaObject::invokeMethod(worker, [worker, message] { worker->startLayout(message); }, Qt::QueuedConnection);
    };
    m_thread->start();
    // Queued for the worker, so it runs once the new thread's event loop is up.
    QMetaObject::invokeMethod(worker, [worker] { worker->announce(); }, Qt::QueuedConnection);
}

// Clearing m_sendStart makes the start message go out once. From here on pin, unpin and reheat are
// posted to the worker as well.
void GraphLayoutRunner::workerReady(const GraphLayoutWorker *worker, int generation)
{
    if (!current(generation) || worker != m_worker || !m_sendStart)
        return;
    m_workerReady = true;
    m_sendStart();
    m_sendStart = nullptr;
}

void GraphLayoutRunner::workerPositions(const GraphLayoutWorker *worker, int generation, GraphLayoutSnapshot snapshot)
{
    if (!current(generation) || worker != m_worker)
        return;
    // The worker may have computed this snapshot before it handled a pin; without the overlay the
    // item would jump back for a moment.
    for (auto held = m_pinned.cbegin(); held != m_pinned.cend(); ++held)
        snapshot.positions.insert(held.key(), held.value());
    publish(std::move(snapshot));
}

// Doesn't wait for the thread: it asks the loop to quit, leaves the deletion to Qt and forgets
// both pointers, so a new run can start right away.
void GraphLayoutRunner::stop()
{
    m_pinned.clear();
    m_timer = Timer();
    m_inline.reset();
    m_sendStart = nullptr;
    if (m_worker) {
        GraphLayoutWorker *worker = m_worker;
        if (m_workerReady)
            QMetaObject::invokeMethod(worker, [worker] { worker->stopLayout(); }, Qt::QueuedConnection);
        m_thread->requestInterruption();
        m_thread->quit();
        // The thread deletes its worker when its loop ends; the thread object follows. A loop that
        // has ended already emitted its finished before this connection was made.
        QObject::connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
        if (m_thread->isFinished())
            m_thread->deleteLater();
        m_worker = nullptr;
        m_thread = nullptr;
        m_workerReady = false;
    }
}

// May be called before the destructor, which calls it again to no effect. Later starts are
// refused.
void GraphLayoutRunner::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    ++m_generation;
    // Remembered first, because stop() sets m_thread to null.
    QThread *thread = m_thread;
    stop();
    if (thread) {
        // Leave nothing running behind the window: wait for the worker's loop to end.
        thread->wait();
        delete thread;
    }
}

// Records the position for the overlay, passes it to the running layout and publishes at once, so
// the item follows the pointer without waiting for a step.
void GraphLayoutRunner::pin(const QString &key, double x, double y)
{
    m_pinned.insert(key, QPointF(x, y));
    if (m_inline) {
        m_inline->pin(key, x, y);
        if (!m_timer.isActive()) // the inline run had converged: step it again
            scheduleSlice(m_generation, false);
    } else if (m_worker && m_workerReady) {
        GraphLayoutWorker *worker = m_worker;
        QMetaObject::invokeMethod(worker, [worker, key, x, y] { worker->pin(key, x, y); }, Qt::QueuedConnection);
    }
    GraphLayoutSnapshot held = m_snapshot;
    held.positions.insert(key, QPointF(x, y));
    held.converged = false;
    publish(std::move(held));
}

// Neither publishes nor restarts a finished run; the item stays at its last published place until
// the layout steps again.
void GraphLayoutRunner::unpin(const QString &key)
{
    m_pinned.remove(key);
    if (m_inline) {
        m_inline->unpin(key);
    } else if (m_worker && m_workerReady) {
        GraphLayoutWorker *worker = m_worker;
        QMetaObject::invokeMethod(worker, [worker, key] { worker->unpin(key); }, Qt::QueuedConnection);
    }
}

void GraphLayoutRunner::reheat()
{
    // An inline run is reheated just when it exists and has no slice pending. A worker run may be
    // reheated while still stepping.
    if (!m_usesWorker && (!m_inline || m_timer.isActive()))
        return;
    GraphLayoutSnapshot cooling = m_snapshot;
    cooling.converged = false;
    publish(std::move(cooling));
    if (m_inline) {
        m_inline->reheat();
        // Animated this time, so a snapshot is published after every slice while the layout
        // settles again.
        scheduleSlice(m_generation, true);
    } else if (m_worker && m_workerReady) {
        GraphLayoutWorker *worker = m_worker;
        QMetaObject::invokeMethod(worker, [worker] { worker->reheat(); }, Qt::QueuedConnection);
    }
}

// Covers node keys and degrees, link pairs and both counts, chained in list order, so reordering
// the lists can change the value too. Titles, node size weights and link weights don't enter, so a
// change in them alone leaves it equal.
std::size_t graphLayoutSignature(const GraphData &data)
{
    std::size_t nodes = 0;
    for (const GraphNode &node : data.nodes)
        nodes = qHashMulti(nodes, node.key(), node.degree);
    std::size_t links = 0;
    for (const GraphEdge &link : data.links)
        links = qHashMulti(links, linkPairKey(link.sourceKey(), link.targetKey()));
    return qHashMulti(0, data.nodes.size(), nodes, links, data.links.size());
}

// The old positions are reused if at least half of the nodes have one and there are at most twice
// as many old positions as nodes. For 10 nodes, 5 known out of 20 old positions pass; 4 known, or
// 21 old positions, don't.
std::optional<GraphPositions> reusableLayoutSeed(const GraphData &data, const GraphPositions &previous)
{
    if (previous.isEmpty() || data.nodes.empty())
        return std::nullopt;
    QSet<QString> keys;
    for (const GraphNode &node : data.nodes)
        keys.insert(node.key());
    qsizetype overlap = 0;
    for (const QString &key : keys)
        overlap += previous.contains(key) ? 1 : 0;
    const qsizetype n = keys.size();
    // Returned whole, including positions of nodes that are no longer in the graph.
    if (overlap * 2 >= n && n * 2 >= previous.size())
        return previous;
    return std::nullopt;
}

} // namespace quellory
