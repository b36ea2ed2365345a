#pragma once

#include "core/time/date_time.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <variant>

namespace quellory {

// A reminder that fell due on the service ("reminder" and "daily_note_reminder").
struct RealtimeReminder {
    QString kind;
    QString identifier;
    QString title;
    QString body;
    DateTime fireAt; // UTC
    friend bool operator==(const RealtimeReminder &, const RealtimeReminder &) = default;
};

// Data changed elsewhere; an empty set of collections means "everything".
struct RealtimeSyncInvalidation {
    std::set<QString> entities;
    std::optional<QString> device;
    friend bool operator==(const RealtimeSyncInvalidation &, const RealtimeSyncInvalidation &) = default;
};

struct RealtimeUpdateAvailable {
    friend bool operator==(const RealtimeUpdateAvailable &, const RealtimeUpdateAvailable &) = default;
};
struct RealtimeNoticeChanged {
    friend bool operator==(const RealtimeNoticeChanged &, const RealtimeNoticeChanged &) = default;
};
struct RealtimePreferencesChanged {
    friend bool operator==(const RealtimePreferencesChanged &, const RealtimePreferencesChanged &) = default;
};

using RealtimeEvent = std::variant<RealtimeReminder, RealtimeSyncInvalidation, RealtimeUpdateAvailable,
                                   RealtimeNoticeChanged, RealtimePreferencesChanged>;

// The event one JSON object describes, by its "type"; none for an unknown type or missing fields.
std::optional<RealtimeEvent> parseRealtimeEvent(const nlohmann::ordered_json &object);

// One event block of the stream (its lines joined by "\n"): the "data:" lines joined and decoded as
// a JSON object. Blocks without data give none; undecodable ones are logged and give none.
std::optional<RealtimeEvent> parseSseChunk(const QString &block);

} // namespace quellory
