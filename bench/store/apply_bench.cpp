// Applying 20,000 service rows in pages of 500 through the cache (merge in memory, encode, the
// fill upsert on the writer queue in one transaction per page) against the limit measured in the
// same run: a raw C API loop inserting the same JSON text, one transaction per 500 rows.

#include "bench/bench_targets.h"
#include "bench/store/store_bench_rows.h"
#include "core/store/entity_cache.h"
#include "tests/support/run_task.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

using namespace quellory;
using quellory::bench::benchCacheOptions;
using quellory::bench::makeRow;

namespace {

// Two benchmarks write the same generated rows into a new temporary store on each iteration, one
// through EntityCache and one through plain SQLite calls, and the target at the end sets the first
// time against the second. Both take their rows from makeRow, so ids, versions and JSON match.
// Store setup runs with the clock stopped: the cache gets its user and is opened before pages are
// applied, while the raw loop relies on makeEmptyStore to have created the table it inserts into.
constexpr int kRowCount = 20'000;
constexpr int kPageSize = 500;
const QString kKind = QStringLiteral("task");

std::vector<std::vector<PageEntry>> makePages()
{
    std::vector<std::vector<PageEntry>> pages;
    // The row count must be a multiple of the page size, here 40 full pages. With 20,100 rows the
    // last page would still run to index 20,499, and the same loop shape in BM_RawInsertLoop would
    // read past the end of its rows.
    for (int start = 0; start < kRowCount; start += kPageSize) {
        std::vector<PageEntry> page;
        for (int i = start; i < start + kPageSize; ++i) {
            Json row = makeRow(i);
            // Braced initializers are evaluated left to right, so the id and version are read
            // before the row is moved from.
            page.push_back(PageEntry{QString::fromStdString(row["id"].get<std::string>()),
                                     row["version"].get<qint64>(), std::move(row)});
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

void BM_EntityCacheApplyPages(benchmark::State &state)
{
    const auto pages = makePages();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto cache = std::make_unique<EntityCache>(benchCacheOptions(dir.path()));
        cache->setUser("bench_user");
        testing::runToEnd(cache->openStore());
        // applyPage consumes its page, so each iteration needs its own copy; copying here keeps
        // that cost out of the measured time.
        auto incoming = pages; // the feed hands its pages over
        state.ResumeTiming();
        for (auto &page : incoming)
            testing::runToEnd(cache->applyPage(kKind, std::move(page), PageMergeMode::None));
        state.PauseTiming();
        // An unset result counts as zero rows and so fails the check too.
        if (cache->rowsNow(kKind).value_or(std::vector<CachedRow>{}).size() != kRowCount)
            state.SkipWithError("apply lost rows");
        testing::runToEnd(cache->close());
        cache.reset();
        state.ResumeTiming();
    }
    // The rate counter multiplies by the iterations and divides by elapsed time: 100 ms per
    // iteration would show 200,000 rows per second.
    state.counters["rows_per_s"] =
        benchmark::Counter(double(kRowCount), benchmark::Counter::kIsIterationInvariantRate);
}

// A store file with the store's schema and connection settings, made through the cache.
QString makeEmptyStore(const QString &root)
{
    // The cache is closed before the path is returned, so the raw connection does not share the
    // file with it.
    EntityCache cache(benchCacheOptions(root));
    cache.setUser("bench_user");
    const auto handle = testing::runToEnd(cache.openStore());
    const QString file = handle->database->file();
    testing::runToEnd(cache.close());
    return file;
}

void check(int result, int expected, benchmark::State &state)
{
    if (result != expected)
        state.SkipWithError("sqlite call failed");
}

void BM_RawInsertLoop(benchmark::State &state)
{
    // Built before the timed loop, so the floor pays for neither row building nor JSON encoding,
    // whereas the cache's encoding is timed.
    std::vector<std::pair<std::string, std::string>> rows; // id, JSON text
    for (int i = 0; i < kRowCount; ++i) {
        const Json row = makeRow(i);
        rows.emplace_back(row["id"].get<std::string>(), row.dump());
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString file = makeEmptyStore(dir.path());
        sqlite3 *db = nullptr;
        check(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK,
              state);
        // synchronous and secure_delete belong to the connection, not the file, so this new
        // connection must set them itself.
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA secure_delete=ON",
                     nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_stmt *insert = nullptr;
        check(sqlite3_prepare_v2(
                  db, "INSERT INTO entity_rows (type, id, data, version, fill) VALUES (?, ?, ?, ?, 0)", -1,
                  &insert, nullptr),
              SQLITE_OK, state);
        for (int start = 0; start < kRowCount; start += kPageSize) {
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (int i = start; i < start + kPageSize; ++i) {
                // SQLITE_STATIC makes SQLite keep the pointer without copying; the literal and the
                // strings in rows outlive every step.
                sqlite3_bind_text(insert, 1, "task", -1, SQLITE_STATIC);
                sqlite3_bind_text(insert, 2, rows[i].first.c_str(), int(rows[i].first.size()), SQLITE_STATIC);
                sqlite3_bind_text(insert, 3, rows[i].second.c_str(), int(rows[i].second.size()),
                                  SQLITE_STATIC);
                // Same formula as the version in makeRow, so the column agrees with the JSON: row
                // 9 gets 3.
                sqlite3_bind_int64(insert, 4, i % 7 + 1);
                check(sqlite3_step(insert), SQLITE_DONE, state);
                // A stepped statement must be reset before it can take new bindings.
                sqlite3_reset(insert);
            }
            check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK, state);
        }
        sqlite3_finalize(insert);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.counters["rows_per_s"] =
        benchmark::Counter(double(kRowCount), benchmark::Counter::kIsIterationInvariantRate);
}

// Wall time is used because the cache writes on its writer queue, whose work the benchmark
// thread's CPU time would miss.
BENCHMARK(BM_EntityCacheApplyPages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawInsertLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// Off the window's thread: the cache's merge and encoding may cost at most what the write itself does.
QUELLORY_BENCH_TARGET({.figure = "BM_EntityCacheApplyPages", .floor = "BM_RawInsertLoop", .maxRatio = 2});
