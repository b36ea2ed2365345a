// What every edit of a task's description costs the autosaver: the snapshot of a 1 MB description
// (title and document JSON) and its comparison with the saved one, beside the bare JSON dump of the
// same document, which is the floor of any snapshot (target: under 16 ms, one frame). And the walk
// that sizes the description area over 50,000 characters (target: under 1 ms).

#include "bench/bench_targets.h"
#include "features/tasks/editing/block_description_editor.h"

#include "features/editor/public/document_loading.h"
#include "platform/async/scheduler.h"
#include "platform/json/json.h"

#include <benchmark/benchmark.h>

namespace quellory {
namespace {

QString storedDescription(qsizetype characters)
{
    Json blocks = Json::array();
    qsizetype written = 0;
    for (int n = 0; written < characters; ++n) {
        const std::string words = "Step " + std::to_string(n) + " of the move: pack the boxes, label them, call ";
        Json delta = Json::array({{{"insert", words}}, {{"insert", "the movers"}, {"attributes", {{"bold", true}}}}});
        written += qsizetype(words.size()) + 10;
        blocks.push_back({{"type", n % 4 == 0 ? "todo_list" : "paragraph"}, {"data", {{"delta", delta}}}});
    }
    return dumpJsonString({{"document", {{"type", "page"}, {"children", blocks}}}});
}

struct Fixture {
    VirtualScheduler scheduler;
    UnifiedEditorController controller;
    QString title = QStringLiteral("Move house");
    QString baseline;

    explicit Fixture(qsizetype characters) : controller(storedDescription(characters), std::nullopt, scheduler)
    {
        baseline = title + u' ' + controller.documentJsonText();
    }
};

// What the first snapshot after an edit costs: the document written as JSON once (the editor keeps
// that text until the next change), then compared with the saved one.
void BM_AutosaveSnapshotAndCheck(benchmark::State &state)
{
    Fixture fixture(1'000'000);
    for (auto _ : state) {
        const QString snapshot = fixture.title + u' ' + fixture.controller.documentJsonText();
        benchmark::DoNotOptimize(snapshot == fixture.baseline);
    }
}
BENCHMARK(BM_AutosaveSnapshotAndCheck)->Unit(benchmark::kMillisecond);

void BM_BareJsonDump(benchmark::State &state)
{
    Fixture fixture(1'000'000);
    const Json document = parseJson(fixture.controller.documentJsonText());
    for (auto _ : state)
        benchmark::DoNotOptimize(dumpJsonString(document));
}
BENCHMARK(BM_BareJsonDump)->Unit(benchmark::kMillisecond);

void BM_DescriptionAreaWalk(benchmark::State &state)
{
    Fixture fixture(50'000);
    for (auto _ : state) {
        const std::vector<qsizetype> paragraphs = descriptionParagraphLengths(fixture.controller.editorState().document());
        benchmark::DoNotOptimize(descriptionTextShape(paragraphs));
        benchmark::DoNotOptimize(descriptionEditorHeight(paragraphs, 700, 1, 800, false));
    }
}
BENCHMARK(BM_DescriptionAreaWalk)->Unit(benchmark::kMicrosecond);

// The walk's floor: the text lengths of the same document's blocks added up in a plain loop, the
// least that reads every paragraph once.
void BM_BlockLengthSum(benchmark::State &state)
{
    Fixture fixture(50'000);
    for (auto _ : state) {
        qsizetype characters = 0;
        for (const auto &block : fixture.controller.editorState().document().root().children())
            characters += block->textLength();
        benchmark::DoNotOptimize(characters);
    }
}
BENCHMARK(BM_BlockLengthSum)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quellory

// Each edit's snapshot runs on the window's thread: within a frame.
QUELLORY_BENCH_TARGET({.figure = "BM_AutosaveSnapshotAndCheck", .floor = "BM_BareJsonDump", .goal = 16});
// The walk runs on each keystroke that may change the area's height, beside the edit's own work in
// the frame: a small share of it.
QUELLORY_BENCH_TARGET({.figure = "BM_DescriptionAreaWalk", .floor = "BM_BlockLengthSum", .goal = 1});
