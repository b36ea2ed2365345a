// Start-up warm-up of 20,000 cached rows (several kinds in one query, decoded off the event
// loop) against the limit measured in the same run: a raw C API select of the same rows that
// only parses their JSON, on one thread. Then the decode alone: the rows' stored text made into
// cached rows on one thread, against simdjson's parse of the same texts.

#include "bench/bench_targets.h"
#include "bench/json/simdjson_visit.h"
#include "bench/store/store_bench_rows.h"
#include "core/store/entity_cache.h"
#include "tests/support/run_task.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace quellory;
using quellory::bench::benchCacheOptions;
using quellory::bench::makeRow;

namespace {

constexpr int kRowCount = 20'000;
const QStringList kKinds{"task", "project", "area", "tag"};

// One store with kRowCount rows spread over the kinds, written through the cache.
struct Store {
    QTemporaryDir dir;
    QString file;

    Store()
    {
        EntityCache cache(benchCacheOptions(dir.path()));
        cache.setUser("bench_user");
        const int perKind = kRowCount / static_cast<int>(kKinds.size());
        for (int k = 0; k < kKinds.size(); ++k) {
            std::vector<Json> rows;
            for (int i = 0; i < perKind; ++i)
                rows.push_back(makeRow(k * perKind + i));
            testing::runToEnd(cache.replaceCollection(kKinds[k], rows));
        }
        file = cache.storeHandle()->database->file();
        testing::runToEnd(cache.close());
    }
};

Store &store()
{
    static Store instance;
    return instance;
}

void BM_EntityCacheWarmUp(benchmark::State &state)
{
    Store &s = store();
    for (auto _ : state) {
        EntityCache cache(benchCacheOptions(s.dir.path()));
        cache.setUser("bench_user");
        testing::runToEnd(cache.warmUp(kKinds));
        std::size_t rows = 0;
        for (const QString &kind : kKinds)
            rows += cache.rowsNow(kind)->size();
        if (rows != kRowCount)
            state.SkipWithError("warm-up lost rows");
        state.PauseTiming();
        testing::runToEnd(cache.close());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRowCount);
}

void BM_RawSelectAndParse(benchmark::State &state)
{
    Store &s = store();
    for (auto _ : state) {
        const std::vector<Json> rows = bench::rawSelectAndParse(
            s.file, "SELECT type, id, data FROM entity_rows WHERE hidden = 0 AND gone = 0");
        if (rows.size() != kRowCount)
            state.SkipWithError("raw select lost rows");
    }
    state.SetItemsProcessed(state.iterations() * kRowCount);
}

// The store's texts of the rows, as a load reads them.
const std::vector<StoredRowText> &storedTexts()
{
    static const std::vector<StoredRowText> texts = [] {
        std::vector<StoredRowText> rows;
        for (int i = 0; i < kRowCount; ++i) {
            const Json row = makeRow(i);
            rows.emplace_back(QString::fromStdString(row["id"].get<std::string>()),
                              QByteArray::fromStdString(dumpJsonUtf8(row)));
        }
        return rows;
    }();
    return texts;
}

void BM_DecodeStoredRows(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<StoredRowText> rows = storedTexts();
        state.ResumeTiming();
        CachedRows decoded = decodeRowsNow(std::move(rows));
        state.PauseTiming();
        if (decoded.size() != std::size_t(kRowCount))
            state.SkipWithError("the decode lost rows");
        decoded.clear(); // freed outside the timing
        state.ResumeTiming();
    }
}

void BM_SimdjsonParseOfStoredRows(benchmark::State &state)
{
    std::vector<simdjson::padded_string> texts;
    for (const auto &[id, text] : storedTexts())
        texts.emplace_back(text.constData(), std::size_t(text.size()));
    simdjson::dom::parser parser;
    for (auto _ : state) {
        for (const simdjson::padded_string &text : texts) {
            simdjson::dom::element root;
            if (parser.parse(text).get(root) != simdjson::SUCCESS) {
                state.SkipWithError("simdjson refused a row");
                return;
            }
            benchmark::DoNotOptimize(bench::visitAll(root));
        }
    }
}

BENCHMARK(BM_EntityCacheWarmUp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawSelectAndParse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeStoredRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimdjsonParseOfStoredRows)->Unit(benchmark::kMillisecond);

} // namespace

// Off the event loop: the cache's decoding and indexing may cost at most what the raw read does.
QUELLORY_BENCH_TARGET({.figure = "BM_EntityCacheWarmUp", .floor = "BM_RawSelectAndParse", .maxRatio = 2});
