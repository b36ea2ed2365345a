/*
 * Turns goal providers and list preferences into ready-made cards, figures and a state word for
 * the goals list, and turns user actions into provider writes and seam calls. rebuild() is the one
 * way in: the subscriptions, the constructor and the sub-goal toggle call it, and it refills the
 * members before it emits changed(). Actions that store a preference or a goal do not edit the
 * cards; the new data comes back through the subscriptions. Work that waits runs in detached
 * coroutines, which hold the model by QPointer because it can be destroyed meanwhile.
 */
#include "features/goals/public/goals_screen_model.h"

#include "core/time/calendar_dates.h"
#include "core/time/date_labels.h"
#include "features/goals/public/goal_format.h"
#include "features/goals/public/goal_words.h"
#include "features/tasks/public/list_preferences.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"
#include "core/api/error_presentation.h"
#include "platform/async/clock.h"
#include "ui/theme/material_icons.h"

#include <QPointer>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace quellory {

namespace {

const QString kViewModeKey = QStringLiteral("goals_view_mode");
const QString kShowCompletedKey = QStringLiteral("goals_show_completed");
constexpr int kCalendarIcon = 0xE916;
// Group numbers matched by position to goalSortEntries(): the first entry stands alone and the
// next eight form pairs. sortOptions() reads one number per entry, so an entry added or moved
// there needs the same change here.
constexpr int kSortGroups[] = {0, 1, 1, 2, 2, 3, 3, 4, 4};

QString goalRoute(const QString &id)
{
    return QStringLiteral("/goals/") + id;
}

QString plural(qsizetype n, const char *one, const char *many)
{
    return QString::number(n) + QLatin1Char(' ') + QString::fromLatin1(n == 1 ? one : many);
}

QString joinClauses(const QStringList &clauses)
{
    // At least one clause is required, because back() on an empty list is invalid;
    // goalDeleteConfirmation() returns before calling this with none. Three clauses a, b and c
    // give "a, b and c".
    if (clauses.size() == 1)
        return clauses.front();
    return clauses.mid(0, clauses.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + clauses.back();
}

std::int64_t daysInMaking(const Goal &goal)
{
    // The floor of 1 makes a goal completed on the day it was created count as one day, and keeps
    // every result clear of the -1 marker used in completedGoalFigures().
    return std::max<std::int64_t>(celebrationDaysInMaking(GoalCelebration::fromGoal(goal, SystemClock::instance())), 1);
}

} // namespace

QString goalDeadlineText(const DateTime &date)
{
    const std::int64_t d = daysFromToday(goalCalendarDay(date));
    if (d < 0)
        return QString::number(-d) + QStringLiteral("d overdue");
    if (d == 0)
        return QStringLiteral("Due today");
    if (d == 1)
        return QStringLiteral("Due tomorrow");
    // Negative, 0 and 1 are handled above, so this covers 2 to 7: 7 gives "7d left", while 8 falls
    // through to the month and day.
    if (d <= 7)
        return QString::number(d) + QStringLiteral("d left");
    const DateTime local = date.toLocal();
    return formatMonthShort(local.month()) + QLatin1Char(' ') + QString::number(local.day());
}

QString goalDeadlineColor(const DateTime &date)
{
    const std::int64_t d = daysFromToday(goalCalendarDay(date));
    if (d < 0)
        return QStringLiteral("accent");
    // Today and the next three days are "warning"; from the fourth day on the colour is muted.
    return d <= 3 ? QStringLiteral("warning") : QStringLiteral("inkMuted");
}

int goalProgressStep(double fraction)
{
    // std::clamp would pass NaN through, and converting NaN to int below is undefined, so it is
    // turned into 0 first.
    const double clamped = std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
    // Gives steps 0 to 3, where an exact quarter belongs to the lower step: 0.25 gives ceil(1) and
    // step 0, 0.26 gives ceil(1.04) = 2 and step 1. The lower bound of 1 matters for a fraction of
    // 0, which would otherwise give -1.
    return std::clamp(int(std::ceil(clamped * 4)), 1, 4) - 1;
}

std::optional<GoalDeleteConfirmation> goalDeleteConfirmation(std::optional<int> linkedTasks,
                                                             std::optional<int> subgoals)
{
    // An absent count gets the open wording "any ...", while a count of 0 adds no clause. With 2
    // sub-goals and 1 linked task the clauses join to "its 2 milestones become top-level goals and
    // its 1 linked task is unlinked".
    QStringList clauses;
    if (!subgoals)
        clauses << QStringLiteral("any milestones become top-level goals");
    else if (*subgoals > 0)
        clauses << QStringLiteral("its ") + plural(*subgoals, "milestone", "milestones") +
                       (*subgoals == 1 ? QStringLiteral(" becomes a top-level goal")
                                       : QStringLiteral(" become top-level goals"));
    if (!linkedTasks)
        clauses << QStringLiteral("any linked tasks are unlinked");
    else if (*linkedTasks > 0)
        clauses << QStringLiteral("its ") + plural(*linkedTasks, "linked task", "linked tasks") +
                       (*linkedTasks == 1 ? QStringLiteral(" is unlinked") : QStringLiteral(" are unlinked"));
    // Reached with an empty list only when both counts are present and not above 0; the answer is
    // then none instead of a confirmation.
    if (clauses.isEmpty())
        return std::nullopt;
    return GoalDeleteConfirmation{QStringLiteral("Delete goal?"),
                                  QStringLiteral("Nothing else is deleted: ") + joinClauses(clauses) +
                                      QStringLiteral(". Anything else linked to it is unlinked too. The goal and "
                                                     "its progress log cannot be brought back.")};
}

CompletedGoalFigures completedGoalFigures(const std::vector<Goal> &completed, const DateTime &now)
{
    CompletedGoalFigures figures;
    // Leaves the default figures in place and keeps the average below from dividing by zero.
    if (completed.empty())
        return figures;
    const DateTime local = now.toLocal();
    std::int64_t total = 0;
    // -1 stands for "no goal seen yet"; real values are at least 1, so the two cannot be confused.
    std::int64_t fastest = -1;
    for (const Goal &goal : completed) {
        // A goal without a completion date is left out of the month's count but still enters the
        // average and the fastest time. Both dates are compared in local time: a completion at
        // 23:30 UTC on 31 March belongs to April where local time is one hour ahead.
        if (goal.completedAt) {
            const DateTime done = goal.completedAt->toLocal();
            if (done.year() == local.year() && done.month() == local.month())
                ++figures.thisMonth;
        }
        const std::int64_t days = daysInMaking(goal);
        total += days;
        fastest = fastest < 0 ? days : std::min(fastest, days);
    }
    // Rounded to the nearest day with halves going up: 1 and 2 days average 1.5 and give 2.
    figures.averageDays = int(std::llround(double(total) / double(completed.size())));
    figures.fastestDays = int(fastest);
    return figures;
}

GoalsScreenModel::GoalsScreenModel(ProviderContainer &container, GoalsScreenSeams seams, QObject *parent)
    : QObject(parent), m_container(container), m_seams(std::move(seams))
{
    // The old and new values are ignored because rebuild() reads all providers again, so one
    // handler serves each subscription.
    const auto changed = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(holdSubscription(container.listen(goalsProvider, changed)));
    m_watches.push_back(holdSubscription(container.listen(topLevelActiveGoalsProvider, changed)));
    m_watches.push_back(holdSubscription(container.listen(completedGoalsProvider, changed)));
    m_watches.push_back(holdSubscription(container.listen(listPreferencesProvider, changed)));
    // Fills the members before the constructor returns, without waiting for a first change.
    rebuild();
}

GoalsScreenModel::~GoalsScreenModel()
{
    // The handlers capture a plain `this`, so the subscriptions are dropped before the other
    // members are destroyed.
    m_watches.clear();
}

QString GoalsScreenModel::viewMode() const
{
    // Any stored value other than "grid" reads as "list", so an unknown word does not reach the
    // view.
    return m_container.read(goalsViewModeProvider) == QLatin1String("grid") ? QStringLiteral("grid")
                                                                            : QStringLiteral("list");
}

bool GoalsScreenModel::sortIsManual() const
{
    return m_container.read(goalSortOptionProvider(kGoalsListKey)) == GoalSortOption::manual;
}

QString GoalsScreenModel::sortLabel() const
{
    const GoalSortOption current = m_container.read(goalSortOptionProvider(kGoalsListKey));
    // Manual order shows the bare word "Sort" without a search; an option that no entry lists ends
    // with the same word.
    if (current == GoalSortOption::manual)
        return QStringLiteral("Sort");
    for (const GoalSortEntry &entry : goalSortEntries()) {
        if (entry.option == current)
            return QString::fromLatin1(entry.label);
    }
    return QStringLiteral("Sort");
}

QVariantList GoalsScreenModel::sortOptions() const
{
    const GoalSortOption current = m_container.read(goalSortOptionProvider(kGoalsListKey));
    QVariantList options;
    int index = 0;
    for (const GoalSortEntry &entry : goalSortEntries()) {
        options.append(QVariantMap{{QStringLiteral("name"), enumName(entry.option)},
                                   {QStringLiteral("label"), QString::fromLatin1(entry.label)},
                                   {QStringLiteral("line"), QString::fromLatin1(entry.line)},
                                   {QStringLiteral("selected"), entry.option == current},
                                   {QStringLiteral("group"), kSortGroups[index++]}});
    }
    return options;
}

bool GoalsScreenModel::showCompleted() const
{
    const ListPreferenceMap &preferences = m_container.read(listPreferencesProvider);
    const auto found = preferences.find(kShowCompletedKey);
    // A preference that was never stored counts as off, so the first toggle stores true.
    return found != preferences.end() && found->second.toBool();
}

std::optional<Goal> GoalsScreenModel::goal(const QString &id) const
{
    return m_container.read(goalDetailProvider(id));
}

QVariantMap GoalsScreenModel::cardOf(const Goal &goal, bool completedGroup, bool draggable) const
{
    const DateTime now = DateTime::now(SystemClock::instance());
    const bool completed = isGoalCompleted(goal);
    const double fraction = goalProgressFraction(goal, now);
    QVariantMap card{{QStringLiteral("id"), goal.id},
                     {QStringLiteral("title"), goal.title},
                     {QStringLiteral("description"), goal.description.value_or(QString())},
                     {QStringLiteral("coverUrl"), goal.coverImageUrl.value_or(QString())},
                     {QStringLiteral("completed"), completed},
                     {QStringLiteral("typeIcon"), materialIconText(int(goalTypeIcon(goal.goalType)))},
                     {QStringLiteral("typeLabel"), goalTypeShortLabel(goal.goalType)},
                     {QStringLiteral("showProgress"), !completed && goal.goalType != QLatin1String("binary")},
                     {QStringLiteral("progress"), fraction},
                     {QStringLiteral("progressStep"), goalProgressStep(fraction)},
                     {QStringLiteral("statusLine"), completed ? QStringLiteral("Completed") : goalStatusLine(goal)},
                     {QStringLiteral("draggable"), draggable}};
    // These start empty and are inserted in every case, so each card has the same keys whether or
    // not it has a meta line.
    QString metaIcon;
    QString metaText;
    QString metaColor;
    // The deadline comes before the status: an uncompleted deadline goal with a date shows its
    // date even when its status is not "active". The status branch sets no icon.
    if (!completed && goal.goalType == QLatin1String("deadline") && goal.targetDate) {
        metaIcon = materialIconText(kCalendarIcon);
        metaText = goalDeadlineText(*goal.targetDate);
        metaColor = goalDeadlineColor(*goal.targetDate);
    } else if (!completed && goal.status != QLatin1String("active")) {
        metaText = goalStatusLabel(goal).label;
        metaColor = goalStatusColor(goal.status, false);
    }
    card.insert(QStringLiteral("metaIcon"), metaIcon);
    card.insert(QStringLiteral("metaText"), metaText);
    card.insert(QStringLiteral("metaColor"), metaColor);
    QString parentTitle;
    // Only cards of the completed group name their parent. If the parent cannot be found, the
    // title stays empty.
    if (completedGroup && goal.parentGoalId) {
        if (const auto parent = this->goal(*goal.parentGoalId))
            parentTitle = parent->title;
    }
    card.insert(QStringLiteral("parentTitle"), parentTitle);
    const std::vector<Goal> children = m_container.read(activeSubgoalsProvider(goal.id));
    // m_expanded can still hold the id of a goal whose sub-goals are gone; the second test keeps
    // such a card closed. The id is not removed, so the card opens again if sub-goals return.
    const bool expanded = m_expanded.contains(goal.id) && !children.empty();
    card.insert(QStringLiteral("subgoalCount"), int(children.size()));
    card.insert(QStringLiteral("subgoalText"), plural(qsizetype(children.size()), "sub-goal", "sub-goals"));
    card.insert(QStringLiteral("expanded"), expanded);
    QVariantList rows;
    // A collapsed card carries the count but an empty row list.
    if (expanded) {
        for (const Goal &child : children)
            rows.append(QVariantMap{{QStringLiteral("id"), child.id},
                                    {QStringLiteral("title"), child.title},
                                    {QStringLiteral("statusLine"), goalStatusLine(child)}});
    }
    card.insert(QStringLiteral("subgoals"), rows);
    return card;
}

void GoalsScreenModel::rebuild()
{
    const auto &list = m_container.read(goalsProvider);
    // Both tests also ask for a missing value, so a list that is already loaded stays "ready"
    // while it reloads or after a reload fails, and the cards do not give way to a spinner or an
    // error.
    if (list.isLoading() && !list.hasValue()) {
        m_state = QStringLiteral("loading");
    } else if (list.hasError() && !list.hasValue()) {
        m_state = QStringLiteral("failed");
        // The other states do not clear this text, so it has a meaning only while m_state is
        // "failed".
        m_failureText = toUserFacingError(list.error()).message;
    } else {
        m_state = QStringLiteral("ready");
    }
    const bool manual = sortIsManual();
    m_active.clear();
    m_activeIds.clear();
    // Cards and ids are filled in the same loop, so one index names the same goal in both lists.
    // moveGoal() relies on this when it applies row numbers to m_activeIds.
    for (const Goal &goal : m_container.read(topLevelActiveGoalsProvider)) {
        m_active.append(cardOf(goal, false, manual));
        m_activeIds << goal.id;
    }
    m_completed.clear();
    const std::vector<Goal> completed = m_container.read(completedGoalsProvider);
    for (const Goal &goal : completed)
        m_completed.append(cardOf(goal, true, false));
    const CompletedGoalFigures figures = completedGoalFigures(completed, DateTime::now(SystemClock::instance()));
    m_figures = QVariantMap{
        {QStringLiteral("thisMonth"), figures.thisMonth},
        {QStringLiteral("averageDays"), figures.averageDays},
        {QStringLiteral("averageLabel"), figures.averageDays == 1 ? QStringLiteral("avg day") : QStringLiteral("avg days")},
        {QStringLiteral("fastestDays"), figures.fastestDays},
        {QStringLiteral("fastestLabel"),
         figures.fastestDays == 1 ? QStringLiteral("fastest (day)") : QStringLiteral("fastest (days)")},
    };
    // Emitted last, so that a slot reading the members sees the results of one complete pass.
    emit changed();
}

void GoalsScreenModel::setViewMode(const QString &mode)
{
    detach(m_container.notifier(listPreferencesProvider).set(kViewModeKey, mode), QStringLiteral("GoalsScreen"));
}

void GoalsScreenModel::setSort(const QString &name)
{
    detach(m_container.notifier(listPreferencesProvider).set(goalSortPreferenceKey(kGoalsListKey), name),
           QStringLiteral("GoalsScreen"));
}

void GoalsScreenModel::openSortMenu(double x, double y, double width, double height)
{
    detach(runSortMenu(this, QRectF(x, y, width, height)), QStringLiteral("GoalsScreen"));
}

QCoro::Task<> GoalsScreenModel::runSortMenu(QPointer<GoalsScreenModel> self, QRectF anchor)
{
    if (!self || !self->m_seams.showMenu)
        co_return;
    QList<std::pair<QString, QString>> entries;
    // The option's name comes first in each pair and the visible text second. The chosen string
    // goes unchanged into setSort(), so it has to be the name.
    for (const GoalSortEntry &entry : goalSortEntries())
        entries.append({enumName(entry.option),
                        QString::fromLatin1(entry.label) + QStringLiteral(" · ") + QString::fromLatin1(entry.line)});
    const std::optional<QString> chosen = co_await self->m_seams.showMenu(anchor, std::move(entries));
    // The model can be destroyed while the menu is open, so `self` is tested again after the wait.
    if (chosen && self)
        self->setSort(*chosen);
}

void GoalsScreenModel::toggleShowCompleted()
{
    detach(m_container.notifier(listPreferencesProvider).set(kShowCompletedKey, !showCompleted()),
           QStringLiteral("GoalsScreen"));
}

void GoalsScreenModel::retry()
{
    m_container.invalidate(goalsProvider);
}

void GoalsScreenModel::addGoal()
{
    detach(runAdd(this), QStringLiteral("GoalsScreen"));
}

QCoro::Task<> GoalsScreenModel::runAdd(QPointer<GoalsScreenModel> self)
{
    if (!self || !self->m_seams.openEditor)
        co_return;
    const std::optional<Goal> created = co_await self->m_seams.openEditor();
    // An editor closed without a new goal answers none and the list stays where it is.
    if (created && self)
        self->openGoal(created->id);
}

bool GoalsScreenModel::goalsOpen() const
{
    // No particular goal is at hand here, so the question is put for the sample route "/goals/id".
    // Without a hasScreen seam, having push is enough.
    return m_seams.push && (!m_seams.hasScreen || m_seams.hasScreen(goalRoute(QStringLiteral("id"))));
}

void GoalsScreenModel::openGoal(const QString &id)
{
    if (goalsOpen())
        m_seams.push(goalRoute(id));
}

void GoalsScreenModel::toggleComplete(const QString &id)
{
    const std::optional<Goal> found = goal(id);
    if (!found)
        return;
    // The goal was just read from the container, so the direction follows its present completion
    // date rather than a card that may be out of date.
    if (found->completedAt) {
        detach(runReopen(this, id), QStringLiteral("GoalsScreen"));
        return;
    }
    detach(m_container.notifier(goalMutationsProvider).completeWithCelebration(*found, m_seams.feedback),
           QStringLiteral("GoalsScreen"));
}

// `id` is taken by value because the coroutine can outlive its caller's string; a reference would
// dangle after the first suspension.
QCoro::Task<> GoalsScreenModel::runReopen(QPointer<GoalsScreenModel> self, QString id)
{
    // Copied before the wait, since `self` may be null by the time a failure arrives; the handler
    // uses only this copy.
    GoalCompletionFeedback feedback = self->m_seams.feedback;
    try {
        co_await self->m_container.notifier(goalMutationsProvider).uncompleteGoal(id);
    } catch (...) {
        if (feedback.showFailure)
            feedback.showFailure(std::current_exception());
    }
}

void GoalsScreenModel::replayCelebration(const QString &id)
{
    // Sets the celebration from the stored goal and changes nothing in the goal itself; an id that
    // is not found does nothing.
    if (const std::optional<Goal> found = goal(id))
        m_container.notifier(goalCelebrationProvider).set(GoalCelebration::fromGoal(*found, SystemClock::instance()));
}

void GoalsScreenModel::toggleSubgoals(const QString &id)
{
    // remove() reports whether the id was present, so a single call both closes an open card and
    // detects a closed one.
    if (!m_expanded.remove(id))
        m_expanded.insert(id);
    // Expansion lives only in this model and no provider announces it, so the cards have to be
    // rebuilt directly.
    rebuild();
}

void GoalsScreenModel::moveGoal(int from, int to)
{
    // Both numbers must be rows of the active list. Dropping a goal on its own row is ignored,
    // which avoids saving an unchanged order.
    if (from < 0 || from >= m_activeIds.size() || to < 0 || to >= m_activeIds.size() || from == to)
        return;
    // The move is made on a copy, so the cards keep their order until the providers report the
    // saved one. Moving row 0 to row 2 in a, b, c, d gives b, c, a, d.
    QStringList ids = m_activeIds;
    ids.move(from, to);
    detach(runReorder(this, ids, sortIsManual()), QStringLiteral("GoalsScreen"));
}

QCoro::Task<> GoalsScreenModel::runReorder(QPointer<GoalsScreenModel> self, QStringList ids, bool manual)
{
    // The container's address and the seams are taken while `self` is still valid, because the
    // steps after the wait must not go through it. The container itself has to outlive this
    // coroutine.
    ProviderContainer *container = &self->m_container;
    GoalsScreenSeams seams = self->m_seams;
    try {
        co_await container->notifier(goalMutationsProvider).saveOrder(ids);
    } catch (...) {
        if (seams.showRetry && self) {
            // The retry action can be pressed long after this coroutine has ended, so it holds the
            // model weakly and keeps its own copies of the order and the sort state.
            QPointer<GoalsScreenModel> again = self;
            seams.showRetry(QStringLiteral("Couldn't save the new order"), [again, ids, manual] {
                if (again)
                    detach(runReorder(again, ids, manual), QStringLiteral("GoalsScreen"));
            });
        }
        // A failed save also leaves the sort option alone, so the list does not switch to manual
        // order without the order the user asked for.
        co_return;
    }
    // In manual order the saved order is already the visible one, so there is nothing to switch
    // and no message to show.
    if (manual || !self)
        co_return;
    // Done only after the order is saved, so that manual sorting starts from the new order and not
    // from an older one.
    co_await container->notifier(listPreferencesProvider)
        .set(goalSortPreferenceKey(kGoalsListKey), enumName(GoalSortOption::manual));
    if (seams.showSuccess)
        seams.showSuccess(QStringLiteral("Sorted manually now, drag to reorder"));
}

} // namespace quellory
