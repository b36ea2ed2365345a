#pragma once

// The theme of one window as QML sees it: palette colours, text styles, the dark flag, the layout
// breakpoint and reduced motion. Switching between light and dark applies at once (no cross-fade).

#include "ui/theme/layout_tokens.h"
#include "ui/theme/theme_data.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantMap>

#include <cmath>
#include <functional>
#include <limits>

namespace quellory {

class Theme : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark READ isDark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(bool reducedMotion READ reducedMotion NOTIFY reducedMotionChanged)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowWidthChanged)
    Q_PROPERTY(bool compact READ isCompact NOTIFY layoutChanged)
    Q_PROPERTY(bool wide READ isWide NOTIFY layoutChanged)
    Q_PROPERTY(int rowHeight READ rowHeight NOTIFY layoutChanged)
    // Overlay and toast durations in milliseconds, 0 under reduced motion.
    Q_PROPERTY(int overlayInDuration READ overlayInDuration NOTIFY reducedMotionChanged)
    Q_PROPERTY(int overlayOutDuration READ overlayOutDuration NOTIFY reducedMotionChanged)
    Q_PROPERTY(int toastInDuration READ toastInDuration NOTIFY reducedMotionChanged)
    Q_PROPERTY(int toastOutDuration READ toastOutDuration NOTIFY reducedMotionChanged)
    Q_PROPERTY(QColor background READ background NOTIFY paletteChanged)
    Q_PROPERTY(QColor surfaceSunken READ surfaceSunken NOTIFY paletteChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY paletteChanged)
    Q_PROPERTY(QColor surfaceRaised READ surfaceRaised NOTIFY paletteChanged)
    Q_PROPERTY(QColor ink READ ink NOTIFY paletteChanged)
    Q_PROPERTY(QColor inkSoft READ inkSoft NOTIFY paletteChanged)
    Q_PROPERTY(QColor inkSecondary READ inkSecondary NOTIFY paletteChanged)
    Q_PROPERTY(QColor inkTertiary READ inkTertiary NOTIFY paletteChanged)
    Q_PROPERTY(QColor inkMuted READ inkMuted NOTIFY paletteChanged)
    Q_PROPERTY(QColor divider READ divider NOTIFY paletteChanged)
    Q_PROPERTY(QColor border READ border NOTIFY paletteChanged)
    Q_PROPERTY(QColor accentTint READ accentTint NOTIFY paletteChanged)
    Q_PROPERTY(QColor info READ info NOTIFY paletteChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY paletteChanged)
    Q_PROPERTY(QColor warning READ warning NOTIFY paletteChanged)
    Q_PROPERTY(QColor celebration READ celebration NOTIFY paletteChanged)
    Q_PROPERTY(QColor success READ success NOTIFY paletteChanged)
    Q_PROPERTY(QColor selectionFill READ selectionFill NOTIFY paletteChanged)
    Q_PROPERTY(QColor shadowTint READ shadowTint NOTIFY paletteChanged)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY paletteChanged)
    Q_PROPERTY(QColor hoverOverlay READ hoverOverlay NOTIFY paletteChanged)
    Q_PROPERTY(QColor pressedOverlay READ pressedOverlay NOTIFY paletteChanged)
    Q_PROPERTY(QColor priorityHigh READ priorityHigh NOTIFY paletteChanged)
    Q_PROPERTY(QColor priorityMedium READ priorityMedium NOTIFY paletteChanged)
    Q_PROPERTY(QColor priorityLow READ priorityLow NOTIFY paletteChanged)
    Q_PROPERTY(QColor accentInk READ accentInk NOTIFY paletteChanged)
    Q_PROPERTY(QColor accentFixed READ accentFixed NOTIFY paletteChanged)
    Q_PROPERTY(QColor celebrationFixed READ celebrationFixed NOTIFY paletteChanged)
    Q_PROPERTY(QColor subtleTint READ subtleTint NOTIFY paletteChanged)
    Q_PROPERTY(QColor textSelection READ textSelection NOTIFY paletteChanged)
    // Shadow layers as {color, offsetX, offsetY, blurRadius, spreadRadius}; the scale as colours.
    Q_PROPERTY(QVariantList shadowSmall READ shadowSmall NOTIFY paletteChanged)
    Q_PROPERTY(QVariantList shadowLarge READ shadowLarge NOTIFY paletteChanged)
    Q_PROPERTY(QVariantList intensityScale READ intensityScale NOTIFY paletteChanged)
    Q_PROPERTY(QColor focusColor READ focusColor CONSTANT)
    Q_PROPERTY(QColor primary READ primary CONSTANT)
    Q_PROPERTY(QColor strongFill READ strongFill CONSTANT)
    // What sits on a primary or strong fill (the scheme's "on" colour, white in both themes).
    Q_PROPERTY(QColor onFill READ onFill CONSTANT)
    // The scheme's tertiary slate, the same in both themes (calendar marks).
    Q_PROPERTY(QColor tertiary READ tertiary CONSTANT)
    // The colour scheme's error roles: error states' icons and the inline error row.
    Q_PROPERTY(QColor error READ error NOTIFY paletteChanged)
    Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY paletteChanged)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer NOTIFY paletteChanged)
    // Text styles by name (the 15 text-theme roles and the application's styles): QFont values and
    // line boxes in pixels, for `lineHeightMode: Text.FixedHeight`.
    Q_PROPERTY(QVariantMap fonts READ fonts CONSTANT)
    Q_PROPERTY(QVariantMap lineHeights READ lineHeights CONSTANT)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)
    // The component themes, as maps of colours, sizes and fonts (see theme_components.cpp).
    Q_PROPERTY(QVariantMap textField READ textField NOTIFY paletteChanged)
    Q_PROPERTY(QVariantMap textButton READ textButton NOTIFY paletteChanged)
    Q_PROPERTY(QVariantMap outlinedButton READ outlinedButton NOTIFY paletteChanged)
    Q_PROPERTY(QVariantMap filledButton READ filledButton NOTIFY paletteChanged)
    Q_PROPERTY(QVariantMap switchColors READ switchColors NOTIFY paletteChanged)
    Q_PROPERTY(QVariantMap snackBar READ snackBar NOTIFY paletteChanged)

public:
    explicit Theme(QObject *parent = nullptr);

    const ThemeData &data() const { return m_dark ? m_darkTheme : m_lightTheme; }
    const AppPalette &palette() const { return *m_palette; }

    bool isDark() const { return m_dark; }
    void setDark(bool dark);

    bool reducedMotion() const { return prefersReducedMotion(m_accessibility); }
    // Fed by the window from the platform's accessibility settings.
    void setAccessibilitySettings(AccessibilitySettings settings);

    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    bool isCompact() const { return isCompactWidth(m_windowWidth); }
    bool isWide() const { return isWideLayout(m_windowWidth); }
    int rowHeight() const { return platformRowHeight(m_windowWidth); }

    int overlayInDuration() const { return Motion::duration(Motion::overlayInMs, reducedMotion()); }
    int overlayOutDuration() const { return Motion::duration(Motion::overlayOutMs, reducedMotion()); }
    int toastInDuration() const { return Motion::duration(Motion::toastInMs, reducedMotion()); }
    int toastOutDuration() const { return Motion::duration(Motion::toastOutMs, reducedMotion()); }

    QColor background() const { return m_palette->background; }
    QColor surfaceSunken() const { return m_palette->surfaceSunken; }
    QColor surface() const { return m_palette->surface; }
    QColor surfaceRaised() const { return m_palette->surfaceRaised; }
    QColor ink() const { return m_palette->ink; }
    QColor inkSoft() const { return m_palette->inkSoft; }
    QColor inkSecondary() const { return m_palette->inkSecondary; }
    QColor inkTertiary() const { return m_palette->inkTertiary; }
    QColor inkMuted() const { return m_palette->inkMuted; }
    QColor divider() const { return m_palette->divider; }
    QColor border() const { return m_palette->border; }
    QColor accentTint() const { return m_palette->accentTint; }
    QColor info() const { return m_palette->info; }
    QColor accent() const { return m_palette->accent; }
    QColor warning() const { return m_palette->warning; }
    QColor celebration() const { return m_palette->celebration; }
    QColor success() const { return m_palette->success; }
    QColor selectionFill() const { return m_palette->selectionFill; }
    QColor shadowTint() const { return m_palette->shadowTint; }
    QColor scrim() const { return m_palette->scrim; }
    QColor hoverOverlay() const { return m_palette->hoverOverlay; }
    QColor pressedOverlay() const { return m_palette->pressedOverlay; }
    QColor priorityHigh() const { return m_palette->priorityHigh; }
    QColor priorityMedium() const { return m_palette->priorityMedium; }
    QColor priorityLow() const { return m_palette->priorityLow; }
    QColor accentInk() const { return m_palette->accentInk; }
    QColor accentFixed() const { return m_palette->accentFixed; }
    QColor celebrationFixed() const { return m_palette->celebrationFixed; }
    QColor subtleTint() const { return subtleTintColor(*m_palette); }
    QColor textSelection() const { return textSelectionColor(*m_palette); }
    QColor focusColor() const { return m_lightTheme.focusColor; }
    QColor primary() const { return ThemeColors::primary; }
    QColor strongFill() const { return ThemeColors::strongFill; }
    QColor onFill() const { return ThemeColors::onColor; }
    QColor tertiary() const { return ThemeColors::tertiary; }
    QColor error() const { return data().colorScheme.error; }
    QColor errorContainer() const { return data().colorScheme.errorContainer; }
    QColor onErrorContainer() const { return data().colorScheme.onErrorContainer; }

    QVariantList shadowSmall() const;
    QVariantList shadowLarge() const;
    QVariantList intensityScale() const;

    QVariantMap fonts() const { return m_fonts; }
    // A text style of `fonts` with what one view changes on it: "weight" (a Font weight),
    // "letterSpacing" (pixels), "italic", "strikeout", "underline", "capitalization" (a Font
    // capitalization). A role or change it does not know is logged once; the role then falls back
    // to bodyMedium, and the change is left out.
    Q_INVOKABLE QFont textFont(const QString &role, const QVariantMap &changes = {}) const;
    QVariantMap lineHeights() const { return m_lineHeights; }
    QString iconFontFamily() const;

    QVariantMap textField() const;
    QVariantMap textButton() const;
    QVariantMap outlinedButton() const;
    QVariantMap filledButton() const;
    QVariantMap switchColors() const;
    QVariantMap snackBar() const;
    // The scroll bar in a state: {thickness, trackVisible, thumbColor, trackColor, thumbRadius,
    // crossAxisMargin, mainAxisMargin, minThumbLength}.
    Q_INVOKABLE QVariantMap scrollbar(bool hovered, bool dragged) const;
    // A button's state overlay ("accent" or "onFill"); transparent when the state has none.
    Q_INVOKABLE QColor buttonOverlay(const QString &kind, bool pressed, bool focused, bool hovered) const;

    Q_INVOKABLE QColor priorityColor(int priority) const;
    // Step 0..3 of the intensity scale (clamped).
    Q_INVOKABLE QColor intensityColor(int step) const;
    Q_INVOKABLE QString shortcutLabel(const QString &key) const;
    // A stored icon value as {"family", "text"} for a Text item.
    Q_INVOKABLE QVariantMap storedIcon(const QString &value) const;
    // A design code point as the installed icon font's glyph text; empty when the table lacks it.
    Q_INVOKABLE QString iconText(int codePoint) const;

signals:
    void darkChanged();
    void paletteChanged();
    void reducedMotionChanged();
    void windowWidthChanged();
    void layoutChanged();

private:
    ThemeData m_lightTheme;
    ThemeData m_darkTheme;
    bool m_dark = false;
    const AppPalette *m_palette;
    AccessibilitySettings m_accessibility;
    double m_windowWidth = std::numeric_limits<double>::quiet_NaN();
    QVariantMap m_fonts;
    QVariantMap m_lineHeights;
    mutable QSet<QString> m_reportedTextNames; // logged once each
};

// Makes the UI font the application's default, so every text and control that names no family of
// its own is set in it; sizes stay the platform's until a text style is applied. Needs the
// application object.
void applyUiFontToApplication();
// Logs "[Theme] UI font Inter is not installed" when the font database lacks it; true then.
bool reportMissingUiFont();

// The named text styles the theme offers to QML, in the theme's colours where a role has one.
std::vector<std::pair<QString, TextStyle>> namedTextStyles(const ThemeData &theme);

// The palette of `theme` while it lives; null once it is gone. What models that colour their rows
// hold instead of the theme itself.
std::function<const AppPalette *()> paletteSourceOf(QPointer<Theme> theme);

} // namespace quellory
