/*
 * Checks the icon catalogue, the suggestions drawn from a name, the browser's search and layout,
 * and the model that joins them. A value and a name set on the model decide the short row of
 * tiles; opening the browser picks a category from the value, and a choice closes it and is
 * emitted through iconChosen. Suggestions match whole words and their inflections, while the
 * browser's search also accepts beginnings of words, so the same text can give different results
 * in the two. Lists are compared in order, which makes ranking part of what is checked.
 */
#include "ui/appearance/icon_picker_model.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <set>

namespace quellory {
namespace {

QStringList labels(const QList<IconEntry> &entries)
{
    QStringList out;
    for (const IconEntry &entry : entries)
        out.append(entry.label);
    return out;
}

// The model hands its tiles out as variant maps, so the name is read by key; a missing key would
// show up as an empty string.
QStringList names(const QVariantList &entries)
{
    QStringList out;
    for (const QVariant &entry : entries)
        out.append(entry.toMap().value(QStringLiteral("name")).toString());
    return out;
}

TEST(IconCatalog, TwelveCategoriesOfUniqueNamesWithLabels)
{
    // Comparing whole maps also catches a category that is missing, added or misspelt. The counts
    // add up to 178, the number of results the browser test expects under "All".
    const std::map<QString, int> expected = {
        {QStringLiteral("Movement"), 21},        {QStringLiteral("Health & body"), 23},
        {QStringLiteral("Food & drink"), 14},    {QStringLiteral("Limits & quitting"), 12},
        {QStringLiteral("Mind & learning"), 15}, {QStringLiteral("Making things"), 10},
        {QStringLiteral("Work & money"), 15},    {QStringLiteral("Home & chores"), 15},
        {QStringLiteral("People & pets"), 13},   {QStringLiteral("Outdoors & nature"), 11},
        {QStringLiteral("Places & travel"), 14}, {QStringLiteral("Marks & milestones"), 15},
    };
    std::map<QString, int> counted;
    std::set<QString> seen;
    for (const IconEntry &entry : iconCatalog()) {
        ++counted[entry.category];
        // insert reports false for a name already seen, so a duplicate fails with that name in the
        // message.
        EXPECT_TRUE(seen.insert(entry.name).second) << entry.name.toStdString();
        EXPECT_NE(entry.glyph.glyph, 0u) << entry.name.toStdString();
        // Addresses are compared, so the lookup must return the catalogue's own entry, and the
        // catalogue must be one lasting list and not a copy made for each call.
        EXPECT_EQ(iconEntryByName(entry.name), &entry);
    }
    EXPECT_EQ(counted, expected);
    EXPECT_EQ(iconCategories().front(), QStringLiteral("Movement"));
    EXPECT_EQ(iconEntryByName(QStringLiteral("martial_arts"))->label, QStringLiteral("Martial arts"));
    EXPECT_EQ(iconEntryByName(QStringLiteral("no_tv"))->label, QStringLiteral("No TV"));
    EXPECT_EQ(iconEntryByName(QStringLiteral("non_negotiable"))->label, QStringLiteral("Non-negotiable"));
}

TEST(IconCatalog, InstalledCatalogueDrawsStoredNames)
{
    installIconCatalogue();
    // A stored name has to lead to the same glyph as its catalogue entry once the catalogue is
    // installed.
    EXPECT_EQ(iconForStoredCodePoint(QStringLiteral("running")), iconEntryByName(QStringLiteral("running"))->glyph);
}

// The first argument is the word from the name and the second is the base form; the order matters,
// as "run" does not match the keyword "running". Endings are undone by simple rules: "studies"
// gives "study", "hiking" regains its e and "running" loses its doubled n. Misspellings such as
// "studys" and "hikeing" pass because a bare s or ing is also removed, while "studied" and
// "runner" do not.
TEST(IconCatalog, KeywordMatchesPlainInflectionsOnly)
{
    const struct {
        const char *word;
        const char *keyword;
        bool matches;
    } cases[] = {
        {"run", "run", true},        {"studies", "study", true}, {"hiking", "hike", true},
        {"hiked", "hike", true},     {"running", "run", true},   {"shopping", "shop", true},
        {"walks", "walk", true},     {"washes", "wash", true},   {"jogging", "jog", true},
        {"runner", "run", false},    {"rerun", "run", false},    {"run", "running", false},
        {"studys", "study", true},   {"studied", "study", false}, {"hikeing", "hike", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(keywordMatches(QLatin1String(c.word), QLatin1String(c.keyword)), c.matches)
            << c.word << " / " << c.keyword;
}

// Icons whose own word occurs in the name lead: "Studies and reading" starts with Study, then
// Read. "ski" yields nothing here although the browser finds Skiing for it, because a mere
// beginning of a word is no match for a suggestion.
TEST(IconCatalog, SuggestionsFromTheName)
{
    const struct {
        const char *name;
        QStringList expected;
    } cases[] = {
        {"Go for a run", {"Running", "Walking", "Lifting", "Meditating", "Stretching", "Cycling"}},
        {"Studies and reading", {"Study", "Read", "Class", "Language", "Translate", "Code"}},
        {"Brush teeth 2x daily", {"Brush teeth", "Water", "Hydration", "Water bottle", "Floss", "Wash hands"}},
        {"Xyz", {}},
        {"", {}},
        {"ski", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(labels(suggestIconsForName(QLatin1String(c.name))), c.expected) << c.name;
}

TEST(IconPicker, RowLeadsWithTheCurrentIconUnlessSuggested)
{
    IconPickerModel picker;
    picker.setValue(QStringLiteral("running"));
    picker.setName(QStringLiteral("Water the plants"));
    // The six suggestions for this name lack "running", so the current icon is put in front as a
    // seventh tile.
    EXPECT_EQ(names(picker.rowEntries()),
              (QStringList{"running", "water", "water_plants", "hydration", "water_bottle", "brush_teeth", "floss"}));
    EXPECT_TRUE(picker.rowEntries().front().toMap().value(QStringLiteral("selected")).toBool());
    EXPECT_FALSE(picker.noIconSelected());

    picker.setName(QStringLiteral("Go for a run")); // suggested already: no second tile
    EXPECT_EQ(names(picker.rowEntries()).count(QStringLiteral("running")), 1);

    picker.setValue(QStringLiteral("58726")); // an older stored code point
    // A number kept from older data has no catalogue entry, so the tile carries the stored text as
    // its name and a general label, but must still have a glyph to draw.
    const QVariantMap legacy = picker.rowEntries().front().toMap();
    EXPECT_EQ(legacy.value(QStringLiteral("name")).toString(), QStringLiteral("58726"));
    EXPECT_EQ(legacy.value(QStringLiteral("label")).toString(), QStringLiteral("Current icon"));
    EXPECT_FALSE(legacy.value(QStringLiteral("glyph")).toString().isEmpty());

    // Neither a catalogue name nor a code point, so no tile is added and just the six suggestions
    // for "Go for a run" remain.
    picker.setValue(QStringLiteral("not-an-icon"));
    EXPECT_EQ(names(picker.rowEntries()).size(), 6);
}

// The hint depends on the row and not on the name alone: a blank name gives no suggestions, yet
// the tile for "tea" fills the row and the hint disappears.
TEST(IconPicker, HintsWhenTheRowIsEmpty)
{
    IconPickerModel picker;
    EXPECT_EQ(picker.hint(), QStringLiteral("Name it to see suggestions"));
    picker.setName(QStringLiteral("Xyz"));
    EXPECT_EQ(picker.hint(), QStringLiteral("No suggestions for this name"));
    picker.setName(QStringLiteral("   "));
    picker.setValue(QStringLiteral("tea"));
    EXPECT_EQ(picker.hint(), QString());
    EXPECT_EQ(names(picker.rowEntries()), QStringList{QStringLiteral("tea")});
}

TEST(IconPicker, BrowserOpensOnTheCurrentCategoryAndClosesOnAChoice)
{
    IconPickerModel picker;
    // Attached before any action, so that the count of 2 at the end also proves that setValue,
    // searching and toggling emit nothing.
    QSignalSpy chosen(&picker, &IconPickerModel::iconChosen);
    picker.setValue(QStringLiteral("tea"));
    picker.toggleBrowser();
    EXPECT_TRUE(picker.browsing());
    EXPECT_EQ(picker.browseLabel(), QStringLiteral("Close"));
    EXPECT_EQ(picker.selectedCategory(), QStringLiteral("Food & drink"));
    // The whole of "Food & drink", matching its count in the catalogue test.
    EXPECT_EQ(picker.results().size(), 14);

    picker.selectCategory(QStringLiteral("Movement"));
    // Surrounding spaces and letter case are ignored. Names that start with the text come before
    // those that have it further in, such as "cold_water".
    picker.setSearchText(QStringLiteral("  WATER "));
    EXPECT_EQ(names(picker.results()),
              (QStringList{"water", "water_bottle", "water_plants", "cold_water", "on_the_water"}));
    picker.toggleBrowser(); // "Close": clears the search, keeps the category
    EXPECT_FALSE(picker.browsing());
    EXPECT_EQ(picker.searchText(), QString());
    EXPECT_EQ(picker.selectedCategory(), QStringLiteral("Movement"));

    picker.setValue(QStringLiteral("58726"));
    picker.toggleBrowser(); // not a name of the set: "All"
    EXPECT_EQ(picker.selectedCategory(), QStringLiteral("All"));
    // The full catalogue appears only because closing the browser emptied the search text.
    EXPECT_EQ(picker.results().size(), 178);
    picker.choose(QStringLiteral("golf"));
    EXPECT_FALSE(picker.browsing());
    picker.chooseNone();
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen[0][0].toString(), QStringLiteral("golf"));
    // Choosing no icon is reported as an empty string, just like any other choice.
    EXPECT_EQ(chosen[1][0].toString(), QString());
}

TEST(IconPicker, SearchMatchesLabelsAndNameStarts)
{
    // The text decides the result here, not the category passed with it.
    EXPECT_EQ(labels(iconBrowserResults(QStringLiteral("ski"), QStringLiteral("Food & drink"))),
              (QStringList{"Skiing", "Skincare"}));
    // A later word of the label is enough for a match.
    EXPECT_EQ(labels(iconBrowserResults(QStringLiteral("dog"), kAllIconsCategory)), QStringList{"Walk the dog"});
    EXPECT_TRUE(iconBrowserResults(QStringLiteral("zzz"), kAllIconsCategory).isEmpty());
}

TEST(IconPicker, GridAndBrowseButtonLayout)
{
    const struct {
        double width;
        int rowHeight;
        int results;
        // In order: columns, tile side, visible rows, height. Tiles are 8 apart and fill the
        // width: 8 * 30.5 + 7 * 8 = 300, and 10 * 92.8 + 9 * 8 = 1000. 178 results in 8 columns
        // need 23 rows, but 4 are visible, with 3 gaps making the 24. A width of 10 still gets one
        // column, and no results mean no height.
        IconGridMetrics expected;
    } cases[] = {
        {300, 28, 178, {8, 30.5, 4, 4 * 30.5 + 24}},
        {300, 28, 5, {8, 30.5, 1, 30.5}},
        {10, 44, 3, {1, 10, 3, 3 * 10 + 16}},
        {1000, 28, 0, {10, 92.8, 0, 0}},
    };
    for (const auto &c : cases) {
        const IconGridMetrics grid = iconBrowserGrid(c.width, c.rowHeight, c.results);
        EXPECT_EQ(grid.columns, c.expected.columns) << c.width;
        EXPECT_DOUBLE_EQ(grid.side, c.expected.side) << c.width;
        EXPECT_EQ(grid.visibleRows, c.expected.visibleRows) << c.width;
        EXPECT_DOUBLE_EQ(grid.height, c.expected.height) << c.width;
    }
    // Row 28: tile 40; the button is its text plus 16. 48 + max(hint, 48) + 8 + button.
    EXPECT_TRUE(browseButtonFitsInRow(48 + 120 + 8 + 80, 28, 64, 120));
    // The exact fit of 256 is accepted, and one less is not. The button's 80 is its text of 64
    // plus 16.
    EXPECT_FALSE(browseButtonFitsInRow(48 + 120 + 8 + 79, 28, 64, 120));
    // Tall rows: tile and button 44.
    EXPECT_TRUE(browseButtonFitsInRow(52 + 52 + 8 + 44, 44, 10, 0));
    // Text of 10 plus 16 is below the minimum, so the button takes 44. The missing hint still
    // reserves 52, a tile of 44 and its gap of 8.
    EXPECT_FALSE(browseButtonFitsInRow(52 + 52 + 8 + 43, 44, 10, 0));
}

} // namespace
} // namespace quellory
