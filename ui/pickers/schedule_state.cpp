/*
 * Turns a task's stored schedule into editable state and back into a complete selection. The
 * constructor loads the inputs, the operations keep dependent fields in step with one another, and
 * selection() builds a fresh result from the current fields, calling rule() while repetition is
 * on. Values that do not apply at the moment may stay stored, because they are filtered out only
 * when the result is built. The free functions supply the date arithmetic and the texts, and
 * weekOfMonth serves both the anchor label and the rule, so the two agree.
 */
#include "ui/pickers/schedule_state.h"

#include "core/time/date_labels.h"
#include "core/time/timezone_service.h"

#include <QDateTime>

#include <algorithm>

namespace quellory {

namespace {

// Takes the fields as they stand in the value's own zone, so the caller converts to UTC or the
// user's zone first.
QDate dateOf(const DateTime &value)
{
    return QDate(value.year(), value.month(), value.day());
}

// Matches to the exact minute: 9:00 is morning, 9:01 is custom.
TimePreset presetForTime(QTime time)
{
    if (time == QTime(9, 0))
        return TimePreset::morning;
    if (time == QTime(12, 0))
        return TimePreset::noon;
    if (time == QTime(17, 0))
        return TimePreset::evening;
    return TimePreset::custom;
}

DurationPreset presetForDuration(qint64 minutes)
{
    switch (minutes) {
    case 15: return DurationPreset::fifteenMin;
    case 30: return DurationPreset::thirtyMin;
    case 60: return DurationPreset::oneHour;
    case 120: return DurationPreset::twoHours;
    default: return DurationPreset::custom;
    }
}

} // namespace

int weekOfMonth(QDate day)
{
    // The last seven days win over the count. In a 31-day month day 24 gives 4 and day 25 gives
    // -1; in a 28-day February day 22 is already -1, although it is also the fourth such weekday.
    if (day.daysInMonth() < day.day() + 7)
        return -1;
    return (day.day() - 1) / 7 + 1;
}

int weekdayIndex(QDate day)
{
    return day.dayOfWeek() - 1;
}

DateDialogRange endDateDialogRange(std::optional<QDate> endDay, QDate today)
{
    DateDialogRange range;
    range.first = today;
    range.last = today.addDays(3650);
    range.initial = std::clamp(endDay.value_or(today.addDays(30)), range.first, range.last);
    return range;
}

QDate nextWeekendDate(QDate today)
{
    // Qt counts Monday as 1 and Saturday as 6. Monday gives 12 % 7 = 5 days and Sunday 6 % 7 = 6;
    // Saturday gives 0, which is raised to 7 so that today is never the answer.
    int ahead = (13 - today.dayOfWeek()) % 7;
    if (ahead == 0)
        ahead = 7;
    return today.addDays(ahead);
}

bool isWeekendPresetDay(QDate day, QDate today)
{
    // Measured from the coming Saturday, so on a Saturday or Sunday today itself does not count as
    // the weekend choice.
    const QDate saturday = nextWeekendDate(today);
    return day == saturday || day == saturday.addDays(1);
}

std::optional<QDate> quickScheduleDay(const QString &choice, QDate today)
{
    if (choice == u"today")
        return today;
    if (choice == u"tomorrow")
        return today.addDays(1);
    if (choice == u"weekend")
        return nextWeekendDate(today);
    return std::nullopt;
}

QString monthAnchorLabel(QDate date, MonthAnchor anchor)
{
    if (anchor == MonthAnchor::day)
        return QStringLiteral("On day ") + QString::number(date.day());
    static const char *const ordinals[] = {"1st", "2nd", "3rd", "4th"};
    // A result of 1 to 4 indexes the four ordinals after subtracting one; -1 must be caught first,
    // as it would index before the array.
    const int week = weekOfMonth(date);
    const QString which = week < 0 ? QStringLiteral("last") : QString::fromLatin1(ordinals[week - 1]);
    return QStringLiteral("On the ") + which + u' ' + formatWeekdayLong(date.dayOfWeek());
}

QString reminderTimesSummary(const QList<qint64> &offsets, std::optional<QTime> time, std::optional<QDate> date)
{
    if (!time || !date)
        return {};
    const QDateTime base(*date, QTime(time->hour(), time->minute()));
    QStringList times;
    for (const qint64 offset : offsets) {
        if (offset == 0)
            continue;
        // Offsets are minutes before the start: 9:00 with 15 gives 8:45. An offset that crosses
        // midnight lands on the previous day, but only its clock time is shown. The output keeps
        // the order of the offsets, so ascending offsets read latest first.
        const QDateTime at = base.addSecs(-offset * 60);
        times << formatClockTime(DateTime::local(at.date().year(), at.date().month(), at.date().day(),
                                                 at.time().hour(), at.time().minute()));
    }
    return times.join(QStringLiteral(", "));
}

QString repeatEndDateLabel(QDate date)
{
    return formatMonthShort(date.month()) + u' ' + QString::number(date.day());
}

QString intervalUnitWord(RecurrenceFrequency frequency, qint64 interval)
{
    QString unit;
    switch (frequency) {
    case RecurrenceFrequency::daily:
        unit = QStringLiteral("day");
        break;
    case RecurrenceFrequency::weekly:
        unit = QStringLiteral("week");
        break;
    case RecurrenceFrequency::monthly:
        unit = QStringLiteral("month");
        break;
    case RecurrenceFrequency::yearly:
        unit = QStringLiteral("year");
        break;
    }
    return interval > 1 ? unit + u's' : unit;
}

QString durationLabel(qint64 minutes)
{
    if (minutes < 60)
        return QString::number(minutes) + u'm';
    if (minutes % 60 == 0)
        return QString::number(minutes / 60) + u'h';
    return QString::number(minutes / 60) + QStringLiteral("h ") + QString::number(minutes % 60) + u'm';
}

ScheduleState::ScheduleState(const ScheduleInputs &inputs, DefaultReminders defaultReminders)
    : m_defaultReminders(std::move(defaultReminders)), m_offsets(inputs.reminderOffsets),
      m_showRepeat(inputs.showRepeat)
{
    if (inputs.dateTime) {
        if (!inputs.hasTime) {
            // An all-day value is the UTC midnight of its day, whatever zone this device is in.
            m_date = dateOf(inputs.dateTime->toUtc());
        } else {
            // Day and time must come from the same zone, or a value near midnight could pair one
            // zone's day with another's hour. Seconds are dropped, which lets presetForTime
            // compare exactly.
            const DateTime wall = inUserZone(*inputs.dateTime);
            m_date = dateOf(wall);
            m_time = QTime(wall.hour(), wall.minute());
            m_timePreset = presetForTime(*m_time);
        }
    }
    if (inputs.durationMinutes) {
        m_duration = inputs.durationMinutes;
        m_durationPreset = presetForDuration(*inputs.durationMinutes);
    }
    // A rule without the recurring flag is ignored, and the repeat fields keep their defaults.
    if (inputs.isRecurring && inputs.rule) {
        const SetRecurrenceRequest &rule = *inputs.rule;
        // Kept whole because rule() falls back on its month anchor when a monthly repeat has no
        // date.
        m_initialRule = rule;
        m_repeatOn = true;
        m_frequency = rule.frequency;
        m_interval = rule.interval;
        m_scheduleType = rule.scheduleType;
        m_weekdays = rule.weekdays.value_or(QList<qint64>());
        m_monthAnchor = rule.monthWeek ? MonthAnchor::weekday : MonthAnchor::day;
        // A count takes precedence when the rule carries both ends, since the state holds one end
        // condition.
        if (rule.endCount) {
            m_endCondition = EndCondition::afterCount;
            m_endCount = rule.endCount;
        } else if (rule.endDate) {
            m_endCondition = EndCondition::onDate;
            m_endDate = inUserZone(*rule.endDate);
        }
    }
}

// Acts only on the step from no time to a time. Someone who removes all reminders and then moves
// the time does not get the defaults back, while clearing the time and setting it again does fetch
// them.
void ScheduleState::fillDefaultReminders(bool hadTime)
{
    if (!hadTime && m_offsets.isEmpty() && m_defaultReminders)
        m_offsets = m_defaultReminders();
}

// Leaves the preset alone; the caller sets it through setTimePreset.
void ScheduleState::setTime(QTime time)
{
    const bool hadTime = m_time.has_value();
    m_time = time;
    fillDefaultReminders(hadTime);
}

// Marks the time as custom even when it equals a preset such as 9:00, unlike loading, which
// derives the preset from the value.
void ScheduleState::setCustomTime(QTime time)
{
    const bool hadTime = m_time.has_value();
    m_time = time;
    m_timePreset = TimePreset::custom;
    fillDefaultReminders(hadTime);
}

QTime ScheduleState::customTimeStart() const
{
    return m_time.value_or(QTime(9, 0));
}

// Duration and reminders hang on the time, so they go with it.
void ScheduleState::clearTime()
{
    m_time.reset();
    m_timePreset = TimePreset::none;
    clearDuration();
    m_offsets.clear();
}

void ScheduleState::clearDuration()
{
    m_duration.reset();
    m_durationPreset = DurationPreset::none;
}

void ScheduleState::toggleReminderOffset(qint64 minutes)
{
    // Removing first makes this a toggle and drops duplicates of the offset too. Adding sorts the
    // list: 60 added to {15, 1440} gives {15, 60, 1440}.
    if (m_offsets.removeAll(minutes) > 0)
        return;
    m_offsets.append(minutes);
    std::sort(m_offsets.begin(), m_offsets.end());
}

// Fills only an empty list, so weekdays already chosen survive a later call. Without a date
// nothing is filled in.
void ScheduleState::fillWeekdayFromDate()
{
    if (m_frequency == RecurrenceFrequency::weekly && m_weekdays.isEmpty() && m_date)
        m_weekdays = {weekdayIndex(*m_date)};
}

// Switching off keeps the frequency, interval and end, so switching on again brings them back.
void ScheduleState::setRepeatOn(bool on)
{
    m_repeatOn = on;
    if (on)
        fillWeekdayFromDate();
}

// Weekdays are dropped for other frequencies, so a return to weekly starts again from the date's
// weekday.
void ScheduleState::setFrequency(RecurrenceFrequency frequency)
{
    m_frequency = frequency;
    if (frequency == RecurrenceFrequency::weekly)
        fillWeekdayFromDate();
    else
        m_weekdays.clear();
}

// Choosing an end fills its value only if none is stored and resets the other kind, so picking the
// current condition again keeps the number or day already entered.
void ScheduleState::setEndCondition(EndCondition condition, const DateTime &now)
{
    m_endCondition = condition;
    switch (condition) {
    case EndCondition::never:
        m_endCount.reset();
        m_endDate.reset();
        break;
    case EndCondition::afterCount:
        if (!m_endCount)
            m_endCount = 10;
        m_endDate.reset();
        break;
    case EndCondition::onDate:
        if (!m_endDate)
            m_endDate = now.addDays(30);
        m_endCount.reset();
        break;
    }
}

SetRecurrenceRequest ScheduleState::rule() const
{
    SetRecurrenceRequest rule;
    rule.frequency = m_frequency;
    rule.interval = m_interval;
    rule.scheduleType = m_scheduleType;
    if (m_endCondition == EndCondition::onDate)
        rule.endDate = m_endDate;
    if (m_endCondition == EndCondition::afterCount)
        rule.endCount = m_endCount;
    if (m_scheduleType == RecurrenceScheduleType::relative)
        return rule; // counted from completion: no anchor days
    switch (m_frequency) {
    case RecurrenceFrequency::weekly:
        if (!m_weekdays.isEmpty())
            rule.weekdays = m_weekdays;
        break;
    case RecurrenceFrequency::monthly:
        // With no day to derive an anchor from, the loaded rule's anchor is passed through
        // unchanged. Its weekdays are copied only beside a monthWeek, where they name the weekday
        // being counted.
        if (!m_date) {
            if (m_initialRule) {
                rule.monthDay = m_initialRule->monthDay;
                rule.monthWeek = m_initialRule->monthWeek;
                if (m_initialRule->monthWeek)
                    rule.weekdays = m_initialRule->weekdays;
            }
        } else if (m_monthAnchor == MonthAnchor::weekday) {
            // For Tuesday the 10th this yields weekday 1 and week 2; the day anchor below would
            // yield monthDay 10 instead.
            rule.weekdays = QList<qint64>{weekdayIndex(*m_date)};
            rule.monthWeek = weekOfMonth(*m_date);
        } else {
            rule.monthDay = m_date->day();
        }
        break;
    case RecurrenceFrequency::daily:
    case RecurrenceFrequency::yearly:
        break;
    }
    return rule;
}

ScheduleSelection ScheduleState::selection() const
{
    ScheduleSelection selection;
    if (m_date) {
        const QTime time = m_time.value_or(QTime(0, 0));
        selection.dateTime = DateTime::local(m_date->year(), m_date->month(), m_date->day(), time.hour(), time.minute());
    }
    selection.hasTime = m_time.has_value();
    // Duration and reminders are reported only with a time, even if a duration is still stored.
    if (m_time) {
        selection.durationMinutes = m_duration;
        selection.reminderOffsets = m_offsets;
    }
    if (m_repeatOn)
        selection.rule = rule();
    return selection;
}

ScheduleSelection ScheduleState::clearedSelection()
{
    ScheduleSelection selection;
    selection.cleared = true;
    return selection;
}

} // namespace quellory
