#pragma once

#include "ui/surfaces/surface_presentation.h"

#include <QMarginsF>
#include <QPointF>
#include <QSizeF>

#include <optional>

namespace quellory {

// Gap between the anchor and the popover, and the least room that still opens beside the anchor.
inline constexpr double kPopoverAnchorGap = 6;
inline constexpr double kPopoverMinimumRoom = 220;
inline constexpr double kPopoverWindowMargin = 8;

// Safe-area padding plus 8 on each side; at the bottom the keyboard inset replaces the padding
// while the keyboard is up.
QMarginsF popoverMargins(const QMarginsF &safeArea, double keyboardInset);

struct PopoverGeometry {
    std::optional<AnchorRect> anchor;
    PopoverAlignment alignment = PopoverAlignment::start;
    double width = 296;
    double maxHeight = 420;
    QSizeF overlay;    // the root overlay's size
    QMarginsF margins; // from popoverMargins
};

// Which side the popover opens on and where it scales from.
PopoverPlacement popoverPlacement(const PopoverGeometry &geometry);
// The largest size the popover may take: its width and maximum height within the margins.
QSizeF popoverMaximumSize(const PopoverGeometry &geometry);
// The top-left corner of a popover of `size`, kept inside the margins (it may then cover the anchor).
QPointF popoverPosition(const PopoverGeometry &geometry, const PopoverPlacement &placement, QSizeF size);

} // namespace quellory
