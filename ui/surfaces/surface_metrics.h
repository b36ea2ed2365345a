#pragma once

// The sizes, motion and small measurements every surface shares.

#include "ui/theme/text_style.h"

#include <QEasingCurve>
#include <QPointF>
#include <QSizeF>
#include <QString>

namespace quellory {

namespace SurfaceSize {
inline constexpr double popoverWidth = 296;
inline constexpr double maxHeight = 420;
inline constexpr double dialogMaxWidth = 560;
inline constexpr double choiceMenuWidth = 240;
inline constexpr double dialogRadius = 16;
inline constexpr double popoverRadius = 12;
inline constexpr double closeTarget = 44;
inline constexpr double closeIcon = 18;
} // namespace SurfaceSize

// The accessible label of the barrier behind dialogs and popovers.
QString dismissBarrierLabel();

// The motion of sheets, popovers and the popup menu: the overlay cubic over 180 ms in; out over
// 140 ms on the same cubic flipped (1 - cubic(1 - t)). Durations are 0 while reduced motion is on.
struct SurfaceMotion {
    int durationMs = 0;
    int reverseDurationMs = 0;

    double forward(double t) const;
    double reverse(double t) const;
};
SurfaceMotion sheetMotion(bool reducedMotion);

// One line of `style` at the text scale: the scaled font size times the line height.
double measureTextLineHeight(const TextStyle &style, double textScale);
// At least 44, else a line of the row title style plus 12.
double choiceMenuRowHeight(double rowTitleLineHeight);
// At least 420, else room for every row, 16 of padding and a title row when there is a title.
double choiceMenuMaxHeight(int itemCount, double rowHeight, bool hasTitle);

// A popup menu's position as insets within the root overlay.
struct MenuPosition {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const MenuPosition &) const = default;
};
// `point` is already in the root overlay's coordinates.
MenuPosition menuPositionAt(QSizeF overlay, QPointF point);

// Where a popup menu of `menu` size opens for `position`, as desktop menus do: right of and below
// the point; left of it or above it on a side where it would not fit; then moved so that it stays
// 8 from every edge of the overlay (the top left edges win for a menu larger than the overlay).
QPointF menuOrigin(const MenuPosition &position, QSizeF menu, QSizeF overlay);

} // namespace quellory
