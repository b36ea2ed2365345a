#include "features/habits/screen/habit_detail_model.h"

#include "core/api/error_presentation.h"
#include "core/store/collections/collection_providers.h"
#include "features/habits/data/habit_mutations.h"
#include "features/habits/data/habit_progress.h"
#include "features/habits/data/habit_providers.h"
#include "features/habits/data/habit_rules.h"
#include "features/habits/screen/habit_view_values.h"
#include "features/tasks/detail/page/task_detail_actions.h"
#include "features/tasks/lists/task_list_providers.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"

#include <array>

namespace quellory {

namespace {

QCoro::Task<> deleteInto(ProviderContainer *container, Habit habit, std::shared_ptr<bool> deleted)
{
    *deleted = co_await deleteHabitAction(container, std::move(habit));
}

QString streakText(qint64 count, const QString &periodWord)
{
    return QStringLiteral("%1 %2%3").arg(count).arg(periodWord, count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

HabitDetailModel::HabitDetailModel(ProviderContainer &container, QString habitId, HabitDetailSeams seams,
                                   QObject *parent)
    : QObject(parent), m_container(container), m_habitId(std::move(habitId)), m_seams(std::move(seams)),
      m_days(std::make_shared<std::vector<HabitStripDay>>())
{
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(holdSubscription(m_container.listen(habitsProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(habitDetailProvider(m_habitId), changedAny)));
    m_watches.push_back(
        holdSubscription(m_container.listen(habitDetailFallbackProvider(m_habitId), changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(habitHistoryProvider(m_habitId), changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(habitCheckinsProvider(m_habitId), changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(todayAnchorProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(pendingDeleteIdsProvider, changedAny)));
    rebuild();
}

HabitDetailModel::~HabitDetailModel()
{
    m_watches.clear();
}

void HabitDetailModel::rebuild()
{
    m_habit = m_container.read(habitDetailProvider(m_habitId));
    const auto fallback = m_container.read(habitDetailFallbackProvider(m_habitId));
    if (!m_habit && fallback.hasValue())
        m_habit = fallback.value();
    if (m_habit) {
        m_state = QStringLiteral("data");
        m_values = habitViewValues(*m_habit);
        const auto history = m_container.read(habitHistoryProvider(m_habitId));
        const RecordList<HabitDaySummary> summaries =
            history.hasValue() ? history.value() : RecordList<HabitDaySummary>{};
        const auto records = m_container.read(habitCheckinsProvider(m_habitId));
        const QSet<QDate> skipped = records.hasValue() ? skippedDaysOf(records.value()) : QSet<QDate>();
        *m_days = habitWeekStrip(*m_habit, summaries, skipped, m_container.read(todayAnchorProvider));
    } else {
        m_error = fallback.hasError() ? toUserFacingError(fallback.error()).message : QString();
        // A habit whose deletion runs shows nothing rather than "Habit not found".
        if (m_container.read(pendingDeleteIdsProvider).contains(m_habitId))
            m_state = QStringLiteral("deleting");
        else if (fallback.hasError())
            m_state = QStringLiteral("error");
        else
            m_state = fallback.hasValue() ? QStringLiteral("missing") : QStringLiteral("loading");
        m_values.clear();
        m_days->clear();
    }
    emit changed();
}

QString HabitDetailModel::currentStreakText() const
{
    return m_habit ? streakText(m_habit->currentStreak.value_or(0), habitPeriodWord(*m_habit)) : QString();
}

QString HabitDetailModel::longestStreakText() const
{
    return m_habit ? streakText(m_habit->longestStreak.value_or(0), habitPeriodWord(*m_habit)) : QString();
}

bool HabitDetailModel::showsStrip() const
{
    return m_habit && !habitIsLimit(*m_habit);
}

const std::vector<HabitStripDay> &HabitDetailModel::stripDays() const
{
    return *m_days;
}

QVariantList HabitDetailModel::days() const
{
    static const std::array<const char *, 7> letters{"M", "T", "W", "T", "F", "S", "S"};
    QVariantList list;
    if (!m_habit)
        return list;
    for (const HabitStripDay &day : *m_days) {
        list << QVariantMap{
            {QStringLiteral("key"), habitDayCellKey(day.date)},
            {QStringLiteral("letter"), QString::fromLatin1(letters[day.date.dayOfWeek() - 1])},
            {QStringLiteral("label"), habitDayCellLabel(day)},
            {QStringLiteral("isToday"), day.isToday},
            {QStringLiteral("done"), day.done},
            {QStringLiteral("skipped"), day.skipped},
            {QStringLiteral("value"), day.value},
            {QStringLiteral("fillOpacity"), habitDayFillOpacity(day.value, m_habit->periodTarget)},
            {QStringLiteral("beforeCreation"), day.beforeCreation},
            {QStringLiteral("notScheduled"), day.notScheduled},
            {QStringLiteral("inFlight"), m_inFlight.contains(day.date)},
        };
    }
    return list;
}

QString HabitDetailModel::label(const QString &key) const
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("back"), QStringLiteral("Back")},
        {QStringLiteral("edit"), QStringLiteral("Edit")},
        {QStringLiteral("resetToday"), QStringLiteral("Reset today")},
        {QStringLiteral("archive"), QStringLiteral("Archive")},
        {QStringLiteral("unarchive"), QStringLiteral("Unarchive")},
        {QStringLiteral("delete"), QStringLiteral("Delete")},
        {QStringLiteral("activity"), QStringLiteral("Activity")},
        {QStringLiteral("current"), QStringLiteral("Current streak")},
        {QStringLiteral("longest"), QStringLiteral("Longest streak")},
        {QStringLiteral("missingTitle"), QStringLiteral("Habit not found")},
        {QStringLiteral("missingMessage"), QStringLiteral("This habit may have been deleted")},
        {QStringLiteral("retry"), QStringLiteral("Retry")},
    };
    return labels.value(key);
}

void HabitDetailModel::tapRing()
{
    if (m_habit)
        tapHabitRing(m_container, *m_habit);
}

void HabitDetailModel::resetToday()
{
    if (m_habit)
        resetHabitToday(m_container, *m_habit);
}

void HabitDetailModel::openRingMenu(double x, double y)
{
    if (m_habit)
        openHabitRingMenu(m_container, m_seams.screen, *m_habit, QPointF(x, y));
}

void HabitDetailModel::tapDay(int index)
{
    if (!m_habit || index < 0 || index >= int(m_days->size()))
        return;
    const HabitStripDay day = (*m_days)[index];
    if (day.beforeCreation || m_inFlight.contains(day.date))
        return;
    const HabitDayTap tap = habitDayTap(*m_habit, day);
    if (tap.completionSound)
        playHabitCompletion(m_container);
    m_inFlight.insert(day.date);
    emit changed();
    detach(runDay(this, &m_container, *m_habit, day.date, tap.kind == HabitDayTap::Kind::clear, tap.amount),
           QStringLiteral("HabitWeekStrip"));
}

QCoro::Task<> HabitDetailModel::runDay(QPointer<HabitDetailModel> self, ProviderContainer *container,
                                       Habit habit, QDate day, bool clear, std::optional<double> amount)
{
    if (clear)
        co_await clearDayAction(container, std::move(habit), day);
    else
        co_await checkInAction(container, std::move(habit), amount, day);
    if (!self)
        co_return;
    self->m_inFlight.remove(day);
    emit self->changed();
}

void HabitDetailModel::edit()
{
    if (m_habit)
        detach(runEdit(m_seams, *m_habit), QStringLiteral("openHabitEditor"));
}

QCoro::Task<> HabitDetailModel::runEdit(HabitDetailSeams seams, Habit habit)
{
    if (seams.screen.openEditor)
        co_await seams.screen.openEditor(std::move(habit));
}

void HabitDetailModel::toggleArchived()
{
    if (!m_habit)
        return;
    if (m_habit->archivedAt)
        detach(restoreHabitAction(&m_container, *m_habit), QStringLiteral("restoreHabitAction"));
    else
        detach(runArchive(this, &m_container, *m_habit), QStringLiteral("archiveHabitAction"));
}

QCoro::Task<> HabitDetailModel::runArchive(QPointer<HabitDetailModel> self, ProviderContainer *container,
                                           Habit habit)
{
    const bool archived = co_await archiveHabitAction(container, std::move(habit));
    if (archived && self && self->m_seams.back)
        self->m_seams.back();
}

void HabitDetailModel::deleteHabit()
{
    if (m_habit)
        detach(runDelete(this, &m_container, m_seams, *m_habit), QStringLiteral("confirmDeleteHabit"));
}

QCoro::Task<> HabitDetailModel::runDelete(QPointer<HabitDetailModel> self, ProviderContainer *container,
                                          HabitDetailSeams seams, Habit habit)
{
    if (!seams.confirm)
        co_return;
    const bool confirmed = co_await seams.confirm(
        QStringLiteral("Delete habit?"),
        QStringLiteral("This permanently removes the habit and all its check-in history."),
        QStringLiteral("Delete"));
    if (!confirmed || !self)
        co_return;
    auto deleted = std::make_shared<bool>(false);
    const QString id = habit.id;
    co_await runWhilePending(container, pendingDeleteIdsProvider, id,
                             [container, habit, deleted] { return deleteInto(container, habit, deleted); });
    if (*deleted && self && seams.back)
        seams.back();
}

void HabitDetailModel::retry()
{
    m_container.invalidate(habitDetailFallbackProvider(m_habitId));
}

void HabitDetailModel::back()
{
    if (m_seams.back)
        m_seams.back();
}

} // namespace quellory
