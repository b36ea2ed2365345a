/*
 * Keeps a count of 0 or 1 for one navigator by remembering the key of the page it counted, and
 * defines the provider for the published count.
 */
#include "app/router/covering_pages.h"

#include "app/router/app_routes.h"
#include "platform/providers/providers.h"

#include <algorithm>

namespace quellory {

bool isCoveringPage(const Page &page)
{
    return page.wrappers.contains(QString::fromLatin1(coveringPageScopeWrapper));
}

bool CoveringPageCounter::follow(const Page &current)
{
    const int before = m_count;
    const bool counts = isCoveringPage(current);
    // Going from covering page A to covering page B takes the count 1, 0, 1, so the answer is
    // false.
    if (m_countedKey && (!counts || *m_countedKey != current.key)) {
        m_countedKey.reset();
        m_count = std::max(0, m_count - 1);
    }
    if (counts && !m_countedKey) {
        m_countedKey = current.key;
        ++m_count;
    }
    return m_count != before;
}

const StateProvider<int> coveringPageCountProvider(
    QStringLiteral("coveringPageCountProvider"), [](Ref &) { return 0; }, KeepAlive::yes);

} // namespace quellory
