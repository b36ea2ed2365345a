/*
 * Decodes, encodes and mirrors four account preferences: the event note destination, the default
 * reminder offsets, and the daily note and deadline reminder settings. Each provider at the end is
 * put together from a document reader, a reader and a writer for the mirror, and an encoder that
 * builds the JSON for a value. The document readers fill absent keys with defaults and can answer
 * none when a value has the wrong type. The two reminder settings keep the document's own JSON
 * shape in their mirrors, so one reader serves both sources.
 */
#include "features/preferences/public/account_values.h"

#include "features/preferences/public/preference_scope.h"
#include "platform/log/log.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace quellory {

namespace {

// These keys must stay above the providers, which take them while being constructed: objects at
// namespace scope in one source file are initialised in the order they are written.
const QString kEventNoteKey = QStringLiteral("event_note_destination");
const QString kOffsetsMirror = QStringLiteral("notif_default_reminder_offsets");
const QString kDailyMirror = QStringLiteral("notif_daily_note_reminder_settings");
const QString kDeadlineMirror = QStringLiteral("notif_deadline_reminder_settings");

// A document that is no object counts as lacking every key, so the readers fall back to defaults.
// Callers index the document only after this has answered false.
bool absent(const Json &document, const char *key)
{
    return !document.is_object() || !document.contains(key) || document[key].is_null();
}

// A missing or non-numeric part becomes 0 and a number out of range is clamped: with the limits 23
// and 59, "25:61" gives 23:59, "7" gives 7:00 and "x:30" gives 0:30.
int partOf(const QStringList &parts, qsizetype index, int high)
{
    if (index >= parts.size())
        return 0;
    bool ok = false;
    const int value = parts[index].trimmed().toInt(&ok);
    return ok ? std::clamp(value, 0, high) : 0;
}

// The fallback covers an absent or null key. Another type throws, while any string is accepted,
// because parseTimeOfDay() turns unreadable parts into 0 instead of failing.
TimeOfDay timeOr(const Json &document, const char *key, TimeOfDay fallback)
{
    if (absent(document, key))
        return fallback;
    if (!document[key].is_string())
        throw std::invalid_argument(std::string(key) + " is not a text");
    return parseTimeOfDay(QString::fromStdString(document[key].get<std::string>()));
}

// Strict about the type: a number such as 1 throws instead of counting as true. The settings
// readers catch this and answer none.
bool boolOr(const Json &document, const char *key, bool fallback)
{
    if (absent(document, key))
        return fallback;
    if (!document[key].is_boolean())
        throw std::invalid_argument(std::string(key) + " is not a boolean");
    return document[key].get<bool>();
}

// The JSON object text kept under `key`; none when absent, logged and none when unreadable.
std::optional<Json> mirrorObject(Ref &ref, const QString &key, const QString &failureLine)
{
    const auto text = readStringPreference(ref, key);
    if (!text)
        return std::nullopt;
    try {
        Json object = parseJson(*text);
        if (!object.is_object())
            throw std::invalid_argument("not a JSON object");
        return object;
    } catch (...) {
        logLine(failureLine + exceptionMessage(std::current_exception()));
        return std::nullopt;
    }
}

// The keys must match those readDailyNoteReminderSettings() looks up, since the mirror is read
// back through it.
Json dailyNoteJson(const DailyNoteReminderSettings &settings)
{
    return Json{{"daily_note_reminder_enabled", settings.enabled},
                {"daily_note_reminder_time", formatTimeOfDay(settings.time).toStdString()}};
}

Json deadlineJson(const DeadlineReminderSettings &settings)
{
    return Json{{"notify_deadline_reminders", settings.enabled},
                {"deadline_reminder_time", formatTimeOfDay(settings.time).toStdString()},
                {"deadline_reminder_days_before", settings.daysBefore}};
}

// One bad entry discards the whole list: "10", "x" gives {0}, not {10}. A stored empty list stays
// empty, which differs from no list at all, where the answer is {0}.
std::vector<int> readOffsetsMirror(Ref &ref)
{
    const std::vector<int> fallback{0};
    const auto stored = readPreferenceMirror<std::optional<QStringList>>(
        ref, kOffsetsMirror, std::nullopt,
        [](PreferenceStore &store) -> std::optional<std::optional<QStringList>> {
            return store.getStringList(kOffsetsMirror);
        });
    if (!stored)
        return fallback;
    std::vector<int> offsets;
    for (const QString &text : *stored) {
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok) {
            logLine(QStringLiteral("[DefaultReminderOffsets] Mirror parse failed: \"") + text +
                    QStringLiteral("\" is not an integer"));
            return fallback;
        }
        offsets.push_back(value);
    }
    return offsets;
}

// The parameters are taken by value so that they live in the coroutine's frame; references could
// dangle once it suspends. Both lambdas copy the texts for the same reason.
QCoro::Task<> writeOffsetsMirror(Ref ref, std::vector<int> offsets)
{
    QStringList texts;
    for (int offset : offsets)
        texts.append(QString::number(offset));
    co_await writePreferenceMirror(
        std::move(ref), kOffsetsMirror,
        [texts](PreferenceStore &store) { return store.getStringList(kOffsetsMirror) == texts; },
        [texts](PreferenceStore &store) { return store.setValue(kOffsetsMirror, texts); });
}

QCoro::Task<> writeJsonMirror(Ref ref, QString key, Json object)
{
    co_await writeStringPreference(std::move(ref), std::move(key), dumpJsonString(object));
}

} // namespace

TimeOfDay parseTimeOfDay(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    return TimeOfDay{partOf(parts, 0, 23), partOf(parts, 1, 59)};
}

// Pads both numbers and always writes zero seconds: 8:05 becomes "08:05:00". parseTimeOfDay()
// ignores the third part, so a time within range survives the round trip.
QString formatTimeOfDay(const TimeOfDay &time)
{
    return QStringLiteral("%1:%2:00").arg(time.hour, 2, 10, QLatin1Char('0')).arg(time.minute, 2, 10, QLatin1Char('0'));
}

// The project wins when both ids are given, and an empty id counts as none: area "a1" with an
// empty project gives "area:a1".
QString eventNoteDestinationFor(const std::optional<QString> &areaId, const std::optional<QString> &projectId)
{
    if (projectId && !projectId->isEmpty())
        return QStringLiteral("project:") + *projectId;
    if (areaId && !areaId->isEmpty())
        return QStringLiteral("area:") + *areaId;
    return QStringLiteral("inbox");
}

std::optional<QString> readEventNoteDestination(const Json &document)
{
    if (absent(document, "event_note_destination"))
        return QStringLiteral("inbox");
    if (!document["event_note_destination"].is_string())
        return std::nullopt;
    return QString::fromStdString(document["event_note_destination"].get<std::string>());
}

std::optional<std::vector<int>> readDefaultReminderOffsets(const Json &document)
{
    if (absent(document, "default_reminder_offsets"))
        return std::vector<int>{0};
    const Json &list = document["default_reminder_offsets"];
    if (!list.is_array())
        return std::nullopt;
    std::vector<int> offsets;
    for (const Json &item : list) {
        if (!item.is_number())
            return std::nullopt;
        offsets.push_back(static_cast<int>(item.get<double>()));
    }
    return offsets;
}

// The set sorts the days and drops duplicates, so the cut to four keeps the smallest: {7, 3, 3, 9,
// 0, 1, 5} loses the 9 and the second 3, then the 7, leaving {0, 1, 3, 5}.
std::vector<int> normalisedDeadlineDays(const std::vector<int> &days)
{
    std::set<int> kept;
    for (int day : days)
        if (day >= 0 && day <= 7)
            kept.insert(day);
    std::vector<int> sorted(kept.begin(), kept.end());
    if (sorted.size() > 4)
        sorted.resize(4);
    return sorted;
}

// Anything but an array gives {0, 1}, while an empty array gives no days. A non-numeric item
// throws, which readDeadlineReminderSettings() turns into none.
std::vector<int> deadlineDaysBefore(const Json &list)
{
    if (!list.is_array())
        return {0, 1};
    std::vector<int> days;
    for (const Json &item : list) {
        if (!item.is_number())
            throw std::invalid_argument("deadline_reminder_days_before holds a value that is not a number");
        days.push_back(static_cast<int>(item.get<double>()));
    }
    return normalisedDeadlineDays(days);
}

std::optional<DailyNoteReminderSettings> readDailyNoteReminderSettings(const Json &document)
{
    // One wrongly typed field makes the whole answer none, so a caller never gets settings mixed
    // from read and defaulted halves after a failure.
    try {
        return DailyNoteReminderSettings{boolOr(document, "daily_note_reminder_enabled", false),
                                         timeOr(document, "daily_note_reminder_time", {8, 0})};
    } catch (...) {
        logLine(QStringLiteral("[DailyNoteReminderSettings] Unreadable preferences: ") +
                exceptionMessage(std::current_exception()));
        return std::nullopt;
    }
}

std::optional<DeadlineReminderSettings> readDeadlineReminderSettings(const Json &document)
{
    try {
        // An absent list is passed on as a null value, which deadlineDaysBefore() answers with its
        // default {0, 1}.
        const Json days = absent(document, "deadline_reminder_days_before") ? Json() : document["deadline_reminder_days_before"];
        return DeadlineReminderSettings{boolOr(document, "notify_deadline_reminders", true),
                                        timeOr(document, "deadline_reminder_time", {9, 0}), deadlineDaysBefore(days)};
    } catch (...) {
        logLine(QStringLiteral("[DeadlineReminderSettings] Unreadable preferences: ") +
                exceptionMessage(std::current_exception()));
        return std::nullopt;
    }
}

// The entries are matched by position: name, mirror key, document reader, mirror reader, mirror
// writer, encoder. The mirror's default "inbox" is the same as the document reader's.
const NotifierProvider<SyncedPreferenceNotifier<QString>> eventNoteDestinationProvider =
    syncedPreferenceProvider<QString>({
        QStringLiteral("eventNoteDestinationProvider"),
        kEventNoteKey,
        readEventNoteDestination,
        [](Ref &ref) { return readStringPreference(ref, kEventNoteKey).value_or(QStringLiteral("inbox")); },
        [](Ref ref, QString destination) { return writeStringPreference(std::move(ref), kEventNoteKey, destination); },
        [](const QString &destination) { return Json{{"event_note_destination", destination.toStdString()}}; },
    });

const NotifierProvider<SyncedPreferenceNotifier<std::vector<int>>> defaultReminderOffsetsSettingProvider =
    syncedPreferenceProvider<std::vector<int>>({
        QStringLiteral("defaultReminderOffsetsSettingProvider"),
        kOffsetsMirror,
        readDefaultReminderOffsets,
        readOffsetsMirror,
        writeOffsetsMirror,
        [](const std::vector<int> &offsets) { return Json{{"default_reminder_offsets", offsets}}; },
    });

const NotifierProvider<SyncedPreferenceNotifier<DailyNoteReminderSettings>> dailyNoteReminderSettingsProvider =
    syncedPreferenceProvider<DailyNoteReminderSettings>({
        QStringLiteral("dailyNoteReminderSettingsProvider"),
        kDailyMirror,
        readDailyNoteReminderSettings,
        [](Ref &ref) {
            // A missing mirror, unreadable text and a wrongly typed field all end in
            // default-constructed settings, so this reader always has a value to give.
            const auto stored = mirrorObject(ref, kDailyMirror,
                                             QStringLiteral("[DailyNoteReminderSettings] Mirror parse failed: "));
            return (stored ? readDailyNoteReminderSettings(*stored) : std::nullopt).value_or(DailyNoteReminderSettings{});
        },
        [](Ref ref, DailyNoteReminderSettings settings) {
            return writeJsonMirror(std::move(ref), kDailyMirror, dailyNoteJson(settings));
        },
        dailyNoteJson,
    });

// deadlineJson() writes the days as given; the range, order and limit of four are applied when
// they are read back, from the mirror as well as from the document.
const NotifierProvider<SyncedPreferenceNotifier<DeadlineReminderSettings>> deadlineReminderSettingsProvider =
    syncedPreferenceProvider<DeadlineReminderSettings>({
        QStringLiteral("deadlineReminderSettingsProvider"),
        kDeadlineMirror,
        readDeadlineReminderSettings,
        [](Ref &ref) {
            const auto stored = mirrorObject(ref, kDeadlineMirror,
                                             QStringLiteral("[DeadlineReminderSettings] Mirror parse failed: "));
            return (stored ? readDeadlineReminderSettings(*stored) : std::nullopt).value_or(DeadlineReminderSettings{});
        },
        [](Ref ref, DeadlineReminderSettings settings) {
            return writeJsonMirror(std::move(ref), kDeadlineMirror, deadlineJson(settings));
        },
        deadlineJson,
    });

} // namespace quellory
