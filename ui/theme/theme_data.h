#pragma once

// The light and dark themes: colour scheme, text theme, the application's own text styles and
// the component settings the QML controls are styled with. Pure functions of constants.

#include "ui/theme/app_palette.h"
#include "ui/theme/text_style.h"

#include <QColor>

#include <optional>

namespace quellory {

// Fixed colours shared by both themes.
namespace ThemeColors {
inline constexpr Argb primary{0xFFE2725B};
inline constexpr Argb onColor{0xFFFFFFFF};
inline constexpr Argb strongFill{0xFFB0432A}; // also the error colour
inline constexpr Argb tertiary{0xFF3E5766};
inline constexpr Argb lightContainer{0xFFEF9A8A};
inline constexpr Argb deepContainer{0xFFC45A47};
} // namespace ThemeColors

struct ColorScheme {
    bool dark = false;
    Argb primary, onPrimary, primaryContainer, onPrimaryContainer;
    Argb secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    Argb tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    Argb error, onError, errorContainer, onErrorContainer;
    Argb surface, onSurface, surfaceContainerHighest, onSurfaceVariant;
    Argb outline, outlineVariant, shadow, scrim;
    Argb inverseSurface, onInverseSurface, inversePrimary;

    bool operator==(const ColorScheme &) const = default;
};

struct TextTheme {
    TextStyle displayLarge, displayMedium, displaySmall;
    TextStyle headlineLarge, headlineMedium, headlineSmall;
    TextStyle titleLarge, titleMedium, titleSmall;
    TextStyle bodyLarge, bodyMedium, bodySmall;
    TextStyle labelLarge, labelMedium, labelSmall;

    bool operator==(const TextTheme &) const = default;
};

// The application's own fixed styles; views give the colour where they use them.
namespace AppTextStyles {
TextStyle caption();
TextStyle micro();
TextStyle rowTitle();
TextStyle dialogTitle();
TextStyle sectionCaps();
TextStyle panelTitle();
TextStyle heroTitle();
TextStyle badgeLabel();
} // namespace AppTextStyles

// Interaction states of a control, as the overlay and scrollbar rules test them.
struct ControlState {
    bool pressed = false;
    bool focused = false;
    bool hovered = false;
    bool dragged = false;
};

// Pressed → 10 %, else focused → `focusOpacity`, else hovered → 8 %, else no overlay.
std::optional<QColor> buttonOverlayFor(const QColor &color, ControlState state, double focusOpacity = 0.14);
std::optional<QColor> accentButtonOverlay(ControlState state);
std::optional<QColor> onFillButtonOverlay(ControlState state);

struct ScrollbarTheme {
    QColor ink;

    double thickness(ControlState state) const { return state.hovered || state.dragged ? 11 : 6; }
    bool trackVisible(ControlState state) const { return state.hovered || state.dragged; }
    QColor thumbColor(ControlState state) const;
    QColor trackColor(ControlState state) const;

    static constexpr bool interactive = true;
    static constexpr double thumbRadius = 6;
    static constexpr double crossAxisMargin = 2;
    static constexpr double mainAxisMargin = 4;
    static constexpr double minThumbLength = 40;
};

// A rounded panel outline shared by cards, dialogs and pickers.
struct PanelShape {
    double radius = 16;
    double borderWidth = 1;
    QColor borderColor;
};

struct SnackBarTheme {
    QColor background;
    TextStyle text;
    double radius = 8;
};

struct DialogTheme {
    QColor background;
    double elevation = 6;
    QColor shadow;
    PanelShape shape;
    TextStyle title;
    TextStyle content;
};

struct SwitchColors {
    QColor thumbOn, thumbOff, trackOn, trackOff, outlineOn, outlineOff;
};

struct NavigationBarTheme {
    QColor background, indicator, selected, unselected;
    TextStyle label;
};

// A colour that depends on whether the element is selected; transparent stands for "none".
struct SelectableColor {
    QColor selected;
    QColor unselected;

    QColor resolve(bool isSelected) const { return isSelected ? selected : unselected; }
};

struct AppBarTheme {
    QColor background, foreground;
    double elevation = 0;
    double scrolledUnderElevation = 1;
    bool centerTitle = false;
    TextStyle title;
    bool lightStatusIcons = false;
};

struct CardTheme {
    QColor color;
    double elevation = 0;
    PanelShape shape;
};

struct DatePickerTheme {
    QColor background;
    double elevation = 6;
    QColor shadow;
    QColor surfaceTint;
    PanelShape shape;
    QColor headerForeground;
    TextStyle weekday, day;
    SelectableColor dayForeground, dayBackground;
    SelectableColor todayForeground, todayBackground;
    QColor todayBorder;
    double todayBorderWidth = 1;
    SelectableColor yearForeground, yearBackground;
};

struct TimePickerTheme {
    QColor background;
    double elevation = 6;
    PanelShape shape;
    SelectableColor dayPeriodFill, dayPeriodText;
    QColor dialBackground, dialHand;
    SelectableColor dialText;
    QColor entryModeIcon;
    TextStyle helpText;
    SelectableColor hourMinuteFill, hourMinuteText;
};

struct FieldBorder {
    double width = 0; // 0: no line
    QColor color;
};

struct TextFieldTheme {
    TextStyle label, hint;
    double contentPadding = 16;
    bool filled = true;
    QColor fill;
    double radius = 12;
    double labelGap = 4;
    FieldBorder enabledBorder, focusedBorder, errorBorder, focusedErrorBorder;
};

enum class ButtonOverlay { accent, onFill };

struct ButtonTheme {
    QColor foreground;
    QColor background; // transparent for text and outlined buttons
    TextStyle label;
    double paddingHorizontal = 0, paddingVertical = 0;
    double radius = 0;
    FieldBorder outline;
    ButtonOverlay overlay = ButtonOverlay::accent;
};

// Raised buttons lift with interaction: 0 at rest or disabled, 2 hovered or focused, 6 pressed.
double raisedButtonElevation(ControlState state, bool disabled);

struct ThemeData {
    bool dark = false;
    // The theme's only extension; AppPalette::of falls back to the light palette without it.
    const AppPalette *palette = nullptr;
    ColorScheme colorScheme;
    QColor scaffoldBackground;
    QColor focusColor;
    TextTheme textTheme;
    ScrollbarTheme scrollbar;
    PanelShape panelShape;
    DialogTheme dialog;
    SnackBarTheme snackBar;
    SwitchColors switchColors;
    NavigationBarTheme navigationBar;
    AppBarTheme appBar;
    CardTheme card;
    DatePickerTheme datePicker;
    TimePickerTheme timePicker;
    TextFieldTheme textField;
    ButtonTheme textButton, outlinedButton, filledButton;
    QColor dividerColor;
    double dividerThickness = 1;
    QColor progressIndicator;
    QColor refreshBackground;
};

ThemeData buildLightTheme();
ThemeData buildDarkTheme();

TextTheme textThemeFor(const QColor &color);
ScrollbarTheme scrollbarThemeFor(const AppPalette &palette);
PanelShape outlinedPanelShape(const AppPalette &palette);
DialogTheme dialogThemeFor(const AppPalette &palette, const QColor &shadow);
DatePickerTheme datePickerThemeFor(const AppPalette &palette, const QColor &shadow);
TimePickerTheme timePickerThemeFor(const AppPalette &palette);

} // namespace quellory
