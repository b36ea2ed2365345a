/*
 * Turns the statistics, goals and progress providers into the plain lists and maps that the QML
 * page binds to. The constructor subscribes to the providers, and a change in one of them runs
 * rebuild(), which reads the current values, refills the fields and emits changed() when the
 * result differs from what was last announced. The progress subscription stands apart, since it
 * comes and goes with the "Rise" preference, and its presence tells fillProgress() whether to fill
 * the level card. Page actions go out through the seams or change a provider.
 */
#include "features/statistics/screen/statistics_screen_model.h"

#include "core/types/count_format.h"
#include "features/goals/public/goal_providers.h"
#include "features/preferences/public/bool_preference.h"
#include "features/statistics/achievements_grid.h"
#include "features/statistics/data/statistics_providers.h"
#include "features/statistics/screen/activity_chart.h"
#include "features/statistics/screen/goal_rows.h"
#include "features/statistics/screen/project_rows.h"
#include "features/statistics/screen/rhythm.h"
#include "features/statistics/screen/stats_texts.h"
#include "ui/actions/task_action_seams.h"
#include "core/items/lookups/item_lookups.h"
#include "platform/providers/held_subscription.h"

#include <QHash>

#include <array>

namespace quellory {

namespace {

// The order is a contract with chooseRange(), which takes a chip's position as an index into this
// array: 2 is the year. rebuild() makes the chips in the same order, so moving an entry moves
// both.
constexpr std::array kRanges{StatsRange::week, StatsRange::month, StatsRange::year, StatsRange::all};

QVariantList tileValues(const std::vector<StatTileText> &tiles)
{
    QVariantList values;
    for (const StatTileText &tile : tiles)
        values.append(QVariantMap{{QStringLiteral("value"), tile.value},
                                  {QStringLiteral("label"), tile.label},
                                  {QStringLiteral("tone"), tile.tone},
                                  {QStringLiteral("icon"), tile.icon},
                                  {QStringLiteral("tooltip"), tile.tooltip}});
    return values;
}

// The bar and the percent text come from the same fraction, so they differ by rounding at most.
// The 8 in the level line is written out and has to match the number of names in levelNames().
QVariantMap levelValues(const GamificationProgress &progress)
{
    const double fraction = levelProgressFraction(progress);
    return {{QStringLiteral("name"), progress.levelName},
            {QStringLiteral("levelLine"), QStringLiteral("Level %1 of 8").arg(progress.level)},
            {QStringLiteral("xp"), formatThousands(progress.totalXp) + QStringLiteral(" XP")},
            {QStringLiteral("fraction"), fraction},
            {QStringLiteral("caption"), levelProgressCaption(progress)},
            {QStringLiteral("percent"), percentText(fraction)}};
}

// The points are grouped into buckets first, and the axis, the spoken text and the empty flag are
// all taken from the buckets. The scale thus fits the bars as drawn, not the single points behind
// them.
QVariantMap activityValues(const TaskHistoryData &history, StatsRange range)
{
    std::vector<TaskHistoryPoint> points;
    for (const auto &point : history.data)
        points.push_back(*point);
    const std::vector<ActivityBucket> buckets = bucketActivity(points);
    const ActivityAxis axis = activityAxisFor(largestActivity(buckets));
    QVariantList bucketValues;
    for (std::size_t i = 0; i < buckets.size(); ++i)
        bucketValues.append(QVariantMap{{QStringLiteral("label"), buckets[i].label},
                                        {QStringLiteral("detail"), buckets[i].detailLabel},
                                        {QStringLiteral("created"), buckets[i].created},
                                        {QStringLiteral("completed"), buckets[i].completed},
                                        {QStringLiteral("showLabel"), activityLabelShown(int(i), int(buckets.size()))}});
    QVariantList ticks;
    for (qint64 tick : axis.ticks)
        ticks.append(tick);
    // The title for an empty chart is built whether or not it is needed; the empty flag tells
    // which case holds. The phrase starts in lower case and so runs on: "Nothing completed in the
    // past 7 days".
    return {{QStringLiteral("buckets"), bucketValues},
            {QStringLiteral("max"), axis.max},
            {QStringLiteral("ticks"), ticks},
            {QStringLiteral("spoken"), activitySpokenLabel(buckets, statsRangePhrase(range))},
            {QStringLiteral("empty"), activityIsEmpty(buckets)},
            {QStringLiteral("emptyTitle"), QStringLiteral("Nothing completed ") + statsRangePhrase(range)}};
}

QVariantMap areaValues(const AreasAnalyticsData &areas)
{
    QVariantList rows;
    for (const AreaRowText &row : areaActivityRows(areas))
        rows.append(QVariantMap{{QStringLiteral("id"), row.areaId},
                                {QStringLiteral("name"), row.name},
                                {QStringLiteral("color"), row.color},
                                {QStringLiteral("completed"), row.completed},
                                {QStringLiteral("total"), row.total},
                                {QStringLiteral("completedText"), row.completedText},
                                {QStringLiteral("caption"), row.caption},
                                {QStringLiteral("spoken"), row.spokenLabel}});
    return {{QStringLiteral("rows"), rows},
            {QStringLiteral("message"), rows.isEmpty() ? areasEmptyMessage(areas) : QString()}};
}

QVariantMap projectValues(const ProjectsAnalyticsData &projects)
{
    QVariantList rows;
    for (const ProjectRowText &row : projectActivityRows(projects))
        rows.append(QVariantMap{{QStringLiteral("id"), row.projectId},
                                {QStringLiteral("name"), row.name},
                                {QStringLiteral("completed"), row.completed},
                                {QStringLiteral("neglected"), row.neglected},
                                {QStringLiteral("countText"), row.countText},
                                {QStringLiteral("idleText"), row.idleText},
                                {QStringLiteral("spoken"), row.spokenLabel}});
    return {{QStringLiteral("tiles"), tileValues(projectsSummaryTiles(projects))},
            {QStringLiteral("rows"), rows},
            {QStringLiteral("message"), rows.isEmpty() ? projectsEmptyMessage(projects) : QString()}};
}

QVariantMap rhythmValues(const TimePatternsData &patterns, const RhythmMatrix &matrix)
{
    QVariantList summary;
    for (const auto &[label, value] : rhythmSummaryItems(patterns))
        summary.append(QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), value}});
    // The 7 × 24 grid is flattened row by row, so a cell lies at day × 24 + hour: Monday at 9 AM
    // is 1 × 24 + 9 = 33. With a peak of 8, a count of 3 gets shade ceil(3 / 8 × 4) = 2.
    QVariantList shades;
    for (const auto &row : matrix.counts) {
        for (const qint64 count : row)
            shades.append(rhythmShade(count, matrix.peak));
    }
    std::vector<HourlyDataPoint> points;
    for (const auto &point : patterns.hourly)
        points.push_back(*point);
    const HourStrip strip = hourStripOf(points);
    QVariantList stripShades;
    QVariantList tooltips;
    QVariantList marks;
    // All three lists get an entry for each hour, so one index serves them together. An hour
    // without a mark adds an empty string; skipping it would shift the later marks to the wrong
    // column.
    for (int hour = 0; hour < 24; ++hour) {
        marks.append(rhythmHourMark(hour).value_or(QString()));
        stripShades.append(strip.shades[std::size_t(hour)]);
        tooltips.append(hourStripTooltip(hour, strip.counts[std::size_t(hour)]));
    }
    return {{QStringLiteral("summary"), summary},
            {QStringLiteral("matrix"), hasRhythmData(patterns)},
            {QStringLiteral("shades"), shades},
            {QStringLiteral("peak"), rhythmPeakText(matrix)},
            {QStringLiteral("spoken"), rhythmSpokenLabel(matrix)},
            {QStringLiteral("strip"), QVariantMap{{QStringLiteral("empty"), strip.max == 0},
                                                  {QStringLiteral("shades"), stripShades},
                                                  {QStringLiteral("tooltips"), tooltips},
                                                  {QStringLiteral("marks"), marks}}}};
}

} // namespace

// Listening comes first, then one rebuild by hand, so the fields are filled before the page first
// reads them and don't wait for a provider to change. The callbacks capture this, so the
// subscriptions must not outlive the model; holding them in m_watches ties them to it.
StatisticsScreenModel::StatisticsScreenModel(ProviderContainer &container, StatisticsScreenSeams seams,
                                             QObject *parent)
    : QObject(parent), m_container(container), m_seams(std::move(seams))
{
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(holdSubscription(m_container.listen(selectedStatsRangeProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(analyticsPageDataProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(activeGoalsProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(completedGoalsProvider, changedAny)));
    // The preference needs more than a rebuild: watchProgress() has to run first, because
    // fillProgress() goes by whether the progress subscription exists. In the other order,
    // switching "Rise" on would rebuild without the level card.
    m_watches.push_back(holdSubscription(m_container.listen(riseEnabledProvider, [this](const auto &, const auto &) {
        watchProgress();
        rebuild();
    })));
    watchProgress();
    rebuild();
}

StatisticsScreenModel::~StatisticsScreenModel()
{
    // Whatever can call back into the model is let go here, while all its fields are still alive.
    m_loadingSkeleton.reset();
    m_progressWatch.reset();
    m_watches.clear();
}

// The progress is asked for only while "Rise" is on.
void StatisticsScreenModel::watchProgress()
{
    if (!m_container.read(riseEnabledProvider)) {
        m_progressWatch.reset();
        return;
    }
    // Kept if already there, so repeated calls don't subscribe twice.
    if (!m_progressWatch)
        m_progressWatch = holdSubscription(
            m_container.listen(gamificationProgressProvider, [this](const auto &, const auto &) { rebuild(); }));
}

QString StatisticsScreenModel::label(const QString &key) const
{
    // The table is built on the first call and shared by all instances. An unknown key gives an
    // empty string, so a mistyped key shows as a blank text, not as an error.
    static const QHash<QString, QString> labels{
        {QStringLiteral("loading"), QStringLiteral("your statistics")},
        {QStringLiteral("errorTitle"), QStringLiteral("Your statistics did not load.")},
        {QStringLiteral("errorMessage"), QStringLiteral("Check your connection and try again.")},
        {QStringLiteral("retry"), QStringLiteral("Try again")},
        {QStringLiteral("emptyTitle"), QStringLiteral("Nothing to measure yet")},
        {QStringLiteral("emptyMessage"),
         QStringLiteral(
             "Complete a few tasks and this page fills in: what you finished, when you tend to finish "
             "it, and which projects it went to.")},
        {QStringLiteral("emptyAction"), QStringLiteral("Go to Today")},
        {QStringLiteral("rangeGroup"), QStringLiteral("Time range")},
        {QStringLiteral("streaks"), QStringLiteral("Streaks")},
        {QStringLiteral("achievementsTitle"), QStringLiteral("Achievements")},
        {QStringLiteral("activityTitle"), QStringLiteral("Activity")},
        {QStringLiteral("areasTitle"), QStringLiteral("Areas")},
        {QStringLiteral("areaHint"), QStringLiteral("Opens the area")},
        {QStringLiteral("goalsTitle"), QStringLiteral("Goals")},
        {QStringLiteral("projectsTitle"), QStringLiteral("Projects")},
        {QStringLiteral("projectHint"), QStringLiteral("Opens the project")},
        {QStringLiteral("moreHint"), QStringLiteral("Shows the rest")},
        {QStringLiteral("goalsEmpty"), QStringLiteral("No goals yet.")},
        {QStringLiteral("goalHint"), QStringLiteral("Opens the goal")},
        {QStringLiteral("allGoalsHint"), QStringLiteral("Opens all goals")},
        {QStringLiteral("activityEmptyMessage"), QStringLiteral("Finish a task and it lands here.")},
        {QStringLiteral("completedLegend"), QStringLiteral("Completed")},
        {QStringLiteral("createdLegend"), QStringLiteral("Created")},
        {QStringLiteral("yearInReview"), QStringLiteral("Year in Review")},
        {QStringLiteral("rhythmTitle"), QStringLiteral("Rhythm")},
        {QStringLiteral("rhythmLess"), QStringLiteral("Less")},
        {QStringLiteral("rhythmMore"), QStringLiteral("More")},
        {QStringLiteral("stripHeading"), QStringLiteral("By hour of day")},
        {QStringLiteral("stripLabel"), QStringLiteral("Completions by hour of day.")},
        {QStringLiteral("stripEmpty"), QStringLiteral("No completions in this period yet.")},
    };
    return labels.value(key);
}

void StatisticsScreenModel::rebuild()
{
    const StatsRange range = m_container.read(selectedStatsRangeProvider);
    m_rangeChips.clear();
    for (StatsRange chip : kRanges)
        m_rangeChips.append(QVariantMap{{QStringLiteral("text"), statsRangeChipText(chip)},
                                        {QStringLiteral("label"), statsRangeChipLabel(chip)},
                                        {QStringLiteral("selected"), chip == range}});
    const AsyncValue<AnalyticsPageData> page = m_container.read(analyticsPageDataProvider);
    // An error counts only when no new load is running. During a retry the page falls through to
    // its earlier value if there is one, else to the loading state, instead of staying on the
    // error.
    if (page.hasError() && !page.isLoading())
        m_state = QStringLiteral("error");
    else if (page.hasValue())
        fill(page.value(), range);
    else
        m_state = QStringLiteral("loading");
    fillProgress();
    fillGoals();
    // Has to follow the choice of state above. The loader reports through its own signal, so it
    // stands outside the comparison below.
    showLoadingSkeleton(m_state == u"loading");
    // Lists in QML are made anew on every change: announce only real ones.
    const QVariantList shown{m_state,        m_insight,
                             m_rangeChips,   m_level,
                             m_summaryTiles, m_summaryLabel,
                             m_streakTiles,  m_streakLabel,
                             m_activity,     m_areas,
                             m_goals,        m_projects,
                             m_achievements, m_achievementsFooter,
                             m_rhythm};
    // The comparison goes by value through the nested lists and maps. A new property must also be
    // put in the list above, or a change in it alone is never announced. The first run finds
    // m_shown empty and so always gets past this point.
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit changed();
}

void StatisticsScreenModel::showLoadingSkeleton(bool shown)
{
    showSkeletonLoader(this, m_loadingSkeleton, shown, m_container.scheduler(),
                       label(QStringLiteral("loading")), [this] { emit loadingSkeletonChanged(); });
}

void StatisticsScreenModel::fill(const AnalyticsPageData &data, StatsRange range)
{
    // An account with nothing in it changes only the state and returns; the section fields keep
    // what they held, so the state decides what may be shown.
    if (statsPageIsEmpty(data.streaks, data.projects, data.areas)) {
        m_state = QStringLiteral("empty");
        return;
    }
    m_state = QStringLiteral("data");
    m_insight = statsInsightSentence(data.projects, range, data.stats, data.streaks, data.timePatterns);
    m_summaryTiles = tileValues(periodSummaryTiles(data.stats));
    m_summaryLabel = periodSummaryLabel(data.stats, range);
    m_streakTiles = tileValues(streakSummaryTiles(data.streaks));
    m_streakLabel = streakSummaryLabel(data.streaks);
    m_activity = activityValues(data.history, range);
    m_areas = areaValues(data.areas);
    m_projects = projectValues(data.projects);
    // The cells arrive wrapped and are copied out as plain values, in the order received. That
    // order matters, since rhythmMatrixOf() lets a later cell replace an earlier one for the same
    // place.
    std::vector<RhythmCell> cells;
    for (const auto &cell : data.timePatterns.rhythm)
        cells.push_back(*cell);
    const RhythmMatrix matrix = rhythmMatrixOf(cells);
    // Kept beside the shades because those can't be turned back into counts, and rhythmDetail()
    // needs the number itself.
    m_rhythmCounts = matrix.counts;
    m_rhythm = rhythmValues(data.timePatterns, matrix);
}

QString StatisticsScreenModel::rhythmDetail(int day, int hour) const
{
    // The day and hour come from QML and index fixed arrays, so anything off the grid gets an
    // empty string before the lookup. Day 0 is Sunday, so (1, 9) reads Monday at 9 AM.
    if (day < 0 || day > 6 || hour < 0 || hour > 23)
        return {};
    return rhythmCellDetail(day, hour, m_rhythmCounts[std::size_t(day)][std::size_t(hour)]);
}

void StatisticsScreenModel::fillProgress()
{
    // Cleared before any early return, so figures of an earlier load don't linger once "Rise" is
    // off or the progress fails. An empty m_level is also what makes hasLevel() false.
    m_level.clear();
    m_achievements.clear();
    m_achievementsFooter.clear();
    if (!m_progressWatch)
        return;
    const AsyncValue<GamificationProgress> progress = m_container.read(gamificationProgressProvider);
    // Stricter than the page itself: an error hides the card even if an earlier value is still
    // held.
    if (!progress.hasValue() || progress.hasError())
        return;
    m_level = levelValues(progress.value());
    std::vector<Achievement> achievements;
    for (const auto &achievement : progress.value().achievements)
        achievements.push_back(*achievement);
    // The width is 0 because only the order and the footer are used here; the columns depend on
    // the real width and are asked for through achievementColumns().
    const AchievementsGridLayout layout = achievementsGridLayout(achievements, 0);
    for (const Achievement &achievement : layout.ordered)
        m_achievements.append(QVariantMap{
            {QStringLiteral("name"), achievement.name},
            {QStringLiteral("description"), achievement.description},
            {QStringLiteral("icon"), achievementIcon(achievement.icon)},
            {QStringLiteral("mirrored"), achievement.icon == u"trending_up"},
            {QStringLiteral("earned"), achievement.earned},
            {QStringLiteral("date"), achievement.earned && achievement.earnedAt ? shortMonthDay(*achievement.earnedAt)
                                                                                 : QString()}});
    m_achievementsFooter = layout.footer;
}

void StatisticsScreenModel::fillGoals()
{
    const std::vector<Goal> active = m_container.read(activeGoalsProvider);
    const std::vector<Goal> completed = m_container.read(completedGoalsProvider);
    // One reading of the clock serves the rows and the tiles, so both judge the goals against the
    // same moment. It comes from the container's scheduler, not directly from the system.
    const DateTime now = DateTime::now(m_container.scheduler().clock());
    QVariantList rows;
    for (const GoalRowText &row : goalRows(active, now))
        rows.append(QVariantMap{{QStringLiteral("id"), row.goalId},
                                {QStringLiteral("title"), row.title},
                                {QStringLiteral("yesOrNo"), row.yesOrNo},
                                {QStringLiteral("status"), row.status},
                                {QStringLiteral("fraction"), row.fraction},
                                {QStringLiteral("spoken"), row.spokenLabel}});
    m_goals = {{QStringLiteral("empty"), active.empty() && completed.empty()},
               {QStringLiteral("tiles"), tileValues(goalSummaryTiles(active, completed, now))},
               {QStringLiteral("rows"), rows},
               {QStringLiteral("more"), moreGoalsLabel(active)}};
}

void StatisticsScreenModel::openGoal(const QString &goalId)
{
    // An unset seam is skipped, since calling an empty std::function throws. The same check guards
    // each of the seams below.
    if (m_seams.push)
        m_seams.push(QStringLiteral("/goals/") + goalId);
}

void StatisticsScreenModel::openProject(const QString &projectId)
{
    if (m_seams.openProject)
        m_seams.openProject(projectId);
}

QString StatisticsScreenModel::moreProjects(int hidden) const
{
    // A negative count is raised to 0 first: cast straight to an unsigned size, -1 would become a
    // huge number of projects.
    return moreProjectsLabel(std::size_t(std::max(hidden, 0)));
}

void StatisticsScreenModel::openAllGoals()
{
    if (m_seams.go)
        m_seams.go(QStringLiteral("/goals"));
}

void StatisticsScreenModel::chooseRange(int index)
{
    if (index < 0 || index >= int(kRanges.size()))
        return;
    // Nothing is rebuilt here: the constructor listens to this provider, and its callback runs
    // rebuild() when the range changes.
    m_container.notifier(selectedStatsRangeProvider).set(kRanges[std::size_t(index)]);
}

void StatisticsScreenModel::retry()
{
    // The failed figure keeps its failure until it is asked again.
    m_container.invalidate(analyticsStatsProvider);
    // Which figure failed isn't looked up: all six are invalidated, together with the combined
    // page data that rebuild() reads. A figure added to the page needs its line here, or a failure
    // in it would outlast the retry.
    m_container.invalidate(streaksDataProvider);
    m_container.invalidate(rangeTaskHistoryProvider);
    m_container.invalidate(timePatternsProvider);
    m_container.invalidate(projectsAnalyticsProvider);
    m_container.invalidate(areasAnalyticsProvider);
    m_container.invalidate(analyticsPageDataProvider);
}

void StatisticsScreenModel::goToToday()
{
    if (m_seams.go)
        m_seams.go(QStringLiteral("/tasks/today"));
}

void StatisticsScreenModel::openYearInReview()
{
    if (m_seams.push)
        m_seams.push(QStringLiteral("/analytics/yearly"));
}

void StatisticsScreenModel::openArea(const QString &areaId)
{
    if (m_seams.openArea)
        m_seams.openArea(areaId);
}

int StatisticsScreenModel::achievementColumns(double width) const
{
    // Asked with no achievements, as only the column count for this width is used and the rest of
    // the layout is dropped.
    return achievementsGridLayout({}, width).columns;
}

} // namespace quellory
