// The statistics page's words and figures from the service's records.

#include "features/statistics/screen/stats_texts.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Sets just the three figures these tests vary. The rest of the record, bestDayDate included,
// keeps its default, so a best day built here has no date to show.
StreaksData streaksOf(qint64 current, qint64 longest, qint64 bestDay = 0)
{
    StreaksData streaks;
    streaks.dailyCompletion.current = current;
    streaks.dailyCompletion.longest = longest;
    streaks.bestDayCount = bestDay;
    return streaks;
}

// The created count is derived, always 8 above the completed one, and the active days are fixed at
// 5. So statsOf(12, 1.714) must be spoken as "12 completed, 20 created, 5 active days"; changing
// either constant here breaks that expected text further down.
AnalyticsStats statsOf(qint64 completed, double avgPerDay)
{
    AnalyticsStats stats;
    stats.tasks.completed = completed;
    stats.tasks.created = completed + 8;
    stats.tasks.avgPerDay = avgPerDay;
    stats.engagement.activeDays = 5;
    return stats;
}

// Each row is built so that the earlier rules do not apply to it, and the expected sentence shows
// which rule spoke. Projects, streaks and patterns left as {} are empty records, which keep their
// rules silent. The rows sit on both sides of the limits: a streak of 6 against 7 days, 4 against
// 5 completed tasks, one against two neglected projects.
TEST(StatsTexts, TheInsightSentenceTakesTheFirstRuleThatApplies)
{
    TimePatternsData known;
    // Hour 0 is a real value, midnight, and must not be mistaken for "no hour known": the row with
    // five tasks expects "12 AM". Day 1 is Monday, because the weekdays count from Sunday at 0.
    known.mostProductiveHour = 0;
    known.mostProductiveDay = 1;
    TimePatternsData offTable;
    offTable.mostProductiveHour = 9;
    // One past Saturday, which is 6, so weekdayName has no name for it and no busiest-time
    // sentence can be formed.
    offTable.mostProductiveDay = 7;
    ProjectsAnalyticsData twoNeglected;
    // Default-built summaries are enough, since the expected sentence carries only how many there
    // are.
    twoNeglected.neglectedProjects = {std::make_shared<const ProjectAnalyticsSummary>(),
                                      std::make_shared<const ProjectAnalyticsSummary>()};
    ProjectsAnalyticsData oneNeglected;
    oneNeglected.neglectedProjects = {std::make_shared<const ProjectAnalyticsSummary>()};
    struct Case {
        const char *name;
        ProjectsAnalyticsData projects;
        StatsRange range;
        AnalyticsStats stats;
        StreaksData streaks;
        TimePatternsData patterns;
        const char *sentence;
    };
    // The daily rate needs both a fair number of tasks and a rate worth telling: 9 tasks at 4.5
    // and 10 tasks at 0.9 both stay short, while 1204 at 3.2987 reads "1,204 tasks ... about 3.3 a
    // day", grouped by thousands and rounded to one decimal.
    const Case cases[] = {
        {"a week-long streak that is the longest", {}, StatsRange::week, statsOf(3, 1), streaksOf(7, 7), known,
         "You're on a 7-day streak, your longest yet."},
        {"a streak below the longest", {}, StatsRange::week, statsOf(3, 1), streaksOf(9, 12), known,
         "You're on a 9-day streak. Your longest is 12."},
        {"six days fall through to the busiest time, midnight reading 12 AM", {}, StatsRange::week, statsOf(5, 1),
         streaksOf(6, 6), known, "You finish most tasks around 12 AM on Mondays."},
        {"four tasks are too few for a busiest time", {}, StatsRange::week, statsOf(4, 1), streaksOf(1, 1), known,
         "You completed 4 tasks in the past 7 days."},
        {"a single imported task says only that it was done", {}, StatsRange::all, statsOf(1, 0.1), streaksOf(1, 1),
         known, "You completed 1 task in the past 5 years."},
        {"a day outside the week is missing", twoNeglected, StatsRange::week, statsOf(3, 1), streaksOf(1, 2),
         offTable, "2 projects have gone two weeks without activity."},
        {"one neglected project says nothing of projects", oneNeglected, StatsRange::week, statsOf(0, 0),
         streaksOf(0, 2), offTable, "Complete a task and your patterns will show up here."},
        {"one task", {}, StatsRange::week, statsOf(1, 0.1), streaksOf(1, 1), {},
         "You completed 1 task in the past 7 days."},
        {"nine tasks at 4.5 a day stay short", {}, StatsRange::month, statsOf(9, 4.5), streaksOf(1, 1), {},
         "You completed 9 tasks in the past 30 days."},
        {"ten tasks under one a day stay short", {}, StatsRange::year, statsOf(10, 0.9), streaksOf(1, 1), {},
         "You completed 10 tasks in the past year."},
        {"many tasks give the daily rate", {}, StatsRange::year, statsOf(1204, 3.2987), streaksOf(1, 1), {},
         "You completed 1,204 tasks in the past year, about 3.3 a day."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(statsInsightSentence(c.projects, c.range, c.stats, c.streaks, c.patterns), QString::fromUtf8(c.sentence));
    }
}

// The clock has twelve hours, so both 0 and 12 read as 12 and only the suffix tells them apart; 13
// becomes 1 PM. Values outside 0 to 23, and an absent hour, give no label at all rather than a
// wrapped one.
TEST(StatsTexts, HoursAndWeekdaysReadAsPeopleSayThem)
{
    const std::pair<std::optional<qint64>, std::optional<QString>> hours[] = {
        {0, "12 AM"}, {1, "1 AM"}, {11, "11 AM"}, {12, "12 PM"}, {13, "1 PM"}, {23, "11 PM"},
        {24, std::nullopt}, {-1, std::nullopt}, {std::nullopt, std::nullopt}};
    // The -100 is only printed when a check fails. It stands for an absent hour and differs from
    // -1, which is a row of its own.
    for (const auto &[hour, text] : hours)
        EXPECT_EQ(hourOfDayLabel(hour), text) << (hour ? *hour : -100);
    EXPECT_EQ(weekdayName(0), QStringLiteral("Sunday"));
    EXPECT_EQ(weekdayName(6), QStringLiteral("Saturday"));
    EXPECT_EQ(weekdayName(7), std::nullopt);
}

// The fraction is the XP gained in the level divided by the level's span, and the caption counts
// from the total to the next threshold. In the first row 125 / (2000 - 1000) is 0.125, shown as
// 13%, and 2000 - 1125 leaves 875 XP.
TEST(StatsTexts, TheLevelCardsBarAndCaption)
{
    struct Case {
        const char *name;
        qint64 level, total, current;
        std::optional<qint64> next;
        qint64 inLevel;
        double fraction;
        const char *caption;
        const char *percent;
    };
    // The rows without a usable span, either no next threshold or 500 to 500, must give a full bar
    // instead of a division by zero. The last row has 300 XP in a span of 100, which would be 3.0
    // without the clamp. At level 8 the caption no longer counts down, yet the bar still follows
    // the numbers: 4000 / 14000 is 29%.
    const Case cases[] = {
        {"an eighth of the way", 2, 1125, 1000, 2000, 125, 0.125, "875 XP to Filling Mixer", "13%"},
        {"no next level: a full bar", 5, 9000, 8000, std::nullopt, 1000, 1.0, "0 XP to Golden Crisp", "100%"},
        {"an empty span: a full bar", 3, 500, 500, 500, 0, 1.0, "0 XP to Wrapper", "100%"},
        {"level 8 is the last", 8, 20000, 16000, 30000, 4000, 0.28571428571428570, "Max level reached", "29%"},
        {"a level the table does not name", 7, 12000, 10000, 16000, 2000, 1.0 / 3, "4,000 XP to Quellory Master", "33%"},
        {"progress past the span is clamped", 1, 100, 0, 100, 300, 1.0, "0 XP to Dough Roller", "100%"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GamificationProgress progress;
        progress.level = c.level;
        progress.totalXp = c.total;
        progress.xpForCurrentLevel = c.current;
        progress.xpForNextLevel = c.next;
        progress.xpProgressInLevel = c.inLevel;
        EXPECT_DOUBLE_EQ(levelProgressFraction(progress), c.fraction);
        EXPECT_EQ(levelProgressCaption(progress), QString::fromLatin1(c.caption));
        // The text is made from the computed fraction, not from the table's, so this checks the
        // two functions chained together.
        EXPECT_EQ(percentText(levelProgressFraction(progress)), QString::fromLatin1(c.percent));
    }
    // A level beyond the last one has no next name, and the answer is empty rather than a lookup
    // outside the table.
    GamificationProgress nine;
    nine.level = 9;
    EXPECT_EQ(nextLevelName(nine), std::nullopt);
}

// Tiles hold short visible figures, while the labels put the same figures into one sentence for a
// screen reader. Both are built from the same record, so they have to agree.
TEST(StatsTexts, SummaryTilesAndWhatScreenReadersHear)
{
    const AnalyticsStats stats = statsOf(12, 1.714);
    const auto summary = periodSummaryTiles(stats);
    // An ASSERT, because the lines below index into the tiles and must not run if there are fewer.
    ASSERT_EQ(summary.size(), 4u);
    EXPECT_EQ(summary[0], (StatTileText{"12", "completed", "lead", 0, {}}));
    EXPECT_EQ(summary[3].value, QStringLiteral("1.7"));
    EXPECT_EQ(periodSummaryLabel(stats, StatsRange::week),
              QStringLiteral("12 completed, 20 created, 5 active days, 1.7 per day, in the past 7 days."));

    struct Case {
        StreaksData streaks;
        const char *tone;
        const char *bestLabel;
        const char *spoken;
    };
    // The only streak with a date, so its tile adds "Mar 4" to the label; the undated row keeps
    // the bare "best day". The two rows also cover singular and plural: 1 day, 0 days, 1 task, 7
    // tasks.
    StreaksData dated = streaksOf(1, 12, 7);
    dated.bestDayDate = DateTime::parse(std::string_view("2026-03-04"));
    const Case cases[] = {
        {dated, "positive", "best day, Mar 4", "Current streak 1 day, longest 12 days, best day 7 tasks."},
        {streaksOf(0, 1, 1), "", "best day", "Current streak 0 days, longest 1 day, best day 1 task."},
    };
    for (const auto &c : cases) {
        const auto tiles = streakSummaryTiles(c.streaks);
        ASSERT_EQ(tiles.size(), 3u);
        EXPECT_EQ(tiles[0].tone, QString::fromLatin1(c.tone));
        EXPECT_EQ(tiles[0].icon, 0xE392);
        EXPECT_EQ(tiles[2].label, QString::fromLatin1(c.bestLabel));
        EXPECT_EQ(streakSummaryLabel(c.streaks), QString::fromLatin1(c.spoken));
    }
}

// Starting from an empty page, each later line adds a single fact: one project, one task on the
// best day, or a past streak of 3 with nothing current. Any one of them is enough to show the
// page.
TEST(StatsTexts, ThePageIsEmptyOnlyWithNothingToMeasure)
{
    ProjectsAnalyticsData oneProject;
    oneProject.totalProjects = 1;
    EXPECT_TRUE(statsPageIsEmpty(streaksOf(0, 0), {}, {}));
    EXPECT_FALSE(statsPageIsEmpty(streaksOf(0, 0), oneProject, {}));
    EXPECT_FALSE(statsPageIsEmpty(streaksOf(0, 0, 1), {}, {}));
    EXPECT_FALSE(statsPageIsEmpty(streaksOf(0, 3), {}, {}));
}

// The id is the name in lower case. With the defaults the area has no colour and no projects, and
// a count of 0 drops the project part from the row's caption.
std::shared_ptr<const AreaAnalyticsSummary> area(const char *name, qint64 completed, qint64 created,
                                                 std::optional<QString> color = std::nullopt, qint64 projects = 0)
{
    AreaAnalyticsSummary summary;
    summary.areaId = QString::fromLatin1(name).toLower();
    summary.areaName = QString::fromLatin1(name);
    summary.tasksCompleted = completed;
    summary.tasksCreated = created;
    summary.areaColor = std::move(color);
    summary.projectsCount = projects;
    return std::make_shared<const AreaAnalyticsSummary>(summary);
}

TEST(StatsTexts, AreaRowsListTheActiveAreasByCompletionsWithTheirShare)
{
    AreasAnalyticsData areas;
    areas.totalAreas = 4;
    // Three completions in all, one for each active area, so every share is 1/3 and rounds to 33%;
    // the shares need not add up to 100. Idle has a valid colour and is left out purely for having
    // no tasks, while Garden stays although nothing was created in it.
    areas.areas = {area("Idle", 0, 0, "#112233"), area("Home", 1, 1, "abcdef", 1), area("Work", 1, 3, "#A1B2C3", 3),
                   area("Garden", 1, 0, "#12345")};
    const auto rows = areaActivityRows(areas);
    ASSERT_EQ(rows.size(), 3u) << "an area without any task is left out";
    EXPECT_EQ(rows[0].name, QStringLiteral("Home")) << "equal completions keep the service's order";
    EXPECT_EQ(rows[0].caption, QStringLiteral("33% of completions · 1 project"));
    EXPECT_EQ(rows[0].color, QString()) << "a colour needs its #";
    EXPECT_EQ(rows[1].caption, QStringLiteral("33% of completions · 3 projects"));
    EXPECT_EQ(rows[1].color, QStringLiteral("#A1B2C3"));
    EXPECT_EQ(rows[2].caption, QStringLiteral("33% of completions"));
    EXPECT_EQ(rows[2].color, QString()) << "five digits are no colour";
    EXPECT_EQ(rows[1].spokenLabel, QStringLiteral("Work, 1 completed, 33 percent of all completions"));

    // An area's name is the user's text: a "%1" in it stays as typed.
    AreasAnalyticsData sale;
    // Filling a text with one QString::arg call after another would treat the "%1" inside the name
    // as the next placeholder and put the count there.
    sale.areas = {area("50%1 off", 2, 2)};
    EXPECT_EQ(areaActivityRows(sale).at(0).spokenLabel,
              QStringLiteral("50%1 off, 2 completed, 100 percent of all completions"));

    AreasAnalyticsData quiet;
    // totalAreas decides between the two messages: areas that exist but were idle give "No area
    // activity", and a total of 0 gives "No areas yet."
    quiet.totalAreas = 1;
    quiet.areas = {area("Idle", 0, 0)};
    EXPECT_TRUE(areaActivityRows(quiet).empty());
    EXPECT_EQ(areasEmptyMessage(quiet), QStringLiteral("No area activity in this period."));
    EXPECT_EQ(areasEmptyMessage(AreasAnalyticsData{}), QStringLiteral("No areas yet."));
}

// A name without a glyph of its own gets the same one as "star", so an achievement always has
// something to draw. "local_fire_department" shares its glyph with the first streak tile.
TEST(StatsTexts, AchievementGlyphsMatchTheirNamesExactly)
{
    EXPECT_EQ(achievementIcon(QStringLiteral("star")), 0xE5F9);
    EXPECT_EQ(achievementIcon(QStringLiteral("Star")), 0xE5F9);
    EXPECT_EQ(achievementIcon(QStringLiteral("unknown")), 0xE5F9);
    EXPECT_EQ(achievementIcon(QStringLiteral("crown")), achievementIcon(QStringLiteral("workspace_premium")));
    EXPECT_EQ(achievementIcon(QStringLiteral("local_fire_department")), 0xE392);
}

} // namespace
} // namespace quellory::testing
