#pragma once

// One notification, shown at once, when a timed task is more than ten minutes past due; never again
// for that task and that due time. The keys of the tasks already alerted are kept per user in the
// local preferences.

#include "core/model/tasks_notes.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace quellory {

class LocalPreferences;

inline constexpr auto kOverdueGrace = std::chrono::seconds(600);

// The task id, "|" and its due time as a fire text: a new due time is a new key.
QString overdueAlertKey(const Task &task);

struct OverdueSelection {
    // The alerted keys of tasks still timed as they were.
    std::set<QString> kept;
    // Not completed, due before now minus ten minutes, created before that due time, not alerted yet;
    // in list order.
    QList<Task> overdue;
};
OverdueSelection selectOverdueTasks(const std::set<QString> &alerted, const DateTime &now, const QList<Task> &tasks);

struct OverdueAlertText {
    QString title;
    QString body;
    std::optional<QString> payload;
};
// One task: "Task overdue: <title>", "Was due at <time>", its id; more: "<n> tasks are overdue" and
// the first three titles.
OverdueAlertText overdueAlertText(const QList<Task> &overdue);

// The alerted keys of a user; never fails (a failure reads as none).
QCoro::Task<std::set<QString>> loadOverdueAlerts(std::shared_ptr<LocalPreferences> preferences, QString userId);
// Written only while `stillCurrent` holds; never fails.
QCoro::Task<> saveOverdueAlerts(std::shared_ptr<LocalPreferences> preferences, QString userId,
                                std::set<QString> alerted, std::function<bool()> stillCurrent);

} // namespace quellory
