#include "bench/bench_targets.h"
#include "platform/dateparse/date_parser.h"

#include <benchmark/benchmark.h>

namespace quellory {
namespace {

const ParsingReference &reference()
{
    static const ParsingReference value =
        ParsingReference::at(QDateTime(QDate(2024, 3, 4), QTime(10, 0), QTimeZone(3600)));
    return value;
}

const QString kTitle =
    QStringLiteral("Dentist tomorrow at 3pm, then call mom friday 5-6pm about the mar 3 trip");

// The full casual configuration on a typical title, as every keystroke of a composer runs it.
void BM_ParseTitle(benchmark::State &state)
{
    const DateParser parser = DateParser::casualEnglish();
    for (auto _ : state) {
        benchmark::DoNotOptimize(parser.parse(kTitle, reference()));
    }
}
BENCHMARK(BM_ParseTitle);

// One pass of one compiled expression for date words over `text`: the floor of any parse of it.
void scanOnce(benchmark::State &state, const QString &text)
{
    const QRegularExpression expression(
        QStringLiteral("(?<!\\w)(?:tomorrow|friday|\\d{1,2}(?::\\d\\d)?pm)(?!\\w)"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto _ : state) {
        int count = 0;
        for (auto it = expression.globalMatch(text); it.hasNext(); it.next()) {
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
}

// The limit to compare with: one pass of one compiled expression over the same title.
void BM_SingleRegexScan(benchmark::State &state)
{
    scanOnce(state, kTitle);
}
BENCHMARK(BM_SingleRegexScan);

// Linear growth: 10 kB of digits and blanks.
void BM_ParseLongNoise(benchmark::State &state)
{
    const DateParser parser = DateParser::casualEnglish();
    const QString text = QStringLiteral("1 ").repeated(state.range(0) / 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(parser.parse(text, reference()));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseLongNoise)->Range(1 << 10, 1 << 14)->Complexity();

// Its floor: the same single pass over the same text.
void BM_SingleRegexScanOverNoise(benchmark::State &state)
{
    scanOnce(state, QStringLiteral("1 ").repeated(state.range(0) / 2));
}
BENCHMARK(BM_SingleRegexScanOverNoise)->Range(1 << 10, 1 << 14);

} // namespace
} // namespace quellory

// The composer parses its title on every keystroke, on the window's thread: within a frame.
QUELLORY_BENCH_TARGET({.figure = "BM_ParseTitle", .floor = "BM_SingleRegexScan", .goal = 16});
// A pasted run of noise is parsed on the keystroke too: within a frame at every length.
QUELLORY_BENCH_TARGET({.figure = "BM_ParseLongNoise", .floor = "BM_SingleRegexScanOverNoise", .goal = 16});
