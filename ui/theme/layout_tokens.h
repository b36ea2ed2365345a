#pragma once

// The width breakpoint, row heights, motion switches and shortcut labels every screen shares.
// Each takes the window metric it depends on, so a view model can pass the live value.

#include "ui/theme/app_palette.h"

#include <QColor>
#include <QEasingCurve>
#include <QString>

namespace quellory {

inline constexpr double kCompactBreakpoint = 600;
inline constexpr int kCompactRowHeight = 44; // touch-sized rows
inline constexpr int kRegularRowHeight = 28; // pointer-sized rows

// Below 600 logical pixels; false at 600 and for a width that is not a number.
bool isCompactWidth(double windowWidth);
// 600 and above; false below and for a width that is not a number.
bool isWideLayout(double windowWidth);
int platformRowHeight(double windowWidth);

// The two platform switches that ask for less motion.
struct AccessibilitySettings {
    bool disableAnimations = false;
    bool accessibleNavigation = false;

    bool operator==(const AccessibilitySettings &) const = default;
};

// Animated views ask this first and, when true, jump to their end state (zero durations, no
// repeating pulses).
bool prefersReducedMotion(const AccessibilitySettings &settings);

// Ink at 4 %: the faint background tint of small wells.
QColor subtleTintColor(const AppPalette &palette);
// Ink at 10 %: the fill behind text selected in an editor, whose letters keep their colour.
QColor textSelectionColor(const AppPalette &palette);

enum class TargetPlatform { linuxDesktop, windows, macOS, iOS, android };
TargetPlatform currentTargetPlatform();

// "⌘K" on macOS and iOS, "Ctrl+K" elsewhere.
QString shortcutLabel(const QString &key, TargetPlatform platform = currentTargetPlatform());

// Motion of overlays (sheets, popovers, popup menus) and toasts, in milliseconds.
namespace Motion {
inline constexpr int overlayInMs = 180;
inline constexpr int overlayOutMs = 140;
inline constexpr int toastInMs = 200;
inline constexpr int toastOutMs = 300;
// `duration`, or 0 while reduced motion is asked for.
int duration(int durationMs, bool reducedMotion);
// The cubic (0.2, 0.8, 0.2, 1.0) overlays move on.
QEasingCurve overlayCurve();
} // namespace Motion

} // namespace quellory
