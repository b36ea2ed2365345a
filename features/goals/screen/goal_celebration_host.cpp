/*
 * Follows the celebration provider and turns its value into a timed card, a row of figures and
 * texts for QML. A change of goal builds a new card and new subscriptions to that goal's tasks and
 * sub-goals; a change within the same goal only recomputes the figures. Clearing also travels
 * through the provider, so showing and hiding share one path.
 */
#include "features/goals/screen/goal_celebration_host.h"

#include "features/goals/public/goal_format.h"
#include "platform/providers/held_subscription.h"
#include "ui/audio/audio_providers.h"

#include <QLocale>

namespace quellory {

namespace {

QVariantMap stat(double value, QString text, QString caption)
{
    return QVariantMap{{QStringLiteral("value"), value},
                       {QStringLiteral("text"), std::move(text)},
                       {QStringLiteral("caption"), std::move(caption)}};
}

QVariantMap wholeStat(std::int64_t value, QString caption)
{
    return stat(double(value), QString::number(value), std::move(caption));
}

} // namespace

// Figures without data are left out, but the days in the making are appended unconditionally, so
// the row is never empty. With 3 of 4 tasks done the entry has text "3" and caption "of 4 tasks".
QVariantList celebrationStats(const GoalCelebration &c, const std::optional<GoalTaskProgress> &tasks,
                              const std::vector<Goal> &subgoals)
{
    QVariantList stats;
    if (celebrationShowsValue(c)) {
        const double value = celebrationValue(c);
        stats.append(stat(value, celebrationValueText(c, value), celebrationValueLabel(c)));
    }
    if (tasks && tasks->total > 0)
        stats.append(wholeStat(tasks->completed, QStringLiteral("of %1 tasks").arg(tasks->total)));
    if (!subgoals.empty()) {
        const auto done = std::ranges::count_if(subgoals, [](const Goal &g) { return g.completedAt.has_value(); });
        stats.append(wholeStat(done, QStringLiteral("of %1 milestones").arg(subgoals.size())));
    }
    // A goal finished on its target day or late adds nothing here.
    if (const auto early = celebrationDaysEarly(c); early && *early > 0)
        stats.append(wholeStat(*early, *early == 1 ? QStringLiteral("day early") : QStringLiteral("days early")));
    // A goal set and reached on the same day counts as 1 day, not 0.
    const std::int64_t making = std::max<std::int64_t>(celebrationDaysInMaking(c), 1);
    stats.append(wholeStat(making, making == 1 ? QStringLiteral("day") : QStringLiteral("days")));
    return stats;
}

GoalCelebrationHostModel::GoalCelebrationHostModel(ProviderContainer &container, GoalCelebrationHostSeams seams,
                                                   QObject *parent)
    : QObject(parent), m_container(container), m_seams(std::move(seams))
{
    m_watches.push_back(holdSubscription(container.listen(
        goalCelebrationProvider, [this](const auto &, const std::optional<GoalCelebration> &next) { follow(next); })));
    // Picks up a celebration that was set before this model existed.
    follow(container.read(goalCelebrationProvider));
}

GoalCelebrationHostModel::~GoalCelebrationHostModel()
{
    // The callbacks capture this, so the subscriptions go before any member is destroyed.
    m_figureWatches.clear();
    m_watches.clear();
}

void GoalCelebrationHostModel::follow(const std::optional<GoalCelebration> &celebration)
{
    // Both comparisons need the previous celebration, so they come before the assignment. A copy
    // for the same goal, such as one with the XP added, keeps the running card.
    const bool sameCard = celebration && m_celebration && celebration->goalId == m_celebration->goalId;
    const bool wasShown = shown();
    m_celebration = celebration;
    if (!sameCard) {
        // Deferred deletion lets a call still running in the old card unwind, and lets QML move to
        // the new one first.
        if (m_card)
            m_card->deleteLater();
        m_card = nullptr;
        m_figureWatches.clear();
        m_tasks.reset();
        m_subgoals.clear();
        // Without a scheduler or frame source the celebration still counts as shown and its
        // figures are read once, but there is no card.
        if (celebration && m_seams.scheduler && m_seams.frames) {
            GoalCelebrationPorts ports;
            ProviderContainer *providers = &m_container;
            ports.celebrationFeedback = [providers](bool strong) {
                celebrationFeedback(providers->read(hapticsProvider), *providers->read(audioServiceProvider), strong);
            };
            // Read once per card: a later change of the setting applies from the next card on.
            const bool reduced = m_seams.reducedMotion && m_seams.reducedMotion();
            m_card = new GoalCelebrationState(*m_seams.scheduler, *m_seams.frames, std::move(ports), reduced, this);
            // accessibleText depends on the card's detailsShown, so card changes must notify this
            // model's bindings too.
            connect(m_card, &GoalCelebrationState::changed, this, &GoalCelebrationHostModel::changed);
            const QString id = celebration->goalId;
            const auto refigure = [this](const auto &, const auto &) { refreshFigures(); };
            m_figureWatches.push_back(holdSubscription(m_container.listen(goalTasksProvider(id), refigure)));
            m_figureWatches.push_back(holdSubscription(m_container.listen(subgoalsProvider(id), refigure)));
        }
    }
    refreshFigures();
    // The card property notifies through shownChanged, so going straight from goal A to goal B
    // must emit it although shown stays true.
    if (wasShown != shown() || !sameCard)
        emit shownChanged();
}

void GoalCelebrationHostModel::refreshFigures()
{
    m_stats.clear();
    if (m_celebration) {
        const QString id = m_celebration->goalId;
        // Tasks load asynchronously; until they have a value the task figure is missing, and the
        // subscription made in follow() fills it in later.
        const auto tasks = m_container.read(goalTasksProvider(id));
        m_tasks = tasks.hasValue() ? std::optional<GoalTaskProgress>(tasks.value().progress) : std::nullopt;
        m_subgoals = m_container.read(subgoalsProvider(id));
        m_stats = celebrationStats(*m_celebration, m_tasks, m_subgoals);
    }
    emit changed();
}

QString GoalCelebrationHostModel::datesText() const
{
    if (!m_celebration)
        return {};
    return QStringLiteral("Set ") + formatMonthDay(m_celebration->startDate) + QStringLiteral(" · Achieved ") +
           formatMonthDay(m_celebration->completedAt);
}

QString GoalCelebrationHostModel::xpText() const
{
    // Tests for presence, not size: an award of 0 still gives a text.
    if (!m_celebration || !m_celebration->xpEarned)
        return {};
    return QStringLiteral("+") + formatCompactNumber(double(*m_celebration->xpEarned)) + QStringLiteral(" XP");
}

QString GoalCelebrationHostModel::accessibleText() const
{
    if (!m_celebration)
        return {};
    const QString head = QStringLiteral("Goal achieved. ") + m_celebration->goalTitle + QLatin1Char('.');
    // The summary waits for the card's details, so it isn't read out before the figures appear.
    if (!m_card || !m_card->detailsShown())
        return head;
    const QString summary = celebrationSummary(*m_celebration, m_tasks, m_subgoals);
    return summary.isEmpty() ? head : head + QLatin1Char(' ') + summary;
}

void GoalCelebrationHostModel::finish()
{
    // Changes no member here: the cleared value comes back through the listener, and follow()
    // drops the card and its subscriptions.
    m_container.notifier(goalCelebrationProvider).set(std::nullopt);
}

} // namespace quellory
