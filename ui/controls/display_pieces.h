#pragma once

// The rules of the small display pieces: hover tint and lift, the scroll edge fades and the page
// header's progress.

#include <QString>

#include <optional>

namespace quellory {

// HoverSurface: the override when given, else the tracked flag; never while disabled.
bool hoverSurfaceShown(bool enabled, bool tracked, std::optional<bool> hoveredOverride);

// HoverLift's vertical offset: +1 pressed, -1 hovered, else 0; 0 under reduced motion or disabled.
double hoverLiftOffset(bool enabled, bool hovered, bool pressed, bool reducedMotion);
// What the lift's content is told: raised while hovered and not pressed (also under reduced motion).
bool hoverLiftRaised(bool enabled, bool hovered, bool pressed);

// StaggeredRise: how far the item at `index` has entered when its parent entrance is at `progress`
// (0 to 1): its own stretch starts at index x 0.18 and lasts 0.6 (both within 0 to 1), eased out
// with the cubic (0.215, 0.61, 0.355, 1). The view shows it at that opacity, (1 - value) x 8 below
// its place.
double staggeredRise(int index, double progress);
inline constexpr double kStaggeredRiseDrop = 8;

struct EdgeFades {
    bool start = false;
    bool end = false;
    bool operator==(const EdgeFades &) const = default;
};

// More content lies before the start when scrolled past the minimum; after the end while more than
// 1 px is left to the maximum.
EdgeFades scrollEdgeFades(double pixels, double minExtent, double maxExtent);

// done / total within 0..1; 0 without a total.
double headerProgressFraction(int done, int total);
QString headerProgressText(int done, int total);

// Text is scaled large when 17-point text renders taller than 23.5 points; rows of controls then
// give their buttons a line of their own.
bool isLargeText(double probeHeight);

} // namespace quellory
