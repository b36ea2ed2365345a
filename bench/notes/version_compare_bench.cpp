// Comparing a saved version of a 5,000-block note with the current note (a fingerprint per block
// at every depth, then position by position), beside one JSON dump of the same note, which is the
// floor of anything that looks at every block once.
#include "bench/bench_targets.h"
#include "features/notes/versions/version_compare.h"
#include "platform/json/json.h"

#include <benchmark/benchmark.h>

namespace quellory {
namespace {

constexpr int kBlocks = 5000;

// Paragraphs with styled runs and mentions, headings, to-dos, nested list items and small tables;
// `edited` changes every tenth block's text.
Json noteJson(bool edited)
{
    Json blocks = Json::array();
    for (int n = 0; n < kBlocks; ++n) {
        const std::string words = "Notes on the quarterly plan, item " + std::to_string(n) +
                                  (edited && n % 10 == 0 ? " (changed)" : "") + " with the team ";
        Json delta = Json::array(
            {{{"insert", words}},
             {{"insert", "bold part"}, {"attributes", {{"bold", true}}}},
             {{"insert", "\xEF\xBF\xBC"},
              {"attributes",
               {{"mention", {{"type", "person"}, {"id", "p" + std::to_string(n % 40)}, {"name", "Ann"}}}}}},
             {{"insert", " and more"}}});
        switch (n % 6) {
        case 0:
            blocks.push_back({{"type", "heading"}, {"data", {{"level", 2}, {"delta", delta}}}});
            break;
        case 1:
            blocks.push_back({{"type", "todo_list"}, {"data", {{"delta", delta}, {"checked", n % 4 == 1}}}});
            break;
        case 2:
            blocks.push_back(
                {{"type", "bulleted_list"},
                 {"data", {{"delta", Json::array({{{"insert", "parent item"}}})}}},
                 {"children", Json::array({{{"type", "paragraph"}, {"data", {{"delta", delta}}}}})}});
            break;
        case 3: {
            Json cells = Json::array();
            for (int col = 0; col < 2; ++col)
                for (int row = 0; row < 2; ++row)
                    cells.push_back(
                        {{"type", "table/cell"},
                         {"data", {{"colPosition", col}, {"rowPosition", row}}},
                         {"children",
                          Json::array({{{"type", "paragraph"},
                                        {"data", {{"delta", Json::array({{{"insert", words}}})}}}}})}});
            blocks.push_back(
                {{"type", "table"}, {"data", {{"colsLen", 2}, {"rowsLen", 2}}}, {"children", cells}});
            break;
        }
        default:
            blocks.push_back({{"type", "paragraph"}, {"data", {{"delta", delta}}}});
        }
    }
    return Json{{"document", {{"type", "page"}, {"children", blocks}}}};
}

const editor::Document &versionDocument()
{
    static const editor::Document document = editor::Document::fromJson(noteJson(false));
    return document;
}

const editor::Document &currentDocument()
{
    static const editor::Document document = editor::Document::fromJson(noteJson(true));
    return document;
}

void BM_JsonDumpFloor(benchmark::State &state)
{
    const editor::Document &document = currentDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(document.toJsonUtf8());
    state.SetItemsProcessed(qint64(state.iterations()) * kBlocks);
}
BENCHMARK(BM_JsonDumpFloor)->Unit(benchmark::kMillisecond);

void BM_VersionCompare(benchmark::State &state)
{
    const editor::Document &version = versionDocument();
    const editor::Document &current = currentDocument();
    for (auto _ : state) {
        const VersionComparison comparison =
            compareVersionDocuments(&version, current, QStringLiteral("Plan"), QStringLiteral("Plan"));
        benchmark::DoNotOptimize(comparison.blockMarks.size());
    }
    state.SetItemsProcessed(qint64(state.iterations()) * kBlocks);
}
BENCHMARK(BM_VersionCompare)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quellory

// Choosing a version compares it on the window's thread: the comparison must show in the next frame.
QUELLORY_BENCH_TARGET({.figure = "BM_VersionCompare", .floor = "BM_JsonDumpFloor", .goal = 16});
