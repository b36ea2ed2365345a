/*
 * Collects benchmark targets while the program's statics are initialised, records figures while
 * the benchmarks run, and afterwards joins the two into text lines. Targets and figures meet by
 * benchmark name, and a figure finds its floor among the same run's figures by comparing size
 * strings. The reporter reduces each name and size to one figure, so the summary can treat the
 * figure list as one entry per size. Growth compares neighbouring entries, so it depends on the
 * order in which the runs were reported.
 */
#include "bench/bench_targets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

namespace quellory {

namespace {

// A function-local static is built on the first call, so registrations made by other translation
// units during static initialisation do not depend on the order those units start in.
std::vector<BenchTarget> &targets()
{
    static std::vector<BenchTarget> registered;
    return registered;
}

// The first match wins; the pointer aims into `figures`, so it holds only while that vector is
// unchanged.
const BenchFigure *findFigure(const std::vector<BenchFigure> &figures, const std::string &name,
                              const std::function<bool(const std::string &)> &sizeFits)
{
    const auto found = std::find_if(figures.begin(), figures.end(), [&](const BenchFigure &figure) {
        return figure.name == name && sizeFits(figure.size);
    });
    return found == figures.end() ? nullptr : &*found;
}

const BenchFigure *floorOf(const std::vector<BenchFigure> &figures, const std::string &floor,
                           const std::string &size)
{
    if (const BenchFigure *same = findFigure(figures, floor, [&](const std::string &s) { return s == size; }))
        return same;
    // The slash appended before the prefix test keeps whole arguments apart: "rows:100" is a floor
    // for "rows:100/loaded:1" but not for "rows:1000/loaded:1".
    if (const BenchFigure *leading = findFigure(
            figures, floor, [&](const std::string &s) { return !s.empty() && size.rfind(s + "/", 0) == 0; }))
        return leading;
    return findFigure(figures, floor, [](const std::string &s) { return s.empty(); });
}

// The figure's value under the target: its counter, else its time per iteration.
std::optional<double> valueOf(const BenchFigure &figure, const BenchTarget &target)
{
    if (figure.failed)
        return std::nullopt;
    if (target.counter.empty())
        return figure.milliseconds;
    const auto counter = figure.counters.find(target.counter);
    if (counter == figure.counters.end())
        return std::nullopt;
    return double(counter->second);
}

// The leading number of a size ("2000" of "2000/3" or of "rows:2000/loaded:1"); 0 when it has none.
double leadingNumber(const std::string &size)
{
    const std::string first = size.substr(0, size.find('/'));
    // For "rows:2000/loaded:1" the first part is "rows:2000", and parsing starts after its colon;
    // for a bare "2000" it starts at the beginning.
    const std::size_t colon = first.find(':');
    return std::strtod(first.c_str() + (colon == std::string::npos ? 0 : colon + 1), nullptr);
}

// What follows the leading number: sizes with the same rest grow along one axis.
std::string restOfSize(const std::string &size)
{
    const std::size_t slash = size.find('/');
    // The slash stays in the result: "500/3" and "2000/3" both give "/3", while a size with one
    // argument gives an empty string.
    return slash == std::string::npos ? std::string() : size.substr(slash);
}

std::string formatted(const char *format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string valueText(double value, const BenchTarget &target)
{
    const std::string unit = target.counter.empty() ? " ms" : " " + target.counter;
    // Small values get more decimals so they don't round away: 0.0123 prints as 0.01230, 5 as
    // 5.000 and 123.45 with one decimal.
    return formatted(value < 0.1 ? "%.5f" : value < 10 ? "%.3f" : "%.1f", value) + unit;
}

std::string fullName(const BenchFigure &figure)
{
    return figure.size.empty() ? figure.name : figure.name + "/" + figure.size;
}

// `width` is that of the longest name, so the figures line up.
std::string summaryLine(const BenchTarget &target, const BenchFigure &figure,
                        const std::vector<BenchFigure> &figures, const std::optional<double> &previous,
                        const std::string &previousSize, std::size_t width)
{
    const std::string name = fullName(figure);
    const std::optional<double> value = valueOf(figure, target);
    // With a width of 20, a name of 12 characters is followed by 10 spaces. The min keeps the
    // unsigned subtraction from wrapping should a name be longer than the width, and leaves at
    // least two spaces.
    std::string line = "  " + name + std::string(width + 2 - std::min(width, name.size()), ' ');
    if (!value)
        return line + "failed";
    line += valueText(*value, target);
    if (!target.floor.empty()) {
        const BenchFigure *floor = floorOf(figures, target.floor, figure.size);
        const std::optional<double> floorValue = floor ? valueOf(*floor, target) : std::nullopt;
        // Either value may be the divisor below, so both must be above zero. A floor that failed
        // or lacks the counter ends up as "not measured" too.
        if (floorValue && *floorValue > 0 && *value > 0) {
            // Above 1 means worse than the floor in both directions: 6 ms over a floor of 2 ms is
            // 3.0x, and a rate of 50 against a floor of 200 is 4.0x. One comparison with
            // `maxRatio` therefore serves both.
            const double ratio = target.higherIsBetter ? *floorValue / *value : *value / *floorValue;
            line += "   floor " + valueText(*floorValue, target) + "   ratio " + formatted("%.1fx", ratio);
            if (target.maxRatio > 0)
                line += "   goal ratio " + formatted("%.1fx", target.maxRatio) +
                        (ratio <= target.maxRatio ? "   met" : "   MISSED");
        } else
            line += "   floor not measured";
    } else {
        line += "   no floor";
    }
    if (target.goal > 0) {
        const bool met = target.higherIsBetter ? *value >= target.goal : *value <= target.goal;
        line += std::string(target.higherIsBetter ? "   goal at least " : "   goal ") +
                valueText(target.goal, target) + (met ? "   met" : "   MISSED");
    } else if (target.maxRatio <= 0) {
        line += "   no goal set";
    }
    const double size = leadingNumber(figure.size);
    const double before = leadingNumber(previousSize);
    // Growth is shown only along one axis: going from size 500 at 2 ms to size 2000 at 10 ms reads
    // "grew 5.00x for 4.00x the size". A first size has no previous value and is skipped.
    if (previous && *previous > 0 && size > 0 && before > 0 &&
        restOfSize(figure.size) == restOfSize(previousSize))
        line += "   grew " + formatted("%.2fx", *value / *previous) + " for " +
                formatted("%.2fx", size / before) + " the size";
    return line;
}

} // namespace

int registerBenchTarget(BenchTarget target)
{
    targets().push_back(std::move(target));
    return int(targets().size());
}

const std::vector<BenchTarget> &registeredBenchTargets()
{
    return targets();
}

std::vector<std::string> benchSummaryLines(const std::vector<BenchTarget> &targets,
                                           const std::vector<BenchFigure> &figures)
{
    std::vector<std::string> lines;
    std::size_t width = 0;
    for (const BenchFigure &figure : figures)
        width = std::max(width, fullName(figure).size());
    for (const BenchTarget &target : targets) {
        // Reset for each target, so growth is never measured against another benchmark's figure.
        std::optional<double> previous;
        std::string previousSize;
        for (const BenchFigure &figure : figures) {
            if (figure.name != target.figure || (!target.size.empty() && figure.size != target.size))
                continue;
            lines.push_back(summaryLine(target, figure, figures, previous, previousSize, width));
            // A failed figure leaves this empty, so the next size shows no growth.
            previous = valueOf(figure, target);
            previousSize = figure.size;
        }
    }
    // Anything measured that is neither a target nor a floor shows as such, so a bench without one
    // stands out.
    const auto named = [&](const std::string &name) {
        return std::any_of(targets.begin(), targets.end(), [&](const BenchTarget &target) {
            return target.figure == name || target.floor == name;
        });
    };
    for (const BenchFigure &figure : figures) {
        if (!named(figure.name))
            lines.push_back(summaryLine(BenchTarget{figure.name}, figure, figures, std::nullopt, {}, width));
    }
    return lines;
}

void RecordingReporter::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &run : runs) {
        // Of the aggregates only the median is kept; mean, deviation and the like would otherwise
        // pass for further runs of the same size.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type == Run::RT_Aggregate && !median)
            continue;
        BenchFigure figure;
        figure.name = run.run_name.function_name;
        figure.size = run.run_name.args;
        // The multiplier is the number of time units in a second, so 2,000,000 ns becomes
        // 2,000,000 * 1e3 / 1e9 = 2 ms.
        figure.milliseconds =
            run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        figure.counters = run.counters;
        figure.failed = run.error_occurred;
        // With repetitions the median stands for the size.
        const auto same = std::find_if(m_figures.begin(), m_figures.end(), [&](const BenchFigure &kept) {
            return kept.name == figure.name && kept.size == figure.size;
        });
        // The first repetition holds the place and later ones are dropped, until the median
        // replaces it where it stands and so keeps the order.
        if (same == m_figures.end())
            m_figures.push_back(std::move(figure));
        else if (median)
            *same = std::move(figure);
    }
    // The base class still prints the usual console table.
    ConsoleReporter::ReportRuns(runs);
}

} // namespace quellory
