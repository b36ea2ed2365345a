#pragma once

#include <QRectF>
#include <QString>

namespace quellory {

// Why a surface is shown; the presentation follows from it and the window width.
enum class SurfaceIntent { pick, confirm, compose, read };
enum class SurfacePresentation { popover, dialog, sheet };

// `start`: the popover's left edge lines up with the anchor's left edge; `end`: right with right.
enum class PopoverAlignment { start, end };
enum class PopoverSide { below, above, docked };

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
