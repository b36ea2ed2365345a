#include "tools/stand-in-service/widget_routes.h"

#include "tools/stand-in-service/task_recurrence.h"

#include <algorithm>

namespace quellory {

namespace {

using Json = nlohmann::ordered_json;

struct DueTask {
    QDateTime due;
    Json row;
};

} // namespace

void WidgetRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/widgets/today"),
               [this](const ServiceRequest &request) {
                   return ServiceResponse::json(today(m_accounts.requireUser(request)));
               });
}

Json WidgetRoutes::today(const QString &userId) const
{
    const QDateTime now = m_clock().toUTC();
    const QDate day = now.date();
    std::vector<DueTask> due;
    for (Json &task : m_entities.all(QStringLiteral("tasks"), userId)) {
        if (!task.value("completed_at", Json()).is_null())
            continue;
        const auto when = dateTimeOf(task.value("due_date", Json()));
        if (when && dayOf(*when) <= day)
            due.push_back({*when, std::move(task)});
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const DueTask &a, const DueTask &b) { return a.due < b.due; });
    Json tasks = Json::array();
    for (const DueTask &task : due) {
        if (tasks.size() >= std::size_t(maxTasks))
            break;
        const bool timed = task.row.value("has_due_time", false) == true;
        const QDateTime dueMoment =
            timed ? task.due : QDateTime(dayOf(task.due).addDays(1), QTime(0, 0), Qt::UTC);
        Json row = {{"id", task.row.value("id", Json())}, {"title", task.row.value("title", Json(""))}};
        if (timed)
            row["due_time"] = task.due.toUTC().toString(QStringLiteral("HH:mm")).toStdString();
        row["overdue"] = dueMoment < now;
        tasks.push_back(std::move(row));
    }
    return Json{{"date", day.toString(Qt::ISODate).toStdString()},
                {"total", qint64(due.size())},
                {"tasks", std::move(tasks)}};
}

} // namespace quellory
