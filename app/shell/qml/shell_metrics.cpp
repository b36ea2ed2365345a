/*
 * Answers QML's reads of the shell's measures, timings and glyphs, mostly by passing on constants
 * of the C++ layout headers, so both sides work from the same numbers. Icons take one of two
 * paths: design code points go through the icon table and may come back empty, while the collapse
 * and expand glyphs are turned into text directly. No state is held here.
 */
#include "app/shell/qml/shell_metrics.h"

#include "app/shell/bottom_bar.h"
#include "app/shell/panel_layout.h"
#include "app/shell/shell_frame.h"
#include "ui/theme/material_icons.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace quellory {

namespace {

// Design code points of the shell's own buttons.
constexpr int kCloseCodePoint = 0xF647;
// The collapse and expand buttons have no design code point; they name the font's glyphs
// "first_page" and "last_page".
constexpr char32_t kFirstPageGlyph = 0xE5DC;
constexpr char32_t kLastPageGlyph = 0xE5DD;
// Touch-sized: the compact header holds the drawer button.

QString glyphText(char32_t glyph)
{
    // The length of 1 is needed because the pointer leads to a single code point, not to a
    // zero-terminated string.
    return QString::fromUcs4(&glyph, 1);
}

} // namespace

QString shellIconText(int codePoint)
{
    const auto icon = materialIcon(codePoint);
    return icon ? icon->text() : QString();
}

double ShellMetrics::sidebarWidth() const
{
    return kSidebarWidth;
}
double ShellMetrics::dividerWidth() const
{
    // Taken as the remainder, so that sidebar and divider together fill the allowance exactly.
    return kSidebarAllowance - kSidebarWidth;
}
double ShellMetrics::titleStripHeight() const
{
    return kTitleStripHeight;
}
double ShellMetrics::titleStripExpandGap() const
{
    return kTitleStripExpandGap;
}
double ShellMetrics::bottomBarHeight() const
{
    return kBottomBarHeight;
}
int ShellMetrics::collapseDurationMs() const
{
    return static_cast<int>(kSidebarCollapseDuration.count());
}

QVariantList ShellMetrics::collapseCurve() const
{
    // Two control points, then the end point (1, 1), which a QML bezier spline has to spell out;
    // the start (0, 0) is implied.
    return {0.42, 0.0, 0.58, 1.0, 1.0, 1.0};
}

int ShellMetrics::rockDurationMs() const
{
    return kBottomBarRockMs;
}
int ShellMetrics::dragHoldMs() const
{
    return kBottomBarDragHoldMs;
}
double ShellMetrics::draggedSlotOpacity() const
{
    return 0.3;
}
int ShellMetrics::editGestureHoldMs() const
{
    // The property is CONSTANT, so bindings do not follow a later change of the platform's
    // setting.
    return QGuiApplication::styleHints()->mousePressAndHoldInterval();
}
double ShellMetrics::rockRadians() const
{
    return kBottomBarRockRadians;
}
QString ShellMetrics::doneText() const
{
    return QStringLiteral("Done");
}
QString ShellMetrics::closeIcon() const
{
    return shellIconText(kCloseCodePoint);
}
QString ShellMetrics::collapseIcon() const
{
    return glyphText(kFirstPageGlyph);
}
QString ShellMetrics::expandIcon() const
{
    return glyphText(kLastPageGlyph);
}
QString ShellMetrics::searchIcon() const
{
    return shellIconText(kSearchCodePoint);
}
QString ShellMetrics::iconFontFamily() const
{
    return kMaterialIconsFamily;
}

QString ShellMetrics::iconText(int codePoint) const
{
    return shellIconText(codePoint);
}

} // namespace quellory
