/*
 * Starts a provider's boolean at the constructor's value and flips it through setState.
 */
#include "ui/theme/bool_toggle_notifier.h"

namespace quellory {

bool BoolToggleNotifier::build(Ref &)
{
    return m_initial;
}

bool BoolToggleNotifier::toggle()
{
    const bool next = !state();
    setState(next);
    return next;
}

} // namespace quellory
