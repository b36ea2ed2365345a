/*
 * Turns one block of stream text into a typed event. parseSseChunk() gathers the data lines and
 * parses them as JSON, then parseRealtimeEvent() chooses the event by its "type" and lets the
 * helpers read the fields. Text that is not a JSON object is logged, while an unknown type or a
 * missing required field gives no event silently. Standard exceptions from parsing are caught
 * here, so a broken block does not end the stream.
 */
#include "core/sync/realtime/realtime_event.h"

#include "platform/json/json.h"
#include "platform/log/log.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

#include <stdexcept>

namespace quellory {

namespace {

// A field of the wrong type counts as missing: {"title": 5} gives nothing for "title".
std::optional<QString> stringField(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

QString textOrEmpty(const Json &object, const char *key)
{
    return stringField(object, key).value_or(QString());
}

std::optional<DateTime> fireTime(const Json &object)
{
    const auto text = stringField(object, "fire_at");
    if (!text)
        return std::nullopt;
    const auto parsed = DateTime::tryParse(QStringView(*text));
    if (!parsed)
        return std::nullopt;
    return parsed->toUtc();
}

bool isCalendarDate(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("\\A[0-9]{4}-[0-9]{2}-[0-9]{2}\\z"));
    // Both checks are needed: 2023-02-30 has the right shape but is no date. The \z anchor also
    // refuses a trailing line break.
    return shape.match(text).hasMatch() && QDate::fromString(text, Qt::ISODate).isValid();
}

std::optional<RealtimeEvent> reminder(const Json &object, std::optional<QString> kind,
                                      std::optional<QString> identifier)
{
    const auto fireAt = fireTime(object);
    // Kind, identifier and time are required; title and body fall back to empty text.
    if (!kind || !identifier || !fireAt)
        return std::nullopt;
    return RealtimeReminder{*kind, *identifier, textOrEmpty(object, "title"), textOrEmpty(object, "body"),
                            *fireAt};
}

std::optional<QString> dailyNoteDate(const Json &object)
{
    auto date = stringField(object, "daily_note_date");
    if (date && isCalendarDate(*date))
        return date;
    return std::nullopt;
}

RealtimeSyncInvalidation syncInvalidation(const Json &object)
{
    RealtimeSyncInvalidation event;
    if (const auto it = object.find("entities"); it != object.end() && it->is_array()) {
        for (const auto &entity : *it) {
            // Entries that are not strings are skipped. If no string is left, or "entities" is
            // missing or no array, the set stays empty and the event means everything.
            if (entity.is_string())
                event.entities.insert(QString::fromStdString(entity.get<std::string>()));
        }
    }
    event.device = stringField(object, "device");
    return event;
}

} // namespace

std::optional<RealtimeEvent> parseRealtimeEvent(const Json &object)
{
    if (!object.is_object())
        return std::nullopt;
    const auto type = stringField(object, "type");
    if (!type)
        return std::nullopt;
    if (*type == u"reminder")
        return reminder(object, stringField(object, "entity_type"), stringField(object, "entity_id"));
    // The date serves as the identifier here, so an invalid date discards the reminder.
    if (*type == u"daily_note_reminder")
        return reminder(object, QStringLiteral("daily_note"), dailyNoteDate(object));
    if (*type == u"sync_invalidate")
        return syncInvalidation(object);
    if (*type == u"update_available") {
        // Only the presence of a string is required; its value is not compared with anything.
        if (!stringField(object, "platform"))
            return std::nullopt;
        return RealtimeUpdateAvailable{};
    }
    if (*type == u"notice_changed")
        return RealtimeNoticeChanged{};
    if (*type == u"preferences_changed")
        return RealtimePreferencesChanged{};
    return std::nullopt;
}

std::optional<RealtimeEvent> parseSseChunk(const QString &block)
{
    if (block.trimmed().isEmpty())
        return std::nullopt;
    QStringList data;
    const auto lines = block.split(QLatin1Char('\n'));
    for (const auto &line : lines) {
        if (line.startsWith(QLatin1Char(':')))
            continue;
        // The longer prefix is tested first so that one space after the colon is removed: "data:
        // x" and "data:x" both give "x", and "data:  x" keeps one space.
        if (line.startsWith(QLatin1String("data: ")))
            data.append(line.mid(6));
        else if (line.startsWith(QLatin1String("data:")))
            data.append(line.mid(5));
    }
    const QString joined = data.join(QLatin1Char('\n'));
    // Blocks with only comments or other fields end here without a log line.
    if (joined.isEmpty())
        return std::nullopt;
    try {
        const Json object = parseJson(joined);
        // Caught just below, so a valid JSON array or number is logged like malformed text.
        if (!object.is_object())
            throw std::invalid_argument("the event is not a JSON object");
        return parseRealtimeEvent(object);
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[Realtime] SSE parse error: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

} // namespace quellory
