// Batched upserts through the Database worker against the limit: a raw C API loop with one
// prepared statement in one transaction, on the same thread, same pragmas, in the same run.

#include "bench/bench_targets.h"
#include "bench/raw_sqlite.h"
#include "platform/sqlite/database.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace quellory;

namespace {

// Times the writing of one shared set of rows into a new database file per iteration, once over a
// raw SQLite handle and once through Database. Opening and closing the database happen with the
// timer paused. The target at the end bounds the ratio of the two.
constexpr int rowCount = 10'000;
// Each batch is one round trip to the worker: 10,000 rows make 20 of them.
constexpr int batchSize = 500;

using Row = bench::RawRow;

// About 500 bytes of JSON per row, as a task record would be.
std::vector<Row> makeRows()
{
    std::vector<Row> rows;
    rows.reserve(rowCount);
    for (int i = 0; i < rowCount; ++i) {
        // The literal is too large for int, so the sum is taken in a wider type. It keeps twelve
        // digits, so ids are distinct and equally long: i = 42 ends in 100000000042.
        const std::string id = "0190a1b2-c3d4-7e5f-8a9b-" + std::to_string(100000000000 + i);
        std::string data = R"({"id":")" + id + R"(","title":"Task number )" + std::to_string(i) +
                           R"( with a reasonably descriptive title","notes":"Some notes that make the)"
                           R"( record look like a real one, with a few sentences of text in them.",)"
                           R"("project_id":"0190a1b2-c3d4-7e5f-8a9b-000000000001","priority":2,)"
                           R"("due_date":"2024-05-01T09:30:00.000000Z","completed":false,)"
                           R"("tags":["work","errands","later"],"sort_order":)" +
                           std::to_string(i) +
                           R"(,"created_at":"2024-01-01T08:00:00.000000Z",)"
                           R"("updated_at":"2024-01-02T08:00:00.000000Z","version":1})";
        rows.push_back({i % 3 == 0 ? "project" : "task", id, std::move(data), 1});
    }
    return rows;
}

const std::vector<Row> &sampleRows()
{
    // Built on the first call, which both benchmarks make before their timed loop, and kept until
    // the program ends.
    static const std::vector<Row> rows = makeRows();
    return rows;
}

void BM_RawCApiUpsert(benchmark::State &state)
{
    const auto &rows = sampleRows();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        sqlite3 *db = bench::openRawStore(dir.filePath(QStringLiteral("raw.db")));
        state.ResumeTiming();

        bench::rawUpsertAll(db, rows);

        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    // Turns the time into rows per second: 20 ms an iteration reads as 500,000.
    state.SetItemsProcessed(state.iterations() * rowCount);
}

// Takes pointers, so the coroutine copies no rows; both objects must outlive the task, which the
// caller ensures by waiting for it.
QCoro::Task<> workerUpsertAll(Database *db, const std::vector<Row> *rows)
{
    for (std::size_t begin = 0; begin < rows->size(); begin += batchSize) {
        const std::size_t end = std::min(rows->size(), begin + batchSize);
        // The next batch is handed over only once this one has finished. The statement lives
        // inside the job, so it is prepared once per batch.
        co_await db->batch([rows, begin, end](Connection &c) {
            Statement statement = c.prepare(bench::kRawUpsert);
            for (std::size_t i = begin; i < end; ++i) {
                const Row &row = (*rows)[i];
                statement.bindAll(row.kind, row.id, row.data, row.version);
                statement.run();
                // SQLite refuses new bindings on a statement that has been stepped but not reset.
                statement.reset();
            }
        });
    }
}

void BM_WorkerBatchedUpsert(benchmark::State &state)
{
    const auto &rows = sampleRows();
    ConnectionSettings settings;
    settings.walJournal = true;
    settings.synchronous = Synchronous::Normal;
    settings.secureDelete = true;
    settings.foreignKeys = true;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = std::make_unique<Database>();
        QCoro::waitFor(db->open(dir.filePath(QStringLiteral("worker.db")), settings));
        // Waited for, because preparing the upsert needs its table to exist.
        QCoro::waitFor(db->run([](Connection &c) { c.exec(bench::kRawSchema); }));
        state.ResumeTiming();

        QCoro::waitFor(workerUpsertAll(db.get(), &rows));

        state.PauseTiming();
        // The database is closed and destroyed before `dir` goes out of scope and removes the
        // files.
        QCoro::waitFor(db->close());
        db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}

} // namespace

// Real time: the worker path spends its time on another thread.
BENCHMARK(BM_RawCApiUpsert)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorkerBatchedUpsert)->Unit(benchmark::kMillisecond)->UseRealTime();
// A worker's job: the worker's hand-off and batching within half again the raw loop.
QUELLORY_BENCH_TARGET({.figure = "BM_WorkerBatchedUpsert", .floor = "BM_RawCApiUpsert", .maxRatio = 1.5});
