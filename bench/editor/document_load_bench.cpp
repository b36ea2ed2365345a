// Opening a stored note body of 50,000 characters in an editor (decode, embed re-split, node tree,
// repair) beside the bare JSON parse of the same text, which is the floor of any load.
#include "bench/bench_targets.h"
#include "features/editor/document/document_loading.h"
#include "platform/async/scheduler.h"
#include "platform/json/json.h"

#include <benchmark/benchmark.h>

namespace quellory {
namespace {

// Headings, paragraphs with styled runs, links and mentions, to-dos and nested list items.
QString storedDocument(qsizetype characters)
{
    Json blocks = Json::array();
    qsizetype written = 0;
    for (int n = 0; written < characters; ++n) {
        const std::string words = "Notes on the quarterly plan, item " + std::to_string(n) + " with the team ";
        Json delta = Json::array({{{"insert", words}},
                                  {{"insert", "bold part"}, {"attributes", {{"bold", true}}}},
                                  {{"insert", " and "}},
                                  {{"insert", "\xEF\xBF\xBC"},
                                   {"attributes", {{"mention", {{"type", "person"}, {"id", "p" + std::to_string(n % 40)}, {"name", "Ann"}, {"triggerType", "at"}}}}}},
                                  {{"insert", " see "}},
                                  {{"insert", "the site"}, {"attributes", {{"href", "https://example.com/" + std::to_string(n)}}}}});
        written += qsizetype(words.size()) + 9 + 5 + 1 + 5 + 8;
        switch (n % 5) {
        case 0:
            blocks.push_back({{"type", "heading"}, {"data", {{"level", 2}, {"delta", delta}}}});
            break;
        case 1:
            blocks.push_back({{"type", "todo_list"}, {"data", {{"delta", delta}, {"checked", n % 2 == 0}}}});
            break;
        case 2:
            blocks.push_back({{"type", "bulleted_list"},
                              {"children", Json::array({{{"type", "paragraph"}, {"data", {{"delta", delta}}}}})},
                              {"data", {{"delta", Json::array({{{"insert", "parent item"}}})}}}});
            break;
        default:
            blocks.push_back({{"type", "paragraph"}, {"data", {{"delta", delta}}}});
        }
    }
    return dumpJsonString({{"document", {{"type", "page"}, {"children", blocks}}}});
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

QUELLORY_BENCH_TARGET({.figure = "BM_OpenInEditor", .floor = "BM_RawJsonParse"});
