/*
 * Works out which habit reminders should be scheduled from now on. For each habit it finds the
 * earliest moment a reminder may fire; if that lies ahead, because the habit is skipped or done
 * for now, the habit is held back. A habit that is not held back gets repeating reminders, while a
 * held-back one gets a short run of single dated ones. All of them are then merged by time and cut
 * to the caps.
 */
#include "features/reminders/habit_reminders.h"

#include <algorithm>

namespace quellory {

namespace {

DateTime atClock(const DateTime &day, int hour, int minute)
{
    return DateTime::local(day.year(), day.month(), day.day(), hour, minute);
}

// A part that is not a whole number counts as 0.
int wholePart(const QString &part)
{
    bool read = false;
    const int value = part.trimmed().toInt(&read);
    return read ? value : 0;
}

} // namespace

// Returns the current time when reminders may fire right away, otherwise a later midnight. Callers
// tell the two apart by checking whether the result is after now.
DateTime nextHabitReminderDate(const Habit &habit, const DateTime &now)
{
    const DateTime local = now.toLocal();
    const DateTime today = local.startOfDay();
    // Checked first, so a skip holds back any habit, even an "at_most" one, which is otherwise
    // never held back.
    if (habit.todaySkipped.value_or(false))
        return today.addDays(1);
    if (habit.goalDirection == u"at_most")
        return local;
    if (habit.periodComplete.value_or(false)) {
        if (habit.period == u"week") {
            const int firstWeekday = habit.weekStart == u"sunday" ? 7 : 1;
            // On a Wednesday (3) with weeks from Monday (1), g is 9, the remainder 2, and the next
            // week starts in 5 days. With weeks from Sunday (7), g is 3 and it is 4 days. Adding 7
            // keeps g positive, and on the first weekday itself the result is a full 7 days.
            const int g = today.weekday() - firstWeekday + 7;
            return today.addDays(7 - g % 7);
        }
        if (habit.period == u"month")
            return DateTime::local(today.year(), today.month(), 1).addMonths(1);
        return today.addDays(1);
    }
    // A habit done once a day is finished for today with any value above zero; other habits stay
    // due until their period is complete.
    if (!habitIsOncePerDay(habit) || habit.todayValue.value_or(0) <= 0)
        return local;
    return today.addDays(1);
}

DateTime nextHabitOccurrence(const Habit &habit, int hour, int minute, const DateTime &now, std::optional<int> weekday)
{
    const DateTime base = nextHabitReminderDate(habit, now);
    const DateTime start = base.isAfter(now) ? base : now.toLocal();
    DateTime candidate = atClock(start, hour, minute);
    // At 10:00 a 09:00 reminder has passed for today and moves to tomorrow. For a held-back habit
    // the search starts from the later midnight instead.
    if (!candidate.isAfter(now) || candidate.isBefore(base))
        candidate = candidate.addDays(1);
    if (!weekday)
        return candidate;
    for (int days = 0; days <= 7; ++days) {
        const DateTime day = candidate.addDays(days);
        if (day.weekday() == *weekday)
            return day;
    }
    // Reached only when the number matches no weekday, such as 0, since the loop covers a full
    // week.
    return candidate.addDays(7);
}

// The step is 1 day for daily reminders and 7 for weekly ones. The title and habit id are passed
// through unchanged.
std::vector<HabitOccurrence> habitReminderOccurrences(bool heldBack, const DateTime &first, const QString &habitId,
                                                      int stepDays, const QString &key,
                                                      std::optional<ReminderRepeat> repeat, const QString &title)
{
    if (!heldBack)
        return {{false, habitId, repeat, reminderNotificationId(ReminderKind::habit, key), first, title}};
    std::vector<HabitOccurrence> occurrences;
    const DateTime limit = first.addDays(31);
    // Each occurrence is placed from the first one's date and clock time, so a day whose clock time
    // does not exist (a spring change) moves only that day's reminder, never the ones after it.
    const int hour = first.toLocal().hour();
    const int minute = first.toLocal().minute();
    for (int step = 0;; ++step) {
        const DateTime at = step == 0 ? first : atClock(first.addDays(step * stepDays), hour, minute);
        // Daily steps stop at the count of 7. Weekly steps stop at the 31-day limit, after days 0,
        // 7, 14, 21 and 28, which makes five.
        if (!at.isBefore(limit) || occurrences.size() >= 7)
            break;
        // The time is added to the key so that the single reminders of one run are told apart from
        // each other and from the repeating one.
        const QString singleKey = key + u'_' + QString::number(at.millisecondsSinceEpoch());
        occurrences.push_back(
            {true, habitId, std::nullopt, reminderNotificationId(ReminderKind::habit, singleKey), at, title});
    }
    return occurrences;
}

// "9:5" gives 09:05 and "08:30:00" ignores the seconds; "24:00" and "0830" give none. As
// unreadable parts count as 0, "x:30" gives 00:30.
std::optional<std::pair<int, int>> habitReminderClock(const QString &remindAt)
{
    const QStringList parts = remindAt.split(u':');
    if (parts.size() < 2)
        return std::nullopt;
    const int hour = wholePart(parts[0]);
    const int minute = wholePart(parts[1]);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    return std::pair{hour, minute};
}

std::vector<ScheduledReminder> wantedHabitReminders(const QList<Habit> &habits, const DateTime &now)
{
    std::vector<HabitOccurrence> entries;
    const auto add = [&entries](std::vector<HabitOccurrence> more) {
        entries.insert(entries.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    };
    for (const Habit &habit : habits) {
        if (habit.archivedAt || !habit.reminders)
            continue;
        const bool heldBack = nextHabitReminderDate(habit, now).isAfter(now);
        for (const auto &reminder : *habit.reminders) {
            if (!reminder)
                continue;
            const auto clock = habitReminderClock(reminder->remindAt);
            if (!clock)
                continue;
            const auto [hour, minute] = *clock;
            const QString key = habit.id + u'_' + reminder->id;
            if (habit.scheduleType != u"weekdays") {
                add(habitReminderOccurrences(heldBack, nextHabitOccurrence(habit, hour, minute, now), habit.id, 1, key,
                                             ReminderRepeat::daily, habit.title));
                continue;
            }
            // A weekday schedule without any weekdays yields no reminders. Each weekday has its
            // own key, as each repeats by itself.
            for (const qint64 weekday : habit.scheduledWeekdays.value_or(QList<qint64>())) {
                add(habitReminderOccurrences(heldBack, nextHabitOccurrence(habit, hour, minute, now, int(weekday)),
                                             habit.id, 7, key + u'_' + QString::number(weekday),
                                             ReminderRepeat::weekly, habit.title));
            }
        }
    }
    // Merged across habits before the caps apply, so the soonest reminders win; equal times keep
    // the order of the habits.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const HabitOccurrence &a, const HabitOccurrence &b) { return a.at.isBefore(b.at); });
    std::vector<ScheduledReminder> wanted;
    int heldBackTaken = 0;
    for (const HabitOccurrence &entry : entries) {
        if (wanted.size() >= std::size_t(kHabitReminderCap))
            break;
        // Skips instead of stopping: once the held-back share is used up, later repeating
        // reminders can still take the remaining places.
        if (entry.heldBack && heldBackTaken >= kHeldBackHabitReminderCap)
            continue;
        heldBackTaken += entry.heldBack ? 1 : 0;
        wanted.push_back({entry.id, entry.habitId, entry.title, QString::fromLatin1(kHabitReminderBody), entry.at,
                          entry.repeat});
    }
    return wanted;
}

} // namespace quellory
