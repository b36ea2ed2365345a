/*
 * Picks the tasks whose due time has passed by more than the grace period, words one notification
 * for them, and reads and writes the keys of tasks already alerted. A loaded key set goes into the
 * selection, which splits the tasks into keys to keep and tasks to alert. Storage failures are
 * logged and swallowed, so a failed load looks like a user with no alerts yet.
 */
#include "features/reminders/overdue_alerts.h"

#include "core/session/local_preferences.h"
#include "core/session/teardown/user_preference_cleanup.h"
#include "core/time/date_labels.h"
#include "core/types/scheduled_reminder.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/log/log.h"

#include <QStringList>
#include <QVariant>

namespace quellory {

namespace {

// Holds no user id, so the list found here goes to the first user whose own key has none.
const QString kOldKey = QStringLiteral("notif_alerted_overdue_keys");

bool isTimed(const Task &task)
{
    return task.dueDate && task.hasDueTime;
}

// A task made (or a repeat set up) after its own due time never became overdue while the user was
// away: they saw the time when they wrote it.
bool lateFromTheStart(const Task &task)
{
    // A creation time equal to the due time also counts as late.
    return !task.createdAt.isBefore(*task.dueDate);
}

// The same key the sign-out teardown removes, so that after signing in again every task still
// overdue is alerted once more.
std::optional<QString> storeKey(const QString &userId)
{
    if (userId.isEmpty())
        return std::nullopt;
    return QLatin1String(PreferenceOverdueAlerts::keyPrefix) + userId;
}

std::optional<QStringList> listAt(const std::optional<QVariant> &value)
{
    // An empty list still counts as found; only an absent or unconvertible value gives none and
    // sends the load to the old key.
    if (!value || !value->isValid() || !value->canConvert<QStringList>())
        return std::nullopt;
    return value->toStringList();
}

} // namespace

QString overdueAlertKey(const Task &task)
{
    return task.id + u'|' + reminderFireText(*task.dueDate);
}

OverdueSelection selectOverdueTasks(const std::set<QString> &alerted, const DateTime &now, const QList<Task> &tasks)
{
    const DateTime cutoff = now.subtract(kOverdueGrace);
    OverdueSelection selection;
    for (const Task &task : tasks) {
        // Must come before the key is built, which dereferences the due date.
        if (!isTimed(task))
            continue;
        const QString key = overdueAlertKey(task);
        if (alerted.contains(key)) {
            // Kept even when the task is completed; keys of tasks gone from the list or given a
            // new due time drop out here.
            selection.kept.insert(key);
            continue;
        }
        // The bound is strict: at 12:00 the cutoff is 11:50, so a task due 11:49 is taken and one
        // due exactly 11:50 waits.
        if (!task.completedAt && task.dueDate->isBefore(cutoff) && !lateFromTheStart(task))
            selection.overdue.append(task);
    }
    return selection;
}

OverdueAlertText overdueAlertText(const QList<Task> &overdue)
{
    if (overdue.size() == 1) {
        const Task &task = overdue.front();
        return {QStringLiteral("Task overdue: ") + mentionTokensToPlainText(task.title),
                QStringLiteral("Was due at ") + formatUserLocalClockTime(*task.dueDate), task.id};
    }
    QStringList titles;
    // With five tasks the title counts five and the body names three; with two, both are named.
    for (const Task &task : overdue.mid(0, 3))
        titles << mentionTokensToPlainText(task.title);
    return {QString::number(overdue.size()) + QStringLiteral(" tasks are overdue"), titles.join(QStringLiteral(", ")),
            std::nullopt};
}

QCoro::Task<std::set<QString>> loadOverdueAlerts(std::shared_ptr<LocalPreferences> preferences, QString userId)
{
    std::set<QString> alerted;
    const auto key = storeKey(userId);
    if (!key || !preferences)
        co_return alerted;
    try {
        std::optional<QStringList> list = listAt(co_await preferences->get(*key));
        if (!list) {
            list = listAt(co_await preferences->get(kOldKey));
            if (list) {
                // Written under the user's key before the old one is removed, so a failure in
                // between loses nothing.
                co_await preferences->set(*key, QVariant(*list));
                co_await preferences->remove(kOldKey);
            }
        }
        if (list)
            alerted.insert(list->begin(), list->end());
    } catch (...) {
        logLine(QStringLiteral("[OverdueAlertStore] Failed to load: ") + exceptionMessage(std::current_exception()));
        alerted.clear();
    }
    co_return alerted;
}

QCoro::Task<> saveOverdueAlerts(std::shared_ptr<LocalPreferences> preferences, QString userId,
                                std::set<QString> alerted, std::function<bool()> stillCurrent)
{
    const auto key = storeKey(userId);
    // Asked once, just before the write starts; the write then replaces the whole stored list.
    if (!key || !preferences || !stillCurrent())
        co_return;
    try {
        co_await preferences->set(*key, QVariant(QStringList(alerted.begin(), alerted.end())));
    } catch (...) {
        logLine(QStringLiteral("[OverdueAlertStore] Failed to save: ") + exceptionMessage(std::current_exception()));
    }
}

} // namespace quellory
