/*
 * Connects the statistics screens to the repository through providers. Each loader watches the
 * repository and, where its figure depends on it, the selected range, so a change in either makes
 * the figure load again. The page loader combines six of these providers into one value instead of
 * calling the repository itself. The all-time stats, the streaks and the yearly summary do not
 * depend on the selected range.
 */
#include "features/statistics/data/statistics_providers.h"

#include "core/api/api_providers.h"
#include "features/statistics/data/analytics_repository.h"

namespace quellory {

namespace {

// Watching rather than reading ties each loader to the repository, so a new client, and with it a
// new repository, leads to fresh figures.
std::shared_ptr<AnalyticsRepository> repositoryOf(Ref &ref)
{
    return ref.watch(analyticsRepositoryProvider);
}

// The figures of the selected range, fetched again whenever the range changes.
template <typename R, QCoro::Task<R> (AnalyticsRepository::*fetch)(StatsRange) const>
QCoro::Task<R> loadForRange(Ref ref)
{
    // The local pointer keeps the repository alive until the request is done, even if the provider
    // replaces it meanwhile.
    const auto repository = repositoryOf(ref);
    R figures = co_await ((*repository).*fetch)(ref.watch(selectedStatsRangeProvider));
    co_return figures;
}

QCoro::Task<StreaksData> loadStreaks(Ref ref)
{
    const auto repository = repositoryOf(ref);
    StreaksData streaks = co_await repository->fetchStreaks();
    co_return streaks;
}

QCoro::Task<TaskHistoryData> loadHistory(Ref ref)
{
    const auto repository = repositoryOf(ref);
    // The range is turned into days first: a week asks for 7, all for 1826.
    TaskHistoryData history =
        co_await repository->fetchTaskHistory(statsRangeHistoryDays(ref.watch(selectedStatsRangeProvider)));
    co_return history;
}

QCoro::Task<AnalyticsPageData> loadPageData(Ref ref)
{
    // Started together; awaited one after another, so the first failure met is the page's.
    auto stats = ref.watchFuture(analyticsStatsProvider);
    // All six are watched before the first wait. Moving a watch below an await would start that
    // request only after the earlier one had answered.
    auto streaks = ref.watchFuture(streaksDataProvider);
    auto history = ref.watchFuture(rangeTaskHistoryProvider);
    auto patterns = ref.watchFuture(timePatternsProvider);
    auto projects = ref.watchFuture(projectsAnalyticsProvider);
    auto areas = ref.watchFuture(areasAnalyticsProvider);
    // Local until the end, so a failure in any of the six discards what was already collected.
    AnalyticsPageData data;
    data.stats = co_await stats;
    data.streaks = co_await streaks;
    data.history = co_await history;
    data.timePatterns = co_await patterns;
    data.projects = co_await projects;
    data.areas = co_await areas;
    co_return data;
}

// Uses a fixed range and does not watch the selected one, so switching the range on screen does
// not fetch this again.
QCoro::Task<AnalyticsStats> loadAllTimeStats(Ref ref)
{
    const auto repository = repositoryOf(ref);
    AnalyticsStats stats = co_await repository->fetchStats(StatsRange::all);
    co_return stats;
}

// The year comes from the family's key, so each year has its own entry, and no year is a key of
// its own.
QCoro::Task<std::optional<YearlySummaryData>> loadYearlySummary(Ref ref, std::optional<int> year)
{
    const auto repository = repositoryOf(ref);
    std::optional<YearlySummaryData> summary = co_await repository->fetchYearlySummary(year);
    co_return summary;
}

} // namespace

// Defined after the loaders that use it; this works because they look it up only when they run,
// through the declaration in the header.
const Provider<std::shared_ptr<AnalyticsRepository>>
    analyticsRepositoryProvider(QStringLiteral("analyticsRepositoryProvider"), [](Ref &ref) {
        return std::make_shared<AnalyticsRepository>(ref.watch(apiClientProvider));
    });

// The range-bound loaders watch this value, so setting it is all a screen has to do to refresh
// them and the page data built on them.
const StateProvider<StatsRange> selectedStatsRangeProvider(QStringLiteral("selectedStatsRangeProvider"),
                                                           [](Ref &) { return StatsRange::week; });

const FutureProvider<AnalyticsStats>
    analyticsStatsProvider(QStringLiteral("analyticsStatsProvider"),
                           loadForRange<AnalyticsStats, &AnalyticsRepository::fetchStats>);
const FutureProvider<StreaksData> streaksDataProvider(QStringLiteral("streaksDataProvider"), loadStreaks);
const FutureProvider<TaskHistoryData> rangeTaskHistoryProvider(QStringLiteral("rangeTaskHistoryProvider"),
                                                               loadHistory);
const FutureProvider<TimePatternsData>
    timePatternsProvider(QStringLiteral("timePatternsProvider"),
                         loadForRange<TimePatternsData, &AnalyticsRepository::fetchTimePatterns>);
const FutureProvider<ProjectsAnalyticsData>
    projectsAnalyticsProvider(QStringLiteral("projectsAnalyticsProvider"),
                              loadForRange<ProjectsAnalyticsData, &AnalyticsRepository::fetchProjectsAnalytics>);
const FutureProvider<AreasAnalyticsData>
    areasAnalyticsProvider(QStringLiteral("areasAnalyticsProvider"),
                           loadForRange<AreasAnalyticsData, &AnalyticsRepository::fetchAreasAnalytics>);
const FutureProvider<AnalyticsPageData> analyticsPageDataProvider(QStringLiteral("analyticsPageDataProvider"),
                                                                  loadPageData);
const FutureProvider<AnalyticsStats> allTimeStatsProvider(QStringLiteral("allTimeStatsProvider"), loadAllTimeStats);

const FutureProviderFamily<std::optional<YearlySummaryData>, std::optional<int>>
    yearlySummaryProvider(QStringLiteral("yearlySummaryProvider"), loadYearlySummary);

// Watches the client, so whatever provider is built with this function gets a new repository when
// the client changes.
std::shared_ptr<GamificationRepository> buildServiceGamificationRepository(Ref &ref)
{
    return std::make_shared<ServiceGamificationRepository>(ref.watch(apiClientProvider));
}

} // namespace quellory
