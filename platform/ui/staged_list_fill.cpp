/*
 * Passes the model a growing front part of the list: setItems shows rows up to the present reach,
 * and each timer tick raises it until the whole list is in.
 */
#include "platform/ui/staged_list_fill.h"

#include <algorithm>

namespace quellory {

StagedListFill::StagedListFill(KeyedListModel &model, Steps steps, QObject *parent)
    : QObject(parent), m_model(model), m_steps(steps), m_reach(std::max(steps.atOnce, 0))
{
    m_timer.setInterval(m_steps.interval);
    connect(&m_timer, &QTimer::timeout, this, [this] { showUpTo(m_reach + std::max(m_steps.perStep, 1)); });
}

void StagedListFill::setItems(std::vector<KeyedItem> items)
{
    m_items = std::move(items);
    showUpTo(m_reach);
}

void StagedListFill::showUpTo(int count)
{
    m_reach = std::max(m_reach, count);
    const auto end = m_items.begin() + std::min<std::ptrdiff_t>(m_reach, std::ssize(m_items));
    m_model.setItems(std::vector<KeyedItem>(m_items.begin(), end));
    // With the default steps, 100 rows show as 20, 60, then 100, and the timer stops.
    if (end == m_items.end()) {
        m_timer.stop();
        m_reach = std::max<int>(m_reach, int(m_items.size()));
    } else if (!m_timer.isActive()) {
        m_timer.start();
    }
}

} // namespace quellory
