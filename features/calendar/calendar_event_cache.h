#pragma once

// The events of every time window the application fetched, one JSON text per window in the user's
// local database ("calendar_windows"), so the calendar shows something at once and while the service
// cannot be reached. The 32 windows written most recently are kept.

#include "core/model/habits_goals_calendar.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <optional>
#include <vector>

namespace quellory {

class EntityCache;

class CalendarEventCache {
public:
    CalendarEventCache(QPointer<EntityCache> store, std::optional<QString> scope);

    // Start and end in milliseconds since the epoch joined by "_".
    static QString windowKey(const DateTime &start, const DateTime &end);
    // The cache's user is the store's current one.
    bool isEnabled() const;
    // The window's events; none when not cached or unreadable (logged).
    QCoro::Task<std::optional<std::vector<GoogleCalendarEvent>>> read(DateTime start, DateTime end);
    // Stores the window as the newest and prunes, on the store's writer queue for `generation` (the
    // store skips it once the generation moved on). A failure the queue reports reaches the caller.
    QCoro::Task<> write(DateTime start, DateTime end, std::vector<GoogleCalendarEvent> events, quint64 generation);
    // Deletes every cached window, whatever user the cache was made for.
    QCoro::Task<> clear();

    EntityCache *store() const;

private:
    QPointer<EntityCache> m_store;
    std::optional<QString> m_scope;
};

extern const Provider<std::shared_ptr<CalendarEventCache>> calendarEventCacheProvider;

} // namespace quellory
