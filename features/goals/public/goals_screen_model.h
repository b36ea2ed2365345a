#pragma once

// The goals screen ("/goals"): the active top-level goals as a list of rows or a grid of cards, each
// with its progress, and optionally the completed goals with their figures; the header's view switch,
// sort menu and show-completed switch; cards that complete, reopen, replay the celebration, show
// their sub-goals and are dragged into a manual order.

#include "features/goals/public/goal_mutations.h"

#include <QObject>
#include <QRectF>
#include <QSet>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

// What the screen asks of the window.
struct GoalsScreenSeams {
    // Opens a route over the screen ("/goals/<id>").
    std::function<void(const QString &route)> push;
    // Whether the window draws a route (the goal page); a card opens nothing where it does not.
    std::function<bool(const QString &route)> hasScreen;
    // A menu of (value, label) entries at an anchor (window coordinates); the chosen value or none.
    std::function<QCoro::Task<std::optional<QString>>(QRectF anchor, QList<std::pair<QString, QString>> entries)>
        showMenu;
    // The goal editor for a top-level goal; the created goal, or none when closed without one.
    std::function<QCoro::Task<std::optional<Goal>>()> openEditor;
    // The completion flow's haptic, info toast and failure toast.
    GoalCompletionFeedback feedback;
    // A reopen or order that failed, as a failure toast; a failed order offers Retry.
    std::function<void(std::exception_ptr failure)> showFailure;
    std::function<void(QString message, std::function<void()> retry)> showRetry;
    std::function<void(QString message)> showSuccess;
};

// "3d overdue", "Due today", "Due tomorrow", "5d left", "Mar 30".
QString goalDeadlineText(const DateTime &date);
// "accent" when overdue, "warning" within three days, else "inkMuted".
QString goalDeadlineColor(const DateTime &date);
// 0..3: the step of the four-step sage scale a fraction takes.
int goalProgressStep(double fraction);
// "Nothing else is deleted: ..." for the counts that are known; none when both are known and 0.
struct GoalDeleteConfirmation {
    QString title;
    QString message;
};
std::optional<GoalDeleteConfirmation> goalDeleteConfirmation(std::optional<int> linkedTasks,
                                                             std::optional<int> subgoals);
// The completed goals' figures: done this month, average and fastest days in the making.
struct CompletedGoalFigures {
    int thisMonth = 0;
    int averageDays = 0;
    int fastestDays = 0;
};
CompletedGoalFigures completedGoalFigures(const std::vector<Goal> &completed, const DateTime &now);

class GoalsScreenModel : public QObject {
    Q_OBJECT
    // "loading", "failed" or "ready".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString failureText READ failureText NOTIFY changed)
    // "list" or "grid".
    Q_PROPERTY(QString viewMode READ viewMode NOTIFY changed)
    // "Sort" under manual order, else the option's label.
    Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY changed)
    Q_PROPERTY(bool sortIsManual READ sortIsManual NOTIFY changed)
    // Each entry: "name", "label", "line", "selected", "group" (the menu's group index).
    Q_PROPERTY(QVariantList sortOptions READ sortOptions NOTIFY changed)
    Q_PROPERTY(bool showCompleted READ showCompleted NOTIFY changed)
    // Each card: "id", "title", "description", "coverUrl", "completed", "typeIcon", "typeLabel", "showProgress",
    // "progress", "progressStep", "statusLine", "metaIcon", "metaText", "metaColor", "statusDotColor",
    // "parentTitle", "subgoalCount", "subgoalText", "expanded", "subgoals" (rows of "id", "title",
    // "statusLine"), "draggable".
    Q_PROPERTY(QVariantList activeGoals READ activeGoals NOTIFY changed)
    Q_PROPERTY(QVariantList completedGoals READ completedGoals NOTIFY changed)
    // "thisMonth", "averageDays", "averageLabel", "fastestDays", "fastestLabel".
    Q_PROPERTY(QVariantMap completedFigures READ completedFigures NOTIFY changed)
    // Whether tapping a card opens the goal's page.
    Q_PROPERTY(bool goalsOpen READ goalsOpen CONSTANT)

public:
    GoalsScreenModel(ProviderContainer &container, GoalsScreenSeams seams, QObject *parent = nullptr);
    ~GoalsScreenModel() override;

    QString state() const { return m_state; }
    QString failureText() const { return m_failureText; }
    QString viewMode() const;
    QString sortLabel() const;
    bool sortIsManual() const;
    QVariantList sortOptions() const;
    bool showCompleted() const;
    QVariantList activeGoals() const { return m_active; }
    QVariantList completedGoals() const { return m_completed; }
    QVariantMap completedFigures() const { return m_figures; }
    bool goalsOpen() const;

    Q_INVOKABLE void setViewMode(const QString &mode);
    Q_INVOKABLE void setSort(const QString &name);
    // The sort menu under the button's rectangle (window coordinates).
    Q_INVOKABLE void openSortMenu(double x, double y, double width, double height);
    Q_INVOKABLE void toggleShowCompleted();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void addGoal();
    Q_INVOKABLE void openGoal(const QString &id);
    // Completes an open goal with its celebration, reopens a completed one.
    Q_INVOKABLE void toggleComplete(const QString &id);
    Q_INVOKABLE void replayCelebration(const QString &id);
    Q_INVOKABLE void toggleSubgoals(const QString &id);
    // A drop of the active card at `from` onto position `to` (list positions).
    Q_INVOKABLE void moveGoal(int from, int to);

signals:
    void changed();

private:
    void rebuild();
    QVariantMap cardOf(const Goal &goal, bool completedGroup, bool draggable) const;
    std::optional<Goal> goal(const QString &id) const;
    static QCoro::Task<> runAdd(QPointer<GoalsScreenModel> self);
    static QCoro::Task<> runSortMenu(QPointer<GoalsScreenModel> self, QRectF anchor);
    static QCoro::Task<> runReopen(QPointer<GoalsScreenModel> self, QString id);
    static QCoro::Task<> runReorder(QPointer<GoalsScreenModel> self, QStringList ids, bool manual);

    ProviderContainer &m_container;
    GoalsScreenSeams m_seams;
    QString m_state = QStringLiteral("loading");
    QString m_failureText;
    QVariantList m_active;
    QVariantList m_completed;
    QVariantMap m_figures;
    QStringList m_activeIds;
    QSet<QString> m_expanded;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
