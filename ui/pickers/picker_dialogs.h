#pragma once

// The date and time dialogs of the pickers, drawn over the scrim by the window's surfaces: a month
// grid kept within bounds, and an hour and minute picker.

#include "ui/pickers/schedule_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTime>

#include <optional>

namespace quellory {

class Surfaces;

inline constexpr auto kDateDialogComponent = "DateDialog";
inline constexpr auto kTimeDialogComponent = "TimeDialog";

// The picked day, or none when dismissed (or when there are no surfaces).
QCoro::Task<std::optional<QDate>> showDateDialog(QPointer<Surfaces> surfaces, DateDialogRange range);
// The confirmed time, or none. `helpText`, when given, says above the fields what the time is for.
QCoro::Task<std::optional<QTime>> showTimeDialog(QPointer<Surfaces> surfaces, QTime initial, QString helpText = {});

// The time dialog's hour and minute. Hours wrap around the day, minutes move in fives around the
// hour; on a 12-hour clock the period flips between AM and PM.
class TimeDialogModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString hourText READ hourText NOTIFY changed)
    Q_PROPERTY(QString minuteText READ minuteText NOTIFY changed)
    // "AM" or "PM" on a 12-hour clock, empty on a 24-hour one.
    Q_PROPERTY(QString periodText READ periodText NOTIFY changed)
    // What the dialog closes with: "HH:mm".
    Q_PROPERTY(QString value READ value NOTIFY changed)

public:
    TimeDialogModel(QTime initial, bool twentyFourHour, QObject *parent = nullptr);

    QTime time() const { return m_time; }
    QString hourText() const;
    QString minuteText() const;
    QString periodText() const;
    QString value() const { return m_time.toString(QStringLiteral("HH:mm")); }

    Q_INVOKABLE void stepHour(int delta);
    Q_INVOKABLE void stepMinute(int delta);
    Q_INVOKABLE void togglePeriod();

signals:
    void changed();

private:
    QTime m_time;
    bool m_twentyFourHour;
};

} // namespace quellory
