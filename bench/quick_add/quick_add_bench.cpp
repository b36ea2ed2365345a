// The quick-add title's change handler, keystroke by keystroke: a 200-character title typed one
// character at a time through the composer (parse, merge, highlight ranges, repaint of the field's
// document), beside the bare title parse of the same prefixes in the same run.
#include "bench/bench_stats.h"
#include "bench/bench_targets.h"
#include "core/store/collections/collection_providers.h"
#include "core/time/app_clock.h"
#include "features/organisation/public/tag_collections.h"
#include "features/tasks/parsing/title_parser.h"
#include "features/tasks/quick_add/quick_add_composer_state.h"
#include "ui/mentions/mention_text_highlighter.h"
#include "platform/async/clock.h"
#include "platform/async/scheduler.h"

#include <benchmark/benchmark.h>

#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <vector>

namespace quellory {
namespace {

// The composer's run sets the app clock to this instant and the bare parse takes it as an
// argument, so words such as "tomorrow" do not depend on the day of the run.
const QDateTime kNow(QDate(2026, 12, 17), QTime(10, 0));

QString typedTitle()
{
    const QString phrases = QStringLiteral("Call mom tomorrow at 5pm about the trip every monday until june 30 ");
    QString title;
    // The phrase is 67 characters long, so three copies make 201 and the loop stops. Cutting to
    // 197 drops the last " 30 ", the text then ends in "june", and " p1" brings the title to
    // exactly 200.
    while (title.size() < 197)
        title += phrases;
    title.truncate(197);
    return title + QStringLiteral(" p1");
}

// The samples of all iterations are pooled, 200 per typed title, so p99_us is a figure for single
// keystrokes, while the benchmark's own time covers a whole title with its set-up.
void report(benchmark::State &state, std::vector<double> &micros)
{
    state.SetItemsProcessed(static_cast<int64_t>(micros.size()));
    state.counters["p50_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
}

void BM_ComposerKeystroke(benchmark::State &state)
{
    const QString title = typedTitle();
    ManualClock clock{DateTime::fromQDateTime(kNow).toTimePoint()};
    AppClock::Override clockOverride{clock};
    VirtualScheduler scheduler;
    // Projects and tags are given as empty lists already loaded, so neither has to be fetched.
    // Each composer gets this container's address, so the container must outlive them.
    ProviderContainer container{scheduler,
                                {projectsProvider.overrideWithValue(AsyncValue<DecodedList<Project>>::data({})),
                                 tagsProvider.overrideWithValue(AsyncValue<DecodedList<Tag>>::data({}))}};
    std::vector<double> micros;
    for (auto _ : state) {
        // Composer, document and painter are new in each iteration, so the title is typed from
        // empty and nothing of the previous one carries over.
        QuickAddComposerState composer(QuickAddComposerServices{&container}, {});
        composer.setHighlightColor(QColor(0xB0, 0x43, 0x2A));
        QTextDocument document;
        MentionTextHighlighter painter;
        painter.setTextDocument(&document);
        composer.setTitlePainter(&painter);
        for (int typed = 1; typed <= title.size(); ++typed) {
            const QString prefix = title.left(typed);
            // The field's own edit, outside the handler.
            document.setPlainText(prefix);
            const auto start = std::chrono::steady_clock::now();
            // Both positions are the prefix's length, as after typing at the end with nothing
            // selected.
            composer.setTitleValue(prefix, typed, typed);
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        benchmark::DoNotOptimize(composer.highlights());
    }
    report(state, micros);
}
BENCHMARK(BM_ComposerKeystroke)->Unit(benchmark::kMillisecond);

void BM_BareParseOfTheSamePrefixes(benchmark::State &state)
{
    const QString title = typedTitle();
    const NaturalLanguageOptions options;
    std::vector<double> micros;
    for (auto _ : state) {
        for (int typed = 1; typed <= title.size(); ++typed) {
            const QString prefix = title.left(typed);
            const auto start = std::chrono::steady_clock::now();
            // The result lives to the end of the loop body, past the second clock reading, so
            // freeing it is not counted.
            TitleParseResult result = parseTitle(prefix, options, kNow);
            benchmark::DoNotOptimize(result);
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    report(state, micros);
}
BENCHMARK(BM_BareParseOfTheSamePrefixes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quellory

// Each keystroke's handler runs on the window's thread: the slowest in a hundred within a frame.
QUELLORY_BENCH_TARGET({.figure = "BM_ComposerKeystroke",
                       .floor = "BM_BareParseOfTheSamePrefixes",
                       .goal = 16'000,
                       .counter = "p99_us"});
