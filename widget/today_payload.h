#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace quellory {

// One task of the widget's answer; `id` names its row and the task its button completes.
struct TodayTask {
    QString id;
    QString title;
    std::optional<QString> dueTime; // "H:mm" as the service sends it
    bool overdue = false;

    friend bool operator==(const TodayTask &, const TodayTask &) = default;
};

// The service's answer to GET "/widgets/today": how many tasks are due today (`total`, which may
// exceed the tasks sent) and the tasks themselves, in the service's order.
struct TodayPayload {
    QString date;
    qint64 total = 0;
    QList<TodayTask> tasks;

    // None unless the text is an object with "date" (text), "total" (a whole number) and "tasks", each
    // task with "id" and "title" (text) and "overdue" (true or false); "due_time" may be absent or
    // null. Other keys are ignored.
    static std::optional<TodayPayload> read(const QByteArray &json);
    // The same keys; "due_time" left out when there is none.
    QByteArray toJson() const;

    friend bool operator==(const TodayPayload &, const TodayPayload &) = default;
};

// The task's due time as the short local time of today, read at `now` in `now`'s zone: "9:5" is 9:05
// (9:05 AM in United States English). A time that the day skips (a clock moved forward) is the first
// that exists after it; a text that is not hours and minutes in range stays as it is. None without a
// due time.
std::optional<QString> displayDueTime(const TodayTask &task, const QDateTime &now, const QLocale &locale);
// The same, now, in the user's locale and zone.
std::optional<QString> displayDueTime(const TodayTask &task);

} // namespace quellory
