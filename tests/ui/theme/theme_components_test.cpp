/*
 * Checks the property maps that Theme builds for scrollbars, snack bars, buttons, fields and
 * switches. The tests keep one Theme, flip it with setDark and read the maps again, so a map must
 * reflect the mode at the moment of the call. Expected colours are either fixed ARGB values or the
 * theme's own getters read in the same mode.
 */
#include "ui/theme/theme.h"

#include <QColor>
#include <QFont>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Replaces the ink's alpha instead of scaling it. Callers compare through rgba(), which has 8 bits
// per channel: an opacity of 0.22 ends up as 56.
QColor inkAt(const Theme &theme, double opacity)
{
    QColor color = theme.ink();
    color.setAlphaF(float(opacity));
    return color;
}

TEST(ThemeComponents, ScrollbarStatesGiveThicknessTrackAndThumb)
{
    struct Case {
        const char *name;
        bool hovered, dragged;
        double thickness;
        bool track;
        double thumbOpacity;
    };
    const Case cases[] = {
        {"at rest", false, false, 6, false, 0.22},
        {"hovered", true, false, 11, true, 0.32},
        {"dragged", false, true, 11, true, 0.44},
        {"hovered and dragged: dragged wins", true, true, 11, true, 0.44},
    };
    Theme theme;
    for (const bool dark : {false, true}) {
        theme.setDark(dark);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dark ? " dark" : " light"));
            const QVariantMap bar = theme.scrollbar(c.hovered, c.dragged);
            EXPECT_EQ(bar.value("thickness").toDouble(), c.thickness);
            EXPECT_EQ(bar.value("trackVisible").toBool(), c.track);
            EXPECT_EQ(bar.value("thumbColor").value<QColor>().rgba(), inkAt(theme, c.thumbOpacity).rgba());
            EXPECT_EQ(bar.value("minThumbLength").toDouble(), 40);
        }
    }
}

TEST(ThemeComponents, SnackBarIsTheInverseAndButtonsAndFieldsCarryTheirLook)
{
    Theme theme;
    struct Case {
        bool dark;
        QRgb snackBar;
        QRgb snackText;
    };
    // 0xFF2C2723 and 0xFFF3ECDE are colours of the dark theme, yet are expected while the theme is
    // light, and the other way round.
    for (const Case &c : {Case{false, 0xFF2C2723, 0xFFF3ECDE}, Case{true, 0xFFFDFCF8, 0xFF1C1A19}}) {
        SCOPED_TRACE(c.dark);
        theme.setDark(c.dark);
        const QVariantMap bar = theme.snackBar();
        EXPECT_EQ(bar.value("background").value<QColor>().rgba(), c.snackBar);
        EXPECT_EQ(bar.value("textColor").value<QColor>().rgba(), c.snackText);
        EXPECT_EQ(bar.value("radius").toDouble(), 8);

        const QVariantMap filled = theme.filledButton();
        // The same fill is expected in both passes, so it must not follow the mode.
        EXPECT_EQ(filled.value("background").value<QColor>().rgba(), 0xFFB0432Au);
        EXPECT_EQ(filled.value("overlay").toString(), "onFill");
        EXPECT_EQ(filled.value("radius").toDouble(), 12);
        EXPECT_EQ(filled.value("font").value<QFont>().family(), kUiFontFamily);
        const QVariantMap outlined = theme.outlinedButton();
        EXPECT_EQ(outlined.value("outline").toMap().value("width").toDouble(), 1);

        const QVariantMap field = theme.textField();
        EXPECT_EQ(field.value("fill").value<QColor>(), theme.surfaceSunken());
        EXPECT_EQ(field.value("focusedBorder").toMap().value("width").toDouble(), 2);
        // Width 0 means no line at rest; the border appears at width 2 on focus.
        EXPECT_EQ(field.value("enabledBorder").toMap().value("width").toDouble(), 0);

        const QVariantMap switches = theme.switchColors();
        EXPECT_EQ(switches.value("trackOn").value<QColor>(), theme.ink());
        EXPECT_EQ(switches.value("trackOff").value<QColor>(), theme.surfaceSunken());
    }
    // Overlays: pressed over focused over hovered; nothing at rest.
    EXPECT_EQ(theme.buttonOverlay("accent", false, false, false).alpha(), 0);
    // The flags are pressed, focused, hovered. With all three set the pressed 0.10 must win. The
    // tolerance absorbs the 8-bit alpha: 26 / 255 is about 0.102.
    EXPECT_NEAR(theme.buttonOverlay("accent", true, true, true).alphaF(), 0.10, 0.01);
    EXPECT_NEAR(theme.buttonOverlay("onFill", false, true, true).alphaF(), 0.18, 0.01);
    EXPECT_NEAR(theme.buttonOverlay("accent", false, false, true).alphaF(), 0.08, 0.01);
}

} // namespace
} // namespace quellory
