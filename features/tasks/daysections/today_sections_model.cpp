/*
 * Gathers the day sections into one model that QML follows through one shared changed signal. The
 * child models are members built from the same container; the memory is copied out of its provider
 * by rebuild, so the getters read a plain value. The window's layout flags come in through setters
 * that signal only on a real change.
 */
#include "features/tasks/daysections/today_sections_model.h"

#include "features/tasks/public/today_note_card.h"
#include "features/tasks/public/task_count_providers.h"
#include "platform/providers/held_subscription.h"

namespace quellory {

TodaySectionsModel::TodaySectionsModel(ProviderContainer &container, TodayHabitsGroup::CollapseStore collapse,
                                       QObject *parent)
    : QObject(parent), m_container(container), m_events(container, DayEventsSection::Day::today, this),
      m_habits(container, std::move(collapse), this), m_habitsRefresh(container), m_noteCard(container, this),
      m_lookingBack(container, this)
{
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(holdSubscription(m_container.listen(todayMemoryProvider, changedAny)));
    // The card's own changes move it in or out of the list only when it starts or stops showing.
    connect(&m_noteCard, &TodayNoteCardModel::changed, this, [this] {
        if (std::exchange(m_cardShown, m_noteCard.shown()) != m_cardShown)
            emit changed();
    });
    m_cardShown = m_noteCard.shown();
    rebuild();
}

TodaySectionsModel::~TodaySectionsModel()
{
    m_watches.clear();
}

void TodaySectionsModel::rebuild()
{
    const auto memory = m_container.read(todayMemoryProvider);
    // An error hides the memory even when the state still carries an older value.
    m_memory = memory.hasValue() && !memory.hasError() ? memory.value() : std::nullopt;
    emit changed();
}

bool TodaySectionsModel::dailyNoteShown() const
{
    return !m_openInPanel && m_noteCard.shown();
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
    // Forcing skips the age and day tests, but a running load, a hidden memory or one already held
    // still stops the reload.
    m_container.notifier(todayMemoryProvider).reload(true);
}

} // namespace quellory
