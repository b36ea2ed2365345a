#pragma once

// The size a window's content is laid out at: the window's own while it has one, else the last
// non-empty size it had, so a minimised (or not yet shown) window keeps its layout instead of
// collapsing everything to nothing and building it again on restore.

#include <QSizeF>

#include <optional>

namespace quellory {

class LastSize {
public:
    // Takes the window's size: non-empty sizes are remembered and answered as they are; an empty one
    // answers the remembered size, or itself while none was remembered.
    QSizeF take(QSizeF windowSize);
    // The last answer was a remembered size (the content is then clipped to it).
    bool keeping() const { return m_keeping; }

private:
    std::optional<QSizeF> m_remembered;
    bool m_keeping = false;
};

} // namespace quellory
