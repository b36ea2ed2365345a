/*
 * Checks the colour conversions, the contrast warning and the model behind a colour row with its
 * chips and custom editor. The model reports a choice through colorChosen and takes the saved
 * value back through setValue, so many tests use a small owner that closes this loop. What matters
 * throughout is that a value coming back does not disturb the editor: custom mode, slider hue and
 * tone belong to the user once set. The figures are reused between tests, for instance #123456
 * with hue 251.2 and the deep tone.
 */
#include "ui/appearance/color_field_model.h"

#include "ui/theme/color_text.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Plays the editor's part: every reported colour is saved and fed back as the new value.
struct FedRow {
    ColorFieldModel row;
    QStringList reported;

    explicit FedRow(const QString &initial)
    {
        // Set before the connection is made, so that reported holds only colours that come from
        // later actions.
        row.setValue(initial);
        // The lambda keeps a pointer to this object, so a FedRow has to stay where it was built.
        // Its QObject member already rules out copying.
        QObject::connect(&row, &ColorFieldModel::colorChosen, &row, [this](const QString &color) {
            reported.append(color);
            // Runs inside the model's own emit, so the model receives its new value before the
            // method that reported it has returned.
            row.setValue(color);
        });
    }
};

// Gives the index of the first chip marked selected, or -1 when none is, which no expected index
// equals.
int selectedChip(const ColorFieldModel &row)
{
    const QVariantList chips = row.chips();
    for (int i = 0; i < chips.size(); ++i) {
        if (chips[i].toMap().value(QStringLiteral("selected")).toBool())
            return i;
    }
    return -1;
}

TEST(ItemColors, ConversionsMatchTheDesignFigures)
{
    const OklchColor deep = oklchFromColor(QColor(0x12, 0x34, 0x56));
    EXPECT_NEAR(deep.hue, 251.2, 0.1);
    EXPECT_EQ(nearestColorTone(QColor(0x12, 0x34, 0x56)), ColorTone::deep);
    EXPECT_NEAR(oklchFromColor(QColor(0x4C, 0x91, 0x8C)).hue, 189.3, 0.1);

    // With no colour to start from, a fixed teal is used. With #995C74 the result moves to the
    // nearest tone of that hue, giving #89586B.
    EXPECT_EQ(colorToHex(customColorStart(std::nullopt)), QStringLiteral("#4C918C"));
    EXPECT_EQ(colorToHex(customColorStart(QColor(0x99, 0x5C, 0x74))), QStringLiteral("#89586B"));
    EXPECT_NEAR(oklchFromColor(QColor(0x89, 0x58, 0x6B)).hue, 355, 1);
}

TEST(ItemColors, EveryToneOfTheHueScaleFitsTheGamutWhileWiderChromaIsReduced)
{
    for (ColorTone tone : kColorTones) {
        // Both ends of the hue circle are visited; 360 wraps to 0 in the call below.
        for (int hue = 0; hue <= 360; hue += 30) {
            const LinearRgb rgb = oklchToLinearRgb(colorToneLightness(tone), colorToneChroma(tone), hue % 360);
            for (double channel : {rgb.red, rgb.green, rgb.blue}) {
                // Linear channels must lie between 0 and 1 to be displayable; the small margin
                // only absorbs floating-point error.
                EXPECT_GE(channel, -0.0001) << colorToneLabel(tone).toStdString() << " " << hue;
                EXPECT_LE(channel, 1.0001) << colorToneLabel(tone).toStdString() << " " << hue;
            }
        }
    }
    // Far outside the gamut: lightness and hue stay, only the chroma gives way.
    const QColor mapped = OklchColor{0.7, 0.4, 30}.toColor();
    const OklchColor back = oklchFromColor(mapped);
    EXPECT_NEAR(back.lightness, 0.7, 0.01);
    EXPECT_NEAR(back.hue, 30, 2);
    // Some chroma must have been given up, because the 0.4 asked for cannot be shown at this
    // lightness and hue.
    EXPECT_LT(back.chroma, 0.4);
}

// A colour without a warning is written as an empty string in the table, which value_or turns the
// missing result into.
TEST(ItemColors, ContrastWarningNamesThePageTheColourIsHardToSeeOn)
{
    const struct {
        QColor color;
        QString warning;
    } cases[] = {
        {QColor(0xC9, 0xAB, 0x52), QStringLiteral("Hard to see in light mode.")},
        {QColor(0, 0, 0), QStringLiteral("Hard to see in dark mode.")},
        {QColor(0x4C, 0x91, 0x8C), QString()},
        {QColor(0xF5, 0xF0, 0xE7), QStringLiteral("Hard to see in light mode.")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(contrastWarning(c.color).value_or(QString()), c.warning) << colorToHex(c.color).toStdString();
    EXPECT_DOUBLE_EQ(contrastRatio(QColor(10, 20, 30), QColor(10, 20, 30)), 1.0);
    // The largest possible ratio: white over black is (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(contrastRatio(QColor(0, 0, 0), QColor(255, 255, 255)), 21.0, 1e-9);
}

TEST(ColorField, ReadsOnlySixDigitColourText)
{
    EXPECT_TRUE(colorFromHex(QStringLiteral("#8ca381")));
    EXPECT_TRUE(colorFromHex(QStringLiteral("8CA381")));
    // "#FFF" and "#80FF0000" are forms that QColor itself can parse, so the reader must insist on
    // exactly six digits before relying on it.
    for (const char *bad : {"", "#", "#FFF", "12345", "#GGGGGG", "#80FF0000", "##8CA381", "#8CA3811"})
        EXPECT_FALSE(colorFromHex(QLatin1String(bad))) << bad;
}

// Text that does not read as a colour behaves like an empty value, while a readable colour without
// a name opens the editor. Lower-case #8ca381 still finds Sage, so names are matched by colour and
// not by spelling.
TEST(ColorField, HeaderAndSelectionFollowTheFirstValue)
{
    const struct {
        const char *value;
        const char *header;
        int selected; // chip index: 0 "No color", 1..18 named, 19 "Custom color"
        bool editor;
    } cases[] = {
        {"", "None", 0, false},
        {"#8ca381", "Sage", 8, false},
        {"#123456", "#123456", 19, true},
        {"12345", "None", 0, false},
        {"#GGGGGG", "None", 0, false},
    };
    for (const auto &c : cases) {
        // A new row for each case, because the custom mark could otherwise carry over from the
        // previous value.
        ColorFieldModel row;
        row.setValue(QLatin1String(c.value));
        EXPECT_EQ(row.headerText(), QLatin1String(c.header)) << c.value;
        EXPECT_EQ(selectedChip(row), c.selected) << c.value;
        EXPECT_EQ(row.editorShown(), c.editor) << c.value;
    }
    ColorFieldModel custom;
    custom.setValue(QStringLiteral("#123456"));
    // Slider and tone are worked out from the first value, with no action by the user.
    EXPECT_NEAR(custom.sliderHue(), 251.2, 0.1);
    EXPECT_EQ(custom.toneIndex(), int(ColorTone::deep));
    EXPECT_EQ(custom.hexText(), QStringLiteral("#123456"));
}

TEST(ColorField, CustomColourStartsOnceAndNamedChipsCloseTheEditor)
{
    FedRow fed{QString()};
    fed.row.startCustom();
    ASSERT_EQ(fed.reported, QStringList{QStringLiteral("#4C918C")});
    EXPECT_TRUE(fed.row.editorShown());
    EXPECT_EQ(fed.row.toneIndex(), int(ColorTone::medium));
    EXPECT_NEAR(fed.row.sliderHue(), 189.3, 0.1);
    // The hue of about 189.3 is spoken as a whole number.
    EXPECT_EQ(fed.row.hueAccessibleValue(), QStringLiteral("189 degrees"));

    fed.row.startCustom(); // already custom: nothing
    EXPECT_EQ(fed.reported.size(), 1);

    // This index counts the named colours alone, so 0 is Berry, whereas chip 0 is "No color".
    fed.row.chooseNamed(0);
    EXPECT_EQ(fed.reported.last(), QStringLiteral("#995C74"));
    // chooseNamed has to end custom mode itself: a named colour that merely arrives through
    // setValue leaves the mark as it was.
    EXPECT_FALSE(fed.row.editorShown());
    EXPECT_EQ(fed.row.headerText(), QStringLiteral("Berry"));

    fed.row.startCustom(); // Berry in its nearest tone
    EXPECT_EQ(fed.reported.last(), QStringLiteral("#89586B"));

    fed.row.chooseNone();
    EXPECT_EQ(fed.reported.last(), QString());
    EXPECT_EQ(fed.row.headerText(), QStringLiteral("None"));
    EXPECT_FALSE(fed.row.customMode());
}

// An unnamed colour sets the mark, and an empty or unreadable value clears it. A named colour
// leaves it alone, which is why #995C74 ends as custom after #123456 but not after an empty value.
TEST(ColorField, TheOwnersColourSetsOrClearsTheCustomMark)
{
    const struct {
        const char *name;
        QStringList values; // given one after the other
        bool custom;
    } cases[] = {
        {"a custom colour, then none", {"#123456", ""}, false},
        {"a custom colour, then one that does not read", {"#123456", "teal-ish"}, false},
        {"a custom colour, then a named one", {"#123456", "#995C74"}, true},
        {"a named colour, then a custom one", {"#995C74", "#123456"}, true},
        {"none, then a named colour", {"", "#995C74"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ColorFieldModel row;
        for (const QString &value : c.values)
            row.setValue(value);
        EXPECT_EQ(row.customMode(), c.custom);
    }
}

// #8CA381 is Sage, chip 8 when it is the first value. Typed into the open editor it must stay on
// chip 19, or the editor would close under the user's hands.
TEST(ColorField, WhileCustomTheHeaderShowsTheTextEvenForANamedColour)
{
    FedRow fed{QString()};
    fed.row.startCustom();
    fed.row.editHex(QStringLiteral("#8CA381"));
    EXPECT_EQ(fed.reported.last(), QStringLiteral("#8CA381"));
    EXPECT_EQ(fed.row.headerText(), QStringLiteral("#8CA381"));
    EXPECT_EQ(selectedChip(fed.row), 19);
}

TEST(ColorField, EditorReportsToneAndHueAndReadsOnlyCompleteHexText)
{
    FedRow fed{QStringLiteral("#123456")};
    // The tone stays deep, as derived from #123456, and only the hue changes. The later chooseTone
    // in turn keeps the hue of 100, so each control preserves what the other one set.
    fed.row.moveHue(100);
    const QString afterHue = fed.reported.last();
    EXPECT_EQ(afterHue, colorToHex(OklchColor::fromTone(ColorTone::deep, 100).toColor()));
    // The colour fed back does not move the slider the user set.
    EXPECT_DOUBLE_EQ(fed.row.sliderHue(), 100);

    fed.row.chooseTone(int(ColorTone::light));
    EXPECT_EQ(fed.reported.last(), colorToHex(OklchColor::fromTone(ColorTone::light, 100).toColor()));

    const qsizetype before = fed.reported.size();
    const double hue = fed.row.sliderHue();
    fed.row.setHexFocused(true);
    // Three digits are an unfinished entry: the text is kept, but nothing is reported and the
    // slider does not move.
    fed.row.editHex(QStringLiteral("#4E8"));
    EXPECT_EQ(fed.reported.size(), before);
    EXPECT_DOUBLE_EQ(fed.row.sliderHue(), hue);
    EXPECT_EQ(fed.row.hexText(), QStringLiteral("#4E8"));

    // Characters that are not hex digits are dropped, which leaves six digits. The report is in
    // upper case even though the field keeps its lower-case text.
    fed.row.editHex(QStringLiteral("#c9ab52xyz!"));
    EXPECT_EQ(fed.reported.last(), QStringLiteral("#C9AB52"));
    EXPECT_EQ(fed.row.hexText(), QStringLiteral("#c9ab52")); // focused: the typed text stays
    EXPECT_EQ(fed.row.contrastWarningText(), QStringLiteral("Hard to see in light mode."));
    EXPECT_EQ(fed.row.toneIndex(), int(ColorTone::light)); // hex never changes the tone
}

// All three figures equal 36 minus the row height, held at zero: 36 - 28 = 8, 36 - 32 = 4, and 44
// would give -8.
TEST(ColorField, ChipSpacingShrinksWithTallRows)
{
    EXPECT_EQ(colorChipSpacing(28), 8);
    EXPECT_EQ(colorChipSpacing(44), 0);
    EXPECT_EQ(colorChipSpacing(32), 4);
}

} // namespace
} // namespace quellory
