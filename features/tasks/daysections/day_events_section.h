#pragma once

// The events of one day on a day screen: shown only while a calendar is connected and the day's
// events have loaded (no space while loading, failed or disconnected). Each row knows whether it is
// dismissed for today and which note is linked to it; the five actions act on an event by id.
// A day of Next 7 Days shows its events from the upcoming map only when it has some, with no empty
// text and no restore.

#include "features/tasks/public/calendar_day_providers.h"
#include "platform/ui/keyed_list_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QPointF>

namespace quellory {

class DayEventsSection : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QObject *events READ eventModel CONSTANT)
    Q_PROPERTY(bool offersRestore READ offersRestore CONSTANT)

public:
    enum class Day { today, tomorrow, upcoming };
    enum Role {
        TitleRole = KeyedListModel::KeyRole + 1,
        TimeTextRole, // "ALL DAY", the start time, or "--:--"
        AllDayRole,
        DismissedRole,
        DeclinedRole,
        NoteIdRole, // empty when no note is linked
        ColorRole,  // the calendar colour when it overrides, else empty
    };

    DayEventsSection(ProviderContainer &container, Day day, QObject *parent = nullptr);
    // One day of the upcoming events.
    DayEventsSection(ProviderContainer &container, QDate upcomingDay, QObject *parent = nullptr);
    ~DayEventsSection() override;

    bool shown() const { return m_shown; }
    QString emptyText() const;
    bool empty() const { return m_events.count() == 0; }
    KeyedListModel *events() { return &m_events; }
    QObject *eventModel() { return &m_events; }
    bool offersRestore() const { return m_day != Day::upcoming; }

    Q_INVOKABLE void dismiss(const QString &eventId);
    Q_INVOKABLE void restore(const QString &eventId);
    Q_INVOKABLE void createMeetingNote(const QString &eventId);
    // Opens the linked note; nothing when the event has none.
    Q_INVOKABLE void openNote(const QString &eventId);
    Q_INVOKABLE void openLink(const QString &eventId);
    // Focuses the calendar on the event's start day (today without a start) and goes to "/calendar".
    Q_INVOKABLE void openInCalendar(const QString &eventId);
    // The row's menu at `scenePosition` (window coordinates): "Create meeting note" or "Open meeting
    // note", "Open in Google Calendar", then "Dismiss for today" or "Restore" ("Dismiss for today"
    // only on a day of the coming days).
    Q_INVOKABLE void showMenu(const QString &eventId, QPointF scenePosition);
    // The menu's entries for the event, as names and labels.
    QList<QPair<QString, QString>> menuEntries(const QString &eventId) const;
    // Runs the menu entry `name` for the event.
    void runMenuEntry(const QString &eventId, const QString &name);

signals:
    void changed();

private:
    void watch();
    // The day's events, or none while they are not to be shown.
    std::optional<EventList> currentEvents() const;
    void rebuild();
    std::optional<GoogleCalendarEvent> eventById(const QString &eventId) const;
    static QCoro::Task<> pickFromMenu(QPointer<DayEventsSection> self, QString eventId, QPointF at);

    ProviderContainer &m_container;
    Day m_day;
    QDate m_upcomingDay;
    bool m_shown = false;
    EventList m_current;
    KeyedListModel m_events;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
