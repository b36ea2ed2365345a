/*
 * Turns the instants stored on tasks into calendar days and judges and orders tasks by those days.
 * Date-only values go through utcDate, while timed ones go through userZoneDate, which uses the
 * zone set by setTaskDayTimeZone or else the device zone. The attention day is built from the due
 * and deadline days, and the predicates compare it with a `today` the caller passes in. The zone
 * setting is shared under a mutex, and a generation number tells each thread's day cache when its
 * days are stale.
 */
#include "core/items/lists/task_days.h"

#include "core/time/app_clock.h"
#include "core/time/date_labels.h"
#include "core/time/date_time.h"

#include <QTimeZone>

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace quellory {

namespace {

QDate dateOf(const DateFields &fields)
{
    return QDate(fields.year, fields.month, fields.day);
}

// No zone is applied, so a date stored as midnight UTC on 10 March stays 10 March even on a device
// west of UTC, where the local date is still the 9th.
QDate utcDate(const DateTime &value)
{
    return dateOf(value.toUtc().fields());
}

struct ZoneState {
    UserTimeZoneSetting setting;
    std::optional<QTimeZone> zone; // set when the override is on and the zone is known
};

// Turned over on every zone change; cached days of an older generation are computed again.
std::atomic<quint64> g_zoneGeneration{0};

std::mutex &zoneMutex()
{
    static std::mutex mutex;
    return mutex;
}
// Read or write the state only while holding zoneMutex().
ZoneState &zoneState()
{
    static ZoneState state;
    return state;
}

// The zone is copied out under the lock and the conversion runs after it is released, so threads
// converting days do not wait for each other's conversions.
QDate computeUserZoneDate(const DateTime &value)
{
    std::optional<QTimeZone> zone;
    {
        const std::lock_guard lock(zoneMutex());
        zone = zoneState().zone;
    }
    if (zone)
        return QDateTime::fromMSecsSinceEpoch(value.millisecondsSinceEpoch(), *zone).date();
    return dateOf(value.toLocal().fields());
}

quint64 zoneGeneration()
{
    return g_zoneGeneration.load(std::memory_order_acquire);
}

// The day lists ask for the days of the same tasks on every change and in every comparison of a
// sort, and a zone's conversion takes far longer than a lookup: each thread keeps the days of the
// instants it converted, of the current zone, up to kMostRememberedInstants of them.
constexpr std::size_t kMostRememberedInstants = 4096;

QDate userZoneDate(const DateTime &value)
{
    struct Remembered {
        quint64 generation = 0;
        std::unordered_map<std::int64_t, QDate> days;
    };
    // One cache per thread, so lookups need no lock.
    thread_local Remembered remembered;
    // Read before converting: if the zone changes in between, the new day is stored under the old
    // number and dropped at the next call. The other order could keep an old zone's day under the
    // new number.
    const quint64 generation = zoneGeneration();
    // A full cache is emptied as a whole, not trimmed entry by entry.
    if (remembered.generation != generation || remembered.days.size() >= kMostRememberedInstants) {
        remembered.days.clear();
        remembered.generation = generation;
    }
    const auto [slot, added] = remembered.days.try_emplace(value.microsecondsSinceEpoch());
    if (added)
        slot->second = computeUserZoneDate(value);
    return slot->second;
}

bool isOpen(const Task &task)
{
    return !task.completedAt.has_value();
}

bool overdueOn(const Task &task, const std::optional<QDate> &attention, QDate today)
{
    return isOpen(task) && attention && *attention < today;
}
bool dueByOn(const Task &task, const std::optional<QDate> &attention, QDate today)
{
    return isOpen(task) && attention && *attention <= today;
}
// Completion is not looked at here or in next7On, unlike in the two predicates above.
bool tomorrowOn(const std::optional<QDate> &attention, QDate today)
{
    return attention && *attention == today.addDays(1);
}
bool next7On(const std::optional<QDate> &attention, QDate today)
{
    if (!attention)
        return false;
    const qint64 days = today.daysTo(*attention);
    // With today 10 March, 17 March gives 7 and is in; 18 March gives 8 and is out, as is 9 March
    // with -1.
    return days >= 0 && days <= 7;
}

} // namespace

void setTaskDayTimeZone(const UserTimeZoneSetting &setting)
{
    std::optional<QTimeZone> zone;
    if (setting.overrideEnabled) {
        QTimeZone candidate(setting.zoneName.toUtf8());
        // An unknown zone name leaves `zone` empty, so days fall back to the device zone although
        // the override is on.
        if (candidate.isValid())
            zone = candidate;
    }
    const std::lock_guard lock(zoneMutex());
    ZoneState &state = zoneState();
    // An equal setting keeps the generation, and with it the cached days.
    if (state.setting == setting)
        return;
    state.setting = setting;
    state.zone = std::move(zone);
    // Raised after the zone is stored and still under the lock, so a thread that sees the new
    // number also gets the new zone.
    g_zoneGeneration.fetch_add(1, std::memory_order_acq_rel);
}

quint64 taskDayZoneGeneration()
{
    return zoneGeneration();
}

UserTimeZoneSetting taskDayTimeZone()
{
    const std::lock_guard lock(zoneMutex());
    return zoneState().setting;
}

std::optional<QDate> taskDueDay(const Task &task)
{
    if (!task.dueDate)
        return std::nullopt;
    // A due date of 10 March 23:30 UTC, with the user two hours ahead, is due on the 11th when
    // timed and on the 10th when date-only.
    return task.hasDueTime ? userZoneDate(*task.dueDate) : utcDate(*task.dueDate);
}

std::optional<QDate> taskDeadlineDay(const Task &task)
{
    if (!task.deadline)
        return std::nullopt;
    return utcDate(*task.deadline);
}

std::optional<QDate> taskAttentionDay(const Task &task)
{
    const auto due = taskDueDay(task);
    const auto deadline = taskDeadlineDay(task);
    if (due && deadline)
        return std::min(*due, *deadline);
    return due ? due : deadline;
}

// The pointer is dereferenced unchecked, so it must not be null; the same holds for the other
// overloads taking one.
std::optional<QDate> taskDueDay(const std::shared_ptr<const Task> &task)
{
    return taskDueDay(*task);
}

std::optional<QDate> taskAttentionDay(const std::shared_ptr<const Task> &task)
{
    return taskAttentionDay(*task);
}

QDate taskZoneDay(const DateTime &instant)
{
    return userZoneDate(instant);
}

std::optional<QDate> taskCompletionDay(const Task &task)
{
    if (!task.completedAt)
        return std::nullopt;
    return userZoneDate(*task.completedAt);
}

DateTime taskDayStart(QDate day)
{
    std::optional<QTimeZone> zone;
    {
        const std::lock_guard lock(zoneMutex());
        zone = zoneState().zone;
    }
    if (zone)
        return wallClockInstant(day, QTime(0, 0), *zone).toUtc();
    return DateTime::local(day.year(), day.month(), day.day());
}

// The zone override plays no part here, so this day can differ from taskZoneDay of the same
// moment.
QDate currentDay()
{
    return dateOf(AppClock::today().fields());
}

bool isOverdue(const Task &task, QDate today)
{
    return overdueOn(task, taskAttentionDay(task), today);
}
bool isDueTodayOrOverdue(const Task &task, QDate today)
{
    return dueByOn(task, taskAttentionDay(task), today);
}
bool isDueTomorrow(const Task &task, QDate today)
{
    return tomorrowOn(taskAttentionDay(task), today);
}
bool isInNext7Days(const Task &task, QDate today)
{
    return next7On(taskAttentionDay(task), today);
}

bool isOverdue(const std::shared_ptr<const Task> &task, QDate today)
{
    return overdueOn(*task, taskAttentionDay(task), today);
}
bool isDueTodayOrOverdue(const std::shared_ptr<const Task> &task, QDate today)
{
    return dueByOn(*task, taskAttentionDay(task), today);
}
bool isDueTomorrow(const std::shared_ptr<const Task> &task, QDate today)
{
    return tomorrowOn(taskAttentionDay(task), today);
}
bool isInNext7Days(const std::shared_ptr<const Task> &task, QDate today)
{
    return next7On(taskAttentionDay(task), today);
}

bool compareTasksByPosition(const Task &a, const Task &b)
{
    if (a.sortOrder != b.sortOrder)
        return a.sortOrder < b.sortOrder;
    if (!a.createdAt.isAtSameMomentAs(b.createdAt))
        return a.createdAt.isAfter(b.createdAt);
    // Settles ties, so tasks with different ids always have a definite order.
    return a.id < b.id;
}

std::optional<QString> deadlineStaysOverdueNote(const Task &task, std::optional<QDate> newDay, QDate today)
{
    const auto deadline = taskDeadlineDay(task);
    // With a deadline of 12 March, moving the task to the 15th leaves its attention day on the
    // 12th and earns a note; moving it to the 12th or earlier does not.
    if (!deadline || (newDay && *newDay <= *deadline))
        return std::nullopt;
    if (*deadline < today)
        return QStringLiteral("Its deadline has passed, so it stays in Overdue.");
    QString label = relativeDayLabel(DateTime::local(deadline->year(), deadline->month(), deadline->day()));
    // Lowercased to read on within the sentence; other labels keep their case and take "on "
    // instead.
    if (*deadline == today || *deadline == today.addDays(1))
        label = label.toLower();
    else
        label = QStringLiteral("on ") + label;
    return QStringLiteral("Still due by its deadline ") + label + QStringLiteral(".");
}

} // namespace quellory
