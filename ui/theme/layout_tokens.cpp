/*
 * Answers layout, motion and label questions from the values passed in; only the platform is
 * fixed, at compile time. The row height follows isCompactWidth, and both tints go through
 * withOpacity.
 */
#include "ui/theme/layout_tokens.h"

#include "ui/theme/color_text.h"

#include <QPointF>

#include <cmath>

namespace quellory {

bool isCompactWidth(double windowWidth)
{
    return !std::isnan(windowWidth) && windowWidth < kCompactBreakpoint;
}

bool isWideLayout(double windowWidth)
{
    // Not the plain negation of isCompactWidth: NaN makes both false.
    return !std::isnan(windowWidth) && windowWidth >= kCompactBreakpoint;
}

int platformRowHeight(double windowWidth)
{
    // A NaN width is not compact and so gets the regular height.
    return isCompactWidth(windowWidth) ? kCompactRowHeight : kRegularRowHeight;
}

bool prefersReducedMotion(const AccessibilitySettings &settings)
{
    return settings.disableAnimations || settings.accessibleNavigation;
}

QColor subtleTintColor(const AppPalette &palette)
{
    // 0.04 of 255 is 10.2, so the tint gets alpha 10 whatever alpha the ink had.
    return withOpacity(palette.ink, 0.04);
}

QColor textSelectionColor(const AppPalette &palette)
{
    return withOpacity(palette.ink, 0.10);
}

TargetPlatform currentTargetPlatform()
{
#if defined(Q_OS_MACOS)
    return TargetPlatform::macOS;
#elif defined(Q_OS_IOS)
    return TargetPlatform::iOS;
#elif defined(Q_OS_WIN)
    return TargetPlatform::windows;
#elif defined(Q_OS_ANDROID)
    return TargetPlatform::android;
#else
    // Any system not tested above lands here, not just Linux.
    return TargetPlatform::linuxDesktop;
#endif
}

QString shortcutLabel(const QString &key, TargetPlatform platform)
{
    const bool apple = platform == TargetPlatform::macOS || platform == TargetPlatform::iOS;
    return (apple ? QStringLiteral("\u2318") : QStringLiteral("Ctrl+")) + key;
}

namespace Motion {

int duration(int durationMs, bool reducedMotion)
{
    return reducedMotion ? 0 : durationMs;
}

QEasingCurve overlayCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The segment starts at (0, 0) implicitly; its last point must stay (1, 1) for the motion to
    // end at full progress.
    curve.addCubicBezierSegment(QPointF(0.2, 0.8), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace Motion
} // namespace quellory
