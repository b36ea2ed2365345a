/*
 * Builds the complete light and dark themes from their palettes. `buildTheme` first makes the
 * colour scheme and the text theme, then derives the component themes from these and the palette,
 * so the order of its steps matters. Colours that follow the theme come from the palette, while
 * the fixed brand and error fills come from `ThemeColors` and are equal in both. State-dependent
 * colours are not stored but computed on request from a `ControlState`, with the stronger state
 * tested first.
 */
#include "ui/theme/theme_data.h"

#include "ui/theme/color_text.h"

namespace quellory {
namespace {

// Family and colour keep their defaults, so a style has no colour until `withColor` or
// `textThemeFor` sets one. A letter spacing of 0 is a set value, not an unset one:
// `TextStyle::font()` then applies 0 explicitly.
TextStyle style(double size, int weight, std::optional<double> letterSpacing, double height)
{
    TextStyle s;
    s.size = size;
    s.weight = weight;
    s.letterSpacing = letterSpacing;
    s.height = height;
    return s;
}

ColorScheme colorSchemeFor(const AppPalette &palette, bool dark)
{
    using namespace ThemeColors;
    // The opposite theme's palette, used for surfaces that should stand out from the page, such as
    // the snack bar.
    const AppPalette &inverse = dark ? AppPalette::light() : AppPalette::dark();
    ColorScheme s;
    s.dark = dark;
    s.primary = s.secondary = primary;
    s.onPrimary = s.onSecondary = s.onTertiary = s.onError = onColor;
    s.primaryContainer = s.secondaryContainer = dark ? deepContainer : lightContainer;
    // The container pair swaps between themes: dark puts the light tone on the deep one, light
    // puts the deep tone on the light one.
    s.onPrimaryContainer = s.onSecondaryContainer = dark ? lightContainer : deepContainer;
    s.tertiary = tertiary;
    s.tertiaryContainer = dark ? Argb{0xFF22303A} : Argb{0xFFE8EDF0};
    s.onTertiaryContainer = dark ? Argb{0xFF9DB8CA} : tertiary;
    s.error = strongFill;
    s.errorContainer = dark ? Argb{0xFF3D241E} : Argb{0xFFF9E2DC};
    s.onErrorContainer = dark ? Argb{0xFFEA967D} : strongFill;
    s.surface = palette.surface;
    s.onSurface = palette.ink;
    s.surfaceContainerHighest = palette.surfaceSunken;
    s.onSurfaceVariant = palette.inkSecondary;
    s.outline = palette.divider;
    // The outline's opacity replaced, not scaled: stronger than the outline itself.
    s.outlineVariant = Argb{withOpacity(palette.divider, 0.5).rgba()};
    // The first byte is the alpha: 0x40 is 64/255, about 25 %, in the dark theme, against 0x1A,
    // 26/255 or about 10 %, in the light one.
    s.shadow = dark ? Argb{0x40000000} : Argb{0x1A3C2814};
    s.scrim = dark ? Argb{0xDD000000} : Argb{0x8A000000};
    s.inverseSurface = inverse.surface;
    s.onInverseSurface = inverse.ink;
    s.inversePrimary = dark ? deepContainer : lightContainer;
    return s;
}

TextFieldTheme textFieldThemeFor(const AppPalette &palette, const TextTheme &text)
{
    TextFieldTheme t;
    // `withColor` replaces the ink that the text theme has already put on bodyMedium.
    t.label = t.hint = text.bodyMedium.withColor(palette.inkSecondary);
    t.fill = palette.surfaceSunken;
    t.focusedBorder = {2, ThemeColors::primary};
    // Focus does not change the colour of a field in error; only the border width goes from 1 to
    // 2.
    t.errorBorder = {1, ThemeColors::strongFill};
    t.focusedErrorBorder = {2, ThemeColors::strongFill};
    return t;
}

ThemeData buildTheme(const AppPalette &palette, bool dark)
{
    ThemeData theme;
    theme.dark = dark;
    // Only the address is kept, so the palette has to outlive the theme.
    theme.palette = &palette;
    theme.colorScheme = colorSchemeFor(palette, dark);
    theme.scaffoldBackground = palette.background;
    // Made from a fixed colour, so it is equal in both themes; `Theme::focusColor` relies on this
    // when it reads the light theme's value and is declared constant.
    theme.focusColor = withOpacity(ThemeColors::primary, 0.12);
    theme.textTheme = textThemeFor(palette.ink);
    theme.scrollbar = scrollbarThemeFor(palette);
    theme.panelShape = outlinedPanelShape(palette);
    theme.dialog = dialogThemeFor(palette, theme.colorScheme.shadow);
    // Needs the scheme and the text theme from above. In the light theme this gives the dark
    // palette's surface with the dark palette's ink on it.
    theme.snackBar = {theme.colorScheme.inverseSurface,
                      theme.textTheme.bodyMedium.withColor(theme.colorScheme.onInverseSurface), 8};
    // These lists are positional and follow the declaration order of the fields. Several
    // neighbours share a type, so a field moved in the struct would swap colours without an error.
    theme.switchColors = {palette.background,    palette.inkTertiary, palette.ink,
                          palette.surfaceSunken, Qt::transparent,     palette.border};
    theme.navigationBar = {palette.surface, theme.colorScheme.primaryContainer, ThemeColors::primary,
                           palette.inkSecondary, theme.textTheme.labelMedium};
    theme.appBar = {palette.background, palette.ink, 0, 1, false, theme.textTheme.titleLarge, dark};
    theme.card = {palette.surface, 0, theme.panelShape};
    theme.datePicker = datePickerThemeFor(palette, theme.colorScheme.shadow);
    theme.timePicker = timePickerThemeFor(palette);
    theme.textField = textFieldThemeFor(palette, theme.textTheme);
    // Shared by the three buttons. It still carries the palette's ink, but each button names its
    // own foreground.
    const TextStyle label = theme.textTheme.labelLarge;
    theme.textButton = {ThemeColors::primary, Qt::transparent, label, 16, 12, 8, {}, ButtonOverlay::accent};
    theme.outlinedButton = {ThemeColors::primary,      Qt::transparent,      label, 24, 16, 12,
                            {1, ThemeColors::primary}, ButtonOverlay::accent};
    theme.filledButton = {ThemeColors::onColor, ThemeColors::strongFill, label, 24, 16, 12, {},
                          ButtonOverlay::onFill};
    theme.dividerColor = palette.divider;
    theme.progressIndicator = palette.inkTertiary;
    theme.refreshBackground = palette.surface;
    return theme;
}

} // namespace

namespace AppTextStyles {
TextStyle caption()
{
    return style(12, 400, 0, 1.33);
}
TextStyle micro()
{
    return style(11, 500, 0, 1.45);
}
TextStyle rowTitle()
{
    // The spacing is in pixels, not relative to the size: -0.07 is -0.5 % of 14 px, so a new size
    // needs a new spacing.
    return style(14, 500, -0.07, 1.43);
}
TextStyle dialogTitle()
{
    return style(17, 700, -0.255, 1.2);
}
TextStyle sectionCaps()
{
    // Wide spacing of 1.76 px, 16 % of the 11 px size. The style does not capitalize; the text has
    // to arrive in capitals or be set so by the view.
    return style(11, 700, 1.76, 1.2);
}
TextStyle panelTitle()
{
    return style(13, 700, -0.065, 1.2);
}
TextStyle heroTitle()
{
    return style(28, 900, -0.7, 1.05);
}
TextStyle badgeLabel()
{
    // A half-pixel size, so `TextStyle::font()` sets it in points: 10.5 × 72 / 96 = 7.875.
    return style(10.5, 700, 0, 1.2);
}
} // namespace AppTextStyles

TextTheme textThemeFor(const QColor &color)
{
    // Filled by position: each entry lands in the role declared at that place in TextTheme.
    TextTheme t{
        style(57, 400, -0.25, 1.12), style(45, 400, 0, 1.16),    style(36, 400, 0, 1.22),
        style(32, 500, 0, 1.25),     style(28, 500, 0, 1.29),    style(24, 500, 0, 1.33),
        style(22, 500, 0, 1.27),     style(16, 500, 0.15, 1.5),  style(14, 500, 0.1, 1.43),
        style(16, 400, 0.5, 1.5),    style(14, 400, 0.25, 1.43), style(12, 400, 0.4, 1.33),
        style(14, 500, 0.1, 1.43),   style(12, 500, 0.5, 1.33),  style(11, 500, 0.5, 1.45),
    };
    // The styles above have no colour yet. A role left out of this list would stay without one.
    for (TextStyle *role :
         {&t.displayLarge, &t.displayMedium, &t.displaySmall, &t.headlineLarge, &t.headlineMedium,
          &t.headlineSmall, &t.titleLarge, &t.titleMedium, &t.titleSmall, &t.bodyLarge, &t.bodyMedium,
          &t.bodySmall, &t.labelLarge, &t.labelMedium, &t.labelSmall})
        role->color = color;
    return t;
}

// The order of the tests is the priority: pressed over focused over hovered. A button that is
// pressed while hovered gets 0.10, not 0.08 and not the sum. Nothing is returned at rest, which
// callers can tell apart from a transparent colour.
std::optional<QColor> buttonOverlayFor(const QColor &color, ControlState state, double focusOpacity)
{
    if (state.pressed)
        return withOpacity(color, 0.10);
    if (state.focused)
        return withOpacity(color, focusOpacity);
    if (state.hovered)
        return withOpacity(color, 0.08);
    return std::nullopt;
}

std::optional<QColor> accentButtonOverlay(ControlState state)
{
    return buttonOverlayFor(ThemeColors::primary, state, 0.14);
}

std::optional<QColor> onFillButtonOverlay(ControlState state)
{
    return buttonOverlayFor(ThemeColors::onColor, state, 0.18);
}

QColor ScrollbarTheme::thumbColor(ControlState state) const
{
    // Tested before hover, because a drag can go on after the pointer has left the bar: dragged
    // without hover still gives 0.44.
    if (state.dragged)
        return withOpacity(ink, 0.44);
    return withOpacity(ink, state.hovered ? 0.32 : 0.22);
}

QColor ScrollbarTheme::trackColor(ControlState state) const
{
    return state.hovered || state.dragged ? withOpacity(ink, 0.05) : QColor(Qt::transparent);
}

ScrollbarTheme scrollbarThemeFor(const AppPalette &palette)
{
    // The ink is all that is passed in; thumb and track colours are shades of it worked out per
    // state.
    return ScrollbarTheme{palette.ink};
}

PanelShape outlinedPanelShape(const AppPalette &palette)
{
    return PanelShape{16, 1, palette.divider};
}

DialogTheme dialogThemeFor(const AppPalette &palette, const QColor &shadow)
{
    return DialogTheme{palette.surface,
                       6,
                       shadow,
                       outlinedPanelShape(palette),
                       AppTextStyles::dialogTitle().withColor(palette.ink),
                       AppTextStyles::rowTitle().withColor(palette.inkSecondary)};
}

DatePickerTheme datePickerThemeFor(const AppPalette &palette, const QColor &shadow)
{
    // In the pairs below the first colour is for the selected state, the second for the unselected
    // one.
    const QColor white = ThemeColors::onColor;
    const QColor fill = ThemeColors::strongFill;
    DatePickerTheme t;
    t.background = palette.surface;
    t.shadow = shadow;
    t.surfaceTint = Qt::transparent;
    t.shape = outlinedPanelShape(palette);
    t.headerForeground = palette.ink;
    t.weekday = AppTextStyles::micro().withColor(palette.inkSecondary);
    // Left without a colour, since the day's colour depends on selection and comes from the pairs
    // that follow.
    t.day = AppTextStyles::rowTitle();
    // Selections use the fixed strong fill in both themes; unselected today uses the palette accent.
    t.dayForeground = {white, palette.ink};
    t.dayBackground = {fill, Qt::transparent};
    t.todayForeground = {white, palette.accent};
    t.todayBackground = {fill, Qt::transparent};
    t.todayBorder = palette.accent;
    t.yearForeground = {white, palette.ink};
    t.yearBackground = {fill, Qt::transparent};
    return t;
}

TimePickerTheme timePickerThemeFor(const AppPalette &palette)
{
    TimePickerTheme t;
    t.background = palette.surface;
    t.shape = outlinedPanelShape(palette);
    // Selected first, then unselected, as in the date picker. An unselected day period has no
    // fill, while an unselected hour or minute field keeps the sunken one.
    t.dayPeriodFill = {palette.accentTint, Qt::transparent};
    t.dayPeriodText = {palette.accent, palette.inkSecondary};
    t.dialBackground = palette.surfaceSunken;
    t.dialHand = ThemeColors::strongFill;
    t.dialText = {ThemeColors::onColor, palette.ink};
    t.entryModeIcon = palette.inkSecondary;
    t.helpText = AppTextStyles::sectionCaps().withColor(palette.inkTertiary);
    t.hourMinuteFill = {palette.accentTint, palette.surfaceSunken};
    t.hourMinuteText = {palette.accent, palette.ink};
    return t;
}

double raisedButtonElevation(ControlState state, bool disabled)
{
    // Comes first so that a disabled button stays flat even while the pointer is over it or it
    // holds focus.
    if (disabled)
        return 0;
    if (state.pressed)
        return 6;
    return state.hovered || state.focused ? 2 : 0;
}

ThemeData buildLightTheme()
{
    // Palette and flag are separate arguments and have to agree: the flag picks the scheme's
    // containers and the inverse palette, the palette everything else that follows the theme.
    return buildTheme(AppPalette::light(), false);
}

ThemeData buildDarkTheme()
{
    return buildTheme(AppPalette::dark(), true);
}

} // namespace quellory
