/*
 * Turns the statistics figures into the English texts and the small row and tile structs that the
 * page shows or speaks. The functions keep no state beyond fixed tables and work from their
 * arguments alone. They share their wording: the range phrase is part of both the insight and the
 * period label, levelNames() feeds the caption under the level, and shortMonthDay() dates the best
 * day.
 */
#include "features/statistics/screen/stats_texts.h"

#include "core/types/count_format.h"
#include "ui/theme/color_text.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace quellory {

namespace {

struct RangeTexts {
    const char *chip;
    const char *label;
    const char *phrase;
};

RangeTexts rangeTexts(StatsRange range)
{
    switch (range) {
    case StatsRange::week:
        return {"7 days", "Past 7 days", "in the past 7 days"};
    case StatsRange::month:
        return {"30 days", "Past 30 days", "in the past 30 days"};
    case StatsRange::year:
        return {"1 year", "Past year", "in the past year"};
    // This case breaks out to the return below, which also serves a value outside the enum, so
    // each path returns a text. With no default label, compilers that check switches can point out
    // a range added later.
    case StatsRange::all:
        break;
    }
    return {"5 years", "Past 5 years", "in the past 5 years"};
}

// Adds a plain "s" for every count but 1, so 0 gives "0 days"; it suits only nouns with a regular
// plural.
QString plural(qint64 count, const char *noun)
{
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(noun) + (count == 1 ? "" : "s");
}

constexpr int kFireGlyph = 0xE392;
constexpr int kLongestGlyph = 0xF01A;
constexpr int kBestDayGlyph = 0xE0EE;

} // namespace

QString statsRangeChipText(StatsRange range)
{
    return QString::fromLatin1(rangeTexts(range).chip);
}

QString statsRangeChipLabel(StatsRange range)
{
    return QString::fromLatin1(rangeTexts(range).label);
}

QString statsRangePhrase(StatsRange range)
{
    return QString::fromLatin1(rangeTexts(range).phrase);
}

std::optional<QString> hourOfDayLabel(std::optional<qint64> hour)
{
    // The two twelves are handled apart: 0 is 12 AM and 12 is 12 PM, while 15 gives 15 - 12 = 3
    // PM. A missing hour, or one outside 0 to 23, gives no label.
    if (!hour || *hour < 0 || *hour > 23)
        return std::nullopt;
    if (*hour == 0)
        return QStringLiteral("12 AM");
    if (*hour < 12)
        return QString::number(*hour) + QStringLiteral(" AM");
    if (*hour == 12)
        return QStringLiteral("12 PM");
    return QString::number(*hour - 12) + QStringLiteral(" PM");
}

std::optional<QString> weekdayName(std::optional<qint64> day)
{
    static const std::array<const char *, 7> names{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};
    if (!day || *day < 0 || *day > 6)
        return std::nullopt;
    return QString::fromLatin1(names[std::size_t(*day)]);
}

QString statsInsightSentence(const ProjectsAnalyticsData &projects, StatsRange range, const AnalyticsStats &stats,
                             const StreaksData &streaks, const TimePatternsData &patterns)
{
    const qint64 current = streaks.dailyCompletion.current;
    const qint64 longest = streaks.dailyCompletion.longest;
    // The first rule that holds wins, so the order ranks the messages: a streak of a week or more,
    // a time pattern, neglected projects, then the plain count. A streak of 9 against a longest of
    // 12 gives the second sentence; 12 against 12 gives the first.
    if (current >= 7) {
        if (current >= longest)
            return QStringLiteral("You're on a %1-day streak, your longest yet.").arg(current);
        return QStringLiteral("You're on a %1-day streak. Your longest is %2.").arg(current).arg(longest);
    }
    const qint64 completed = stats.tasks.completed;
    const auto hour = hourOfDayLabel(patterns.mostProductiveHour);
    const auto day = weekdayName(patterns.mostProductiveDay);
    // A busiest hour and day read from a handful of tasks is chance, not a habit.
    constexpr qint64 kTasksForAPattern = 5;
    if (completed >= kTasksForAPattern && hour && day)
        return QStringLiteral("You finish most tasks around %1 on %2s.").arg(*hour, *day);
    if (projects.neglectedProjects.size() >= 2)
        return QStringLiteral("%1 projects have gone two weeks without activity.").arg(projects.neglectedProjects.size());
    if (completed < 1)
        return QStringLiteral("Complete a task and your patterns will show up here.");
    QString sentence = QStringLiteral("You completed ") + formatCountNoun(completed, u"task") + QLatin1Char(' ') +
                       statsRangePhrase(range);
    // The average is added only from 10 tasks and one a day on: 12 tasks at 1.7 a day end in ",
    // about 1.7 a day.", while 12 at 0.4 stop after the range.
    if (completed >= 10 && stats.tasks.avgPerDay >= 1)
        sentence += QStringLiteral(", about ") + QString::number(stats.tasks.avgPerDay, 'f', 1) +
                    QStringLiteral(" a day");
    return sentence + QLatin1Char('.');
}

const std::vector<QString> &levelNames()
{
    static const std::vector<QString> names{
        QStringLiteral("Flour Duster"), QStringLiteral("Dough Roller"), QStringLiteral("Filling Mixer"),
        QStringLiteral("Wrapper"),      QStringLiteral("Pleater"),      QStringLiteral("Golden Crisp"),
        QStringLiteral("Soup Quellory"), QStringLiteral("Quellory Master")};
    return names;
}

double levelProgressFraction(const GamificationProgress &progress)
{
    // No next level means the top one, shown as a full bar. A span of 0 or less is treated the
    // same, which also avoids a division by zero. With levels at 100 and 250 XP and 60 gained in
    // this one, the result is 60 / 150 = 0.4.
    if (!progress.xpForNextLevel)
        return 1;
    const qint64 span = *progress.xpForNextLevel - progress.xpForCurrentLevel;
    if (span <= 0)
        return 1;
    return std::clamp(double(progress.xpProgressInLevel) / double(span), 0.0, 1.0);
}

std::optional<QString> nextLevelName(const GamificationProgress &progress)
{
    // Levels count from 1 and the list from 0, so the level number is already the index of the
    // next name: level 3 gives index 3, the fourth name. Level 8, the last, has none.
    if (progress.level > 7 || progress.level < 0)
        return std::nullopt;
    const auto index = std::size_t(progress.level); // level + 1, counted from 1
    if (index >= levelNames().size())
        return std::nullopt;
    return levelNames()[index];
}

QString levelProgressCaption(const GamificationProgress &progress)
{
    const auto next = nextLevelName(progress);
    if (!next)
        return QStringLiteral("Max level reached");
    // Counted from the total, not from the progress within the level: 250 needed with 160 in all
    // leaves 90.
    const qint64 remaining = progress.xpForNextLevel ? *progress.xpForNextLevel - progress.totalXp : 0;
    return formatThousands(remaining) + QStringLiteral(" XP to ") + *next;
}

QString percentText(double fraction)
{
    // Clamped before rounding, so the text stays within 0% and 100%; 0.996 already reads 100%.
    return QString::number(qint64(std::round(std::clamp(fraction, 0.0, 1.0) * 100))) + QLatin1Char('%');
}

bool statsPageIsEmpty(const StreaksData &streaks, const ProjectsAnalyticsData &projects,
                      const AreasAnalyticsData &areas)
{
    // Goes by the longest streak and the best day, not by the chosen range, so a user with history
    // and a quiet week still gets the page. All four figures must be 0; a single project or area
    // is enough to show it.
    return streaks.dailyCompletion.longest == 0 && streaks.bestDayCount == 0 && projects.totalProjects == 0 &&
           areas.totalAreas == 0;
}

std::vector<StatTileText> periodSummaryTiles(const AnalyticsStats &stats)
{
    return {
        {QString::number(stats.tasks.completed), QStringLiteral("completed"), QStringLiteral("lead"), 0, {}},
        {QString::number(stats.tasks.created), QStringLiteral("created"), {}, 0, {}},
        {QString::number(stats.engagement.activeDays), QStringLiteral("active days"), {}, 0,
         QStringLiteral("Days you created or completed something")},
        {QString::number(stats.tasks.avgPerDay, 'f', 1), QStringLiteral("per day"), {}, 0,
         QStringLiteral("Completed tasks divided by the days in this range")},
    };
}

QString periodSummaryLabel(const AnalyticsStats &stats, StatsRange range)
{
    return QStringLiteral("%1 completed, %2 created, %3 active days, %4 per day, %5.")
        .arg(stats.tasks.completed)
        .arg(stats.tasks.created)
        .arg(stats.engagement.activeDays)
        .arg(QString::number(stats.tasks.avgPerDay, 'f', 1), statsRangePhrase(range));
}

std::vector<StatTileText> streakSummaryTiles(const StreaksData &streaks)
{
    const qint64 current = streaks.dailyCompletion.current;
    QString bestLabel = QStringLiteral("best day");
    if (streaks.bestDayDate)
        bestLabel += QStringLiteral(", ") + shortMonthDay(*streaks.bestDayDate);
    return {
        {QString::number(current), QStringLiteral("day streak"), current >= 1 ? QStringLiteral("positive") : QString(),
         kFireGlyph, QStringLiteral("Consecutive days completing at least one task")},
        {QString::number(streaks.dailyCompletion.longest), QStringLiteral("longest"), {}, kLongestGlyph,
         QStringLiteral("Your all-time longest completion streak")},
        {QString::number(streaks.bestDayCount), bestLabel, {}, kBestDayGlyph,
         QStringLiteral("Most tasks completed in a single day")},
    };
}

QString streakSummaryLabel(const StreaksData &streaks)
{
    return QStringLiteral("Current streak %1, longest %2, best day %3.")
        .arg(plural(streaks.dailyCompletion.current, "day"), plural(streaks.dailyCompletion.longest, "day"),
             plural(streaks.bestDayCount, "task"));
}

QString shortMonthDay(const DateTime &date)
{
    static const std::array<const char *, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const DateFields fields = date.fields();
    // The month is clamped to 1 to 12 before it becomes an index, so the table is never read past
    // its ends.
    return QString::fromLatin1(months[std::size_t(std::clamp(fields.month, 1, 12) - 1)]) + QLatin1Char(' ') +
           QString::number(fields.day);
}

} // namespace quellory

namespace quellory {

int achievementIcon(const QString &icon)
{
    static const QHash<QString, int> glyphs{
        {QStringLiteral("star"), 0xE5F9},          {QStringLiteral("local_fire_department"), 0xE392},
        {QStringLiteral("whatshot"), 0xE6E3},      {QStringLiteral("shield"), 0xE596},
        {QStringLiteral("emoji_events"), 0xE22C},  {QStringLiteral("done_all"), 0xE1F7},
        {QStringLiteral("looks_one"), 0xE3B9},     {QStringLiteral("military_tech"), 0xE3E7},
        {QStringLiteral("workspace_premium"), 0xF05AE}, {QStringLiteral("diamond"), 0xF04ED},
        {QStringLiteral("priority_high"), 0xE4EC}, {QStringLiteral("schedule"), 0xE556},
        {QStringLiteral("timer"), 0xE662},         {QStringLiteral("flag"), 0xE28E},
        {QStringLiteral("trending_up"), 0xE67F},   {QStringLiteral("auto_awesome"), 0xE0B7},
        {QStringLiteral("restaurant"), 0xE532},    {QStringLiteral("crown"), 0xF05AE},
    };
    // An icon name not in the table gets the star's glyph. Some code points lie above 0xFFFF, so
    // the result has to be an int: a single QChar couldn't hold them.
    return glyphs.value(icon, 0xE5F9);
}

} // namespace quellory

namespace quellory {

std::vector<AreaRowText> areaActivityRows(const AreasAnalyticsData &areas)
{
    std::vector<AreaAnalyticsSummary> listed;
    for (const auto &area : areas.areas) {
        if (area->tasksCreated >= 1 || area->tasksCompleted >= 1)
            listed.push_back(*area);
    }
    // The sort is stable, so areas with equal counts keep the order in which they came.
    std::ranges::stable_sort(listed, std::ranges::greater{}, &AreaAnalyticsSummary::tasksCompleted);
    qint64 total = 0;
    for (const auto &area : listed)
        total += area.tasksCompleted;
    std::vector<AreaRowText> rows;
    for (const auto &area : listed) {
        // Areas with created tasks alone can leave a total of 0, and the share is then 0 instead
        // of a division by zero. Shares are rounded one by one and needn't add up to 100: three
        // equal areas show 33% each.
        const double share = total < 1 ? 0.0 : double(area.tasksCompleted) / double(total);
        const QString percent = QString::number(qint64(std::round(share * 100)));
        AreaRowText row;
        row.areaId = area.areaId;
        row.name = area.areaName;
        // The colour is passed on only if it starts with # and also parses; otherwise row.color
        // keeps its default. Writing it back through colorToHex() gives QML one form.
        if (area.areaColor && area.areaColor->startsWith(QLatin1Char('#')))
            if (const auto color = colorFromHex(area.areaColor))
                row.color = colorToHex(*color);
        row.completed = area.tasksCompleted;
        row.total = total;
        row.completedText = QString::number(area.tasksCompleted) + QStringLiteral(" completed");
        row.caption = percent + QStringLiteral("% of completions");
        if (area.projectsCount >= 1)
            row.caption += QStringLiteral(" · ") + plural(area.projectsCount, "project");
        // One arg() for all three: a "%1" inside the user's area name stays text.
        row.spokenLabel = QStringLiteral("%1, %2 completed, %3 percent of all completions")
                              .arg(area.areaName, QString::number(area.tasksCompleted), percent);
        rows.push_back(std::move(row));
    }
    return rows;
}

QString areasEmptyMessage(const AreasAnalyticsData &areas)
{
    // The total also counts areas that areaActivityRows() left out, so it can tell a quiet period
    // from an account with none.
    return areas.totalAreas != 0 ? QStringLiteral("No area activity in this period.") : QStringLiteral("No areas yet.");
}

} // namespace quellory
