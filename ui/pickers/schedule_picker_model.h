#pragma once

// The schedule picker panel's model: the working state as QML reads it and the operations its
// sections call. Every operation reports the whole selection right after it, except the two preset
// setters (a preset and then its value make one report).

#include "ui/pickers/schedule_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QPointer>

#include <functional>
#include <optional>

namespace quellory {

// What the panel asks of its window: the time and date dialogs, and closing its surface.
struct SchedulePickerPorts {
    std::function<void(const ScheduleSelection &)> report;
    std::function<QCoro::Task<std::optional<QTime>>(QTime initial)> pickTime;
    std::function<QCoro::Task<std::optional<QDate>>(DateDialogRange range)> pickDate;
    std::function<void()> close;
    ScheduleState::DefaultReminders defaultReminders;
};

class SchedulePickerModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasDate READ hasDate NOTIFY changed)
    // The day as an ISO date ("2025-03-07"), empty without one.
    Q_PROPERTY(QString date READ dateIso NOTIFY changed)
    Q_PROPERTY(bool hasTime READ hasTime NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    Q_PROPERTY(QString timePreset READ timePreset NOTIFY changed)
    Q_PROPERTY(QString durationPreset READ durationPreset NOTIFY changed)
    Q_PROPERTY(QString durationText READ durationText NOTIFY changed)
    // The offsets and weekdays as the keys of their chips ("15", "1440"; "0" is Monday).
    Q_PROPERTY(QStringList reminderKeys READ reminderKeys NOTIFY changed)
    Q_PROPERTY(QStringList weekdayKeys READ weekdayKeys NOTIFY changed)
    Q_PROPERTY(bool showRepeat READ showRepeat CONSTANT)
    Q_PROPERTY(bool repeatOn READ repeatOn NOTIFY changed)
    Q_PROPERTY(QString frequency READ frequency NOTIFY changed)
    Q_PROPERTY(int interval READ interval NOTIFY changed)
    Q_PROPERTY(QString scheduleType READ scheduleType NOTIFY changed)
    Q_PROPERTY(QString monthAnchor READ monthAnchor NOTIFY changed)
    Q_PROPERTY(QString monthDayText READ monthDayText NOTIFY changed)
    Q_PROPERTY(QString monthWeekdayText READ monthWeekdayText NOTIFY changed)
    Q_PROPERTY(QString endCondition READ endCondition NOTIFY changed)
    Q_PROPERTY(int endCount READ endCount NOTIFY changed)
    Q_PROPERTY(QString endDateText READ endDateText NOTIFY changed)
    // The lit quick days among "today", "tomorrow" and "weekend".
    Q_PROPERTY(QStringList litQuickDays READ litQuickDays NOTIFY changed)
    // The 9:00 and 17:00 pills as the system's clock writes them.
    Q_PROPERTY(QString morningLabel READ morningLabel CONSTANT)
    Q_PROPERTY(QString eveningLabel READ eveningLabel CONSTANT)
    // When the reminders fire ("8:45, 8:00"); empty without a time or a date.
    Q_PROPERTY(QString reminderSummary READ reminderSummary NOTIFY changed)
    // The interval row's unit ("week", "weeks").
    Q_PROPERTY(QString intervalUnit READ intervalUnit NOTIFY changed)
    // The end-date button's day: the end date, or the default 30 days ahead.
    Q_PROPERTY(QString endDateLabel READ endDateLabel NOTIFY changed)
    // "Clear" is offered only while there is something to clear.
    Q_PROPERTY(bool clearShown READ clearShown NOTIFY changed)

public:
    SchedulePickerModel(const ScheduleInputs &inputs, SchedulePickerPorts ports, QObject *parent = nullptr);

    const ScheduleState &state() const { return m_state; }

    bool hasDate() const { return m_state.date().has_value(); }
    QString dateIso() const;
    bool hasTime() const { return m_state.time().has_value(); }
    QString timeText() const;
    QString timePreset() const;
    QString durationPreset() const;
    QString durationText() const;
    QStringList reminderKeys() const;
    QStringList weekdayKeys() const;
    bool showRepeat() const { return m_state.showRepeat(); }
    bool repeatOn() const { return m_state.repeatOn(); }
    QString frequency() const;
    int interval() const { return int(m_state.interval()); }
    QString scheduleType() const;
    QString monthAnchor() const;
    QString monthDayText() const;
    QString monthWeekdayText() const;
    QString endCondition() const;
    int endCount() const { return int(m_state.endCount().value_or(0)); }
    QString endDateText() const;
    bool clearShown() const { return hasDate() || repeatOn(); }
    QStringList litQuickDays() const;
    static QString morningLabel();
    static QString eveningLabel();
    QString reminderSummary() const;
    QString intervalUnit() const;
    QString endDateLabel() const;

    // The day section.
    Q_INVOKABLE void setDate(const QString &iso);
    Q_INVOKABLE void chooseQuickDay(const QString &choice);
    Q_INVOKABLE void clearDate();
    // The time section: a preset name ("none", "morning", "noon", "evening", "custom").
    Q_INVOKABLE void setTimePreset(const QString &preset);
    Q_INVOKABLE void setTime(int hour, int minute);
    Q_INVOKABLE void pickCustomTime();
    Q_INVOKABLE void clearTime();
    // A time chip: "none" ("All day") clears the time, "custom" opens the time dialog, the others
    // set their preset and then their time (one report).
    Q_INVOKABLE void chooseTime(const QString &preset);
    // The duration section ("none", "fifteenMin", "thirtyMin", "oneHour", "twoHours", "custom").
    Q_INVOKABLE void setDurationPreset(const QString &preset);
    Q_INVOKABLE void setDuration(int minutes);
    Q_INVOKABLE void clearDuration();
    // A duration chip: "none" clears, "custom" keeps a custom length or starts at 45 minutes, the
    // others set their preset and then their length (one report).
    Q_INVOKABLE void chooseDuration(const QString &preset);
    Q_INVOKABLE void toggleReminderOffset(int minutes);
    // The repeat section.
    Q_INVOKABLE void setRepeatOn(bool on);
    Q_INVOKABLE void setFrequency(const QString &frequency);
    Q_INVOKABLE void setInterval(int interval);
    Q_INVOKABLE void setScheduleType(const QString &type);
    Q_INVOKABLE void toggleWeekday(int weekday);
    Q_INVOKABLE void setMonthAnchor(const QString &anchor);
    Q_INVOKABLE void setEndCondition(const QString &condition);
    Q_INVOKABLE void setEndCount(int count);
    Q_INVOKABLE void setEndDate(const QString &iso);
    Q_INVOKABLE void pickEndDate();
    // "Clear": reports the cleared result once and closes. "Close": closes without a report.
    Q_INVOKABLE void clearAll();
    Q_INVOKABLE void close();

signals:
    void changed();

private:
    // Applies `change` and reports the result.
    template <typename Change> void apply(Change change);
    static QCoro::Task<> askCustomTime(QPointer<SchedulePickerModel> self, QTime initial);
    static QCoro::Task<> askEndDate(QPointer<SchedulePickerModel> self, DateDialogRange range);

    ScheduleState m_state;
    SchedulePickerPorts m_ports;
};

} // namespace quellory
