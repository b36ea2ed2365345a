// Opening a stored note body of 50,000 characters in an editor (decode, embed re-split, node tree,
// repair) beside the bare JSON parse of the same text, which is the floor of any load.
#include "bench/bench_targets.h"
#include "features/editor/public/document_loading.h"
#include "platform/async/scheduler.h"
#include "platform/json/json.h"
#include "tools/stand-in-service/sample_document.h"

#include <benchmark/benchmark.h>

namespace quellory {
namespace {

QString storedDocument(qsizetype characters)
{
    return dumpJsonString(sampleDocument(std::size_t(characters)));
}

const QString &fixture()
{
    static const QString text = storedDocument(50000);
    return text;
}

void BM_RawJsonParse(benchmark::State &state)
{
    const QByteArray utf8 = fixture().toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(parseJson(utf8));
    state.SetBytesProcessed(qint64(state.iterations()) * utf8.size());
}
BENCHMARK(BM_RawJsonParse)->Unit(benchmark::kMillisecond);

void BM_OpenInEditor(benchmark::State &state)
{
    VirtualScheduler scheduler;
    for (auto _ : state) {
        UnifiedEditorController controller(fixture(), std::nullopt, scheduler);
        benchmark::DoNotOptimize(controller.editorState().document().root().childCount());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * fixture().toUtf8().size());
}
BENCHMARK(BM_OpenInEditor)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quellory

// A note opens on the window's thread: it must show in the next frame.
QUELLORY_BENCH_TARGET({.figure = "BM_OpenInEditor", .floor = "BM_RawJsonParse", .goal = 16});
