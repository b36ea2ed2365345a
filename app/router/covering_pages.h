#pragma once

// The shared counter of covering pages: a page wrapped in CoveringPageScope (every page under
// "/settings") counts one while it is the current page of its navigator, and stops counting when
// it is covered, replaced or popped. The compact layout's floating add button hides while the count
// is above 0.

#include "platform/providers/provider_kinds.h"
#include "platform/router/page.h"

#include <optional>

namespace quellory {

bool isCoveringPage(const Page &page);

class CoveringPageCounter {
public:
    int count() const { return m_count; }
    // The navigator's current page is now `current`; answers whether the count changed.
    bool follow(const Page &current);

private:
    std::optional<QString> m_countedKey;
    int m_count = 0;
};

// The count as the window last published it (after the frame of the change).
extern const StateProvider<int> coveringPageCountProvider;

} // namespace quellory
