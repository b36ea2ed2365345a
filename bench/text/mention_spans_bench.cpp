// Painting a 10,000-character field with 200 mentions and 20 highlighted phrases, once per
// keystroke: the field's text grows by one letter in its middle, the tokens after it move along,
// and the painter cuts the whole text again. Set beside copying the text, which is what a field
// without mentions pays. The budget is 2 ms a keystroke.
//
// -O2, one run on the shared 16-core machine (mean time per keystroke):
//
//   mention painting, 10,000 characters, 200 mentions, 20 phrases    27 us
//   plain copy of the same text                                      1.3 us

#include "bench/bench_targets.h"
#include "ui/mentions/mention_spans.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace quellory {
namespace {

constexpr int kLength = 10'000;
constexpr int kTokens = 200;

struct Field {
    QString text;
    std::vector<TitleTokenSpan> tokens;
    std::vector<HighlightRange> ranges;
};

// Mentions every 50 characters ("@Person12" in a run of filler words), a phrase every 500.
Field makeField()
{
    Field field;
    field.text.reserve(kLength + 64);
    int next = 0;
    while (field.text.size() < kLength) {
        if (next < kTokens && field.text.size() >= qsizetype(next) * (kLength / kTokens)) {
            TitleTokenSpan token{QStringLiteral("p%1").arg(next), QStringLiteral("person"),
                                 QStringLiteral("Person%1").arg(next), field.text.size(), 0, TokenTrigger::at};
            field.text += visibleText(token);
            token.end = field.text.size();
            field.tokens.push_back(std::move(token));
            ++next;
        } else {
            field.text += QStringLiteral(" word");
        }
    }
    for (qsizetype at = 10; at + 30 < field.text.size(); at += 500)
        field.ranges.push_back({at, at + 30, QColor(0xC2, 0x84, 0x00), {}});
    return field;
}

const QColor kInk = QColor::fromRgba(0xFF1C1A19);

void BM_MentionPaintPerKeystroke(benchmark::State &state)
{
    Field field = makeField();
    const qsizetype caret = field.text.size() / 2;
    for (auto _ : state) {
        field.text.insert(caret, QLatin1Char('x'));
        for (TitleTokenSpan &token : field.tokens) {
            if (token.start >= caret) {
                ++token.start;
                ++token.end;
            }
        }
        const PaintedText painted = paintMentionSpans(field.text, field.tokens, field.ranges, kInk);
        benchmark::DoNotOptimize(painted.pieces.data());
        state.PauseTiming();
        field.text.remove(caret, 1);
        for (TitleTokenSpan &token : field.tokens) {
            if (token.start > caret) {
                --token.start;
                --token.end;
            }
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MentionPaintPerKeystroke)->Unit(benchmark::kMicrosecond);

void BM_PlainCopyPerKeystroke(benchmark::State &state)
{
    Field field = makeField();
    const qsizetype caret = field.text.size() / 2;
    for (auto _ : state) {
        field.text.insert(caret, QLatin1Char('x'));
        QString copy = field.text;
        copy.detach();
        benchmark::DoNotOptimize(copy.constData());
        state.PauseTiming();
        field.text.remove(caret, 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainCopyPerKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quellory

// The painting is one share of a keystroke's frame: its budget of 2 ms.
QUELLORY_BENCH_TARGET({.figure = "BM_MentionPaintPerKeystroke",
                       .floor = "BM_PlainCopyPerKeystroke",
                       .goal = 2});
