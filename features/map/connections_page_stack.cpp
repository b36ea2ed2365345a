#include "features/map/connections_page_stack.h"

namespace quellory {

QStringList ConnectionsPageStack::push(const QString &page)
{
    QStringList firstCovered;
    if (m_disposed)
        return firstCovered;
    m_pages.removeAll(page);
    for (const QString &below : std::as_const(m_pages)) {
        if (!m_covered.contains(below)) {
            m_covered.insert(below);
            firstCovered << below;
        }
    }
    m_pages.append(page);
    return firstCovered;
}

void ConnectionsPageStack::remove(const QString &page)
{
    m_pages.removeAll(page);
    m_covered.remove(page);
}

void ConnectionsPageStack::dispose()
{
    m_disposed = true;
    m_pages.clear();
    m_covered.clear();
}

const Provider<std::shared_ptr<ConnectionsPageStack>> connectionsPageStackProvider(
    QStringLiteral("connectionsPageStackProvider"), [](Ref &ref) {
        auto stack = std::make_shared<ConnectionsPageStack>();
        ref.onDispose([stack] { stack->dispose(); });
        return stack;
    });

} // namespace quellory
