#pragma once

// The live schedule of one task while the schedule picker is open: day, time, duration, reminders
// and repetition, the operations the panel's sections call, and the complete result reported after
// each of them.

#include "core/model/tasks_notes.h"
#include "core/time/date_time.h"
#include "core/types/enums.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>

namespace quellory {

// What the picker opens with.
struct ScheduleInputs {
    std::optional<DateTime> dateTime; // the task's due value
    bool hasTime = false;
    std::optional<qint64> durationMinutes;
    std::optional<SetRecurrenceRequest> rule;
    QList<qint64> reminderOffsets;
    bool isRecurring = false; // the rule is loaded only when this is true
    bool showRepeat = true;
};

// One report. The date-time is local: midnight of the day without a time, else the day at the
// time's hour and minute.
struct ScheduleSelection {
    std::optional<DateTime> dateTime;
    bool hasTime = false;
    std::optional<qint64> durationMinutes;
    std::optional<SetRecurrenceRequest> rule;
    QList<qint64> reminderOffsets;
    bool cleared = false;

    friend bool operator==(const ScheduleSelection &, const ScheduleSelection &) = default;
};

// 1 to 4 for the first to fourth such weekday of the month; -1 when the day lies in the month's
// last seven days.
int weekOfMonth(QDate day);

// Monday 0 ... Sunday 6.
int weekdayIndex(QDate day);

// A date dialog's starting day and bounds.
struct DateDialogRange {
    QDate initial;
    QDate first;
    QDate last;

    friend bool operator==(const DateDialogRange &, const DateDialogRange &) = default;
};

// The end-date dialog: from today to today + 3650 days, opening on the stored end day (or today +
// 30 days) moved into those bounds, so a past end date opens on today.
DateDialogRange endDateDialogRange(std::optional<QDate> endDay, QDate today);

// The next Saturday: this week's from Monday to Friday, a week later on a Saturday, six days
// later on a Sunday.
QDate nextWeekendDate(QDate today);
// The nextWeekendDate Saturday or the Sunday after it.
bool isWeekendPresetDay(QDate day, QDate today);

// The quick day choices "today", "tomorrow" and "weekend" (nextWeekendDate); none for any other
// name.
std::optional<QDate> quickScheduleDay(const QString &choice, QDate today);

// A monthly repeat's anchor chip: "On day 10", or "On the 2nd Tuesday" / "On the last Friday".
QString monthAnchorLabel(QDate date, MonthAnchor anchor);

// The clock times the reminders fire at, latest first ("8:45, 8:00"); an offset of 0 is left out.
// Empty without a time or a date.
QString reminderTimesSummary(const QList<qint64> &offsets, std::optional<QTime> time, std::optional<QDate> date);

// The end-date button's text: "Apr 9".
QString repeatEndDateLabel(QDate date);

// "day" or "days", "week" or "weeks", ...: the interval row's unit.
QString intervalUnitWord(RecurrenceFrequency frequency, qint64 interval);

// A custom duration: "45m", "2h", "1h 30m".
QString durationLabel(qint64 minutes);

// The working state. Operations change it; the caller reports `selection()` after each one except
// the two preset setters.
class ScheduleState {
public:
    using DefaultReminders = std::function<QList<qint64>()>;

    // `defaultReminders` is read when a task first gets a time and has no reminders.
    ScheduleState(const ScheduleInputs &inputs, DefaultReminders defaultReminders);

    std::optional<QDate> date() const { return m_date; }
    std::optional<QTime> time() const { return m_time; }
    TimePreset timePreset() const { return m_timePreset; }
    std::optional<qint64> duration() const { return m_duration; }
    DurationPreset durationPreset() const { return m_durationPreset; }
    const QList<qint64> &reminderOffsets() const { return m_offsets; }
    bool repeatOn() const { return m_repeatOn; }
    RecurrenceFrequency frequency() const { return m_frequency; }
    qint64 interval() const { return m_interval; }
    RecurrenceScheduleType scheduleType() const { return m_scheduleType; }
    const QList<qint64> &weekdays() const { return m_weekdays; }
    MonthAnchor monthAnchor() const { return m_monthAnchor; }
    EndCondition endCondition() const { return m_endCondition; }
    std::optional<qint64> endCount() const { return m_endCount; }
    std::optional<DateTime> endDate() const { return m_endDate; }
    bool showRepeat() const { return m_showRepeat; }

    void setDate(QDate date) { m_date = date; }
    void clearDate() { m_date.reset(); }
    void setTimePreset(TimePreset preset) { m_timePreset = preset; }
    void setTime(QTime time);
    void clearTime();
    void setDurationPreset(DurationPreset preset) { m_durationPreset = preset; }
    void setDuration(qint64 minutes) { m_duration = minutes; }
    void clearDuration();
    void toggleReminderOffset(qint64 minutes);
    void setRepeatOn(bool on);
    void setFrequency(RecurrenceFrequency frequency);
    void setInterval(qint64 interval) { m_interval = interval; }
    void setScheduleType(RecurrenceScheduleType type) { m_scheduleType = type; }
    void setWeekdays(QList<qint64> weekdays) { m_weekdays = std::move(weekdays); }
    void setMonthAnchor(MonthAnchor anchor) { m_monthAnchor = anchor; }
    // `now` gives an on-date end its default: 30 calendar days ahead at the same time of day.
    void setEndCondition(EndCondition condition, const DateTime &now);
    void setEndCount(qint64 count) { m_endCount = count; }
    void setEndDate(const DateTime &date) { m_endDate = date; }

    // The time the custom time dialog opens on: the current time, or 9:00.
    QTime customTimeStart() const;
    // A confirmed custom time.
    void setCustomTime(QTime time);

    ScheduleSelection selection() const;
    // The "Clear" result.
    static ScheduleSelection clearedSelection();

private:
    void fillWeekdayFromDate();
    void fillDefaultReminders(bool hadTime);
    SetRecurrenceRequest rule() const;

    DefaultReminders m_defaultReminders;
    std::optional<SetRecurrenceRequest> m_initialRule;
    std::optional<QDate> m_date;
    std::optional<QTime> m_time;
    TimePreset m_timePreset = TimePreset::none;
    std::optional<qint64> m_duration;
    DurationPreset m_durationPreset = DurationPreset::none;
    QList<qint64> m_offsets;
    bool m_repeatOn = false;
    RecurrenceFrequency m_frequency = RecurrenceFrequency::weekly;
    qint64 m_interval = 1;
    RecurrenceScheduleType m_scheduleType = RecurrenceScheduleType::fixed;
    QList<qint64> m_weekdays;
    MonthAnchor m_monthAnchor = MonthAnchor::day;
    EndCondition m_endCondition = EndCondition::never;
    std::optional<qint64> m_endCount;
    std::optional<DateTime> m_endDate;
    bool m_showRepeat = true;
};

} // namespace quellory
