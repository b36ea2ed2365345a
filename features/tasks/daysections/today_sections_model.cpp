#include "features/tasks/daysections/today_sections_model.h"

#include "features/tasks/detail/task_count_providers.h"
#include "platform/providers/held_subscription.h"

namespace quellory {

const StateProvider<bool>
    dailyNoteReminderOfferVisibleProvider(QStringLiteral("dailyNoteReminderOfferVisibleProvider"),
                                          [](Ref &) { return false; });

TodaySectionsModel::TodaySectionsModel(ProviderContainer &container, TodayHabitsGroup::CollapseStore collapse,
                                       QObject *parent)
    : QObject(parent), m_container(container), m_events(container, DayEventsSection::Day::today),
      m_habits(container, std::move(collapse)), m_habitsRefresh(container)
{
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(holdSubscription(m_container.listen(todayMemoryProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(journalStreakProvider, changedAny)));
    m_watches.push_back(
        holdSubscription(m_container.listen(dailyNoteReminderOfferVisibleProvider, changedAny)));
    rebuild();
}

TodaySectionsModel::~TodaySectionsModel()
{
    m_watches.clear();
}

void TodaySectionsModel::rebuild()
{
    const auto memory = m_container.read(todayMemoryProvider);
    m_memory = memory.hasValue() && !memory.hasError() ? memory.value() : std::nullopt;
    m_streak = m_container.read(journalStreakProvider);
    m_reminderOffer = m_container.read(dailyNoteReminderOfferVisibleProvider);
    emit changed();
}

bool TodaySectionsModel::dailyNoteShown() const
{
    return !m_openInPanel && (m_streak >= 2 || m_reminderOffer);
}

QString TodaySectionsModel::streakText() const
{
    return m_streak >= 2 ? QString::number(m_streak) + QStringLiteral(" days in a row") : QString();
}

void TodaySectionsModel::setNarrowWindow(bool narrow)
{
    if (std::exchange(m_narrow, narrow) != narrow)
        emit changed();
}

void TodaySectionsModel::setTasksOpenInPanel(bool openInPanel)
{
    if (std::exchange(m_openInPanel, openInPanel) != openInPanel)
        emit changed();
}

void TodaySectionsModel::refreshOnOpen()
{
    m_habitsRefresh.refreshOnOpen();
}

void TodaySectionsModel::pullRefresh()
{
    m_container.notifier(todayMemoryProvider).reload(true);
}

} // namespace quellory
