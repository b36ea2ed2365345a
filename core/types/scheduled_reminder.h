#pragma once

// Every local reminder and the 31-bit identifier the notification system knows it by. The identifier
// scheme outlives a run (it is stored in the reminder ledger and comes back in notification
// responses), so every piece that makes or reads an identifier goes through these functions.

#include "core/time/date_time.h"
#include "core/types/enums.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace quellory {

// ReminderKind (core/types/enums.h): its ordinal is part of the identifier format.

// Which components of the fire time each repetition matches.
enum class ReminderRepeat { daily, weekly, monthly, yearly };

struct ScheduledReminder {
    qint64 id = 0;
    // The item it belongs to: task id (task and snooze), habit id or event id.
    QString key;
    QString title;
    // None shows the kind's tap hint.
    std::optional<QString> body;
    DateTime fireAt;
    std::optional<ReminderRepeat> repeat;

    // Always present for records made with reminderNotificationId.
    std::optional<ReminderKind> kind() const;
    friend bool operator==(const ScheduledReminder &, const ScheduledReminder &) = default;
};

// "task", "habit", "event", "snooze".
QString reminderKindName(ReminderKind kind);
// The word of payloads and shown keys: a snooze is a "task".
QString reminderKindWord(ReminderKind kind);

// "time", "dayOfWeekAndTime", "dayOfMonthAndTime", "dateAndTime".
QString reminderRepeatWord(ReminderRepeat repeat);
std::optional<ReminderRepeat> reminderRepeatOfWord(const QString &word);

// 32-bit FNV-1a over the UTF-8 bytes.
std::uint32_t reminderKeyHash(const QString &text);
qint64 reminderNotificationId(ReminderKind kind, const QString &identifierKey);
// None for identifiers outside the four kinds' ranges (shown-at-once and foreign ones).
std::optional<ReminderKind> reminderKindOfNotificationId(qint64 id);
// The id of a notification shown at once: below every kind's range.
qint64 shownNotificationId(const QString &text);

// The instant in UTC: "2025-03-01T09:45:00.000Z".
QString reminderFireText(const DateTime &fireAt);
// kind word ":" key "|" fire text.
QString shownReminderKey(const ScheduledReminder &reminder);
QString reminderPayloadText(const QString &kindWord, const QString &key);
QString reminderTapHint(ReminderKind kind);
// "Starts now" / "Starts in 5 minutes" / "Starts in 2 hours", then " · " and the trimmed location.
QString eventStartsText(const std::optional<QString> &location, int offsetMinutes);

struct ReminderPresentation {
    QString category;
    QString channelId;
    QString channelName;
    QString channelDescription;
    QString groupKey;
    bool removedWhenClicked = false;
    bool eventClass = false;
};
ReminderPresentation reminderPresentation(const ScheduledReminder &reminder);

// Whether a shown reminder (with its fire time) is still wanted.
using ShownKeepTest = std::function<bool(const ScheduledReminder &, const DateTime &fireAt)>;

// The account reminders belong to: the user and a binding made when that user was first bound here.
struct NotificationAccount {
    std::optional<QString> userId;
    QString bindingId;
    friend bool operator==(const NotificationAccount &, const NotificationAccount &) = default;
};

// A tap on a notification (no action id) or one of its buttons.
struct NotificationResponse {
    std::optional<qint64> notificationId;
    std::optional<QString> actionId;
    std::optional<QString> payload;
    bool operator==(const NotificationResponse &) const = default;
};

} // namespace quellory
