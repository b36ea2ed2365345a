/*
 * Turns completion counts into shades, peaks, texts and pixel geometry for the rhythm matrix and
 * the hour strip. rhythmMatrixOf() gathers the counts and the peak in one pass, and the label
 * functions take a peak of zero as no completions. rhythmCellAt() is the inverse of
 * rhythmGeometry(), so it must be given the same width the grid was drawn with.
 */
#include "features/statistics/screen/rhythm.h"

#include "features/statistics/screen/stats_texts.h"

#include <algorithm>
#include <cmath>

namespace quellory {

namespace {

QString hourText(int hour)
{
    return hourOfDayLabel(hour).value_or(QStringLiteral("No data"));
}

QString weekdayText(int day)
{
    return weekdayName(day).value_or(QStringLiteral("No data"));
}

} // namespace

int rhythmShade(qint64 count, qint64 peak, int shades)
{
    // Also keeps the division below away from a zero peak.
    if (peak < 1 || count <= 0)
        return 0;
    // Rounding up gives even a single completion a visible shade, and the peak the strongest. With
    // 5 shades and a peak of 8, a count of 1 gives 0.625 and shade 1, 4 gives 2.5 and shade 3, and
    // 8 gives shade 5.
    const int level = int(std::ceil(double(count) / double(peak) * shades));
    return std::clamp(level, 1, shades);
}

RhythmMatrix rhythmMatrixOf(const std::vector<RhythmCell> &cells)
{
    RhythmMatrix matrix;
    for (const RhythmCell &cell : cells) {
        // Day and hour index fixed-size arrays directly below, so cells out of range are dropped
        // first.
        if (cell.dayOfWeek < 0 || cell.dayOfWeek > 6 || cell.hour < 0 || cell.hour > 23)
            continue;
        matrix.counts[std::size_t(cell.dayOfWeek)][std::size_t(cell.hour)] = cell.tasksCompleted;
        // The strict comparison leaves a tie with the cell met first.
        if (cell.tasksCompleted > matrix.peak) {
            matrix.peak = cell.tasksCompleted;
            matrix.peakDay = int(cell.dayOfWeek);
            matrix.peakHour = int(cell.hour);
        }
    }
    return matrix;
}

bool hasRhythmData(const TimePatternsData &patterns)
{
    // The entries may be null, so each is tested before its count is read.
    return std::any_of(patterns.rhythm.begin(), patterns.rhythm.end(),
                       [](const auto &cell) { return cell && cell->tasksCompleted > 0; });
}

QString rhythmSpokenLabel(const RhythmMatrix &matrix)
{
    if (matrix.peak == 0)
        return QStringLiteral("Rhythm matrix. No completions in this period.");
    return QStringLiteral("Rhythm matrix of completions by weekday and hour. Busiest: ") +
           weekdayText(matrix.peakDay) + QStringLiteral(" at ") + hourText(matrix.peakHour) +
           QStringLiteral(", ") + QString::number(matrix.peak) + QStringLiteral(" completed.");
}

QString rhythmPeakText(const RhythmMatrix &matrix)
{
    return matrix.peak > 0
               ? QStringLiteral("Peak ") + QString::number(matrix.peak) + QStringLiteral(" in an hour")
               : QString();
}

QString rhythmCellDetail(int day, int hour, qint64 count)
{
    const QString tasks =
        count == 1 ? QStringLiteral("1 task") : QString::number(count) + QStringLiteral(" tasks");
    // The "s" makes the weekday plural, since the count covers that hour on all such days of the
    // period.
    return weekdayText(day) + QStringLiteral("s at ") + hourText(hour) + QStringLiteral(": ") + tasks;
}

RhythmGeometry rhythmGeometry(double width)
{
    RhythmGeometry geometry;
    // 46 is the 23 gaps of 2 between 24 columns. With 286 left after the label margin, the cell is
    // 10, the pitch 12, the radius 2.5 and the height 7 * 12 + 15 = 99. On a very narrow item the
    // cell stays at 6 and the grid runs past the width.
    geometry.cell = std::clamp((width - kRhythmLabelMargin - 46) / 24, 6.0, 22.0);
    geometry.pitch = geometry.cell + 2;
    geometry.radius = geometry.cell >= 10 ? 2.5 : 1.5;
    geometry.height = 7 * geometry.pitch + 15;
    return geometry;
}

std::optional<std::pair<int, int>> rhythmCellAt(double x, double y, double width)
{
    const RhythmGeometry geometry = rhythmGeometry(width);
    const double left = x - kRhythmLabelMargin;
    // Rejects the label margin and points above the grid.
    if (left < 0 || y < 0)
        return std::nullopt;
    // Dividing by the pitch gives the gap after a cell to that cell: at pitch 12, offset 11 is
    // still column 0 and 12 is column 1.
    const int column = int(std::floor(left / geometry.pitch));
    const int row = int(std::floor(y / geometry.pitch));
    if (column > 23 || row > 6)
        return std::nullopt;
    return std::pair(row, column);
}

const std::array<QString, 7> &rhythmRowLabels()
{
    // Built once and kept for the program's life, so returning a reference is valid. The order
    // matches the matrix's day index, with Sunday at 0.
    static const std::array<QString, 7> labels{
        QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
        QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat")};
    return labels;
}

std::optional<QString> rhythmHourMark(int hour)
{
    switch (hour) {
    case 0:
        return QStringLiteral("12a");
    case 6:
        return QStringLiteral("6a");
    case 12:
        return QStringLiteral("12p");
    case 18:
        return QStringLiteral("6p");
    default:
        return std::nullopt;
    }
}

HourStrip hourStripOf(const std::vector<HourlyDataPoint> &points)
{
    HourStrip strip;
    for (const HourlyDataPoint &point : points) {
        if (point.hour >= 0 && point.hour <= 23)
            strip.counts[std::size_t(point.hour)] = point.tasksCompleted;
    }
    // The maximum has to be known before any shade is computed, hence the second loop.
    strip.max = std::max<qint64>(0, *std::max_element(strip.counts.begin(), strip.counts.end()));
    for (std::size_t hour = 0; hour < strip.counts.size(); ++hour)
        strip.shades[hour] = rhythmShade(strip.counts[hour], strip.max);
    return strip;
}

QString hourStripTooltip(int hour, qint64 count)
{
    return hourText(hour) + QStringLiteral(": ") + QString::number(count) + QStringLiteral(" completed");
}

std::vector<std::pair<QString, QString>> rhythmSummaryItems(const TimePatternsData &patterns)
{
    std::vector<std::pair<QString, QString>> items{
        {QStringLiteral("Busiest hour"),
         hourOfDayLabel(patterns.mostProductiveHour).value_or(QStringLiteral("No data"))},
        {QStringLiteral("Busiest day"),
         weekdayName(patterns.mostProductiveDay).value_or(QStringLiteral("No data"))}};
    // Added only when present, so the list has two or three items.
    if (patterns.peakProductivityWindow)
        items.emplace_back(QStringLiteral("Peak window"), *patterns.peakProductivityWindow);
    return items;
}

} // namespace quellory
