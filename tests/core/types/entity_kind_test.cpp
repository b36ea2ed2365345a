/*
 * Pins the lookup from an entity kind's word to its label, plural, colour and icon, and the colour
 * arithmetic that mutes completed items. Words in the table are compared with literal values,
 * while words outside it must yield derived labels and neutral defaults. The completed-item and
 * muting tests build on those lookups, so a wrong table colour is reported by the table test and
 * not by them.
 */
#include "core/types/entity_kind.h"

#include <gtest/gtest.h>

using namespace quellory;

TEST(EntityKind, TableWordsHaveTheirLabelsPluralsColoursAndIcons)
{
    const struct {
        QStringView word;
        const char *label;
        const char *plural;
        quint32 color;
        char32_t icon;
    } rows[] = {
        {u"task", "Task", "Tasks", 0xFF046F84, 0xF634},
        {u"note", "Note", "Notes", 0xFFCD6F03, 0xEFAE},
        {u"person", "Person", "People", 0xFF9B8369, 0xF006C},
        {u"organization", "Organization", "Organizations", 0xFF54784A, 0xEF0B},
        {u"project", "Project", "Projects", 0xFF8B5FAC, 0xF091},
        {u"area", "Area", "Areas", 0xFF179698, 0xF157},
        {u"goal", "Goal", "Goals", 0xFF9A5D00, 0xF07B},
        {u"habit", "Habit", "Habits", 0xFF5E87D2, 0xF00F7},
        {u"tag", "Tag", "Tags", 0xFF7E746C, 0xF83C},
        {u"section", "Section", "Sections", 0xFF7E746C, 0xF48F},
        {u"date", "Date", "Dates", 0xFF766166, 0xF5FE},
        {u"unfiled", "Other items", "Other items", 0xFF7E746C, 0xF126},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.word.toString().toStdString());
        EXPECT_TRUE(isKnownEntityKind(row.word));
        EXPECT_EQ(entityKindLabel(row.word), QString::fromLatin1(row.label));
        EXPECT_EQ(entityKindLabelOrFallback(row.word), QString::fromLatin1(row.label));
        EXPECT_EQ(entityKindPluralLabel(row.word), QString::fromLatin1(row.plural));
        EXPECT_EQ(entityKindColor(row.word), ArgbColor{row.color});
        EXPECT_EQ(entityKindIcon(row.word).codePoint, row.icon);
        // Of the kinds in the table, only the tag icon may be flagged to mirror in right-to-left
        // layouts.
        EXPECT_EQ(entityKindIcon(row.word).mirrorsInRightToLeft, row.word == u"tag");
    }
    // Ties the rows to the library's own list: a kind added to EntityKinds::all without a row here
    // fails the test.
    EXPECT_EQ(std::size(rows), EntityKinds::all.size());
}

TEST(EntityKind, WordsOutsideTheTableFallBack)
{
    // The fallback label turns underscores into spaces, trims the ends and raises the first
    // letter, so _journal_entry_ becomes Journal entry. If nothing is left, as with the word made
    // of underscores and spaces, it is Item. A leading U+FEFF is trimmed too, and raising works
    // beyond ASCII.
    const struct {
        QStringView word;
        const char *fallbackLabel;
    } cases[] = {
        {u"meeting_note", "Meeting note"},     {u"Task", "Task"}, // matching is case-sensitive
        {u"_journal_entry_", "Journal entry"}, {u"", "Item"},     {u"_ _ ", "Item"}, {u"\uFEFF_x", "X"},
        {u"\u00e9t\u00e9", "\u00c9t\u00e9"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word.toString().toStdString());
        EXPECT_FALSE(isKnownEntityKind(c.word));
        EXPECT_EQ(entityKindLabel(c.word), std::nullopt);
        EXPECT_EQ(entityKindFallbackLabel(c.word), QString::fromUtf8(c.fallbackLabel));
        EXPECT_EQ(entityKindLabelOrFallback(c.word), QString::fromUtf8(c.fallbackLabel));
        // The plural is a fixed word and is not built from the input, so meeting_note does not
        // become Meeting notes.
        EXPECT_EQ(entityKindPluralLabel(c.word), "Other");
        EXPECT_EQ(entityKindColor(c.word), neutralEntityColor);
        EXPECT_EQ(entityKindIcon(c.word), (EntityIcon{0xF85A}));
    }
}

TEST(EntityKind, CompletedItemsShowTheCompletedIconAndAMutedColour)
{
    // The last word is outside the table, so the completed rules are checked on the fallback icon
    // and colour as well.
    for (const QStringView kind : {u"task", u"note", u"tag", u"whatever"}) {
        SCOPED_TRACE(kind.toString().toStdString());
        EXPECT_EQ(entityIconOrDefault(kind, true), completedTaskIcon);
        EXPECT_EQ(entityIconOrDefault(kind, false), entityKindIcon(kind));
        EXPECT_EQ(entityAccentColor(kind, false), entityKindColor(kind));
        EXPECT_EQ(entityAccentColor(kind, true), mutedAccentColor(entityKindColor(kind)));
    }
    EXPECT_EQ(completedTaskIcon.codePoint, 0xF635u);
}

TEST(MutedAccentColor, FadesSaturationAndLightensKeepingHueAndAlpha)
{
    // For pure red, the largest channel is 0.276 + 0.402 = 0.678, times 255 is 172.89, rounded to
    // 173 (AD). The other two are 0.402 x 255 = 102.51, rounded to 103 (67).
    const struct {
        quint32 color;
        quint32 muted;
    } cases[] = {
        // Worked by hand: HSL with saturation x 0.3 and lightness x 1.08, rounded per channel.
        {0xFFFF0000, 0xFFAD6767}, // s 1 -> 0.3, l 0.5 -> 0.54: chroma 0.276, match 0.402
        {0xFF000000, 0xFF000000}, // black stays black
        {0xFFFFFFFF, 0xFFFFFFFF},
        {0xFF808080, 0xFF8A8A8A}, // grey: only lighter (128/255 x 1.08 x 255 = 138.24)
        {0x80FF0000, 0x80AD6767}, // alpha kept
        {0xFFEDEDED, 0xFFFFFFFF}, // lightness 0.929 x 1.08 > 1: clamps to white
        {0xFF00FF00, 0xFF67AD67},
        {0xFF0000FF, 0xFF6767AD},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(mutedAccentColor(ArgbColor{c.color}).argb, c.muted) << std::hex << c.color;
    }
}

TEST(MutedAccentColor, HslRoundTripKeepsEveryKindColour)
{
    // Converting to HSL and back must restore the exact 8-bit channels. Otherwise muting would add
    // rounding drift to the intended fade.
    for (const QStringView kind : EntityKinds::all) {
        const ArgbColor color = entityKindColor(kind);
        EXPECT_EQ(fromHsl(toHsl(color)), color) << kind.toString().toStdString();
    }
}
