#pragma once

// The providers through which the statistics screens read their figures. Each figure is fetched when
// a screen watches it and dropped when none does; the range-bound ones fetch again whenever the
// chosen range changes.

#include "core/model/statistics_account.h"
#include "platform/providers/providers.h"

#include <memory>
#include <optional>

namespace quellory {

class AnalyticsRepository;
class GamificationRepository;

// The six answers the statistics screen is drawn from.
struct AnalyticsPageData {
    AnalyticsStats stats;
    StreaksData streaks;
    TaskHistoryData history;
    TimePatternsData timePatterns;
    ProjectsAnalyticsData projects;
    AreasAnalyticsData areas;

    bool operator==(const AnalyticsPageData &) const = default;
};

extern const Provider<std::shared_ptr<AnalyticsRepository>> analyticsRepositoryProvider;
// The range chosen on the statistics screen; starts as the week.
extern const StateProvider<StatsRange> selectedStatsRangeProvider;
extern const FutureProvider<AnalyticsStats> analyticsStatsProvider;
// Not bound to the range.
extern const FutureProvider<StreaksData> streaksDataProvider;
extern const FutureProvider<TaskHistoryData> rangeTaskHistoryProvider;
extern const FutureProvider<TimePatternsData> timePatternsProvider;
extern const FutureProvider<ProjectsAnalyticsData> projectsAnalyticsProvider;
extern const FutureProvider<AreasAnalyticsData> areasAnalyticsProvider;
// All six together; fails with the first failure among them, never with part of the figures.
extern const FutureProvider<AnalyticsPageData> analyticsPageDataProvider;
// The stats of the whole history, whatever range the screen shows.
extern const FutureProvider<AnalyticsStats> allTimeStatsProvider;

// One calendar year's summary from the service, keyed by the year (none asks for the current one);
// none when the service has no summary for it.
extern const FutureProviderFamily<std::optional<YearlySummaryData>, std::optional<int>> yearlySummaryProvider;

// The service's gamification repository over the window's client, for binding
// gamificationRepositoryProvider.
std::shared_ptr<GamificationRepository> buildServiceGamificationRepository(Ref &ref);

} // namespace quellory
