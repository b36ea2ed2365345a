#pragma once

// The day rules of open tasks: the due, deadline and attention days, the day predicates and the
// default task order. Days are calendar dates (QDate); "today" is the application clock's date.

#include "core/model/tasks_notes.h"
#include "core/time/user_time_zone.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

namespace quellory {

// The zone in which timed due dates become days. Off by default (the device zone). Changing it
// forgets every cached day.
void setTaskDayTimeZone(const UserTimeZoneSetting &setting);
UserTimeZoneSetting taskDayTimeZone();
// Moves on with every change of that zone: days derived from tasks before it moved are stale.
quint64 taskDayZoneGeneration();

// Date-only due dates keep their UTC calendar date; timed ones take their date in the user's zone.
std::optional<QDate> taskDueDay(const Task &task);
// Deadlines are date-only: their UTC calendar date.
std::optional<QDate> taskDeadlineDay(const Task &task);
// The earlier of the due and deadline days; whichever exists when only one does.
std::optional<QDate> taskAttentionDay(const Task &task);

// The same, for the lists that hold tasks by reference. A timed day is converted once per instant
// and thread while the zone stays.
std::optional<QDate> taskDueDay(const std::shared_ptr<const Task> &task);
std::optional<QDate> taskAttentionDay(const std::shared_ptr<const Task> &task);

// The calendar day of an instant in the zone timed due dates use.
QDate taskZoneDay(const DateTime &instant);
// The day a task was completed, in that zone: the one day the completed lists group, label and page by.
std::optional<QDate> taskCompletionDay(const Task &task);

// Midnight starting `day` in the zone timed due dates use, as an instant.
DateTime taskDayStart(QDate day);

// The application clock's date in the device zone (reused for 0.5 s under the default clock).
QDate currentDay();

bool isOverdue(const Task &task, QDate today);
bool isDueTodayOrOverdue(const Task &task, QDate today);
bool isDueTomorrow(const Task &task, QDate today);
// Attention day from today to today + 7 (eight days).
bool isInNext7Days(const Task &task, QDate today);

// The same, for the lists that hold tasks by reference.
bool isOverdue(const std::shared_ptr<const Task> &task, QDate today);
bool isDueTodayOrOverdue(const std::shared_ptr<const Task> &task, QDate today);
bool isDueTomorrow(const std::shared_ptr<const Task> &task, QDate today);
bool isInNext7Days(const std::shared_ptr<const Task> &task, QDate today);

// The information note after a day change (`newDay` none: the task lost its date); none when the
// deadline does not keep the task in Overdue or due by it.
std::optional<QString> deadlineStaysOverdueNote(const Task &task, std::optional<QDate> newDay, QDate today);

// The default order: sort order ascending, then newest first, then id as text.
bool compareTasksByPosition(const Task &a, const Task &b);

} // namespace quellory
