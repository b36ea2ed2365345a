#pragma once

// Where a tapped reminder or push message leads. Payloads come from outside the window (the
// notification centre, the push service), so their identifiers are encoded into the location and
// a location that would open another page than the target's own is refused.

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>

namespace quellory {

// A reminder's target: its kind ("task", "habit", "event", "daily_note", ...), the item's
// identifier (or, for a daily note, its date text) and, for habits, the day it was for.
struct NotificationTarget {
    QString kind;
    QString identifier;
    std::optional<QDate> day;

    bool operator==(const NotificationTarget &) const = default;
};

using PushPayload = QHash<QString, QString>;

// "/habits/<id>" (with the query "day" when the day lies before `today`), "/calendar" for events,
// "/journal" for daily notes, "/tasks/<id>" for anything else. None when the identifier is empty
// or would lead to another page.
std::optional<QString> notificationPayloadRoute(const NotificationTarget &target, QDate today);

// The text a local reminder carries: "<id>" (a task), "<kind>:<id>", or "habit:<id>@YYYY-MM-DD".
// None for an empty text.
std::optional<NotificationTarget> parseLocalNotificationPayload(const QString &text);

// The target of a push payload: a "daily_note_reminder" gives the kind "daily_note" with its
// "daily_note_date" (none unless a real date); others give "entity_id" (else "task_id") with the
// kind "entity_type" (default "task") and, for habits, the day "habit_local_date".
std::optional<NotificationTarget> pushNotificationTarget(const PushPayload &payload);

// notificationPayloadRoute of pushNotificationTarget, or none.
std::optional<QString> pushPayloadRoute(const PushPayload &payload, QDate today);

// A daily-note target whose text is a real date: the daily note of that day.
std::optional<QDate> dailyNoteDate(const NotificationTarget &target);

// The stored notification account when the payload's "account_id" (a non-empty text) is absent or
// names it; none when they differ or no account is stored yet.
std::optional<QString> matchingNotificationAccount(const PushPayload &payload,
                                                   const std::optional<QString> &storedAccountId);

// The text of a payload for log lines.
QString describePushPayload(const PushPayload &payload);

} // namespace quellory
