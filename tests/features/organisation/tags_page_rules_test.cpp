// The rules of the tags pages: search and sort, the page's sections, the merge and create texts, the
// editor's swatches and a tag page's sections.

#include "features/organisation/public/tags_page_rules.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Only name, usage and id vary in most tests. The defaults give each tag the same place and
// creation time, so a test of those orders must pass its own values. Callers that need to change a
// tag dereference the pointer and alter the copy.
std::shared_ptr<const Tag> tagOf(const char *id, const char *name, qint64 usage, qint64 sortOrder = 0,
                                 const char *created = "2026-01-01T00:00:00Z")
{
    Tag tag;
    tag.id = QString::fromLatin1(id);
    tag.name = QString::fromLatin1(name);
    tag.usageCount = usage;
    tag.sortOrder = sortOrder;
    tag.createdAt = DateTime::parse(std::string_view(created));
    return std::make_shared<const Tag>(tag);
}

// Keeps the order of the list, so comparing names checks which tags came back and in what
// sequence.
QStringList namesOf(const TagList &tags)
{
    QStringList names;
    for (const auto &tag : tags)
        names << tag->name;
    return names;
}

TEST(TagsPageRules, SearchDropsHashesAndMatchesAnywhereIgnoringCase)
{
    // Matches come back in this order, not ranked: "#Work" loses its hash, then finds "homework"
    // as well as "Work", because the text may sit anywhere in a name.
    const TagList tags = {tagOf("a", "homework", 1), tagOf("b", "Work", 2), tagOf("c", "Errands", 0)};
    struct Case {
        const char *query;
        QStringList names;
    };
    // Blanks or a lone "#" leave nothing to look for and return every tag, while a text that
    // matches nothing returns an empty list.
    const Case cases[] = {
        {"#Work", {"homework", "Work"}},
        {"  ", {"homework", "Work", "Errands"}},
        {"#", {"homework", "Work", "Errands"}},
        {"ERR", {"Errands"}},
        {"zzz", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(namesOf(filterTagsByQuery(tags, QString::fromLatin1(c.query))), c.names) << c.query;
}

TEST(TagsPageRules, SortsFourWays)
{
    const TagList tags = {tagOf("1", "Banana", 3, 2, "2026-01-02T00:00:00Z"),
                          tagOf("2", "apple", 3, 0, "2026-01-03T00:00:00Z"),
                          tagOf("3", "cherry", 9, 1, "2026-01-01T00:00:00Z")};
    // cherry leads with 9 uses. Banana and apple tie on 3, and apple goes first although Banana
    // precedes it in the input, so a tie does not fall back to input order.
    EXPECT_EQ(namesOf(sortTags(tags, TagSortOrder::usage)), (QStringList{"cherry", "apple", "Banana"}));
    // Letter case is ignored here; a plain character comparison would put "Banana" before "apple",
    // since capitals have lower codes.
    EXPECT_EQ(namesOf(sortTags(tags, TagSortOrder::name)), (QStringList{"apple", "Banana", "cherry"}));
    // Newest first: 3 January, 2 January, 1 January.
    EXPECT_EQ(namesOf(sortTags(tags, TagSortOrder::recent)), (QStringList{"apple", "Banana", "cherry"}));
    // Ascending sortOrder: 0, 1, 2.
    EXPECT_EQ(namesOf(sortTags(tags, TagSortOrder::manual)), (QStringList{"apple", "cherry", "Banana"}));
    EXPECT_EQ(tagSortFromWord(QStringLiteral("manual")), TagSortOrder::manual);
    // An unknown word and a missing one both fall back to usage, so a bad stored setting still
    // yields a valid order.
    EXPECT_EQ(tagSortFromWord(QStringLiteral("sideways")), TagSortOrder::usage);
    EXPECT_EQ(tagSortFromWord(std::nullopt), TagSortOrder::usage);
}

TEST(TagsPageRules, TheBodySetsUnusedTagsApartOnlyWithoutQueryOutsideTheCustomOrder)
{
    // Spare, the unused tag, sits in the middle on purpose: its place in the result shows whether
    // it was kept there, moved last or split off. All three share sortOrder 0, so the custom order
    // expected below is the input order.
    const TagList tags = {tagOf("a", "Work", 2), tagOf("b", "Spare", 0), tagOf("c", "Home", 1)};
    struct Case {
        const char *what;
        QString query;
        TagSortOrder order;
        TagsPageBody::Kind kind;
        QStringList used;
        QStringList unused;
        bool reorderable;
    };
    // A query of blanks filters nothing but still counts as a query, so Spare joins the one list,
    // last by usage. Reordering needs both the custom order and no query: with "o" the list is
    // only Work and Home, and dragging is off.
    const Case cases[] = {
        {"most used", QString(), TagSortOrder::usage, TagsPageBody::Kind::lists, {"Work", "Home"}, {"Spare"}, false},
        {"custom order", QString(), TagSortOrder::manual, TagsPageBody::Kind::lists, {"Work", "Spare", "Home"}, {}, true},
        {"a query of blanks", QStringLiteral(" "), TagSortOrder::usage, TagsPageBody::Kind::lists,
         {"Work", "Home", "Spare"}, {}, false},
        {"custom order with a query", QStringLiteral("o"), TagSortOrder::manual, TagsPageBody::Kind::lists,
         {"Work", "Home"}, {}, false},
        {"no match", QStringLiteral("zz"), TagSortOrder::usage, TagsPageBody::Kind::noMatch, {}, {}, false},
    };
    for (const Case &c : cases) {
        const TagsPageBody body = tagsPageBody(tags, c.query, c.order);
        EXPECT_EQ(body.kind, c.kind) << c.what;
        EXPECT_EQ(namesOf(body.used), c.used) << c.what;
        EXPECT_EQ(namesOf(body.unused), c.unused) << c.what;
        EXPECT_EQ(body.reorderable, c.reorderable) << c.what;
    }
    EXPECT_EQ(tagsPageBody(tags, QStringLiteral("zz"), TagSortOrder::usage).noMatchText,
              QStringLiteral("No tags match \"zz\""));
    // Having no tags at all is a different kind from having none that match.
    EXPECT_EQ(tagsPageBody({}, QString(), TagSortOrder::usage).kind, TagsPageBody::Kind::empty);
}

TEST(TagsPageRules, SubtitleCountsAllTags)
{
    // The unused part appears only when some tag has no uses: one used tag gives just "1 tag",
    // while usages 1, 0 and 0 give three tags with two unused.
    EXPECT_EQ(tagsPageSubtitle({}), QStringLiteral("None yet"));
    EXPECT_EQ(tagsPageSubtitle({tagOf("a", "A", 1)}), QStringLiteral("1 tag"));
    EXPECT_EQ(tagsPageSubtitle({tagOf("a", "A", 1), tagOf("b", "B", 0), tagOf("c", "C", 0)}),
              QStringLiteral("3 tags · 2 unused"));
}

TEST(TagsPageRules, DropsOnTheirOwnPlaceSendNothing)
{
    // The first number is the index of the dragged item, the second a gap from 0 to 3, counted
    // while that item is still in the list. For "b" at index 1, gaps 1 and 2 are its two edges, so
    // neither moves it and nullopt means there is nothing to send.
    const QStringList ids = {"a", "b", "c"};
    EXPECT_EQ(tagDropOrder(ids, 1, 1), std::nullopt);
    EXPECT_EQ(tagDropOrder(ids, 1, 2), std::nullopt) << "the gap just after it";
    // Taking "a" out shifts the later gaps down by one: gap 3 becomes position 2 of the remaining
    // "b", "c". Moving up, as in the next line, needs no such shift.
    EXPECT_EQ(tagDropOrder(ids, 0, 3), (QStringList{"b", "c", "a"}));
    EXPECT_EQ(tagDropOrder(ids, 2, 0), (QStringList{"c", "a", "b"}));
}

TEST(TagsPageRules, CreateAndMergeTexts)
{
    Tag unused = *tagOf("a", "Work", 0);
    // The toast follows the page's sections: the custom order has no Unused section, so the text
    // must not point to one.
    EXPECT_EQ(tagCreatedToast(unused, TagSortOrder::name), QStringLiteral("Created \"Work\", under Unused"));
    EXPECT_EQ(tagCreatedToast(unused, TagSortOrder::manual), QStringLiteral("Created \"Work\""));

    EXPECT_EQ(mergeDialogTitle(unused), QStringLiteral("Merge \"Work\" into…"));
    struct Case {
        qint64 visible;
        std::optional<qint64> total;
        const char *text;
    };
    // The total may be unknown, and then no number is given, even with 3 visible items. When it is
    // larger than the visible count the difference is spelled out: 5 in total less 2 visible
    // leaves 3 finished or archived.
    const Case cases[] = {
        {3, std::nullopt, "Everything tagged \"Work\" moves to the tag you pick. \"Work\" is then deleted."},
        {0, 0, "\"Work\" is unused, so nothing moves, it is simply deleted."},
        {1, 1, "Everything tagged \"Work\" (1 item) moves to the tag you pick. \"Work\" is then deleted."},
        {2, 5, "Everything tagged \"Work\" (2 visible, plus 3 finished or archived) moves to the tag you pick. \"Work\" is then deleted."},
    };
    for (const Case &c : cases) {
        Tag source = unused;
        source.usageCount = c.visible;
        source.totalUsageCount = c.total;
        EXPECT_EQ(mergeExplanation(source), QString::fromUtf8(c.text));
    }
    // With a usage of 0 the toast leaves out the count; with 1 it adds it in the singular.
    Tag target = *tagOf("y", "Home", 0);
    EXPECT_EQ(mergedToast(target), QStringLiteral("Merged into \"Home\""));
    target.usageCount = 1;
    EXPECT_EQ(mergedToast(target), QStringLiteral("Merged into \"Home\", now 1 item"));
    // A count of 1 leaves no other tag to offer, so the typed text is not blamed. With 9 tags the
    // same text is.
    EXPECT_EQ(mergeNoCandidatesText(QStringLiteral("x"), 1), QStringLiteral("You have no other tags to merge into."));
    EXPECT_EQ(mergeNoCandidatesText(QStringLiteral("x"), 9), QStringLiteral("No tags match \"x\"."));
}

TEST(TagsPageRules, SwatchesNameThePaletteAndKeepAColourFromElsewhere)
{
    const std::vector<ColorSwatch> none = colorSwatches(std::nullopt);
    // One entry for no colour plus 18 palette colours. The assertion stops the test before the
    // element reads below could run past a shorter list.
    ASSERT_EQ(none.size(), 19u);
    EXPECT_EQ(none.front(), (ColorSwatch{std::nullopt, QStringLiteral("No color"), true}));
    EXPECT_EQ(none[1], (ColorSwatch{QStringLiteral("#995C74"), QStringLiteral("Berry"), false}));
    EXPECT_EQ(none.back().label, QStringLiteral("Stone"));

    // A stored text equal to a palette entry selects that entry in place, so the count stays 19.
    const std::vector<ColorSwatch> picked = colorSwatches(QStringLiteral("#497490"));
    EXPECT_EQ(picked.size(), 19u);
    EXPECT_TRUE(std::ranges::any_of(picked, [](const ColorSwatch &s) { return s.selected && s.label == u"Ocean"; }));

    // The palette match compares exact text, so lower-case digits add a twentieth, selected
    // swatch. The name lookup ignores case, which is why it is still called Berry. A colour with
    // no name is labelled with its own code in capitals.
    const std::vector<ColorSwatch> lowerCase = colorSwatches(QStringLiteral("#995c74"));
    ASSERT_EQ(lowerCase.size(), 20u) << "a text the palette does not hold gets its own swatch";
    EXPECT_EQ(lowerCase.back(), (ColorSwatch{QStringLiteral("#995c74"), QStringLiteral("Berry"), true}));
    const std::vector<ColorSwatch> service = colorSwatches(QStringLiteral("#123abc"));
    EXPECT_EQ(service.back().label, QStringLiteral("#123ABC"));

    EXPECT_EQ(swatchGap(8, 28, 1280), 8);
    // Only the last argument differs from the call before: the gap of 8 kept at 1280 drops to 0 at
    // 400. The next call shows that a wide page alone does not keep a gap.
    EXPECT_EQ(swatchGap(8, 28, 400), 0) << "44-unit targets on compact widths";
    EXPECT_EQ(swatchGap(6, 20, 1280), 0);
}

TEST(TagsPageRules, ATagPageListsTheKindsThatCarryItWithTheirTotals)
{
    TagContents contents;
    contents.tagId = QStringLiteral("t");
    contents.tagName = QStringLiteral("Work");
    for (int i = 0; i < 20; ++i)
        contents.tasks.push_back(std::make_shared<const TagContentItem>(TagContentItem{QString::number(i), QStringLiteral("T"), {}}));
    contents.notes.push_back(std::make_shared<const TagContentItem>(TagContentItem{QStringLiteral("n"), QStringLiteral("N"), {}}));
    // Three situations meet here: tasks have 20 items and a total of 57, notes have an item but no
    // total, goals have a total but no items. Notes therefore count their own items and show "1".
    contents.totals.insert(QStringLiteral("task"), 57);
    contents.totals.insert(QStringLiteral("goal"), 4);
    const std::vector<TagContentSection> sections = tagContentSections(contents);
    ASSERT_EQ(sections.size(), 2u) << "a kind with a total but no items is left out";
    EXPECT_EQ(sections[0].label, QStringLiteral("Tasks"));
    EXPECT_EQ(sections[0].count, QStringLiteral("20 of 57"));
    EXPECT_EQ(sections[1].label, QStringLiteral("Notes"));
    EXPECT_EQ(sections[1].count, QStringLiteral("1"));

    // The tag's current name wins over the separately passed one, which serves only while no tag
    // is there; the fixed word is the last resort.
    EXPECT_EQ(tagPageTitle(*tagOf("t", "Job", 0), QStringLiteral("Work")), QStringLiteral("#Job"));
    EXPECT_EQ(tagPageTitle(std::nullopt, QStringLiteral("Work")), QStringLiteral("#Work"));
    EXPECT_EQ(tagPageTitle(std::nullopt, std::nullopt), QStringLiteral("#Tag"));
}

} // namespace
} // namespace quellory
