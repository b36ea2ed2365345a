/*
 * Sends one GET request per figure and turns the JSON answer into its record type. The public
 * methods only choose path and query and pass them to a shared coroutine, getRecord; the yearly
 * summary has its own because its answer may be null. Errors are not caught here, so they reach
 * whoever awaits the task.
 */
#include "features/statistics/data/analytics_repository.h"

#include "core/api/api_request.h"
#include "core/model/record_json.h"
#include "platform/http/http_client.h"
#include "platform/http/request_options.h"

namespace quellory {

namespace {

// The parameters are taken by value because the callers return the task without awaiting it. The
// coroutine thus owns its client and strings, and the request can outlast the repository that
// started it.
template <typename R> QCoro::Task<R> getRecord(std::shared_ptr<HttpClient> client, QString path, QueryParameters query)
{
    RequestOptions options = apiRequest(HttpMethod::get, std::move(path));
    options.query = std::move(query);
    const Json answer = co_await sendApiRequestForJson(std::move(client), std::move(options));
    R record = fromJson<R>(answer);
    co_return record;
}

QueryParameters rangeQuery(StatsRange range)
{
    QueryParameters query;
    query.add(QStringLiteral("range"), statsRangeQueryValue(range));
    return query;
}

} // namespace

// The enum's name is sent to the service as it is, so renaming an entry in the name table would
// change the request.
QString statsRangeQueryValue(StatsRange range)
{
    return enumName(range);
}

int statsRangeHistoryDays(StatsRange range)
{
    switch (range) {
    case StatsRange::week:
        return 7;
    case StatsRange::month:
        return 30;
    case StatsRange::year:
        return 365;
    // Named instead of using a default, so the compiler can warn when a new range is not handled.
    // The value below the switch serves this case.
    case StatsRange::all:
        break;
    }
    return 1826;
}

QCoro::Task<AnalyticsStats> AnalyticsRepository::fetchStats(StatsRange range) const
{
    return getRecord<AnalyticsStats>(m_client, QStringLiteral("/analytics/stats"), rangeQuery(range));
}

QCoro::Task<StreaksData> AnalyticsRepository::fetchStreaks() const
{
    return getRecord<StreaksData>(m_client, QStringLiteral("/analytics/streaks"), {});
}

// The number is sent as given, with no check of its range; the providers pass the result of
// statsRangeHistoryDays, for example 30 for a month.
QCoro::Task<TaskHistoryData> AnalyticsRepository::fetchTaskHistory(int days) const
{
    QueryParameters query;
    query.add(QStringLiteral("days"), QString::number(days));
    return getRecord<TaskHistoryData>(m_client, QStringLiteral("/analytics/history/tasks"), std::move(query));
}

QCoro::Task<TimePatternsData> AnalyticsRepository::fetchTimePatterns(StatsRange range) const
{
    return getRecord<TimePatternsData>(m_client, QStringLiteral("/analytics/time-patterns"), rangeQuery(range));
}

QCoro::Task<ProjectsAnalyticsData> AnalyticsRepository::fetchProjectsAnalytics(StatsRange range) const
{
    return getRecord<ProjectsAnalyticsData>(m_client, QStringLiteral("/analytics/projects"), rangeQuery(range));
}

QCoro::Task<AreasAnalyticsData> AnalyticsRepository::fetchAreasAnalytics(StatsRange range) const
{
    return getRecord<AreasAnalyticsData>(m_client, QStringLiteral("/analytics/areas"), rangeQuery(range));
}

namespace {

QCoro::Task<std::optional<YearlySummaryData>> yearlySummaryCall(std::shared_ptr<HttpClient> client,
                                                                std::optional<int> year)
{
    RequestOptions options = apiRequest(HttpMethod::get, QStringLiteral("/analytics/yearly-summary"));
    // Without a year the parameter is left out altogether, and the service chooses the year.
    if (year)
        options.query.add(QStringLiteral("year"), QString::number(*year));
    const Json answer = co_await sendApiRequestForJson(std::move(client), std::move(options));
    // Has to be tested before the conversion, because null is a valid answer here and means there
    // is no summary, while fromJson expects a record.
    if (answer.is_null())
        co_return std::nullopt;
    std::optional<YearlySummaryData> summary = fromJson<YearlySummaryData>(answer);
    co_return summary;
}

} // namespace

QCoro::Task<std::optional<YearlySummaryData>>
AnalyticsRepository::fetchYearlySummary(std::optional<int> year) const
{
    return yearlySummaryCall(m_client, year);
}

QCoro::Task<GamificationProgress> ServiceGamificationRepository::progress()
{
    return getRecord<GamificationProgress>(m_client, QStringLiteral("/gamification/progress"), {});
}

} // namespace quellory
