#pragma once

#include "core/types/enums.h"

#include <QRectF>
#include <QString>

namespace quellory {

// SurfaceIntent (why a surface is shown; the presentation follows from it and the window width),
// SurfacePresentation, PopoverAlignment (`start`: the popover's left edge lines up with the
// anchor's left edge; `end`: right with right) and PopoverSide are the shared enumerations.

// The side a popover opens on and the origin it scales from: (-1, -1) is its top-left corner,
// (0, 0) its centre.
struct PopoverPlacement {
    PopoverSide side = PopoverSide::docked;
    double originX = 0;
    double originY = 0;

    bool operator==(const PopoverPlacement &) const = default;
};

// A rectangle in the coordinates of the window's root overlay, where every surface is drawn.
using AnchorRect = QRectF;

// Pickers are popovers at any width, confirmations dialogs; composers and readers are sheets
// below the compact breakpoint and dialogs from it. A width that is not a number counts as wide.
SurfacePresentation presentationFor(SurfaceIntent intent, double windowWidth);

QString toString(SurfacePresentation presentation);
QString toString(SurfaceIntent intent);

} // namespace quellory
