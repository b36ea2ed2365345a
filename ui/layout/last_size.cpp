/*
 * Updates the remembered size and the keeping flag together on each call.
 */
#include "ui/layout/last_size.h"

namespace quellory {

QSizeF LastSize::take(QSizeF windowSize)
{
    // Negated so that a NaN side also counts as empty.
    const bool empty = !(windowSize.width() > 0 && windowSize.height() > 0);
    if (!empty)
        m_remembered = windowSize;
    m_keeping = empty && m_remembered.has_value();
    return m_keeping ? *m_remembered : windowSize;
}

} // namespace quellory
