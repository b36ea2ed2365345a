/*
 * Turns the panel's string and number calls into checked changes of one ScheduleState and turns
 * that state back into texts and keys for QML. Most changes go through apply(), which alters the
 * state, signals the views and then reports the whole selection. The two preset setters only
 * signal, so that the value set right after them carries both in one report. Dialogs run as
 * detached coroutines that may outlast the model, so they hold a guarded pointer and come back
 * through the same checked path.
 */
#include "ui/pickers/schedule_picker_model.h"

#include "core/time/app_clock.h"
#include "core/time/date_labels.h"
#include "core/types/enum_table.h"
#include "platform/async/detach.h"

namespace quellory {

namespace {

QDate todayDate()
{
    const DateTime now = AppClock::now();
    return QDate(now.year(), now.month(), now.day());
}

QString clockLabel(int hour)
{
    // The date is only a carrier for the hour, since the formatter takes a full DateTime.
    return formatClockTime(DateTime::local(2000, 1, 1, hour, 0));
}

QStringList keyList(const QList<qint64> &values)
{
    QStringList keys;
    for (const qint64 value : values)
        keys.append(QString::number(value));
    return keys;
}

} // namespace

// m_state is declared before m_ports, so it is built from ports.defaultReminders before ports is
// moved from. Swapping the two members would hand it a moved-from function.
SchedulePickerModel::SchedulePickerModel(const ScheduleInputs &inputs, SchedulePickerPorts ports, QObject *parent)
    : QObject(parent), m_state(inputs, ports.defaultReminders), m_ports(std::move(ports))
{
}

// The order matters: views are signalled and the owner is told only after the state has changed,
// so both see the new values. Each call makes one report, so changes that belong together should
// share one call.
template <typename Change> void SchedulePickerModel::apply(Change change)
{
    change(m_state);
    emit changed();
    if (m_ports.report)
        m_ports.report(m_state.selection());
}

QString SchedulePickerModel::timeText() const
{
    const auto time = m_state.time();
    return time ? formatClockTime(DateTime::local(2000, 1, 1, time->hour(), time->minute())) : QString();
}

QString SchedulePickerModel::timePreset() const { return enumName(m_state.timePreset()); }
QString SchedulePickerModel::durationPreset() const { return enumName(m_state.durationPreset()); }

QString SchedulePickerModel::durationText() const
{
    const auto minutes = m_state.duration();
    return minutes ? durationLabel(*minutes) : QString();
}

QStringList SchedulePickerModel::reminderKeys() const { return keyList(m_state.reminderOffsets()); }
QStringList SchedulePickerModel::weekdayKeys() const { return keyList(m_state.weekdays()); }
QString SchedulePickerModel::frequency() const { return enumName(m_state.frequency()); }
QString SchedulePickerModel::scheduleType() const { return enumName(m_state.scheduleType()); }
QString SchedulePickerModel::monthAnchor() const { return enumName(m_state.monthAnchor()); }
QString SchedulePickerModel::endCondition() const { return enumName(m_state.endCondition()); }

QString SchedulePickerModel::monthDayText() const
{
    const auto date = m_state.date();
    // Without a date there is no day to name, so a general wording stands in.
    return date ? monthAnchorLabel(*date, MonthAnchor::day) : QStringLiteral("On the same day");
}

QString SchedulePickerModel::monthWeekdayText() const
{
    const auto date = m_state.date();
    return date ? monthAnchorLabel(*date, MonthAnchor::weekday) : QStringLiteral("On the same weekday");
}

QString SchedulePickerModel::endDateText() const
{
    const auto end = m_state.endDate();
    return end ? formatMonthDayYear(*end) : QString();
}

QStringList SchedulePickerModel::litQuickDays() const
{
    const auto date = m_state.date();
    if (!date)
        return {};
    // Today is read once, so the three checks below agree even around midnight. They are
    // independent, and one date can light more than one chip.
    const QDate today = todayDate();
    QStringList lit;
    if (*date == today)
        lit << QStringLiteral("today");
    if (*date == today.addDays(1))
        lit << QStringLiteral("tomorrow");
    if (isWeekendPresetDay(*date, today))
        lit << QStringLiteral("weekend");
    return lit;
}

QString SchedulePickerModel::morningLabel() { return clockLabel(9); }
QString SchedulePickerModel::eveningLabel() { return clockLabel(17); }

QString SchedulePickerModel::reminderSummary() const
{
    return reminderTimesSummary(m_state.reminderOffsets(), m_state.time(), m_state.date());
}

QString SchedulePickerModel::intervalUnit() const { return intervalUnitWord(m_state.frequency(), m_state.interval()); }

QString SchedulePickerModel::endDateLabel() const
{
    const auto end = m_state.endDate();
    // The 30-day default is only shown here; the state keeps having no end date until one is set.
    return repeatEndDateLabel(end ? QDate(end->year(), end->month(), end->day()) : todayDate().addDays(30));
}

QString SchedulePickerModel::dateIso() const
{
    const auto date = m_state.date();
    return date ? date->toString(Qt::ISODate) : QString();
}

void SchedulePickerModel::setDate(const QString &iso)
{
    // Text that does not parse leaves the state untouched and makes no report.
    const QDate date = QDate::fromString(iso, Qt::ISODate);
    if (date.isValid())
        apply([&](ScheduleState &s) { s.setDate(date); });
}

void SchedulePickerModel::chooseQuickDay(const QString &choice)
{
    // An unknown choice gives no day and is ignored. A known one goes through setDate(), so it is
    // signalled and reported like a typed date.
    if (const auto day = quickScheduleDay(choice, todayDate()))
        setDate(day->toString(Qt::ISODate));
}

void SchedulePickerModel::clearDate()
{
    apply([](ScheduleState &s) { s.clearDate(); });
}

void SchedulePickerModel::setTimePreset(const QString &preset)
{
    // Bypasses apply() on purpose of the single report: callers follow up with setTime() or
    // clearTime(), which reports the preset along with the value.
    if (const auto value = enumFromName<TimePreset>(preset)) {
        m_state.setTimePreset(*value);
        emit changed();
    }
}

void SchedulePickerModel::setTime(int hour, int minute)
{
    // An hour outside 0 to 23 or a minute outside 0 to 59 makes the QTime invalid, and the call is
    // dropped.
    const QTime time(hour, minute);
    if (time.isValid())
        apply([&](ScheduleState &s) { s.setTime(time); });
}

void SchedulePickerModel::pickCustomTime()
{
    // The starting time is taken now, before the dialog opens. Without a pickTime port the call
    // does nothing.
    if (m_ports.pickTime)
        detach(askCustomTime(QPointer<SchedulePickerModel>(this), m_state.customTimeStart()),
               QStringLiteral("SchedulePicker"));
}

// Static and given a guarded pointer, because the model may be destroyed while the dialog is open.
// After the await nothing of the model may be touched before self is checked.
QCoro::Task<> SchedulePickerModel::askCustomTime(QPointer<SchedulePickerModel> self, QTime initial)
{
    const std::optional<QTime> chosen = co_await self->m_ports.pickTime(initial);
    // A dismissed dialog ends here, leaving the state as it was and making no report.
    if (!self || !chosen)
        co_return;
    const QTime time = *chosen;
    self->apply([time](ScheduleState &s) { s.setCustomTime(time); });
}

void SchedulePickerModel::chooseTime(const QString &preset)
{
    const auto value = enumFromName<TimePreset>(preset);
    if (!value)
        return;
    switch (*value) {
    case TimePreset::none:
        setTimePreset(preset);
        clearTime();
        return;
    case TimePreset::custom:
        // The preset is not changed yet, so dismissing the dialog leaves the earlier choice lit.
        pickCustomTime();
        return;
    case TimePreset::morning:
    case TimePreset::noon:
    case TimePreset::evening:
        break;
    }
    // The last branch is evening. The hours 9 and 17 must match those in morningLabel() and
    // eveningLabel(), or a pill would show one time and set another.
    const int hour = *value == TimePreset::morning ? 9 : *value == TimePreset::noon ? 12 : 17;
    // The preset goes first because it makes no report; setTime() then reports both together.
    setTimePreset(preset);
    setTime(hour, 0);
}

void SchedulePickerModel::chooseDuration(const QString &preset)
{
    const auto value = enumFromName<DurationPreset>(preset);
    if (!value)
        return;
    // Has to be read before the preset changes. Coming from oneHour this is false and the length
    // becomes 45; read afterwards, the preset would already be custom and a leftover 60 could pass
    // for a custom length.
    const bool customSet = m_state.durationPreset() == DurationPreset::custom && m_state.duration();
    setDurationPreset(preset);
    switch (*value) {
    case DurationPreset::none: clearDuration(); return;
    case DurationPreset::custom:
        // With a custom length already set, nothing is altered and no report is made.
        if (!customSet)
            setDuration(45);
        return;
    case DurationPreset::fifteenMin: setDuration(15); return;
    case DurationPreset::thirtyMin: setDuration(30); return;
    case DurationPreset::oneHour: setDuration(60); return;
    case DurationPreset::twoHours: setDuration(120); return;
    }
}

void SchedulePickerModel::clearTime()
{
    apply([](ScheduleState &s) { s.clearTime(); });
}

void SchedulePickerModel::setDurationPreset(const QString &preset)
{
    // Signals without reporting, like setTimePreset(); the length or the clearing that follows
    // makes the report.
    if (const auto value = enumFromName<DurationPreset>(preset)) {
        m_state.setDurationPreset(*value);
        emit changed();
    }
}

void SchedulePickerModel::setDuration(int minutes)
{
    // Zero and negative lengths are ignored; removing the length is left to clearDuration().
    if (minutes > 0)
        apply([&](ScheduleState &s) { s.setDuration(minutes); });
}

void SchedulePickerModel::clearDuration()
{
    apply([](ScheduleState &s) { s.clearDuration(); });
}

void SchedulePickerModel::toggleReminderOffset(int minutes)
{
    apply([&](ScheduleState &s) { s.toggleReminderOffset(minutes); });
}

void SchedulePickerModel::setRepeatOn(bool on)
{
    apply([&](ScheduleState &s) { s.setRepeatOn(on); });
}

void SchedulePickerModel::setFrequency(const QString &frequency)
{
    // An unknown name gives no value, so the state stays as it is and nothing is reported. The
    // other setters that take an enum name work the same way.
    if (const auto value = enumFromName<RecurrenceFrequency>(frequency))
        apply([&](ScheduleState &s) { s.setFrequency(*value); });
}

void SchedulePickerModel::setInterval(int interval)
{
    if (interval >= 1)
        apply([&](ScheduleState &s) { s.setInterval(interval); });
}

void SchedulePickerModel::setScheduleType(const QString &type)
{
    if (const auto value = enumFromName<RecurrenceScheduleType>(type))
        apply([&](ScheduleState &s) { s.setScheduleType(*value); });
}

void SchedulePickerModel::toggleWeekday(int weekday)
{
    // Days run from 0 for Monday to 6 for Sunday; other numbers are ignored.
    if (weekday < 0 || weekday > 6)
        return;
    QList<qint64> days = m_state.weekdays();
    // removeAll() returns how many it removed, so 0 means the day was off and has to be added.
    // With 0 and 4 set, toggling 2 gives 0, 2, 4, and toggling 4 then gives 0, 2. Sorting keeps
    // the order independent of the order of clicks. Removing the last day leaves an empty list for
    // the state to deal with.
    if (days.removeAll(weekday) == 0) {
        days.append(weekday);
        std::sort(days.begin(), days.end());
    }
    apply([&](ScheduleState &s) { s.setWeekdays(days); });
}

void SchedulePickerModel::setMonthAnchor(const QString &anchor)
{
    if (const auto value = enumFromName<MonthAnchor>(anchor))
        apply([&](ScheduleState &s) { s.setMonthAnchor(*value); });
}

void SchedulePickerModel::setEndCondition(const QString &condition)
{
    // The current time is passed in from the app's clock along with the condition.
    if (const auto value = enumFromName<EndCondition>(condition))
        apply([&](ScheduleState &s) { s.setEndCondition(*value, AppClock::now()); });
}

void SchedulePickerModel::setEndCount(int count)
{
    if (count >= 1)
        apply([&](ScheduleState &s) { s.setEndCount(count); });
}

void SchedulePickerModel::setEndDate(const QString &iso)
{
    const QDate date = QDate::fromString(iso, Qt::ISODate);
    if (date.isValid())
        apply([&](ScheduleState &s) { s.setEndDate(DateTime::local(date.year(), date.month(), date.day())); });
}

void SchedulePickerModel::pickEndDate()
{
    if (!m_ports.pickDate)
        return;
    const auto end = m_state.endDate();
    // The dialog works in whole days, so the time of day of the stored end is left out.
    const std::optional<QDate> endDay = end ? std::optional<QDate>(QDate(end->year(), end->month(), end->day()))
                                            : std::nullopt;
    detach(askEndDate(QPointer<SchedulePickerModel>(this), endDateDialogRange(endDay, todayDate())),
           QStringLiteral("SchedulePicker"));
}

QCoro::Task<> SchedulePickerModel::askEndDate(QPointer<SchedulePickerModel> self, DateDialogRange range)
{
    // The model may go away during this wait, so self is checked again before the chosen day is
    // used. The day then takes the route of setEndDate(), which makes the one report.
    const std::optional<QDate> chosen = co_await self->m_ports.pickDate(range);
    if (self && chosen)
        self->setEndDate(chosen->toString(Qt::ISODate));
}

void SchedulePickerModel::clearAll()
{
    // Reports a ready-made cleared selection instead of calling the clearing methods, each of
    // which would report on its own. The working state is not altered and changed() is not
    // emitted. The report goes out before the close, so the owner has the result by then.
    if (m_ports.report)
        m_ports.report(ScheduleState::clearedSelection());
    close();
}

void SchedulePickerModel::close()
{
    if (m_ports.close)
        m_ports.close();
}

} // namespace quellory
