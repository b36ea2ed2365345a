// The component themes of the window's Theme as QML reads them: the values come from ThemeData,
// so the QML controls hold no colours or sizes of their own.

#include "ui/theme/theme.h"

namespace quellory {

namespace {

// Nested inside the maps below, so a control reads a border as one value with a width and a
// colour.
QVariantMap borderMap(const FieldBorder &border)
{
    return {{QStringLiteral("width"), border.width}, {QStringLiteral("color"), border.color}};
}

// The label contributes only its font; a colour set on that style is not passed on, and
// `foreground` is what colours the text. The overlay goes out as the same name that
// `buttonOverlay` takes as `kind`, so a control can hand it straight back.
QVariantMap buttonMap(const ButtonTheme &button)
{
    return {{QStringLiteral("foreground"), button.foreground},
            {QStringLiteral("background"), button.background},
            {QStringLiteral("font"), button.label.font()},
            {QStringLiteral("paddingHorizontal"), button.paddingHorizontal},
            {QStringLiteral("paddingVertical"), button.paddingVertical},
            {QStringLiteral("radius"), button.radius},
            {QStringLiteral("outline"), borderMap(button.outline)},
            {QStringLiteral("overlay"),
             button.overlay == ButtonOverlay::onFill ? QStringLiteral("onFill") : QStringLiteral("accent")}};
}

} // namespace

QVariantMap Theme::textField() const
{
    // Fonts and colours go out under separate keys because a QFont carries no colour. The fallback
    // to the secondary ink applies only to a style without a colour of its own; the built themes
    // set one on both label and hint.
    const TextFieldTheme &field = data().textField;
    return {{QStringLiteral("labelFont"), field.label.font()},
            {QStringLiteral("labelColor"), field.label.color.value_or(inkSecondary())},
            {QStringLiteral("hintFont"), field.hint.font()},
            {QStringLiteral("hintColor"), field.hint.color.value_or(inkSecondary())},
            {QStringLiteral("contentPadding"), field.contentPadding},
            {QStringLiteral("fill"), field.fill},
            {QStringLiteral("radius"), field.radius},
            {QStringLiteral("enabledBorder"), borderMap(field.enabledBorder)},
            {QStringLiteral("focusedBorder"), borderMap(field.focusedBorder)},
            {QStringLiteral("errorBorder"), borderMap(field.errorBorder)},
            {QStringLiteral("focusedErrorBorder"), borderMap(field.focusedErrorBorder)}};
}

QVariantMap Theme::textButton() const
{
    return buttonMap(data().textButton);
}

QVariantMap Theme::outlinedButton() const
{
    return buttonMap(data().outlinedButton);
}

QVariantMap Theme::filledButton() const
{
    return buttonMap(data().filledButton);
}

QVariantMap Theme::switchColors() const
{
    // The on and off colours go out together, so flipping a switch needs no new map; only a
    // palette change does.
    const SwitchColors &colors = data().switchColors;
    return {{QStringLiteral("thumbOn"), colors.thumbOn},     {QStringLiteral("thumbOff"), colors.thumbOff},
            {QStringLiteral("trackOn"), colors.trackOn},     {QStringLiteral("trackOff"), colors.trackOff},
            {QStringLiteral("outlineOn"), colors.outlineOn}, {QStringLiteral("outlineOff"), colors.outlineOff}};
}

QVariantMap Theme::snackBar() const
{
    // The bar is filled with the opposite theme's surface. Text without its own colour therefore
    // falls back to this theme's background, not to its ink, which is meant for this theme's own
    // surfaces.
    const SnackBarTheme &bar = data().snackBar;
    return {{QStringLiteral("background"), bar.background},
            {QStringLiteral("font"), bar.text.font()},
            {QStringLiteral("textColor"), bar.text.color.value_or(background())},
            {QStringLiteral("radius"), bar.radius}};
}

QVariantMap Theme::scrollbar(bool hovered, bool dragged) const
{
    const ScrollbarTheme &bar = data().scrollbar;
    // Only hover and drag are filled in; the other flags keep their defaults. The first four
    // entries depend on this state, while the last four are constants of the type, the same in
    // every state.
    ControlState state;
    state.hovered = hovered;
    state.dragged = dragged;
    return {{QStringLiteral("thickness"), bar.thickness(state)},
            {QStringLiteral("trackVisible"), bar.trackVisible(state)},
            {QStringLiteral("thumbColor"), bar.thumbColor(state)},
            {QStringLiteral("trackColor"), bar.trackColor(state)},
            {QStringLiteral("thumbRadius"), ScrollbarTheme::thumbRadius},
            {QStringLiteral("crossAxisMargin"), ScrollbarTheme::crossAxisMargin},
            {QStringLiteral("mainAxisMargin"), ScrollbarTheme::mainAxisMargin},
            {QStringLiteral("minThumbLength"), ScrollbarTheme::minThumbLength}};
}

QColor Theme::buttonOverlay(const QString &kind, bool pressed, bool focused, bool hovered) const
{
    ControlState state;
    state.pressed = pressed;
    state.focused = focused;
    state.hovered = hovered;
    // Any kind other than "onFill" gets the accent overlay. When several flags are set, one
    // decides: "accent" with focused and hovered both true gives the focus opacity 0.14, not the
    // hover opacity 0.08.
    const auto overlay = kind == QLatin1String("onFill") ? onFillButtonOverlay(state) : accentButtonOverlay(state);
    // QML needs a colour to bind to, so "no overlay" becomes full transparency.
    return overlay.value_or(QColor(Qt::transparent));
}

} // namespace quellory
