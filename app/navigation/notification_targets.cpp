/*
 * Reduces reminder texts and push payloads to a NotificationTarget and turns that into a location.
 * The two parsers only split and default the fields; notificationPayloadRoute() picks the page,
 * and itemRoute() refuses an identifier that would land elsewhere. Today's date and the stored
 * account are passed in by the caller, and an empty optional means there is nothing to open.
 */
#include "app/navigation/notification_targets.h"

#include "app/navigation/item_routes.h"
#include "platform/router/route_location.h"

#include <QStringList>

#include <algorithm>

namespace quellory {

namespace {

const QString kTask = QStringLiteral("task");
const QString kHabit = QStringLiteral("habit");
const QString kDailyNote = QStringLiteral("daily_note");

// Only a real calendar date written YYYY-MM-DD.
std::optional<QDate> readDay(const QString &text)
{
    // The length test turns away a date with a time after it before Qt's parser sees it; the
    // validity test below then refuses ten characters such as "2025-02-30".
    if (text.size() != 10)
        return std::nullopt;
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QString> itemRoute(const QString &pattern, const QString &identifier,
                                 const QueryItems &query = {})
{
    // `pattern` both builds the location and is compared with the matching route's text, so it
    // must be spelled exactly as in the route table.
    const auto path = buildLocation(pattern, {{QStringLiteral("id"), identifier}}, query);
    if (!path || !landsOnRoute(*path, pattern))
        return std::nullopt;
    return path;
}

} // namespace

std::optional<QString> notificationPayloadRoute(const NotificationTarget &target, QDate today)
{
    if (target.kind == kHabit) {
        QueryItems query;
        // With today 2025-03-10, a habit for 2025-03-09 gets "day=2025-03-09" in its query; one
        // for the 10th or later gets none.
        if (target.day && *target.day < today)
            query.append({QStringLiteral("day"), target.day->toString(Qt::ISODate)});
        return itemRoute(QStringLiteral("/habits/:id"), target.identifier, query);
    }
    if (target.kind == u"event")
        return QStringLiteral("/calendar");
    if (target.kind == kDailyNote)
        return QStringLiteral("/journal");
    return itemRoute(QStringLiteral("/tasks/:id"), target.identifier);
}

std::optional<NotificationTarget> parseLocalNotificationPayload(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Searching from index 1 keeps the kind from being empty: ":42" has no later colon and is
    // taken whole as a task's identifier. Only the first colon found splits, so "task:a:b" gives
    // the identifier "a:b".
    const qsizetype colon = text.indexOf(u':', 1);
    if (colon < 0)
        return NotificationTarget{kTask, text, std::nullopt};
    NotificationTarget target{text.left(colon), text.mid(colon + 1), std::nullopt};
    if (target.kind == kHabit) {
        const qsizetype at = target.identifier.indexOf(u'@');
        if (at >= 0) {
            // The day is read before truncate() removes its text. "habit:7@soon" still becomes
            // habit 7, just without a day.
            target.day = readDay(target.identifier.mid(at + 1));
            target.identifier.truncate(at);
        }
    }
    return target;
}

std::optional<NotificationTarget> pushNotificationTarget(const PushPayload &payload)
{
    const QString type = payload.value(QStringLiteral("type"));
    if (type == u"daily_note_reminder") {
        const QString date = payload.value(QStringLiteral("daily_note_date"));
        if (!readDay(date))
            return std::nullopt;
        return NotificationTarget{kDailyNote, date, std::nullopt};
    }
    // QHash gives an empty string for an absent key, so absent and empty fields fall back alike.
    QString identifier = payload.value(QStringLiteral("entity_id"));
    if (identifier.isEmpty())
        identifier = payload.value(QStringLiteral("task_id"));
    if (identifier.isEmpty())
        return std::nullopt;
    QString kind = payload.value(QStringLiteral("entity_type"));
    if (kind.isEmpty())
        kind = kTask;
    NotificationTarget target{kind, identifier, std::nullopt};
    if (kind == kHabit)
        target.day = readDay(payload.value(QStringLiteral("habit_local_date")));
    return target;
}

std::optional<QString> pushPayloadRoute(const PushPayload &payload, QDate today)
{
    const auto target = pushNotificationTarget(payload);
    if (!target)
        return std::nullopt;
    return notificationPayloadRoute(*target, today);
}

std::optional<QDate> dailyNoteDate(const NotificationTarget &target)
{
    if (target.kind != kDailyNote)
        return std::nullopt;
    return readDay(target.identifier);
}

std::optional<QString> matchingNotificationAccount(const PushPayload &payload,
                                                   const std::optional<QString> &storedAccountId)
{
    if (!storedAccountId)
        return std::nullopt;
    const QString accountId = payload.value(QStringLiteral("account_id"));
    if (!accountId.isEmpty() && accountId != *storedAccountId)
        return std::nullopt;
    return storedAccountId;
}

QString describePushPayload(const PushPayload &payload)
{
    QStringList keys = payload.keys();
    // QHash has no fixed key order; sorting gives equal payloads the same text, for example
    // "{task_id: 5, type: x}".
    std::sort(keys.begin(), keys.end());
    QStringList parts;
    for (const QString &key : keys)
        parts.append(key + QStringLiteral(": ") + payload.value(key));
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

} // namespace quellory
