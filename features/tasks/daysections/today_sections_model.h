#pragma once

// The day sections of the Today list, for its QML view: today's events, the Looking Back bar, today's
// note card and the Habits group, with the habit refreshes Today runs on open and on a new day
// and the memory reload its pull-to-refresh adds.

#include "features/tasks/daysections/day_events_section.h"
#include "features/tasks/public/habits_today.h"
#include "features/tasks/public/looking_back_bar.h"
#include "features/tasks/public/today_memory.h"
#include "features/tasks/public/today_note_card.h"

#include <QObject>

#include <memory>

namespace quellory {

class TodaySectionsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject *events READ eventsObject CONSTANT)
    Q_PROPERTY(quellory::TodayHabitsGroup *habits READ habits CONSTANT)
    Q_PROPERTY(bool memoryShown READ memoryShown NOTIFY changed)
    Q_PROPERTY(QString memoryHeadline READ memoryHeadline NOTIFY changed)
    Q_PROPERTY(quellory::LookingBackBarModel *lookingBack READ lookingBack CONSTANT)
    Q_PROPERTY(QString memoryBody READ memoryBody NOTIFY changed)
    Q_PROPERTY(bool dailyNoteShown READ dailyNoteShown NOTIFY changed)
    Q_PROPERTY(quellory::TodayNoteCardModel *noteCard READ noteCard CONSTANT)
    Q_PROPERTY(bool narrowWindow READ narrowWindow WRITE setNarrowWindow NOTIFY changed)
    Q_PROPERTY(bool tasksOpenInPanel READ tasksOpenInPanel WRITE setTasksOpenInPanel NOTIFY changed)

public:
    explicit TodaySectionsModel(ProviderContainer &container, TodayHabitsGroup::CollapseStore collapse = {},
                                QObject *parent = nullptr);
    ~TodaySectionsModel() override;

    DayEventsSection *events() { return &m_events; }
    TodayHabitsGroup *habits() { return &m_habits; }
    LookingBackBarModel *lookingBack() { return &m_lookingBack; }
    QObject *eventsObject() { return &m_events; }

    bool memoryShown() const { return m_memory.has_value(); }
    QString memoryHeadline() const { return m_memory ? m_memory->headline : QString(); }
    QString memoryBody() const { return m_memory ? m_memory->body : QString(); }

    // Today's note card: only while tasks do not open in the side panel (it shows today's note there)
    // and the card has a note to show or is loading one.
    bool dailyNoteShown() const;
    TodayNoteCardModel *noteCard() { return &m_noteCard; }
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
    TodayNoteCardModel m_noteCard;
    LookingBackBarModel m_lookingBack;
    bool m_cardShown = false;
    std::optional<Memory> m_memory;
    bool m_narrow = false;
    bool m_openInPanel = false;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
