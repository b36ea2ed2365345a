/*
 * Runs the shared CatalogueProperty checks on the statistics, gamification, account and
 * application records, one typed suite instance per record in the Records list.
 */
#include "core/model/statistics_account.h"

#include "catalogue_property.h"

namespace quellory {
namespace {

// statistics, gamification, account and application
using Records =
    ::testing::Types<DateRange, TaskStats, NoteStats, EngagementStats, AnalyticsStats, StreakInfo,
                     StreaksData, TaskHistoryPoint, TaskHistoryData, HourlyDataPoint, DayOfWeekDataPoint,
                     RhythmCell, TimePatternsData, ProjectAnalyticsSummary, ProjectsAnalyticsData,
                     AreaAnalyticsSummary, AreasAnalyticsData, TopProjectSummary, YearlySummaryData,
                     Achievement, GamificationStats, GamificationProgress, XpAwardResult, AnalyticsEvent,
                     User, SessionSummary, AuthResponse, FederatedSignInResult, TokenResponse,
                     OnboardingState, ReleaseNotes, AppVersionInfo>;
// The checks themselves come from catalogue_property.h. A record missing from Records is not
// checked here, and a listed type must support whatever that suite calls on it.
INSTANTIATE_TYPED_TEST_SUITE_P(StatisticsAccount, CatalogueProperty, Records);

} // namespace
} // namespace quellory
