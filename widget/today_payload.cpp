/*
 * Converts the service's JSON answer to and from TodayPayload and formats due times for display.
 * Reading is all or nothing: one malformed task rejects the whole answer, so a caller holds either
 * a complete payload or none. Due times pass through both conversions as plain text. Only
 * displayDueTime interprets them, and it hands the text back unchanged when it cannot read a time
 * of day from it.
 */
#include "widget/today_payload.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace quellory {

namespace {

std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // JSON numbers arrive as doubles, so 3.0 passes and 2.5 does not. The limit lies below 2^53,
    // up to which a double holds every whole number exactly, and it keeps the cast below in range.
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > 9.0e15)
        return std::nullopt;
    return qint64(number);
}

std::optional<TodayTask> readTask(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const auto object = value.toObject();
    const auto id = object.value(QLatin1String("id"));
    const auto title = object.value(QLatin1String("title"));
    const auto overdue = object.value(QLatin1String("overdue"));
    const auto due = object.value(QLatin1String("due_time"));
    // A missing key comes back as an undefined value, which is neither text nor a boolean, so
    // absent and mistyped fields both fail here.
    if (!id.isString() || !title.isString() || !overdue.isBool())
        return std::nullopt;
    // Absent and null both mean no due time; another type, such as a number, rejects the task.
    if (!due.isUndefined() && !due.isNull() && !due.isString())
        return std::nullopt;
    return TodayTask{id.toString(), title.toString(),
                     due.isString() ? std::optional(due.toString()) : std::nullopt, overdue.toBool()};
}

// A decimal integer with an optional sign and digits only.
std::optional<int> signedDecimal(const QString &text)
{
    // At most nine digits, so the largest value, 999999999, still fits an int and toInt() cannot
    // overflow.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

// `time` on `day` in `zone`; a time inside a gap (the clock moved forward) moves to the gap's end,
// the first time that exists after it.
QDateTime firstExisting(QDate day, QTime time, const QTimeZone &zone)
{
    const QDateTime moment(day, time, zone);
    // Qt may answer a skipped time with an invalid moment or with one shifted out of the gap, so
    // the date and time are compared as well.
    if (moment.isValid() && moment.date() == day && moment.time() == time)
        return moment;
    // The search looks strictly after its starting point, so it begins one second before the day
    // to catch a change at midnight itself. If the clock jumps from 2:00 to 3:00, a due time of
    // 2:30 becomes 3:00.
    const auto transition = zone.nextTransition(QDateTime(day, QTime(0, 0), zone).addSecs(-1));
    if (!transition.atUtc.isValid())
        return moment;
    const auto end = transition.atUtc.toTimeZone(zone);
    // The next transition may be months away; one on another day has nothing to do with this time
    // and is ignored.
    return end.date() == day ? end : moment;
}

// The locale's short time form without seconds: the C locale's short form ("HH:mm:ss") has them.
QString shortTimeFormat(const QLocale &locale)
{
    // Takes the separator along with the seconds: "h:mm:ss AP" becomes "h:mm AP", and "HH.mm.ss"
    // becomes "HH.mm".
    static const QRegularExpression seconds(QStringLiteral("[:.]ss?"));
    return locale.timeFormat(QLocale::ShortFormat).remove(seconds);
}

} // namespace

std::optional<TodayPayload> TodayPayload::read(const QByteArray &json)
{
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const auto object = document.object();
    const auto date = object.value(QLatin1String("date"));
    const auto total = wholeNumber(object.value(QLatin1String("total")));
    const auto tasks = object.value(QLatin1String("tasks"));
    if (!date.isString() || !total || !tasks.isArray())
        return std::nullopt;
    TodayPayload payload{date.toString(), *total, {}};
    const auto list = tasks.toArray();
    for (const auto &value : list) {
        auto task = readTask(value);
        if (!task)
            return std::nullopt;
        payload.tasks.append(std::move(*task));
    }
    return payload;
}

QByteArray TodayPayload::toJson() const
{
    QJsonArray list;
    for (const auto &task : tasks) {
        QJsonObject row{{QStringLiteral("id"), task.id},
                        {QStringLiteral("title"), task.title},
                        {QStringLiteral("overdue"), task.overdue}};
        if (task.dueTime)
            row.insert(QStringLiteral("due_time"), *task.dueTime);
        list.append(row);
    }
    // The total is written as a double, the form wholeNumber() accepts, so what read() took in
    // comes back exactly.
    const QJsonObject object{{QStringLiteral("date"), date},
                             {QStringLiteral("total"), double(total)},
                             {QStringLiteral("tasks"), list}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<QString> displayDueTime(const TodayTask &task, const QDateTime &now, const QLocale &locale)
{
    if (!task.dueTime)
        return std::nullopt;
    const QString &text = *task.dueTime;
    // Empty pieces are dropped before counting: "9:" leaves one piece and "10:00:00" three, and
    // both are returned as they stand.
    const auto pieces = text.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return text;
    const auto hour = signedDecimal(pieces[0]);
    const auto minute = signedDecimal(pieces[1]);
    // Signs pass the pattern, so "+9:05" is read as 9:05, while "-1:00" is turned away by this
    // range test.
    if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59)
        return text;
    const QTimeZone zone = now.timeZone();
    const auto moment = firstExisting(now.date(), QTime(*hour, *minute), zone);
    if (!moment.isValid())
        return text;
    return locale.toString(moment.time(), shortTimeFormat(locale));
}

std::optional<QString> displayDueTime(const TodayTask &task)
{
    // The locale is looked up on the first call and kept, while the time and zone are taken anew
    // each time.
    static const QLocale locale = QLocale::system();
    return displayDueTime(task, QDateTime::currentDateTime(), locale);
}

} // namespace quellory
