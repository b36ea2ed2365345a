#pragma once

// The Rhythm section of the statistics page: when in the week tasks get done. The weekday-by-hour
// matrix with its shades, legend, detail line and spoken label; the hour-of-day strip shown when
// the service sent no usable rhythm cells; and the summary of the busiest hour, day and window.

#include "core/model/statistics_account.h"

#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace quellory {

// The number of shades of the heat scale.
inline constexpr int kRhythmShades = 4;

// The shade of a count against the largest one: 0 for the empty colour (no count, or no peak),
// else ceil(count / peak × shades) within 1 … shades.
int rhythmShade(qint64 count, qint64 peak, int shades = kRhythmShades);

struct RhythmMatrix {
    std::array<std::array<qint64, 24>, 7> counts{}; // row = weekday (0 is Sunday), column = hour
    qint64 peak = 0;
    int peakDay = 0;
    int peakHour = 0;

    bool operator==(const RhythmMatrix &) const = default;
};

// Cells outside the week or the day are skipped; a later cell for a place replaces the earlier
// one; among equal peaks the first received wins.
RhythmMatrix rhythmMatrixOf(const std::vector<RhythmCell> &cells);
// True when some cell has a completion.
bool hasRhythmData(const TimePatternsData &patterns);

// "Rhythm matrix of completions by weekday and hour. Busiest: Monday at 9 AM, 4 completed."
QString rhythmSpokenLabel(const RhythmMatrix &matrix);
// "Peak 8 in an hour"; empty without a peak.
QString rhythmPeakText(const RhythmMatrix &matrix);
// The line over the grid while the pointer rests on a cell: "Sundays at 12 AM: 1 task".
QString rhythmCellDetail(int day, int hour, qint64 count);

// Where the grid's cells lie for a width: the cell side, the pitch between cells, the corner
// radius and the plot's height.
struct RhythmGeometry {
    double cell = 0;
    double pitch = 0;
    double radius = 0;
    double height = 0;
};
RhythmGeometry rhythmGeometry(double width);
inline constexpr double kRhythmLabelMargin = 30;
// The (weekday, hour) under a point of the plot; none off the grid.
std::optional<std::pair<int, int>> rhythmCellAt(double x, double y, double width);
// The short weekday labels of the rows and the hour labels under the grid ("12a", "6a", "12p", "6p").
const std::array<QString, 7> &rhythmRowLabels();
std::optional<QString> rhythmHourMark(int hour);

// The strip of the 24 hours: each hour's count (a later point replaces an earlier one) and shade.
struct HourStrip {
    std::array<qint64, 24> counts{};
    std::array<int, 24> shades{};
    qint64 max = 0;
};
HourStrip hourStripOf(const std::vector<HourlyDataPoint> &points);
// "9 AM: 4 completed"
QString hourStripTooltip(int hour, qint64 count);

// The summary card's items: {label, value} in order; the peak window only when the service sent one.
std::vector<std::pair<QString, QString>> rhythmSummaryItems(const TimePatternsData &patterns);

} // namespace quellory
