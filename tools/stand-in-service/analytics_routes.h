#pragma once

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <functional>

namespace quellory {

// The statistics screen's figures, computed from the user's stored tasks, notes, projects and areas
// (days and hours in UTC). "range" is "week", "month", "year" or "all" (7, 30, 365 or 1826 days up to
// now); anything else is 422.
//   GET /analytics/stats?range=           → {"period", "tasks", "notes", "engagement"}
//   GET /analytics/streaks                → {"daily_completion", "best_day_date", "best_day_count"}
//   GET /analytics/history/tasks?days=    → {"data": one point per day, oldest first}
//   GET /analytics/time-patterns?range=   → {"period", "hourly", "daily", "rhythm", "most_productive_*"}
//   GET /analytics/projects?range=        → {"period", "projects", "top_by_completions", ...}
//   GET /analytics/areas?range=           → {"period", "areas", "total_areas"}
//   GET /analytics/yearly-summary[?year=] → the year's summary (the current year without one), or
//                                           null while nothing was created or completed in it; its
//                                           "total_ai_interactions" counts the messages the user sent
//                                           the assistant that year
//   GET /tasks/completion-counts?year=    → {"counts": {"yyyy-MM-dd": tasks completed that day}}
class AnalyticsRoutes final : public EndpointFamily {
public:
    using Clock = std::function<QDateTime()>;
    // How many messages the user sent the assistant in the year.
    using AssistantMessages = std::function<qint64(const QString &userId, int year)>;

    AnalyticsRoutes(EntityStore &entities, AccountStore &accounts, Clock clock, AssistantMessages assistantMessages)
        : m_entities(entities), m_accounts(accounts), m_clock(std::move(clock)),
          m_assistantMessages(std::move(assistantMessages))
    {
    }
    void registerRoutes(ServiceRouter &router) override;

private:
    using Json = nlohmann::ordered_json;
    using Handler = Json (AnalyticsRoutes::*)(const ServiceRequest &request, const QString &userId) const;
    void add(ServiceRouter &router, const char *path, Handler handler);

    Json stats(const ServiceRequest &request, const QString &userId) const;
    Json streaks(const ServiceRequest &request, const QString &userId) const;
    Json history(const ServiceRequest &request, const QString &userId) const;
    Json timePatterns(const ServiceRequest &request, const QString &userId) const;
    Json projects(const ServiceRequest &request, const QString &userId) const;
    Json areas(const ServiceRequest &request, const QString &userId) const;
    Json yearlySummary(const ServiceRequest &request, const QString &userId) const;
    Json completionCounts(const ServiceRequest &request, const QString &userId) const;

    EntityStore &m_entities;
    AccountStore &m_accounts;
    Clock m_clock;
    AssistantMessages m_assistantMessages;
};

} // namespace quellory
