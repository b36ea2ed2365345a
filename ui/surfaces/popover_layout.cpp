/*
 * Computes where a popover goes and how large it may be, from plain geometry with no access to a
 * window. popoverPlacement() picks a side from the room around the anchor, popoverMaximumSize()
 * limits the panel, and popoverPosition() combines that placement with the panel's actual size.
 */
#include "ui/surfaces/popover_layout.h"

#include <algorithm>

namespace quellory {

namespace {

// A left edge kept within [m, W - w - m]; pinned to m when the window is too narrow for both.
double clampLeft(double x, double childWidth, double overlayWidth, double leftMargin)
{
    const double maxLeft = overlayWidth - childWidth - leftMargin;
    if (maxLeft <= leftMargin)
        return leftMargin;
    return std::clamp(x, leftMargin, maxLeft);
}

double alignedLeft(const AnchorRect &anchor, PopoverAlignment alignment, double width)
{
    // End alignment lines up right edges: an anchor ending at 400 puts a 320 wide panel at 80.
    return alignment == PopoverAlignment::end ? anchor.right() - width : anchor.left();
}

} // namespace

QMarginsF popoverMargins(const QMarginsF &safeArea, double keyboardInset)
{
    // An open keyboard replaces the bottom safe area instead of adding to it: 300 over a safe area
    // of 34 counts as 300.
    const double bottom = keyboardInset > 0 ? keyboardInset : safeArea.bottom();
    return {safeArea.left() + kPopoverWindowMargin, safeArea.top() + kPopoverWindowMargin,
            safeArea.right() + kPopoverWindowMargin, bottom + kPopoverWindowMargin};
}

PopoverPlacement popoverPlacement(const PopoverGeometry &g)
{
    if (!g.anchor)
        return {PopoverSide::docked, 0, 0};
    const AnchorRect &anchor = *g.anchor;
    const double spaceBelow = g.overlay.height() - g.margins.bottom() - anchor.bottom() - kPopoverAnchorGap;
    const double spaceAbove = anchor.top() - g.margins.top() - kPopoverAnchorGap;
    if (spaceBelow < kPopoverMinimumRoom && spaceAbove < kPopoverMinimumRoom)
        return {PopoverSide::docked, 0, 1};
    // Below wins if the full height fits there, even with more room above. Otherwise the larger
    // side wins, ties going below: with a maximum height of 560, 300 below and 400 above gives
    // above.
    const bool below = spaceBelow >= g.maxHeight || spaceBelow >= spaceAbove;

    double originX = 0;
    if (g.width > 0) {
        const double left = clampLeft(alignedLeft(anchor, g.alignment, g.width), g.width, g.overlay.width(),
                                      g.margins.left());
        // Maps the anchor's centre to -1 at the panel's left edge and 1 at its right. A centre 80
        // into a 320 wide panel gives 0.25 * 2 - 1 = -0.5.
        originX = std::clamp((anchor.center().x() - left) / g.width, 0.0, 1.0) * 2 - 1;
    }
    return {below ? PopoverSide::below : PopoverSide::above, originX, below ? -1.0 : 1.0};
}

QSizeF popoverMaximumSize(const PopoverGeometry &g)
{
    const double width = std::min(g.width, g.overlay.width() - g.margins.left() - g.margins.right());
    const double height = std::min(g.maxHeight, g.overlay.height() - g.margins.top() - g.margins.bottom());
    // Margins wider than the window would make these negative, so they stop at zero.
    return {std::max(0.0, width), std::max(0.0, height)};
}

QPointF popoverPosition(const PopoverGeometry &g, const PopoverPlacement &placement, QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    const double W = g.overlay.width();
    const double H = g.overlay.height();
    double x = 0;
    double y = 0;
    if (!g.anchor) {
        x = clampLeft((W - w) / 2, w, W, g.margins.left());
        y = (H - h) / 2;
    } else if (placement.side == PopoverSide::docked) {
        x = clampLeft(g.anchor->center().x() - w / 2, w, W, g.margins.left());
        y = H - g.margins.bottom() - h;
    } else {
        x = clampLeft(alignedLeft(*g.anchor, g.alignment, w), w, W, g.margins.left());
        y = placement.side == PopoverSide::below ? g.anchor->bottom() + kPopoverAnchorGap
                                                 : g.anchor->top() - kPopoverAnchorGap - h;
    }
    const double maxTop = H - g.margins.bottom() - h;
    // Applies to every case above. A panel too tall for the window is pinned to the top margin,
    // which also keeps std::clamp from getting a lower bound above its upper one.
    y = maxTop <= g.margins.top() ? g.margins.top() : std::clamp(y, g.margins.top(), maxTop);
    return {x, y};
}

} // namespace quellory
