/*
 * Keeps the open pages in order, bottom first, with sets and maps beside the list that hold each
 * page's covered mark and callbacks by page name. A push changes the order and marks before it
 * tells the pages it covered; remove and dropClosed both clear a page through forget, so no entry
 * outlives its place in the list.
 */
#include "features/map/connections_page_stack.h"

namespace quellory {

QStringList ConnectionsPageStack::push(const QString &page, std::function<void()> changed,
                                       std::function<bool()> open)
{
    QStringList firstCovered;
    if (m_disposed)
        return firstCovered;
    // A page pushed again moves to the top instead of standing twice in the list.
    m_pages.removeAll(page);
    for (const QString &below : std::as_const(m_pages)) {
        if (!m_covered.contains(below)) {
            m_covered.insert(below);
            firstCovered << below;
        }
    }
    m_pages.append(page);
    m_changed.insert(page, std::move(changed));
    if (open)
        m_open.insert(page, std::move(open));
    // Told last, from a local list, so a callback sees the finished order and may change the stack
    // without disturbing this loop.
    for (const QString &covered : std::as_const(firstCovered))
        tell(covered);
    return firstCovered;
}

void ConnectionsPageStack::remove(const QString &page)
{
    // Asked before forget, which takes the page out of the order.
    const bool wasTop = isTop(page);
    forget(page);
    if (wasTop && !m_pages.isEmpty() && m_covered.contains(m_pages.constLast()))
        tell(m_pages.constLast());
}

bool ConnectionsPageStack::dropClosed()
{
    bool topClosed = false;
    // Walks a copy, since forget shortens m_pages. With A, B, C open and B and C gone, B is not on
    // top but C still is, so the answer is true.
    for (const QString &page : QStringList(m_pages)) {
        const auto open = m_open.value(page);
        if (!open || open())
            continue;
        topClosed = topClosed || isTop(page);
        forget(page);
    }
    return topClosed;
}

void ConnectionsPageStack::forget(const QString &page)
{
    m_pages.removeAll(page);
    m_covered.remove(page);
    m_changed.remove(page);
    m_open.remove(page);
}

bool ConnectionsPageStack::uncover(const QString &page)
{
    return isTop(page) && m_covered.remove(page);
}

void ConnectionsPageStack::tell(const QString &page) const
{
    // value() copies the callback, so it may remove its own page while it runs.
    if (const auto changed = m_changed.value(page))
        changed();
}

void ConnectionsPageStack::dispose()
{
    m_disposed = true;
    m_pages.clear();
    m_covered.clear();
    m_changed.clear();
    m_open.clear();
}

const Provider<std::shared_ptr<ConnectionsPageStack>> connectionsPageStackProvider(
    QStringLiteral("connectionsPageStackProvider"), [](Ref &ref) {
        auto stack = std::make_shared<ConnectionsPageStack>();
        ref.onDispose([stack] { stack->dispose(); });
        return stack;
    });

} // namespace quellory
