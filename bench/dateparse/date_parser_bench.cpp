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

// The limit to compare with: one pass of one compiled expression over the same title.
void BM_SingleRegexScan(benchmark::State &state)
{
    const QRegularExpression expression(
        QStringLiteral("(?<!\\w)(?:tomorrow|friday|\\d{1,2}(?::\\d\\d)?pm)(?!\\w)"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto _ : state) {
        int count = 0;
        for (auto it = expression.globalMatch(kTitle); it.hasNext(); it.next()) {
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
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

} // namespace
} // namespace quellory

QUELLORY_BENCH_TARGET({.figure = "BM_ParseTitle", .floor = "BM_SingleRegexScan"});
