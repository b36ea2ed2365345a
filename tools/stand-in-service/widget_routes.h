#pragma once

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <QDateTime>

#include <functional>

namespace quellory {

// What the desktop widget shows: the user's open tasks due today or before, the earliest first.
//   GET /widgets/today → {"date": "yyyy-MM-dd", "total", "tasks": [{"id", "title", "due_time"?, "overdue"}]}
// "total" counts every such task; "tasks" holds the first `maxTasks`. "due_time" ("HH:mm") is there
// only for a task with a time of day; "overdue" is true once the due moment (the end of the day for
// a task without a time) has passed. Days are UTC days, as in the task views.
class WidgetRoutes final : public EndpointFamily {
public:
    using Clock = std::function<QDateTime()>;
    static constexpr int maxTasks = 10;

    WidgetRoutes(EntityStore &entities, AccountStore &accounts, Clock clock)
        : m_entities(entities), m_accounts(accounts), m_clock(std::move(clock))
    {
    }
    void registerRoutes(ServiceRouter &router) override;

private:
    nlohmann::ordered_json today(const QString &userId) const;

    EntityStore &m_entities;
    AccountStore &m_accounts;
    Clock m_clock;
};

} // namespace quellory
