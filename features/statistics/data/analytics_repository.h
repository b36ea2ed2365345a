#pragma once

// The statistics figures and the gamification progress, read from the service on demand; nothing
// here is stored on the device.

#include "core/model/statistics_account.h"
#include "core/items/lookups/item_lookup_seams.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace quellory {

class HttpClient;

// The range's value for the "range" query parameter ("week", "month", "year", "all").
QString statsRangeQueryValue(StatsRange range);
// How many days of task history a range covers: 7, 30, 365 or 1826.
int statsRangeHistoryDays(StatsRange range);

// One GET per figure; a transport or status failure arrives as the ApiError it stands for, an answer
// that is no JSON object or misses a required field as the reading error.
class AnalyticsRepository {
public:
    explicit AnalyticsRepository(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

    QCoro::Task<AnalyticsStats> fetchStats(StatsRange range) const;
    QCoro::Task<StreaksData> fetchStreaks() const;
    QCoro::Task<TaskHistoryData> fetchTaskHistory(int days) const;
    QCoro::Task<TimePatternsData> fetchTimePatterns(StatsRange range) const;
    QCoro::Task<ProjectsAnalyticsData> fetchProjectsAnalytics(StatsRange range) const;
    QCoro::Task<AreasAnalyticsData> fetchAreasAnalytics(StatsRange range) const;
    // The service's summary of a calendar year, the current one without a year; none when the
    // service has nothing for it yet (a null answer).
    QCoro::Task<std::optional<YearlySummaryData>> fetchYearlySummary(std::optional<int> year) const;

private:
    std::shared_ptr<HttpClient> m_client;
};

// GET "/gamification/progress" over the window's client.
class ServiceGamificationRepository final : public GamificationRepository {
public:
    explicit ServiceGamificationRepository(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}
    QCoro::Task<GamificationProgress> progress() override;

private:
    std::shared_ptr<HttpClient> m_client;
};

} // namespace quellory
