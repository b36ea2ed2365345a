/*
 * Turns a list of calendar events into the reminders to schedule for them. A first pass selects
 * the events, works out each firing time and keeps the soonest ones up to a cap; a second pass
 * gives each of these its notification id, title and text. The provider at the end supplies the
 * fetch of a week's events, which by default yields none.
 */
#include "features/reminders/public/event_reminders.h"

#include "platform/providers/seams.h"

#include <algorithm>

namespace quellory {

namespace {

// Looks only at the attendee entry marked as the user; other people declining does not matter, and
// an event without attendees counts as not declined.
bool declinedByUser(const GoogleCalendarEvent &event)
{
    if (!event.attendees)
        return false;
    return std::any_of(event.attendees->begin(), event.attendees->end(), [](const auto &attendee) {
        return attendee && attendee->isSelf.value_or(false) && attendee->responseStatus == u"declined";
    });
}

std::optional<DateTime> startOf(const GoogleCalendarEvent &event)
{
    if (!event.start)
        return std::nullopt;
    const auto &text = event.start->dateTime ? event.start->dateTime : event.start->date;
    return text ? DateTime::tryParse(*text) : std::nullopt;
}

QCoro::Task<std::vector<GoogleCalendarEvent>> noWeekEvents(QDate, QDate)
{
    co_return std::vector<GoogleCalendarEvent>{};
}

} // namespace

// Each candidate points into the given events, so that vector must outlive the result and stay
// unchanged meanwhile.
std::vector<EventReminderCandidate> eventReminderCandidates(const std::vector<GoogleCalendarEvent> &events,
                                                            int offsetMinutes, const DateTime &now)
{
    std::vector<EventReminderCandidate> kept;
    for (const GoogleCalendarEvent &event : events) {
        // An event with a date but no time of day lasts all day and gets no reminder.
        if (!event.start || (event.start->date && !event.start->dateTime) || declinedByUser(event))
            continue;
        const auto start = startOf(event);
        if (!start)
            continue;
        // With an offset of 10, an event at 10:00 fires at 09:50; if it is 09:50 already, the
        // event is dropped, as the firing time must lie strictly ahead.
        const DateTime fireAt = start->subtract(std::chrono::minutes(offsetMinutes));
        if (fireAt.isAfter(now))
            kept.push_back({&event, fireAt});
    }
    // Sorting comes before the cut, so the cap drops the latest reminders; events with equal times
    // keep their given order.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto &a, const auto &b) { return a.fireAt.isBefore(b.fireAt); });
    if (kept.size() > std::size_t(kEventReminderCap))
        kept.resize(kEventReminderCap);
    return kept;
}

std::vector<ScheduledReminder> eventReminders(const std::vector<GoogleCalendarEvent> &events, int offsetMinutes,
                                              const DateTime &now)
{
    std::vector<ScheduledReminder> reminders;
    for (const EventReminderCandidate &candidate : eventReminderCandidates(events, offsetMinutes, now)) {
        const GoogleCalendarEvent &event = *candidate.event;
        const QString title = event.summary ? event.summary->trimmed() : QString();
        // The offset is part of the key, so the same event at another offset is keyed as a
        // different notification. A title of blanks alone counts as missing.
        reminders.push_back({reminderNotificationId(ReminderKind::event, event.id + u'_' + QString::number(offsetMinutes)),
                             event.id, title.isEmpty() ? QStringLiteral("Untitled event") : title,
                             eventStartsText(event.location, offsetMinutes), candidate.fireAt, std::nullopt});
    }
    return reminders;
}

const Provider<WeekEventsFetch> weekEventsProvider(QStringLiteral("weekEventsProvider"),
                                                   [](Ref &) { return WeekEventsFetch(noWeekEvents); });
const SeamRegistration weekEventsSeam(weekEventsProvider, "s28");

} // namespace quellory
