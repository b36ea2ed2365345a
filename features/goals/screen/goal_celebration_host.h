#pragma once

// Shows the celebration that the goal mutations set, above every screen: while one is set, the card's
// texts and figures follow it (a copy with the XP result changes the texts, not the card's timing);
// once the card has faded out the celebration is cleared. The card's timing is GoalCelebrationState.

#include "features/goals/public/goal_mutations.h"
#include "ui/widgets/goal_celebration_state.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>

namespace quellory {

class FrameScheduler;

struct GoalCelebrationHostSeams {
    Scheduler *scheduler = nullptr;
    FrameScheduler *frames = nullptr;
    std::function<bool()> reducedMotion;
};

// The figures of the card's stats row: "value", "text", "caption".
QVariantList celebrationStats(const GoalCelebration &celebration, const std::optional<GoalTaskProgress> &tasks,
                              const std::vector<Goal> &subgoals);

class GoalCelebrationHostModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    // A new card for each celebration; none while none is shown.
    Q_PROPERTY(quellory::GoalCelebrationState *card READ card NOTIFY shownChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QVariantList stats READ stats NOTIFY changed)
    // "Set Mar 1 · Achieved Mar 11".
    Q_PROPERTY(QString datesText READ datesText NOTIFY changed)
    // "+1,250 XP", or empty without XP.
    Q_PROPERTY(QString xpText READ xpText NOTIFY changed)
    Q_PROPERTY(bool leveledUp READ leveledUp NOTIFY changed)
    // "Goal achieved. <title>. <summary>" once the stats show.
    Q_PROPERTY(QString accessibleText READ accessibleText NOTIFY changed)

public:
    GoalCelebrationHostModel(ProviderContainer &container, GoalCelebrationHostSeams seams, QObject *parent = nullptr);
    ~GoalCelebrationHostModel() override;

    bool shown() const { return m_celebration.has_value(); }
    GoalCelebrationState *card() const { return m_card; }
    QString title() const { return m_celebration ? m_celebration->goalTitle : QString(); }
    QVariantList stats() const { return m_stats; }
    QString datesText() const;
    QString xpText() const;
    bool leveledUp() const { return m_celebration && m_celebration->leveledUp; }
    QString accessibleText() const;

    // The card faded out: the celebration is cleared.
    Q_INVOKABLE void finish();

signals:
    void shownChanged();
    void changed();

private:
    void follow(const std::optional<GoalCelebration> &celebration);
    void refreshFigures();

    ProviderContainer &m_container;
    GoalCelebrationHostSeams m_seams;
    std::optional<GoalCelebration> m_celebration;
    std::optional<GoalTaskProgress> m_tasks;
    std::vector<Goal> m_subgoals;
    QVariantList m_stats;
    QPointer<GoalCelebrationState> m_card;
    std::vector<std::shared_ptr<void>> m_watches;
    std::vector<std::shared_ptr<void>> m_figureWatches;
};

} // namespace quellory
