/*
 * Presents the calendar events of one day as a row model and carries out the actions offered on
 * each event. It listens to the event, dismissal and note providers, and any change rebuilds the
 * rows from freshly read values. Actions take an event id, look it up again and pass the work to a
 * provider. A dismissal therefore comes back to the rows through the provider, not by a direct
 * edit. The menu runs as a detached coroutine that tolerates the section being destroyed while the
 * menu is open.
 */
#include "features/tasks/daysections/day_events_section.h"

#include "core/time/date_labels.h"
#include "ui/actions/task_list_dialogs.h"
#include "core/items/lists/task_list_providers.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"

namespace quellory {

namespace {

const QHash<int, QByteArray> kEventRoles = {
    {DayEventsSection::TitleRole, "title"},         {DayEventsSection::TimeTextRole, "timeText"},
    {DayEventsSection::AllDayRole, "allDay"},       {DayEventsSection::DismissedRole, "dismissed"},
    {DayEventsSection::DeclinedRole, "declined"},   {DayEventsSection::NoteIdRole, "noteId"},
    {DayEventsSection::ColorRole, "calendarColor"},
};

// A value that comes together with an error does not count, so the section hides rather than shows
// doubtful events.
template <class T> bool loaded(const AsyncValue<T> &value)
{
    return value.hasValue() && !value.hasError();
}

QString timeText(const GoogleCalendarEvent &event)
{
    if (isAllDayEvent(event))
        return QStringLiteral("ALL DAY");
    const auto start = eventStartTime(event);
    // Dashes stand for a start that is missing or cannot be parsed.
    return start ? formatClockTime(start->toLocal()) : QStringLiteral("--:--");
}

} // namespace

DayEventsSection::DayEventsSection(ProviderContainer &container, Day day, QObject *parent)
    : QObject(parent), m_container(container), m_day(day), m_events(kEventRoles, this)
{
    watch();
}

DayEventsSection::DayEventsSection(ProviderContainer &container, QDate upcomingDay, QObject *parent)
    : QObject(parent), m_container(container), m_day(Day::upcoming), m_upcomingDay(upcomingDay),
      m_events(kEventRoles, this)
{
    watch();
}

DayEventsSection::~DayEventsSection()
{
    // The listeners call rebuild() through `this`, so they are dropped before the other members
    // are destroyed.
    m_watches.clear();
}

void DayEventsSection::watch()
{
    // Generic parameters let one lambda serve providers of different value types. The values
    // passed in are ignored, since rebuild() reads what it needs itself.
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    if (m_day == Day::upcoming) {
        m_watches.push_back(holdSubscription(m_container.listen(upcomingEventsProvider, changedAny)));
    } else {
        m_watches.push_back(holdSubscription(m_container.listen(googleCalendarConnectedProvider, changedAny)));
        m_watches.push_back(holdSubscription(m_container.listen(
            m_day == Day::today ? todayEventsProvider : tomorrowEventsProvider, changedAny)));
    }
    m_watches.push_back(holdSubscription(m_container.listen(dismissedEventsProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(eventNoteMapProvider, changedAny)));
    // Fills the rows once at the start, so they do not have to wait for a provider to change.
    rebuild();
}

// None means the section is not shown at all. For today and tomorrow an empty list is still
// returned, so the section stays visible with its empty text; an upcoming day without events gives
// none.
std::optional<EventList> DayEventsSection::currentEvents() const
{
    if (m_day == Day::upcoming) {
        const auto byDay = m_container.read(upcomingEventsProvider);
        const auto found = byDay.find(m_upcomingDay);
        if (found == byDay.end() || found->second.empty())
            return std::nullopt;
        return found->second;
    }
    const auto connected = m_container.read(googleCalendarConnectedProvider);
    const auto events = m_container.read(m_day == Day::today ? todayEventsProvider : tomorrowEventsProvider);
    // The order matters: value() is asked only after loaded() has confirmed that there is one.
    if (!loaded(connected) || !connected.value() || !loaded(events))
        return std::nullopt;
    return events.value();
}

QString DayEventsSection::emptyText() const
{
    switch (m_day) {
    case Day::today:
        return QStringLiteral("No events today");
    case Day::tomorrow:
        return QStringLiteral("No events tomorrow");
    case Day::upcoming:
        // An upcoming day without events is not shown, so it needs no text.
        break;
    }
    return {};
}

void DayEventsSection::rebuild()
{
    const std::optional<EventList> events = currentEvents();
    m_shown = events.has_value();
    // Kept beside the rows because the actions need the full event, such as its link and start,
    // which the rows do not carry.
    m_current = m_shown ? orderedEvents(*events) : EventList{};

    const QStringList dismissed = m_container.read(dismissedEventsProvider);
    const auto notes = m_container.read(eventNoteMapProvider);
    std::vector<KeyedItem> items;
    for (const auto &event : m_current) {
        // A repeated identifier would make the rows ambiguous; the first one stands.
        if (std::ranges::any_of(items, [&](const KeyedItem &item) { return item.key == event.id; }))
            continue;
        const auto note = notes.find(event.id);
        // The row gets a colour only when the event is marked as overridden and has one; otherwise
        // the role holds an empty string.
        const bool ownColour = event.colorOverridden && event.calendarColor;
        items.push_back({event.id,
                         {{TitleRole, eventTitle(event)},
                          {TimeTextRole, timeText(event)},
                          {AllDayRole, isAllDayEvent(event)},
                          {DismissedRole, dismissed.contains(event.id)},
                          {DeclinedRole, isDeclinedBySelf(event)},
                          {NoteIdRole, note == notes.end() ? QString() : note->second},
                          {ColorRole, ownColour ? *event.calendarColor : QString()}}});
    }
    m_events.setItems(std::move(items));
    // Emitted last, so a handler finds the shown flag, the events and the rows already in step.
    emit changed();
}

// Returns the first match, which is the event the row was built from when an id is repeated. None
// when the event has left the list since the caller got its id.
std::optional<GoogleCalendarEvent> DayEventsSection::eventById(const QString &eventId) const
{
    for (const auto &event : m_current) {
        if (event.id == eventId)
            return event;
    }
    return std::nullopt;
}

void DayEventsSection::dismiss(const QString &eventId)
{
    // No rebuild is needed here: the notifier publishes its new list, and the listener set up in
    // watch() refreshes the rows.
    m_container.notifier(dismissedEventsProvider).dismiss(eventId);
}

void DayEventsSection::restore(const QString &eventId)
{
    m_container.notifier(dismissedEventsProvider).restore(eventId);
}

void DayEventsSection::createMeetingNote(const QString &eventId)
{
    if (const auto event = eventById(eventId))
        m_container.read(createMeetingNoteFromEventProvider)(*event);
}

void DayEventsSection::openNote(const QString &eventId)
{
    // Looked up at the time of the call, so an event whose note has gone does nothing.
    const auto notes = m_container.read(eventNoteMapProvider);
    const auto note = notes.find(eventId);
    if (note != notes.end())
        m_container.read(openNoteByIdProvider)(note->second);
}

void DayEventsSection::openLink(const QString &eventId)
{
    const auto event = eventById(eventId);
    // Both a missing and an empty link are ignored.
    if (event && event->htmlLink && !event->htmlLink->isEmpty())
        m_container.read(openLinkInBrowserProvider)(*event->htmlLink);
}

void DayEventsSection::openInCalendar(const QString &eventId)
{
    const auto event = eventById(eventId);
    if (!event)
        return;
    const QDate fallback = m_upcomingDay.isValid() ? m_upcomingDay : m_container.read(todayAnchorProvider);
    // The fallback is used only when the event's own start gives no valid day.
    const QDate day = eventStartDay(*event).value_or(fallback);
    // The day is handed over before the route changes, so it is already chosen when the calendar
    // opens.
    m_container.read(calendarOpenDayProvider)(day);
    m_container.read(navigateProvider)(QStringLiteral("/calendar"));
}

// Pairs of entry name and label. runMenuEntry compares these names, so a renamed or added entry
// must be changed in both places.
QList<QPair<QString, QString>> DayEventsSection::menuEntries(const QString &eventId) const
{
    const bool hasNote = m_container.read(eventNoteMapProvider).contains(eventId);
    const bool dismissed = m_container.read(dismissedEventsProvider).contains(eventId);
    QList<QPair<QString, QString>> entries{
        {QStringLiteral("note"), hasNote ? QStringLiteral("Open meeting note") : QStringLiteral("Create meeting note")},
        {QStringLiteral("external"), QStringLiteral("Open in Google Calendar")},
    };
    // Restore replaces Dismiss only when the event is dismissed and this section offers restoring.
    if (dismissed && offersRestore())
        entries.append({QStringLiteral("restore"), QStringLiteral("Restore")});
    else
        entries.append({QStringLiteral("dismiss"), QStringLiteral("Dismiss for today")});
    return entries;
}

void DayEventsSection::runMenuEntry(const QString &eventId, const QString &name)
{
    if (name == u"note") {
        // Asked again rather than remembered from menuEntries, because a note may have been made
        // or removed while the menu was open.
        if (m_container.read(eventNoteMapProvider).contains(eventId))
            openNote(eventId);
        else
            createMeetingNote(eventId);
    } else if (name == u"external") {
        openLink(eventId);
    } else if (name == u"dismiss") {
        dismiss(eventId);
    } else if (name == u"restore") {
        restore(eventId);
    }
}

void DayEventsSection::showMenu(const QString &eventId, QPointF scenePosition)
{
    // Detached, so the call returns at once; the guarded pointer lets the coroutine notice when
    // the section is destroyed.
    detach(pickFromMenu(QPointer<DayEventsSection>(this), eventId, scenePosition), QStringLiteral("DayEventsSection"));
}

// Works on `self` and its own copies of the id and position, so nothing it uses after the wait
// belongs to the caller.
QCoro::Task<> DayEventsSection::pickFromMenu(QPointer<DayEventsSection> self, QString eventId, QPointF at)
{
    if (!self)
        co_return;
    std::vector<ChoiceMenuOption> options;
    for (const auto &[name, label] : self->menuEntries(eventId)) {
        ChoiceMenuOption option;
        option.name = name;
        option.label = label;
        options.push_back(std::move(option));
    }
    // Held in a local, so the function stays alive through the wait even if the section does not.
    const ShowChoiceMenu show = self->m_container.read(showChoiceMenuProvider);
    const std::optional<QString> chosen = co_await show(QRectF(at, QSizeF()), std::move(options), std::nullopt, QString());
    // The section may have gone while the menu was open, and closing the menu without a choice
    // gives none; either way nothing runs.
    if (self && chosen)
        self->runMenuEntry(eventId, *chosen);
}

} // namespace quellory
