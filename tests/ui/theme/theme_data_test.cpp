/*
 * Pins the values behind the themes: the type scale, its conversion to QFont, and the colours,
 * borders and state rules of the components. Two type-scale tests walk the table from typeScale(),
 * so a new style needs one row there to be covered by both. The theme tests build the light and
 * dark data afresh and compare them with literals or with the shared palettes. Where something
 * differs by state, a small table lists the states together with the value that must win.
 */
#include "ui/theme/theme_data.h"

#include <QFontInfo>

#include <gtest/gtest.h>

#include <cmath>

namespace quellory {
namespace {

// Size and letter spacing are in logical pixels, while height is a multiple of the size. The style
// is held by value, so a row stays valid after the TextTheme it came from is gone.
struct StyleCase {
    const char *name;
    TextStyle style;
    double size;
    int weight;
    double letterSpacing;
    double height;
};

std::vector<StyleCase> typeScale()
{
    // Black is only a filler: the tests that walk this table do not look at the colour.
    const TextTheme t = textThemeFor(Qt::black);
    return {
        {"displayLarge", t.displayLarge, 57, 400, -0.25, 1.12},
        {"displayMedium", t.displayMedium, 45, 400, 0, 1.16},
        {"displaySmall", t.displaySmall, 36, 400, 0, 1.22},
        {"headlineLarge", t.headlineLarge, 32, 500, 0, 1.25},
        {"headlineMedium", t.headlineMedium, 28, 500, 0, 1.29},
        {"headlineSmall", t.headlineSmall, 24, 500, 0, 1.33},
        {"titleLarge", t.titleLarge, 22, 500, 0, 1.27},
        {"titleMedium", t.titleMedium, 16, 500, 0.15, 1.5},
        {"titleSmall", t.titleSmall, 14, 500, 0.1, 1.43},
        {"bodyLarge", t.bodyLarge, 16, 400, 0.5, 1.5},
        {"bodyMedium", t.bodyMedium, 14, 400, 0.25, 1.43},
        {"bodySmall", t.bodySmall, 12, 400, 0.4, 1.33},
        {"labelLarge", t.labelLarge, 14, 500, 0.1, 1.43},
        {"labelMedium", t.labelMedium, 12, 500, 0.5, 1.33},
        {"labelSmall", t.labelSmall, 11, 500, 0.5, 1.45},
        {"caption", AppTextStyles::caption(), 12, 400, 0, 1.33},
        {"micro", AppTextStyles::micro(), 11, 500, 0, 1.45},
        {"rowTitle", AppTextStyles::rowTitle(), 14, 500, -0.07, 1.43},
        {"dialogTitle", AppTextStyles::dialogTitle(), 17, 700, -0.255, 1.2},
        {"sectionCaps", AppTextStyles::sectionCaps(), 11, 700, 1.76, 1.2},
        {"panelTitle", AppTextStyles::panelTitle(), 13, 700, -0.065, 1.2},
        {"heroTitle", AppTextStyles::heroTitle(), 28, 900, -0.7, 1.05},
        {"badgeLabel", AppTextStyles::badgeLabel(), 10.5, 700, 0, 1.2},
    };
}

TEST(TypeScale, EveryStyleHasItsSizeWeightSpacingAndLineHeight)
{
    for (const StyleCase &c : typeScale()) {
        EXPECT_EQ(c.style.family, QStringLiteral("Inter")) << c.name;
        EXPECT_DOUBLE_EQ(c.style.size, c.size) << c.name;
        EXPECT_EQ(c.style.weight, c.weight) << c.name;
        // An unset spacing becomes NaN, which equals nothing, so a style that leaves it out fails
        // even where 0 is expected. Each style therefore has to state its spacing.
        EXPECT_DOUBLE_EQ(c.style.letterSpacing.value_or(NAN), c.letterSpacing) << c.name;
        EXPECT_DOUBLE_EQ(c.style.height, c.height) << c.name;
        // For caption this is 12 * 1.33 = 15.96 px; the line height is not rounded to whole
        // pixels.
        EXPECT_DOUBLE_EQ(c.style.lineHeightPixels(), c.size * c.height) << c.name;
    }
}

TEST(TypeScale, FontsCarrySizeWeightAndSpacingIntoQt)
{
    for (const StyleCase &c : typeScale()) {
        const QFont font = c.style.font();
        EXPECT_EQ(font.weight(), c.weight) << c.name;
        EXPECT_EQ(font.letterSpacingType(), QFont::AbsoluteSpacing) << c.name;
        // QFont keeps spacing in 1/64 px steps; the style itself keeps the exact value.
        EXPECT_NEAR(font.letterSpacing(), c.letterSpacing, 1.0 / 64) << c.name;
        // Whole sizes in pixels; the half-pixel badge size through points at 96 dpi.
        const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
        // pixelSize() is -1 for a font sized in points, and it is an integer, so it could not hold
        // 10.5. The badge label therefore takes the point branch: 7.875 pt * 96 / 72 = 10.5 px.
        EXPECT_NEAR(pixels, c.size, 1e-9) << c.name;
    }
}

TEST(TypeScale, TheUiFontIsInstalled)
{
    // QFont only repeats the family that was asked for. QFontInfo tells which font was really
    // matched, so a silent substitution shows up here.
    const QFontInfo info(AppTextStyles::caption().font());
    EXPECT_EQ(info.family(), QStringLiteral("Inter")) << "fonts-inter must be installed";
}

TEST(TypeScale, TextThemeRolesTakeTheGivenColour)
{
    const TextTheme light = buildLightTheme().textTheme;
    const TextTheme dark = buildDarkTheme().textTheme;
    // fromRgba keeps the alpha byte of the literal; the QColor constructor that takes a QRgb would
    // ignore it.
    EXPECT_EQ(light.displayLarge.color, QColor::fromRgba(0xFF1C1A19));
    EXPECT_EQ(light.labelSmall.color, QColor::fromRgba(0xFF1C1A19));
    EXPECT_EQ(dark.bodyMedium.color, QColor::fromRgba(0xFFF3ECDE));
}

TEST(TypeScale, TabularFiguresReplaceOtherFontFeatures)
{
    TextStyle style = AppTextStyles::caption();
    // Starts with an unrelated feature and with tnum switched off. Appending instead of replacing
    // would leave smcp in place and tnum listed twice, with 0 and with 1.
    style.fontFeatures = {{QStringLiteral("smcp"), 1}, {QStringLiteral("tnum"), 0}};
    const TextStyle tabular = withTabularFigures(style);
    EXPECT_EQ(tabular.fontFeatures, (std::vector<std::pair<QString, int>>{{QStringLiteral("tnum"), 1}}));
    // Once the features are made equal, comparing the whole style checks all that
    // withTabularFigures must leave alone.
    style.fontFeatures = tabular.fontFeatures;
    EXPECT_EQ(tabular, style) << "everything else is kept";
}

TEST(Themes, ColourSchemesDifferWhereTheThemesDo)
{
    const ColorScheme light = buildLightTheme().colorScheme;
    const ColorScheme dark = buildDarkTheme().colorScheme;
    struct Case {
        const char *role;
        // A pointer to member lets one row read the same role from both schemes.
        Argb ColorScheme::*member;
        quint32 light;
        quint32 dark;
    };
    // Some roles trade places between the themes: primaryContainer and onPrimaryContainer use the
    // same two values in opposite order, while primary is equal in both. The literals are
    // AARRGGBB, so 0x12 in outline is 18 / 255, about 7 %.
    const Case cases[] = {
        {"primary", &ColorScheme::primary, 0xFFE2725B, 0xFFE2725B},
        {"primaryContainer", &ColorScheme::primaryContainer, 0xFFEF9A8A, 0xFFC45A47},
        {"onPrimaryContainer", &ColorScheme::onPrimaryContainer, 0xFFC45A47, 0xFFEF9A8A},
        {"tertiaryContainer", &ColorScheme::tertiaryContainer, 0xFFE8EDF0, 0xFF22303A},
        {"onErrorContainer", &ColorScheme::onErrorContainer, 0xFFB0432A, 0xFFEA967D},
        {"surface", &ColorScheme::surface, 0xFFFDFCF8, 0xFF2C2723},
        {"onSurfaceVariant", &ColorScheme::onSurfaceVariant, 0xFF55504B, 0xFFB9B3A8},
        {"outline", &ColorScheme::outline, 0x121C1A19, 0x12F3ECDE},
        // The outline's opacity replaced (50 %), so stronger than the 7 % outline.
        {"outlineVariant", &ColorScheme::outlineVariant, 0x801C1A19, 0x80F3ECDE},
        {"shadow", &ColorScheme::shadow, 0x1A3C2814, 0x40000000},
        {"scrim", &ColorScheme::scrim, 0x8A000000, 0xDD000000},
        {"inverseSurface", &ColorScheme::inverseSurface, 0xFF2C2723, 0xFFFDFCF8},
        {"onInverseSurface", &ColorScheme::onInverseSurface, 0xFFF3ECDE, 0xFF1C1A19},
        {"inversePrimary", &ColorScheme::inversePrimary, 0xFFEF9A8A, 0xFFC45A47},
    };
    for (const Case &c : cases) {
        EXPECT_EQ((light.*c.member).value, c.light) << c.role;
        EXPECT_EQ((dark.*c.member).value, c.dark) << c.role;
    }
    EXPECT_FALSE(light.dark);
    EXPECT_TRUE(dark.dark);
}

TEST(Themes, ComponentsTakeThePaletteOfTheirTheme)
{
    for (const bool dark : {false, true}) {
        const ThemeData theme = dark ? buildDarkTheme() : buildLightTheme();
        const AppPalette &palette = dark ? AppPalette::dark() : AppPalette::light();
        // Compares addresses, not contents: the theme points at the shared palette, so
        // AppPalette::light() and dark() must return the same object on each call.
        EXPECT_EQ(theme.palette, &palette);
        EXPECT_EQ(theme.scaffoldBackground, palette.background.color());
        // 12 % of 255 is 30.6, which rounds to 31, or 0x1F.
        EXPECT_EQ(theme.focusColor.rgba(), 0x1FE2725Bu) << "primary at 12 %";
        EXPECT_EQ(theme.dialog.shape.borderColor, palette.divider.color());
        EXPECT_EQ(theme.dialog.title.color, palette.ink.color());
        EXPECT_EQ(theme.dialog.content.color, palette.inkSecondary.color());
        EXPECT_EQ(theme.dialog.shadow, theme.colorScheme.shadow.color());
        // The snack bar is the inverse of its theme.
        EXPECT_EQ(theme.snackBar.background, theme.colorScheme.inverseSurface.color());
        // The bar has the opposite theme's surface, so its text needs the opposite palette's ink;
        // the theme's own ink would have little contrast on it.
        EXPECT_EQ(theme.snackBar.text.color, (dark ? AppPalette::light() : AppPalette::dark()).ink.color());
        EXPECT_EQ(theme.switchColors.thumbOn, palette.background.color());
        EXPECT_EQ(theme.switchColors.outlineOff, palette.border.color());
        EXPECT_EQ(theme.navigationBar.indicator, theme.colorScheme.primaryContainer.color());
    }
}

TEST(Themes, PickerSelectionsUseTheFixedFillWhileTodayFollowsThePalette)
{
    const QColor fixedFill = QColor::fromRgba(0xFFB0432A);
    // In the light theme the accent equals the fixed fill, so only the dark row can show whether a
    // colour follows the palette or stays fixed.
    const std::pair<ThemeData, quint32> cases[] = {{buildLightTheme(), 0xFFB0432A},
                                                   {buildDarkTheme(), 0xFFEA967D}};
    for (const auto &[theme, accent] : cases) {
        const DatePickerTheme &date = theme.datePicker;
        // resolve takes the selected flag: true gives the colour for a chosen day, false the one
        // for an ordinary day.
        EXPECT_EQ(date.dayBackground.resolve(true), fixedFill);
        EXPECT_EQ(date.yearBackground.resolve(true), fixedFill);
        EXPECT_EQ(date.todayBackground.resolve(true), fixedFill);
        EXPECT_EQ(date.dayBackground.resolve(false).alpha(), 0) << "no fill when unselected";
        // A selected today sits on the fixed fill and turns white; only an unselected today shows
        // the accent.
        EXPECT_EQ(date.todayForeground.resolve(true), QColor(Qt::white));
        EXPECT_EQ(date.todayForeground.resolve(false).rgba(), accent);
        EXPECT_EQ(date.todayBorder.rgba(), accent);
        EXPECT_EQ(date.weekday.size, 11) << "micro";
        EXPECT_EQ(theme.timePicker.dialHand, fixedFill);
        EXPECT_EQ(theme.timePicker.hourMinuteText.resolve(true).rgba(), accent);
        EXPECT_EQ(theme.timePicker.hourMinuteFill.resolve(false), theme.palette->surfaceSunken.color());
        EXPECT_EQ(theme.timePicker.helpText.color, theme.palette->inkTertiary.color());
    }
}

TEST(Themes, FieldsAndButtonsCarryTheirBordersAndPadding)
{
    const ThemeData theme = buildLightTheme();
    const TextFieldTheme &field = theme.textField;
    EXPECT_EQ(field.enabledBorder.width, 0) << "no line until focused";
    EXPECT_EQ(field.focusedBorder.width, 2);
    // The focused border uses the primary colour, not the darker red of the focused error border
    // below, so the two states can be told apart although both belong to a focused field.
    EXPECT_EQ(field.focusedBorder.color.rgba(), 0xFFE2725Bu);
    EXPECT_EQ(field.errorBorder.width, 1);
    EXPECT_EQ(field.focusedErrorBorder.color.rgba(), 0xFFB0432Au);
    EXPECT_EQ(field.fill, AppPalette::light().surfaceSunken.color());

    struct Case {
        // Points into the local theme, which must outlive the table.
        const ButtonTheme *button;
        double paddingH, paddingV, radius, outline;
        ButtonOverlay overlay;
    };
    const Case cases[] = {
        {&theme.textButton, 16, 12, 8, 0, ButtonOverlay::accent},
        {&theme.outlinedButton, 24, 16, 12, 1, ButtonOverlay::accent},
        {&theme.filledButton, 24, 16, 12, 0, ButtonOverlay::onFill},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.button->paddingHorizontal, c.paddingH);
        EXPECT_EQ(c.button->paddingVertical, c.paddingV);
        EXPECT_EQ(c.button->radius, c.radius);
        EXPECT_EQ(c.button->outline.width, c.outline);
        EXPECT_EQ(c.button->overlay, c.overlay);
        // Compares the complete style, so a button that changes only the size or the colour of
        // labelLarge fails too.
        EXPECT_EQ(c.button->label, theme.textTheme.labelLarge);
    }
    EXPECT_EQ(theme.filledButton.background.rgba(), 0xFFB0432Au);

    // Pressed wins over hovered (6, not 2 and not a sum), and disabled wins over pressed (0).
    // Designated initializers must follow the order of the fields, so reordering pressed, focused,
    // hovered or dragged in ControlState stops these tables from compiling.
    const std::tuple<ControlState, bool, double> elevations[] = {
        {{}, false, 0},
        {{.hovered = true}, false, 2},
        {{.focused = true}, false, 2},
        {{.pressed = true, .hovered = true}, false, 6},
        {{.pressed = true}, true, 0},
    };
    for (const auto &[state, disabled, elevation] : elevations)
        EXPECT_EQ(raisedButtonElevation(state, disabled), elevation);
}

TEST(Themes, ButtonOverlaysFollowPressedThenFocusedThenHovered)
{
    const QColor accent = QColor::fromRgba(0xFFE2725B);
    struct Case {
        ControlState state;
        // An empty value means that no overlay is returned at all, which is different from an
        // overlay with alpha 0.
        std::optional<int> accentAlpha;
        std::optional<int> onFillAlpha;
    };
    // Alphas are opacities times 255: hover 0.08 gives 20, pressed 0.10 gives 26, and focus on a
    // fill 0.18 gives 46. Pressed is weaker than focused, so the last row proves that precedence
    // decides and not the strongest overlay.
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{.hovered = true}, 20, 20},
        {{.focused = true, .hovered = true}, 36, 46},
        {{.pressed = true, .focused = true, .hovered = true}, 26, 26},
    };
    for (const Case &c : cases) {
        const auto accentOverlay = accentButtonOverlay(c.state);
        const auto onFill = onFillButtonOverlay(c.state);
        // Turns an optional colour into an optional alpha, so that "no overlay" can be compared
        // directly with the table.
        EXPECT_EQ(accentOverlay ? std::optional(accentOverlay->alpha()) : std::nullopt, c.accentAlpha);
        EXPECT_EQ(onFill ? std::optional(onFill->alpha()) : std::nullopt, c.onFillAlpha);
        if (accentOverlay) {
            // rgb() leaves the alpha out: the state changes only the strength, never the hue.
            EXPECT_EQ(accentOverlay->rgb(), accent.rgb());
            EXPECT_EQ(onFill->rgb(), QColor(Qt::white).rgb());
        }
    }
}

TEST(Themes, ScrollbarGrowsAndDarkensWithInteraction)
{
    const ScrollbarTheme scrollbar = scrollbarThemeFor(AppPalette::light());
    struct Case {
        ControlState state;
        double thickness;
        int thumbAlpha;
        int trackAlpha;
    };
    // The thumb alphas are 0.22, 0.32 and 0.44 of 255, that is 56, 82 and 112. Dragged wins over
    // hovered, and both use the same thickness and track.
    const Case cases[] = {
        {{}, 6, 56, 0},
        {{.hovered = true}, 11, 82, 13},
        {{.dragged = true}, 11, 112, 13},
        {{.hovered = true, .dragged = true}, 11, 112, 13},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(scrollbar.thickness(c.state), c.thickness);
        // The visibility flag and the track's alpha come from separate calls and must agree: a
        // track is visible exactly when its alpha is above 0.
        EXPECT_EQ(scrollbar.trackVisible(c.state), c.trackAlpha > 0);
        EXPECT_EQ(scrollbar.thumbColor(c.state).alpha(), c.thumbAlpha);
        EXPECT_EQ(scrollbar.trackColor(c.state).alpha(), c.trackAlpha);
    }
    // The thumb is the palette's ink, with only the alpha carrying the state.
    EXPECT_EQ(scrollbar.thumbColor({}).rgb(), AppPalette::light().ink.color().rgb());
}

} // namespace
} // namespace quellory
