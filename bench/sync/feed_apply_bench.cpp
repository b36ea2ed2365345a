// One full change-feed cycle of 1,000, 10,000 or 100,000 task rows in pages of 500 (two in five edit
// cached tasks, the rest are new) pulled through the HTTP client and applied into a store on disk
// that already holds those cached tasks; beside it the floor, the same pages parsed and their rows
// upserted with the SQLite C API in one transaction. The feed answers with the service's JSON text from a
// scripted transport, so the client still parses every page. A 1 ms timer on the same thread records the
// longest gap between its ticks: the worst stall the pull causes to everything else on the event loop. On a
// loaded machine part of a gap is the thread waiting for a core, so the meter also reports the most processor
// time the thread itself spent between two ticks (longest_busy_ms): the share of a stall the code owns.

#include "bench/bench_stats.h"
#include "bench/bench_targets.h"
#include "bench/json/simdjson_visit.h"
#include "bench/raw_sqlite.h"
#include "bench/store/store_bench_rows.h"
#include "core/store/entity_cache.h"
#include "core/sync/feed/change_feed.h"
#include "core/sync/feed/change_pull.h"
#include "core/sync/feed/feed_cursor_store.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

using namespace quellory;

namespace {

constexpr int kCachedTasks = 10'000; // for the pieces of a cycle
constexpr int kPageRows = 500;
const QString kTaskKind = QStringLiteral("task");

// Appended rather than with operator+: g++ 12 at -O3 warns wrongly on "text" + std::string.
std::string numbered(std::string prefix, int number)
{
    prefix += std::to_string(number);
    return prefix;
}

// About 500 bytes of JSON, as a task record would be; a later version edits the title.
Json taskRow(int index, int version)
{
    return Json{{"id", numbered("task", index)},
                {"version", version},
                {"title", numbered(numbered("Write the quarterly report section ", index) + " v", version)},
                {"description", std::string(260, 'x')},
                {"due_date", "2026-03-14"},
                {"priority", index % 4},
                {"tags", Json::array({"work", "review"})},
                {"created_at", "2026-01-02T03:04:05.000Z"},
                {"updated_at", "2026-01-02T03:04:05.000Z"}};
}

// Of a cycle of `feedRows` rows, how many edit tasks already cached.
int cachedTasksFor(int feedRows)
{
    return feedRows * 2 / 5;
}

int pageCount(int feedRows)
{
    return (feedRows + kPageRows - 1) / kPageRows;
}

// The "/sync/changes" answers of one cycle, in order.
std::vector<Json> feedPages(int feedRows)
{
    const int pageTotal = pageCount(feedRows);
    std::vector<Json> pages;
    for (int page = 0; page < pageTotal; ++page) {
        Json rows = Json::array();
        Json upserts = Json::array();
        for (int i = page * kPageRows; i < std::min(feedRows, (page + 1) * kPageRows); ++i) {
            const std::string id = numbered("task", i);
            upserts.push_back(id);
            rows.push_back(taskRow(i, 2));
        }
        const bool last = page == pageTotal - 1;
        pages.push_back(
            Json{{"changes", {{"tasks", {{"upserts", upserts}, {"deletes", Json::array()}, {"rows", rows}}}}},
                 {"next_cursor", numbered("c", page + 1)},
                 {"has_more", !last}});
    }
    return pages;
}

// A store holding the cached tasks, fetched and current, with a saved feed position; closed so the
// measured cycle starts from a cache that has read its index but none of its rows, as after a restart.
void prepareStore(const QString &root, int cachedTasks = kCachedTasks)
{
    std::vector<Json> tasks;
    tasks.reserve(std::size_t(cachedTasks));
    for (int i = 0; i < cachedTasks; ++i)
        tasks.push_back(taskRow(i, 1));
    EntityCache cache(bench::benchCacheOptions(root));
    cache.setUser(QStringLiteral("bench_user"));
    testing::runToEnd(cache.replaceCollection(kTaskKind, std::move(tasks)));
    testing::runToEnd(cache.touchFetched(kTaskKind));
    FeedCursorStore cursors(&cache);
    testing::runToEnd(cursors.saveCursor(FeedCursor{QStringLiteral("c0"), std::nullopt}, cache.generation()));
    testing::runToEnd(cache.pendingWrites());
    testing::runToEnd(cache.close());
}

// A prepared store reopened as at start-up, with its index read.
struct ReopenedCache {
    explicit ReopenedCache(const QString &root) : cache(bench::benchCacheOptions(root))
    {
        cache.setUser(QStringLiteral("bench_user"));
        testing::runToEnd(cache.loadIndex());
    }
    ~ReopenedCache() { testing::runToEnd(cache.close()); }

    EntityCache cache;
};

// The longest gap between ticks of a 1 ms timer while it runs, and the most processor time the
// thread used within one gap.
class StallMeter {
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_longestNs = 0;
        m_busiestNs = 0;
        m_clock.start();
        m_lastNs = 0;
        m_lastCpuNs = threadCpuNs();
        m_timer.start();
    }
    // Counts the gap up to now too, in case the run ends inside a stall.
    void stop()
    {
        tick();
        m_timer.stop();
    }
    double longestMs() const { return double(m_longestNs) / 1e6; }
    double busiestMs() const { return double(m_busiestNs) / 1e6; }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        m_longestNs = std::max(m_longestNs, now - m_lastNs);
        m_busiestNs = std::max(m_busiestNs, cpu - m_lastCpuNs);
        m_lastNs = now;
        m_lastCpuNs = cpu;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_lastCpuNs = 0;
    qint64 m_longestNs = 0;
    qint64 m_busiestNs = 0;
};

// The worst of several measured runs.
struct StallRecord {
    double longestMs = 0;
    double busiestMs = 0;

    void add(const StallMeter &meter)
    {
        longestMs = std::max(longestMs, meter.longestMs());
        busiestMs = std::max(busiestMs, meter.busiestMs());
    }
    void report(benchmark::State &state) const
    {
        state.counters["longest_stall_ms"] = longestMs;
        state.counters["longest_busy_ms"] = busiestMs;
    }
};

// What is wrong with a cycle's outcome, or null when it read the whole feed into the cache.
const char *resultFault(const std::optional<PullResult> &pulled,
                        const std::optional<std::vector<CachedRow>> &stored, int feedRows)
{
    if (!pulled || !pulled->caughtUp ||
        pulled->cursor.cursor != QStringLiteral("c%1").arg(pageCount(feedRows)))
        return "the pull did not read the feed to its end";
    if (!stored || stored->size() != std::size_t(feedRows))
        return "the cache does not hold every task of the feed";
    return nullptr;
}

// Serialised once, as the service would send them, so the transport adds no work of its own.
std::vector<QByteArray> feedBodies(int feedRows)
{
    std::vector<QByteArray> pages;
    for (const Json &page : feedPages(feedRows))
        pages.push_back(QByteArray::fromStdString(page.dump()));
    return pages;
}

void BM_FeedCycleIntoCachedTasks(benchmark::State &state)
{
    const int feedRows = int(state.range(0));
    // 1: the tasks were read into memory before the cycle (a view showed them), which leaves the
    // read of the cached rows out of the cycle's stalls.
    const bool rowsAlreadyLoaded = state.range(1) == 1;
    const std::vector<QByteArray> pages = feedBodies(feedRows);
    StallMeter meter;
    StallRecord stalls;
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<QTemporaryDir>();
        prepareStore(dir->path(), cachedTasksFor(feedRows));
        auto reopened = std::make_unique<ReopenedCache>(dir->path());
        EntityCache &cache = reopened->cache;
        if (rowsAlreadyLoaded)
            testing::runToEnd(cache.loadRows(kTaskKind));
        FeedCursorStore cursors(&cache);
        auto transport = std::make_shared<FakeTransport>();
        for (const QByteArray &page : pages)
            transport->once(HttpMethod::get, QStringLiteral("/sync/changes"),
                            FakeTransport::Answer::bytes(page, QStringLiteral("application/json")));
        auto client = std::make_shared<HttpClient>(transport);
        meter.start();
        state.ResumeTiming();

        // A pull reads a bounded number of pages; the sync cycles that follow read the rest.
        std::optional<PullResult> pulled;
        for (int pull = 0; pull <= pageCount(feedRows) / kMaxFeedPagesPerPull; ++pull) {
            pulled = testing::runToEnd(pullChanges(
                client, &cache, &cursors, [] { return AreaMoves{}; }, [] { return true; }));
            if (!pulled || pulled->caughtUp)
                break;
        }
        testing::runToEnd(cache.pendingWrites());

        state.PauseTiming();
        meter.stop();
        stalls.add(meter);
        if (const char *fault = resultFault(pulled, cache.rowsNow(kTaskKind), feedRows)) {
            state.SkipWithError(fault);
            break;
        }
        // Closing the store (its last checkpoint) and removing its files are no part of a cycle.
        reopened.reset();
        dir.reset();
        state.ResumeTiming();
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(feedRows), benchmark::Counter::kIsIterationInvariantRate);
    stalls.report(state);
}

// The floor: the same pages parsed and their rows upserted with the SQLite C API, one transaction,
// into a table already holding the cached rows.
void BM_RawParseAndUpsert(benchmark::State &state)
{
    const int feedRows = int(state.range(0));
    const std::vector<QByteArray> pages = feedBodies(feedRows);
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<QTemporaryDir>();
        sqlite3 *db = bench::openRawStore(dir->filePath(QStringLiteral("raw.db")));
        std::vector<bench::RawRow> cached;
        for (int i = 0; i < cachedTasksFor(feedRows); ++i)
            cached.push_back({"task", numbered("task", i), taskRow(i, 1).dump(), 1});
        bench::rawUpsertAll(db, cached);
        state.ResumeTiming();

        std::vector<bench::RawRow> rows;
        rows.reserve(std::size_t(feedRows));
        for (const QByteArray &page : pages) {
            const Json body = Json::parse(page.constData(), page.constData() + page.size());
            for (const Json &row : body["changes"]["tasks"]["rows"])
                rows.push_back(
                    {"task", row["id"].get<std::string>(), row.dump(), row["version"].get<std::int64_t>()});
        }
        bench::rawUpsertAll(db, rows);

        state.PauseTiming();
        sqlite3_close(db);
        dir.reset();
        state.ResumeTiming();
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(feedRows), benchmark::Counter::kIsIterationInvariantRate);
}

// The pieces of the cycle that run on the event loop's thread, each timed with the same meter, to
// tell which of them makes the longest stall.

// Reading the 10,000 cached tasks into memory: the first page of a cycle does it.
void BM_LoadCachedTasks(benchmark::State &state)
{
    QTemporaryDir dir;
    prepareStore(dir.path());
    StallMeter meter;
    StallRecord stalls;
    for (auto _ : state) {
        state.PauseTiming();
        auto reopened = std::make_unique<ReopenedCache>(dir.path());
        meter.start();
        state.ResumeTiming();
        const bool loaded = testing::runToEnd(reopened->cache.loadRows(kTaskKind));
        state.PauseTiming();
        meter.stop();
        stalls.add(meter);
        reopened.reset();
        if (!loaded) {
            state.SkipWithError("the cached tasks did not load");
            break;
        }
        state.ResumeTiming();
    }
    stalls.report(state);
}

// Decoding one 500-row page as the client does with the service's answer.
void BM_ParseFeedPage(benchmark::State &state)
{
    const QByteArray body = QByteArray::fromStdString(feedPages(kPageRows).front().dump());
    const QString cursor = QStringLiteral("c0");
    for (auto _ : state) {
        ChangesPage page = readChangesPage(body, cursor);
        if (page.changes.empty() || page.changes.front().second.rows->size() != std::size_t(kPageRows)) {
            state.SkipWithError("the page lost rows");
            break;
        }
        benchmark::DoNotOptimize(page);
    }
    state.counters["page_kB"] = double(body.size()) / 1024.0;
}

// One 500-row page of the service's edits (each a version newer than the store holds) merged into the
// loaded tasks and written, as each page of a cycle is. The store keeps every run's page, so the next
// run's rows carry the version after it: a page at the stored versions would take the path of a
// repeated page, which a real cycle seldom does.
void BM_ApplyPageToLoadedTasks(benchmark::State &state)
{
    QTemporaryDir dir;
    prepareStore(dir.path());
    int version = 1;
    StallMeter meter;
    StallRecord stalls;
    for (auto _ : state) {
        state.PauseTiming();
        auto reopened = std::make_unique<ReopenedCache>(dir.path());
        testing::runToEnd(reopened->cache.loadRows(kTaskKind));
        ++version;
        std::vector<PageEntry> entries;
        for (int i = 0; i < kPageRows; ++i) {
            Json row = taskRow(i, version);
            entries.push_back(
                PageEntry{QString::fromStdString(row["id"].get<std::string>()), version, std::move(row)});
        }
        meter.start();
        state.ResumeTiming();
        testing::runToEnd(reopened->cache.applyPage(kTaskKind, std::move(entries), PageMergeMode::None));
        testing::runToEnd(reopened->cache.pendingWrites());
        state.PauseTiming();
        meter.stop();
        stalls.add(meter);
        reopened.reset();
        state.ResumeTiming();
    }
    stalls.report(state);
}

// The floors of the pieces.

// Of the load: the same store's task rows selected with the SQLite C API and their JSON parsed, on
// one thread (the store spreads its parse over its workers, so its time may come in under this).
void BM_RawSelectOfCachedTasks(benchmark::State &state)
{
    QTemporaryDir dir;
    prepareStore(dir.path());
    const QString file = ReopenedCache(dir.path()).cache.storeHandle()->database->file();
    for (auto _ : state) {
        const std::vector<Json> rows = bench::rawSelectAndParse(
            file, "SELECT type, id, data FROM entity_rows WHERE type = 'task' AND hidden = 0 AND gone = 0");
        if (rows.size() != std::size_t(kCachedTasks)) {
            state.SkipWithError("the raw select lost rows");
            break;
        }
    }
}

// Of the page's decoding: simdjson's parse of the same page with a walk over every value.
void BM_SimdjsonParseOfFeedPage(benchmark::State &state)
{
    bench::parseAndVisitEachIteration(state, feedPages(kPageRows).front().dump());
}

// Of the page's merge: the same 500 newer rows written as JSON text and upserted with the SQLite C
// API in one transaction, into a table already holding the cached tasks.
void BM_RawUpsertOfOnePage(benchmark::State &state)
{
    QTemporaryDir dir;
    sqlite3 *db = bench::openRawStore(dir.filePath(QStringLiteral("raw.db")));
    std::vector<bench::RawRow> cached;
    for (int i = 0; i < kCachedTasks; ++i)
        cached.push_back({"task", numbered("task", i), taskRow(i, 1).dump(), 1});
    bench::rawUpsertAll(db, cached);
    int version = 1;
    for (auto _ : state) {
        state.PauseTiming();
        ++version;
        std::vector<Json> page;
        for (int i = 0; i < kPageRows; ++i)
            page.push_back(taskRow(i, version));
        state.ResumeTiming();
        std::vector<bench::RawRow> rows;
        rows.reserve(page.size());
        for (const Json &row : page)
            rows.push_back({"task", row["id"].get<std::string>(), row.dump(), version});
        bench::rawUpsertAll(db, rows);
    }
    sqlite3_close(db);
}

} // namespace

BENCHMARK(BM_LoadCachedTasks)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ParseFeedPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyPageToLoadedTasks)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_RawSelectOfCachedTasks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SimdjsonParseOfFeedPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawUpsertOfOnePage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FeedCycleIntoCachedTasks)
    ->ArgNames({"feed_rows", "rows_loaded"})
    ->Args({1'000, 0})
    ->Args({10'000, 0})
    ->Args({100'000, 0})
    ->Args({25'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_RawParseAndUpsert)
    ->ArgName("feed_rows")
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(25'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
// At least 100,000 rows a second, and within 1.5 times the floor.
QUELLORY_BENCH_TARGET({.figure = "BM_FeedCycleIntoCachedTasks",
                       .floor = "BM_RawParseAndUpsert",
                       .goal = 100'000,
                       .counter = "rows/s",
                       .higherIsBetter = true,
                       .maxRatio = 1.5});
// The load and the page's merge run on the store's workers (their stalls are the counters): as
// the store's other jobs, at most twice the raw work on one thread.
QUELLORY_BENCH_TARGET({.figure = "BM_LoadCachedTasks", .floor = "BM_RawSelectOfCachedTasks", .maxRatio = 2});
QUELLORY_BENCH_TARGET({.figure = "BM_ApplyPageToLoadedTasks",
                       .floor = "BM_RawUpsertOfOnePage",
                       .maxRatio = 2});
// Bodies are decoded on a worker as they arrive: at 20 MB/s, as the list page's parse, the page of
// about 250 kB within 12.5 ms.
QUELLORY_BENCH_TARGET({.figure = "BM_ParseFeedPage", .floor = "BM_SimdjsonParseOfFeedPage", .goal = 12.5});
