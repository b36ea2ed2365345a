#pragma once

// The words and figures of the statistics screen, worked out from the service's records: the
// sentence at the top, the level card, the summary tiles and what screen readers hear for them.

#include "core/model/statistics_account.h"

#include <QString>

#include <optional>
#include <vector>

namespace quellory {

// "7 days" / "Past 7 days" / "in the past 7 days", and so on for the other ranges.
QString statsRangeChipText(StatsRange range);
QString statsRangeChipLabel(StatsRange range);
QString statsRangePhrase(StatsRange range);

// 0 gives "12 AM", 13 gives "1 PM"; none outside 0 to 23.
std::optional<QString> hourOfDayLabel(std::optional<qint64> hour);
// Index 0 is Sunday; none outside 0 to 6.
std::optional<QString> weekdayName(std::optional<qint64> day);

QString statsInsightSentence(const ProjectsAnalyticsData &projects, StatsRange range, const AnalyticsStats &stats,
                             const StreaksData &streaks, const TimePatternsData &patterns);

// The level names, level 1 first.
const std::vector<QString> &levelNames();
double levelProgressFraction(const GamificationProgress &progress);
std::optional<QString> nextLevelName(const GamificationProgress &progress);
// "Max level reached", or "<remaining> XP to <next level>".
QString levelProgressCaption(const GamificationProgress &progress);
// The fraction as a whole percentage, halves away from zero: 0.125 gives "13%".
QString percentText(double fraction);

// Nothing to measure: no streak, no best day, no project and no area.
bool statsPageIsEmpty(const StreaksData &streaks, const ProjectsAnalyticsData &projects,
                      const AreasAnalyticsData &areas);

// One figure with its label. The tone is "lead", "attention", "positive" or empty; the icon is a
// Material Icons code point or 0.
struct StatTileText {
    QString value;
    QString label;
    QString tone;
    int icon = 0;
    QString tooltip;

    bool operator==(const StatTileText &) const = default;
};

std::vector<StatTileText> periodSummaryTiles(const AnalyticsStats &stats);
QString periodSummaryLabel(const AnalyticsStats &stats, StatsRange range);
std::vector<StatTileText> streakSummaryTiles(const StreaksData &streaks);
QString streakSummaryLabel(const StreaksData &streaks);

// "Mar 4": a date of the service, as the day it names.
QString shortMonthDay(const DateTime &date);

} // namespace quellory

namespace quellory {

// The Material Icons code point of an achievement's icon name; the star for a name it does not know.
int achievementIcon(const QString &icon);

} // namespace quellory

namespace quellory {

// One row of the Areas section.
struct AreaRowText {
    QString areaId;
    QString name;
    QString color; // "#RRGGBB", or empty for no colour square
    qint64 completed = 0;
    qint64 total = 0; // the completions of every listed area
    QString completedText; // "12 completed"
    QString caption;       // "42% of completions · 3 projects"
    QString spokenLabel;

    bool operator==(const AreaRowText &) const = default;
};

// The areas with any task created or completed, most completions first.
std::vector<AreaRowText> areaActivityRows(const AreasAnalyticsData &areas);
// The message in place of the rows when no area had activity.
QString areasEmptyMessage(const AreasAnalyticsData &areas);

} // namespace quellory
