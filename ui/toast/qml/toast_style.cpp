/*
 * Derives a toast's colours, fonts and timings from the window's Theme each time QML reads them.
 * The box and message use the window's own palette, while the tone, action and ring colours use
 * the opposite one, which suits a box filled with ink. Nothing derived is cached, so the change
 * signals are what make bindings read again.
 */
#include "ui/toast/qml/toast_style.h"

#include "ui/theme/app_palette.h"
#include "ui/theme/layout_tokens.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/theme.h"
#include "ui/toast/toast_presenter.h"

namespace quellory {

QColor toastPaletteColor(const AppPalette &palette, const QString &token)
{
    if (token == QLatin1String("success"))
        return palette.success;
    if (token == QLatin1String("info"))
        return palette.info;
    if (token == QLatin1String("warning"))
        return palette.warning;
    if (token == QLatin1String("accentInk"))
        return palette.accentInk;
    return palette.accent;
}

ToastStyle::ToastStyle(QObject *parent) : QObject(parent) {}

QObject *ToastStyle::theme() const
{
    return m_theme.data();
}

void ToastStyle::setTheme(QObject *theme)
{
    // An object that is not a Theme casts to null and so has the same effect as clearing the
    // theme.
    auto *typed = qobject_cast<Theme *>(theme);
    if (typed == m_theme)
        return;
    // Otherwise the replaced theme would go on triggering this object's signals.
    if (m_theme)
        disconnect(m_theme, nullptr, this, nullptr);
    m_theme = typed;
    if (m_theme) {
        connect(m_theme, &Theme::paletteChanged, this, &ToastStyle::colorsChanged);
        connect(m_theme, &Theme::reducedMotionChanged, this, &ToastStyle::motionChanged);
    }
    // The colours and durations depend on the theme too, so their bindings must be told as well as
    // those on themeChanged.
    emit themeChanged();
    emit colorsChanged();
    emit motionChanged();
}

void ToastStyle::setToneToken(const QString &token)
{
    if (token == m_toneToken)
        return;
    m_toneToken = token;
    emit colorsChanged();
}

const AppPalette &ToastStyle::currentPalette() const
{
    // Without a theme the window counts as light.
    return m_theme ? m_theme->palette() : AppPalette::light();
}

const AppPalette &ToastStyle::invertedPalette() const
{
    return AppPalette::oppositeOf(currentPalette().background);
}

QColor ToastStyle::boxColor() const
{
    return currentPalette().ink;
}

QColor ToastStyle::messageColor() const
{
    return currentPalette().background;
}

QVariantList ToastStyle::shadow() const
{
    return m_theme ? m_theme->shadowSmall() : QVariantList();
}

QString ToastStyle::iconFontFamily() const
{
    return kMaterialIconsFamily;
}

QVariant ToastStyle::themeFont(const char *name) const
{
    // Without a theme the QVariant is invalid, and value<QFont>() on it gives a default font.
    return m_theme ? m_theme->fonts().value(QLatin1String(name)) : QVariant();
}

QFont ToastStyle::messageFont() const
{
    return themeFont("bodyMedium").value<QFont>();
}

double ToastStyle::messageLineHeight() const
{
    return m_theme ? m_theme->lineHeights().value(QStringLiteral("bodyMedium")).toDouble() : 0;
}

QFont ToastStyle::buttonFont() const
{
    QFont font = themeFont("labelMedium").value<QFont>();
    // This changes a copy; the theme's own font keeps its weight.
    font.setWeight(QFont::Bold);
    return font;
}

QFont ToastStyle::hintFont() const
{
    return themeFont("badgeLabel").value<QFont>();
}

int ToastStyle::enterDuration() const
{
    // The null test comes first, so a missing theme means normal motion.
    return Motion::duration(Motion::toastInMs, m_theme && m_theme->reducedMotion());
}

int ToastStyle::exitDuration() const
{
    return Motion::duration(Motion::toastOutMs, m_theme && m_theme->reducedMotion());
}

QColor ToastStyle::toneColor() const
{
    return toastPaletteColor(invertedPalette(), m_toneToken);
}

QColor ToastStyle::actionColor() const
{
    return invertedPalette().accentInk;
}

QColor ToastStyle::ringColor() const
{
    return invertedPalette().accent;
}

QVariantList ToastStyle::enterCurve() const
{
    // Starts fast and settles gently: the initial slope is 0.61 / 0.215, about 2.8, and the second
    // control point already sits at the final height of 1.
    return {0.215, 0.61, 0.355, 1.0, 1.0, 1.0};
}

QVariantList ToastStyle::exitCurve() const
{
    // The reverse of the entry: the initial slope is 0.055 / 0.55 = 0.1, and the final one 0.81 /
    // 0.325, about 2.5.
    return {0.55, 0.055, 0.675, 0.19, 1.0, 1.0};
}

double ToastStyle::width(double windowWidth) const
{
    return toastWidth(windowWidth);
}

double ToastStyle::bottomOffset(double keyboardInset, double bottomSafeArea, double bottomOverlayInset) const
{
    return toastBottomOffset(keyboardInset, bottomSafeArea, bottomOverlayInset);
}

} // namespace quellory
