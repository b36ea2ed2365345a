// The entity-tag index built from 200,000 stored link rows (read straight from the rows' texts, as the
// app builds it), first in a fresh process and then repeatedly, and beside them the raw read of the
// same rows' three keys, the floor any index build pays. The rows are made before any timing.

#include "bench/bench_targets.h"
#include "core/store/cached_rows.h"
#include "features/organisation/public/entity_tags_cache.h"
#include "features/organisation/public/tag_collections.h"

#include <benchmark/benchmark.h>

using namespace quellory;

namespace {

constexpr int kRows = 200'000;

const std::vector<CachedRow> &linkRows()
{
    static const std::vector<CachedRow> rows = [] {
        std::vector<CachedRow> made;
        made.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            // About four tags per item, spread over 400 tags; one item in five is a note.
            const int item = i / 4;
            made.push_back(
                CompactRow::of(Json{{"id", "link-" + std::to_string(i)},
                                                  {"entity_type", item % 5 ? "task" : "note"},
                                                  {"entity_id", "item-" + std::to_string(item)},
                                                  {"tag_id", "tag-" + std::to_string((i * 7) % 400)}}));
        }
        return made;
    }();
    return rows;
}

void BM_TagIndexFromRows(benchmark::State &state)
{
    linkRows();
    for (auto _ : state) {
        EntityTagIndex index = entityTagIndexFromRows(linkRows(), QStringLiteral("EntityTagAssociation"));
        benchmark::DoNotOptimize(index);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
// First the build of the process, as at start-up: nothing of its memory has been used before.
BENCHMARK(BM_TagIndexFromRows)->Name("BM_TagIndexFirstBuild")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TagIndexFromRows)->Unit(benchmark::kMillisecond);

void BM_RawLinkRowRead(benchmark::State &state)
{
    linkRows();
    for (auto _ : state) {
        std::size_t length = 0;
        for (const CachedRow &row : linkRows()) {
            const std::shared_ptr<const Json> parsed = row->json();
            length += parsed->at("entity_type").get_ref<const std::string &>().size();
            length += parsed->at("entity_id").get_ref<const std::string &>().size();
            length += parsed->at("tag_id").get_ref<const std::string &>().size();
        }
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RawLinkRowRead)->Unit(benchmark::kMillisecond);

QUELLORY_BENCH_TARGET({.figure = "BM_TagIndexFirstBuild", .floor = "BM_RawLinkRowRead", .maxRatio = 5});
QUELLORY_BENCH_TARGET({.figure = "BM_TagIndexFromRows", .floor = "BM_RawLinkRowRead", .maxRatio = 5});

} // namespace
