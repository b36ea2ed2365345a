/*
 * Checks the way from a stored or chosen icon to a glyph that the installed icon font can draw.
 * Icons are identified by code points that differ from the font's own, so a table translates them,
 * and further lookups go by name, by stored text or by known icon. The first two tests read the
 * font file and fail on a machine without it. The lookup for catalogue keys is installed globally,
 * so the test that sets it also takes it away.
 */
#include "ui/theme/material_icons.h"

#include <QFontDatabase>
#include <QRawFont>

#include <gtest/gtest.h>

#include <set>

namespace quellory {
namespace {

// The file is opened directly by QRawFont, which turns invalid if it cannot be loaded. Asking for
// a font by family could quietly give a substitute.
const QString kInstalledIconFont =
    QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");

// An unmapped code point gives a default glyph instead of dereferencing an empty optional, so a
// gap in the table shows up as a failed comparison.
IconGlyph glyphOf(int codePoint)
{
    return materialIcon(codePoint).value_or(IconGlyph{});
}

TEST(MaterialIcons, EveryMappedGlyphIsInTheInstalledFont)
{
    const QRawFont font(kInstalledIconFont, 24);
    ASSERT_TRUE(font.isValid()) << "fonts-material-design-icons-iconfont must be installed";
    EXPECT_EQ(font.familyName(), kMaterialIconsFamily);
    EXPECT_TRUE(QFontDatabase::hasFamily(kMaterialIconsFamily)) << "QML finds the font by family";
    // 0xF06BB is 984763, listed as Dining further down. The font has no such character, so drawing
    // the code point itself would show nothing useful; it must go through the table.
    EXPECT_FALSE(font.supportsCharacter(0xF06BBu)) << "design code points are not the font's own";
    for (const MaterialGlyph &entry : materialGlyphTable())
        EXPECT_TRUE(font.supportsCharacter(uint(entry.glyph)))
            << entry.codePoint << " -> " << entry.glyphName << " has no glyph";
}

TEST(MaterialIcons, MenuIconNamesResolveToGlyphsOfTheFont)
{
    const QRawFont font(kInstalledIconFont, 24);
    ASSERT_TRUE(font.isValid());
    // The names the task menus give their entries.
    for (const char *name : {"check_circle", "undo", "today", "wb_sunny", "inventory_2", "flag", "outlined_flag",
                             "edit", "drive_file_move", "north_west", "content_copy", "link", "check_box",
                             "skip_next", "delete"}) {
        SCOPED_TRACE(name);
        const QString text = materialIconTextNamed(QString::fromLatin1(name));
        // An unknown name gives an empty text, so this check has to stop the test before front()
        // is called.
        ASSERT_EQ(text.size(), 1);
        EXPECT_TRUE(font.supportsCharacter(text.front()));
    }
    EXPECT_EQ(materialIconTextNamed(QStringLiteral("no_such_icon")), QString());
    // The route by name and the route by code point must end at the same glyph.
    EXPECT_EQ(materialIconTextNamed(QStringLiteral("today")), materialIconText(0xE66A));
}

TEST(MaterialIcons, KnownIconsAreMappedToDistinctGlyphs)
{
    // A set drops duplicates, so a size below the number of known icons means that two of them
    // share a glyph.
    std::set<char32_t> glyphs;
    for (const KnownIcon &icon : knownIcons()) {
        const auto glyph = materialIcon(icon.codePoint);
        ASSERT_TRUE(glyph.has_value()) << icon.label;
        EXPECT_EQ(glyph->fontFamily, kMaterialIconsFamily);
        glyphs.insert(glyph->glyph);
    }
    EXPECT_EQ(glyphs.size(), knownIcons().size()) << "two icons of the grid would look the same";
    std::set<int> codePoints;
    for (const MaterialGlyph &entry : materialGlyphTable())
        EXPECT_TRUE(codePoints.insert(entry.codePoint).second) << entry.codePoint << " is mapped twice";
}

// Several code points may lead to one icon: 61585 and 58055 are both Folder. Unknown, missing and
// negative values give a null pointer, not a default icon.
TEST(MaterialIcons, CodePointsResolveCurrentThenOlder)
{
    const std::pair<std::optional<qint64>, const char *> cases[] = {
        {61585, "Folder"},  {58055, "Folder"},   // current and older Folder
        {59715, "Work"},    {57948, "Personal"}, // Personal kept its code point
        {984763, "Dining"}, {984770, "Launch"},  {984659, "Launch"},      {59448, "Star"},
        {58877, "Star"},    {12345, nullptr},    {std::nullopt, nullptr}, {-61585, nullptr},
    };
    for (const auto &[codePoint, label] : cases) {
        const KnownIcon *icon = iconForCodePoint(codePoint);
        // EXPECT_STREQ accepts null on both sides, so "no icon" is compared like any label.
        EXPECT_STREQ(icon ? icon->label : nullptr, label) << codePoint.value_or(-1);
    }
    EXPECT_EQ(knownIcons().front().codePoint, 61585) << "the grid starts with Folder";
    EXPECT_EQ(knownIcons().back().codePoint, 58877);
}

TEST(MaterialIcons, StoredValuesFallBackToTheDefaultIcon)
{
    const IconGlyph folder = glyphOf(61585);
    const IconGlyph star = glyphOf(58877);
    const IconGlyph running{QStringLiteral("QuelloryIcons"), 0xE001};
    // The lambda refers to the local glyph, so it must not stay installed beyond this test.
    installIconCatalogueLookup([&](const QString &key) -> std::optional<IconGlyph> {
        if (key == QStringLiteral("running"))
            return running;
        return std::nullopt;
    });
    struct Case {
        std::optional<QString> value;
        std::optional<IconGlyph> defaultIcon;
        IconGlyph expected;
    };
    // A text naming a mapped code point or a catalogue key gives that icon; otherwise the caller's
    // default is used, and Folder if there is none. So "12345" gives Folder alone but Star with a
    // Star default. "58877.0" does not count as a number: it gives the Folder default, although
    // 58877 is Star.
    const Case cases[] = {
        {QStringLiteral("58055"), std::nullopt, folder}, // an older Folder
        {QStringLiteral("59448"), std::nullopt, star},
        {QStringLiteral("58877"), std::nullopt, star},
        {QStringLiteral("running"), std::nullopt, running},
        {QStringLiteral("12345"), std::nullopt, folder},
        {QStringLiteral("walking"), std::nullopt, folder},
        {QString(), std::nullopt, folder},
        {std::nullopt, std::nullopt, folder},
        {QStringLiteral("12345"), star, star},
        {QStringLiteral("58877.0"), folder, folder},
    };
    for (const Case &c : cases)
        EXPECT_EQ(iconForStoredCodePoint(c.value, c.defaultIcon), c.expected)
            << c.value.value_or(QStringLiteral("<nothing>")).toStdString();
    // The checks above are EXPECTs, which do not leave the test, so a failed row cannot skip this
    // removal.
    installIconCatalogueLookup({});
    EXPECT_EQ(iconForStoredCodePoint(QStringLiteral("running")), folder) << "no catalogue, no keys";
}

// 0x1F600 does not fit in one 16-bit QChar, so the text must hold a surrogate pair; casting the
// glyph to a single QChar would cut it off.
TEST(MaterialIcons, GlyphTextIsOneCharacterOfTheFont)
{
    const IconGlyph folder = glyphOf(61585);
    EXPECT_EQ(folder.text(), QString(QChar(0xE2C7)));
    EXPECT_EQ(IconGlyph({QString(), 0x1F600}).text(), QStringLiteral("\U0001F600")) << "beyond the BMP";
}

} // namespace
} // namespace quellory
