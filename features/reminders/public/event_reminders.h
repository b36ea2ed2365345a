#pragma once

// Calendar-event reminders: one local notification a set number of minutes before each upcoming
// timed event of the coming week that the user has not declined, the 20 earliest.

#include "core/model/habits_goals_calendar.h"
#include "core/types/scheduled_reminder.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QDate>

#include <functional>
#include <vector>

namespace quellory {

inline constexpr int kEventReminderCap = 20;
// Runs after sync cycles wait this long since the last one that did the work.
inline constexpr auto kEventReminderThrottle = std::chrono::seconds(300);

struct EventReminderCandidate {
    const GoogleCalendarEvent *event = nullptr;
    DateTime fireAt;
};

// Timed, not declined by the user, firing after now: earliest first, at most 20.
std::vector<EventReminderCandidate> eventReminderCandidates(const std::vector<GoogleCalendarEvent> &events,
                                                            int offsetMinutes, const DateTime &now);
// The reminders of the candidates, in their order.
std::vector<ScheduledReminder> eventReminders(const std::vector<GoogleCalendarEvent> &events, int offsetMinutes,
                                              const DateTime &now);

// The events from one day up to (not including) another, as the calendar reads them; fails when
// they cannot be read. None at all until the calendar is bound.
using WeekEventsFetch = std::function<QCoro::Task<std::vector<GoogleCalendarEvent>>(QDate from, QDate to)>;
extern const Provider<WeekEventsFetch> weekEventsProvider;

} // namespace quellory
