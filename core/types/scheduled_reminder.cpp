/*
 * Packs a reminder's kind and a hash of its key into one integer, and derives words, keys, hints
 * and channel data from the kind read back out of it. The record has no kind field: kind() decodes
 * the id, and the shown key and the presentation both go through it, treating an id outside the
 * kinds' ranges as a task. Encoding and decoding share the 28-bit split and the range constants
 * below, so these must change together.
 */
#include "core/types/scheduled_reminder.h"

#include "core/types/enum_table.h"

#include <QByteArray>

namespace quellory {

namespace {

constexpr std::uint32_t kFnvOffset = 0x811C9DC5u;
constexpr std::uint32_t kFnvPrime = 0x01000193u;
// The low 28 bits hold the hash and the bits above them the kind's ordinal plus one. Ordinal 0
// therefore starts at 1 << 28 = 0x10000000, and ordinal 3 ends at (4 << 28) | 0x0FFFFFFF =
// 0x4FFFFFFF. A further kind would need a higher kLastId, or its ids would decode to none.
constexpr qint64 kLowBits = 0x0FFFFFFF;
constexpr qint64 kFirstId = 0x10000000;
constexpr qint64 kLastId = 0x4FFFFFFF;

} // namespace

std::optional<ReminderKind> ScheduledReminder::kind() const
{
    return reminderKindOfNotificationId(id);
}

QString reminderKindName(ReminderKind kind)
{
    return enumName(kind);
}

QString reminderKindWord(ReminderKind kind)
{
    return kind == ReminderKind::snooze ? reminderKindName(ReminderKind::task) : reminderKindName(kind);
}

QString reminderRepeatWord(ReminderRepeat repeat)
{
    switch (repeat) {
    case ReminderRepeat::daily:
        return QStringLiteral("time");
    case ReminderRepeat::weekly:
        return QStringLiteral("dayOfWeekAndTime");
    case ReminderRepeat::monthly:
        return QStringLiteral("dayOfMonthAndTime");
    case ReminderRepeat::yearly:
        return QStringLiteral("dateAndTime");
    }
    // Reached only by a value outside the four enumerators; a new enumerator needs its own case
    // above.
    return QString();
}

std::optional<ReminderRepeat> reminderRepeatOfWord(const QString &word)
{
    // Searches by running the forward mapping, so the words are spelled in one place. A repetition
    // left out of this list could be written but not read back.
    for (const auto repeat : {ReminderRepeat::daily, ReminderRepeat::weekly, ReminderRepeat::monthly,
                              ReminderRepeat::yearly}) {
        if (reminderRepeatWord(repeat) == word)
            return repeat;
    }
    return std::nullopt;
}

std::uint32_t reminderKeyHash(const QString &text)
{
    std::uint32_t hash = kFnvOffset;
    for (const char byte : text.toUtf8()) {
        // The cast matters where char is signed: byte 0xC3 would otherwise widen to 0xFFFFFFC3 and
        // flip the upper 24 bits of the hash too.
        hash ^= static_cast<std::uint8_t>(byte);
        // Unsigned multiplication wraps modulo 2^32, which the hash relies on.
        hash *= kFnvPrime;
    }
    return hash;
}

qint64 reminderNotificationId(ReminderKind kind, const QString &identifierKey)
{
    // Adding one keeps block 0 free for notifications shown at once. Ordinal 1 with hash
    // 0xABCDEF12 gives 0x20000000 | 0x0BCDEF12 = 0x2BCDEF12; the top four hash bits are dropped.
    return ((static_cast<qint64>(kind) + 1) << 28) | (static_cast<qint64>(reminderKeyHash(identifierKey)) & kLowBits);
}

std::optional<ReminderKind> reminderKindOfNotificationId(qint64 id)
{
    // The range test must precede the cast, since other ids would yield a value that is no
    // enumerator. Inside the range, 0x2BCDEF12 >> 28 is 2, less one is ordinal 1.
    if (id < kFirstId || id > kLastId)
        return std::nullopt;
    return static_cast<ReminderKind>((id >> 28) - 1);
}

qint64 shownNotificationId(const QString &text)
{
    // With no kind added the result is at most 0x0FFFFFFF, so reminderKindOfNotificationId returns
    // none for it.
    return static_cast<qint64>(reminderKeyHash(text)) & kLowBits;
}

QString reminderFireText(const DateTime &fireAt)
{
    return fireAt.toUtc().toIso8601String();
}

QString shownReminderKey(const ScheduledReminder &reminder)
{
    // A snooze and a task with the same key and fire time get the same shown key, because both use
    // the task word.
    const QString word = reminderKindWord(reminder.kind().value_or(ReminderKind::task));
    return word + u':' + reminder.key + u'|' + reminderFireText(reminder.fireAt);
}

QString reminderPayloadText(const QString &kindWord, const QString &key)
{
    // Only these words are prefixed: "habit" with "h1" gives "habit:h1", while "task" with "t1"
    // gives plain "t1".
    if (kindWord == QLatin1String("habit") || kindWord == QLatin1String("event") ||
        kindWord == QLatin1String("daily_note"))
        return kindWord + u':' + key;
    return key;
}

QString reminderTapHint(ReminderKind kind)
{
    switch (kind) {
    case ReminderKind::habit:
        return QStringLiteral("Click to check in");
    case ReminderKind::event:
        return QStringLiteral("Click to view in calendar");
    case ReminderKind::task:
    case ReminderKind::snooze:
        break;
    }
    return QStringLiteral("Click to view task");
}

QString eventStartsText(const std::optional<QString> &location, int offsetMinutes)
{
    QString text;
    if (offsetMinutes <= 0) {
        text = QStringLiteral("Starts now");
    } else if (offsetMinutes < 60) {
        text = QStringLiteral("Starts in %1 minute").arg(offsetMinutes);
        if (offsetMinutes != 1)
            text += u's';
    } else {
        // Integer division drops the spare minutes: 119 gives "1 hour", 120 gives "2 hours".
        const int hours = offsetMinutes / 60;
        text = QStringLiteral("Starts in %1 hour").arg(hours);
        if (hours >= 2)
            text += u's';
    }
    // An absent location and a blank one both end up empty, so neither leaves a dangling
    // separator.
    const QString place = location ? location->trimmed() : QString();
    if (!place.isEmpty())
        text += QStringLiteral(" · ") + place;
    return text;
}

ReminderPresentation reminderPresentation(const ScheduledReminder &reminder)
{
    // The two closing flags of each result are removedWhenClicked and eventClass, in the struct's
    // field order.
    switch (reminder.kind().value_or(ReminderKind::task)) {
    case ReminderKind::habit:
        return {QStringLiteral("habit_reminder"), QStringLiteral("habit_reminders"),
                QStringLiteral("Habit Reminders"), QStringLiteral("Daily reminders to check in on your habits"),
                QStringLiteral("app.getquellory.habit_reminders"), true, false};
    case ReminderKind::event:
        return {QStringLiteral("event_reminder"), QStringLiteral("event_reminders"),
                QStringLiteral("Event Reminders"), QStringLiteral("Reminders before your calendar events start"),
                QStringLiteral("app.getquellory.event_reminders"), true, true};
    case ReminderKind::task:
    case ReminderKind::snooze:
        break;
    }
    return {QStringLiteral("task_reminder"), QStringLiteral("task_reminders"), QStringLiteral("Task Reminders"),
            QStringLiteral("Notifications for task reminders"), QStringLiteral("app.getquellory.task_reminders"),
            false, false};
}

} // namespace quellory
