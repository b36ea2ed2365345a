#pragma once

// The day sections of the Today list, for its QML view: today's events, the Looking Back bar, the
// daily-note bar and the Habits group, with the habit refreshes Today runs on open and on a new day
// and the memory reload its pull-to-refresh adds.

#include "features/tasks/daysections/day_events_section.h"
#include "features/tasks/daysections/habits_today.h"
#include "features/tasks/daysections/today_memory.h"

#include <QObject>

#include <memory>

namespace quellory {

// Whether the daily-note card offers to turn on the daily-note reminder. Seam: no offer until the
// notes feature binds it.
extern const StateProvider<bool> dailyNoteReminderOfferVisibleProvider;

class TodaySectionsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject *events READ eventsObject CONSTANT)
    Q_PROPERTY(quellory::TodayHabitsGroup *habits READ habits CONSTANT)
    Q_PROPERTY(bool memoryShown READ memoryShown NOTIFY changed)
    Q_PROPERTY(QString memoryHeadline READ memoryHeadline NOTIFY changed)
    Q_PROPERTY(QString memoryBody READ memoryBody NOTIFY changed)
    Q_PROPERTY(bool dailyNoteShown READ dailyNoteShown NOTIFY changed)
    Q_PROPERTY(int journalStreak READ journalStreak NOTIFY changed)
    Q_PROPERTY(QString streakText READ streakText NOTIFY changed)
    Q_PROPERTY(bool reminderOffer READ reminderOffer NOTIFY changed)
    Q_PROPERTY(bool narrowWindow READ narrowWindow WRITE setNarrowWindow NOTIFY changed)
    Q_PROPERTY(bool tasksOpenInPanel READ tasksOpenInPanel WRITE setTasksOpenInPanel NOTIFY changed)

public:
    explicit TodaySectionsModel(ProviderContainer &container, TodayHabitsGroup::CollapseStore collapse = {},
                                QObject *parent = nullptr);
    ~TodaySectionsModel() override;

    DayEventsSection *events() { return &m_events; }
    TodayHabitsGroup *habits() { return &m_habits; }
    QObject *eventsObject() { return &m_events; }

    bool memoryShown() const { return m_memory.has_value(); }
    QString memoryHeadline() const { return m_memory ? m_memory->headline : QString(); }
    QString memoryBody() const { return m_memory ? m_memory->body : QString(); }

    // The daily-note bar: only while tasks do not open in the side panel and it has something to say.
    bool dailyNoteShown() const;
    int journalStreak() const { return m_streak; }
    // "N days in a row" from a streak of 2; empty below.
    QString streakText() const;
    bool reminderOffer() const { return m_reminderOffer; }
    bool narrowWindow() const { return m_narrow; }
    void setNarrowWindow(bool narrow);
    bool tasksOpenInPanel() const { return m_openInPanel; }
    void setTasksOpenInPanel(bool openInPanel);

    // Right after the screen opens: the habit refresh (the task refresh is the screen's own).
    Q_INVOKABLE void refreshOnOpen();
    // The step pull-to-refresh adds between re-reading the day and the application-wide refresh.
    Q_INVOKABLE void pullRefresh();

signals:
    void changed();

private:
    void rebuild();

    ProviderContainer &m_container;
    DayEventsSection m_events;
    TodayHabitsGroup m_habits;
    TodayHabitsRefresh m_habitsRefresh;
    std::optional<Memory> m_memory;
    int m_streak = 0;
    bool m_reminderOffer = false;
    bool m_narrow = false;
    bool m_openInPanel = false;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
