#pragma once

// Runs the force layout for the map the screen shows and publishes its positions. Graphs of fewer
// than 100 items are stepped on the GUI thread in timer slices; larger ones on a worker thread of
// their own that exchanges copied messages with the runner. Every run carries a generation, so
// positions of a superseded run are never published.

#include "features/map/force_graph_layout.h"
#include "platform/async/scheduler.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class QThread;

namespace quellory {

inline constexpr int kGraphWorkerThreshold = 100;

class GraphLayoutWorker;

class GraphLayoutRunner : public QObject {
    Q_OBJECT
public:
    explicit GraphLayoutRunner(Scheduler &scheduler, QObject *parent = nullptr);
    ~GraphLayoutRunner() override;

    const GraphLayoutSnapshot &snapshot() const { return m_snapshot; }
    bool usesWorker() const { return m_usesWorker; }
    int generation() const { return m_generation; }

    void start(const GraphData &data, bool animate, const std::optional<GraphPositions> &seed);
    void stop();
    void pin(const QString &key, double x, double y);
    void unpin(const QString &key);
    void reheat();
    void dispose();

signals:
    void snapshotChanged();

private:
    friend class GraphLayoutWorker;
    void publish(GraphLayoutSnapshot snapshot);
    void runInline(const GraphData &data, const std::optional<GraphPositions> &seed, int generation);
    void scheduleSlice(int generation, bool animate);
    void slice(int generation, bool animate);
    void runInWorker(const GraphData &data, const std::optional<GraphPositions> &seed, int generation, bool animate);
    void workerReady(const GraphLayoutWorker *worker, int generation);
    void workerPositions(const GraphLayoutWorker *worker, int generation, GraphLayoutSnapshot snapshot);
    bool current(int generation) const { return !m_disposed && generation == m_generation; }

    Scheduler &m_scheduler;
    GraphLayoutSnapshot m_snapshot;
    int m_generation = 0;
    bool m_disposed = false;
    bool m_usesWorker = false;
    std::unique_ptr<ForceGraphLayout> m_inline;
    Timer m_timer;
    QThread *m_thread = nullptr;
    GraphLayoutWorker *m_worker = nullptr;
    bool m_workerReady = false;
    std::function<void()> m_sendStart;
    GraphPositions m_pinned;
};

// The signature of the data a layout run is for: equal items, degrees and links give equal values.
std::size_t graphLayoutSignature(const GraphData &data);
// The previous positions when they cover at least half of the new items and the new items are at
// least half as many as the previous ones; else none.
std::optional<GraphPositions> reusableLayoutSeed(const GraphData &data, const GraphPositions &previous);

} // namespace quellory
