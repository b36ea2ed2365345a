// What the sidebar's filter and tag sections list: the most used tags and the link to the rest, the
// row a location selects, and the order a filter drop asks for.

#include "features/sidebar/sidebar_collection_sections.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Tests the plain functions behind the sidebar's tag and filter sections with small hand-made
// inputs. One picks and orders the tags to show and words the link to the rest, one compares two
// tags, one takes the selected id out of a location, and one works out the new order after a drop.
// They share no state, so the cases can be changed or reordered freely. The helpers build tags
// from a name and a usage count and turn a result back into names.
Tag tagOf(const QString &name, qint64 usage)
{
    Tag tag;
    tag.id = name.toLower();
    tag.name = name;
    tag.usageCount = usage;
    return tag;
}

QStringList namesOf(const std::vector<Tag> &tags)
{
    QStringList names;
    for (const Tag &tag : tags)
        names << tag.name;
    return names;
}

TEST(SidebarTagsContentTest, ShowsAtMostEightUsedTagsAndLinksToTheRest)
{
    // Usage rises with the number, from T0 with 10 to T8 with 18 when nine are made. The input is
    // thus in the reverse of the expected order, and a function that did not sort would fail.
    const auto used = [](int count) {
        std::vector<Tag> tags;
        for (int i = 0; i < count; ++i)
            tags.push_back(tagOf(QStringLiteral("T%1").arg(i), 10 + i));
        return tags;
    };
    struct Case {
        const char *name;
        std::vector<Tag> tags;
        qsizetype shown;
        // The link appears when some tags are not shown and counts all of them, unused ones too: 8
        // used and 2 unused give "All 10 tags". If none is shown it carries no number, and if all
        // are shown it is empty.
        QString link;
        // Means that there are no tags at all; two unused tags are not empty, though nothing is
        // shown.
        bool empty;
    };
    std::vector<Tag> eightAndTwoUnused = used(8);
    eightAndTwoUnused.push_back(tagOf(QStringLiteral("Idle"), 0));
    eightAndTwoUnused.push_back(tagOf(QStringLiteral("Spare"), 0));
    const Case cases[] = {
        {"nine in use", used(9), 8, QStringLiteral("All 9 tags"), false},
        {"eight in use, two unused", eightAndTwoUnused, 8, QStringLiteral("All 10 tags"), false},
        {"two unused", {tagOf(QStringLiteral("A"), 0), tagOf(QStringLiteral("B"), 0)}, 0, QStringLiteral("All tags"),
         false},
        {"three in use, all shown", used(3), 3, QString(), false},
        {"none at all", {}, 0, QString(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SidebarTagsContent content = sidebarTagsContent(c.tags);
        EXPECT_EQ(qsizetype(content.shown.size()), c.shown);
        EXPECT_EQ(content.total, qsizetype(c.tags.size()));
        EXPECT_EQ(content.allTagsLink, c.link);
        EXPECT_EQ(content.empty, c.empty);
        for (const Tag &tag : content.shown)
            EXPECT_NE(tag.usageCount, 0) << tag.name.toStdString();
    }
    // The eight kept are the most used ones.
    EXPECT_EQ(namesOf(sidebarTagsContent(used(9)).shown).first(), QStringLiteral("T8"));
    // T0, with a usage of 10, is the least used of the nine and the one left out.
    EXPECT_FALSE(namesOf(sidebarTagsContent(used(9)).shown).contains(QStringLiteral("T0")));
}

TEST(SidebarTagsContentTest, OrdersByUsageThenByNameWithoutRegardToCase)
{
    // Apple and Banana tie at 3. Compared by character code the capital B would come first;
    // ignoring case puts apple ahead.
    const std::vector<Tag> tags{tagOf(QStringLiteral("Banana"), 3), tagOf(QStringLiteral("cherry"), 5),
                                tagOf(QStringLiteral("apple"), 3), tagOf(QStringLiteral("Date"), 1)};
    EXPECT_EQ(namesOf(sidebarTagsContent(tags).shown),
              (QStringList{"cherry", "apple", "Banana", "Date"}));
    EXPECT_TRUE(compareTagsByUsage(tagOf(QStringLiteral("apple"), 2), tagOf(QStringLiteral("Banana"), 2)));
    // Swapping the arguments must turn the answer round, or sorting with this comparison would
    // have no defined order.
    EXPECT_FALSE(compareTagsByUsage(tagOf(QStringLiteral("Banana"), 2), tagOf(QStringLiteral("apple"), 2)));
}

TEST(SidebarSelectionTest, TheLocationSelectsTheItemUnderItsPrefix)
{
    struct Case {
        const char *location;
        const char16_t *prefix;
        std::optional<QString> selected;
    };
    // The id is decoded, so "a%20b" selects "a b". "/tags" lacks the prefix's final slash and
    // names no tag, so nothing is selected, as with a location of another section.
    const Case cases[] = {
        {"/filters/f1", u"/filters/", QStringLiteral("f1")},
        {"/filters/unsaved", u"/filters/", QStringLiteral("unsaved")},
        {"/filters/a%20b", u"/filters/", QStringLiteral("a b")},
        {"/tags/t1", u"/tags/", QStringLiteral("t1")},
        {"/tags", u"/tags/", std::nullopt},
        {"/tasks/today", u"/filters/", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.location);
        EXPECT_EQ(selectedIdUnder(QString::fromLatin1(c.location), QStringView(c.prefix)), c.selected);
    }
}

TEST(FilterDropOrderTest, ADropNextToItselfAsksForNothing)
{
    const QStringList ids{"a", "b", "c"};
    struct Case {
        const char *dragged;
        // Counts the gaps of the list before the dragged item is taken out, from 0 in front of "a"
        // to 3 behind "c". Moving "a" to gap 2 puts it between "b" and "c", which is index 1 once
        // it has left its old place.
        int slot;
        std::optional<QStringList> order;
    };
    // Gaps 1 and 2 both touch "b", so dropping it there changes nothing and no order is returned.
    // An id that is not in the list gives none either.
    const Case cases[] = {
        {"a", 3, QStringList{"b", "c", "a"}},
        {"c", 0, QStringList{"c", "a", "b"}},
        {"a", 2, QStringList{"b", "a", "c"}},
        {"b", 1, std::nullopt},
        {"b", 2, std::nullopt},
        {"x", 0, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.dragged) + " -> " + std::to_string(c.slot));
        EXPECT_EQ(filterDropOrder(ids, QString::fromLatin1(c.dragged), c.slot), c.order);
    }
}

} // namespace
} // namespace quellory
