// The quick-add composer's tags and location pills.

#include "features/tasks/composer/composer_pills.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Leaves the colour unset unless one is given; the text is stored as it stands, so a value that is
// not a colour can be passed in.
Tag tagOf(const char *id, const char *name, std::optional<QString> color = std::nullopt)
{
    Tag tag;
    tag.id = QString::fromLatin1(id);
    tag.name = QString::fromLatin1(name);
    tag.color = std::move(color);
    return tag;
}

TEST(ComposerTagsPillTest, NamesTheFirstChosenTagInListOrderAndCountsTheRest)
{
    const std::vector<Tag> tags{tagOf("t1", "home", QStringLiteral("#E5484D")), tagOf("t2", "errand"),
                                tagOf("t3", "later", QStringLiteral("not a colour"))};
    // The pill shows one tag and counts the others. With t2, gone and t1 chosen, the unknown id
    // drops out, home leads because t1 comes first in the list, and errand makes the count +1. New
    // names come after chosen tags: t1 with garden and shed shows home and +2.
    const struct {
        const char *name;
        QStringList chosen;
        QStringList newNames;
        // In order: the colour, the name shown and the count, which is empty when there is no
        // further tag.
        ComposerTagsPillContent expected;
    } cases[] = {
        {"nothing chosen", {}, {}, {std::nullopt, "Tags", ""}},
        {"only ids that name no tag", {"gone"}, {}, {std::nullopt, "Tags", ""}},
        {"three ids, one gone", {"t2", "gone", "t1"}, {}, {QStringLiteral("#E5484D"), "home", "+1"}},
        {"a first tag without a colour", {"t2"}, {}, {std::nullopt, "errand", ""}},
        {"a first tag whose colour does not read", {"t3", "t2"}, {}, {std::nullopt, "errand", "+1"}},
        {"only a tag still to make", {}, {"garden"}, {std::nullopt, "garden", ""}},
        {"a chosen tag before two to make", {"t1"}, {"garden", "shed"}, {QStringLiteral("#E5484D"), "home", "+2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(composerTagsPill(tags, c.chosen, c.newNames), c.expected);
    }
}

TEST(ComposerLocationPillTest, ShowsInboxOrThePlaceWithItsSectionWhenStillThere)
{
    Section kitchen;
    kitchen.id = QStringLiteral("s1");
    kitchen.projectId = QStringLiteral("p1");
    kitchen.name = QStringLiteral("Kitchen");
    const std::vector<Section> sections{kitchen};

    // Without a project name the pill falls back to a muted Inbox with no project icon.
    const auto inbox = composerLocationPill(std::nullopt, std::nullopt, std::nullopt, std::nullopt, {});
    EXPECT_FALSE(inbox.projectIcon);
    EXPECT_EQ(inbox.name, QStringLiteral("Inbox"));
    EXPECT_TRUE(inbox.nameMuted);

    const auto withSection = composerLocationPill(QStringLiteral("House"), QStringLiteral("#587C5F"),
                                                  QStringLiteral("p1"), QStringLiteral("s1"), sections);
    EXPECT_TRUE(withSection.projectIcon);
    EXPECT_EQ(withSection.iconColor, std::optional<QString>(QStringLiteral("#587C5F")));
    EXPECT_FALSE(withSection.nameMuted);
    EXPECT_EQ(withSection.sectionName, std::optional<QString>(QStringLiteral("Kitchen")));

    // A deleted section (or no project given) leaves the "/" part out.
    EXPECT_EQ(composerLocationPill(QStringLiteral("House"), std::nullopt, QStringLiteral("p1"), QStringLiteral("s9"),
                                   sections)
                  .sectionName,
              std::nullopt);
    // s1 does exist in the list, so the missing project id alone keeps Kitchen out.
    EXPECT_EQ(composerLocationPill(QStringLiteral("House"), std::nullopt, std::nullopt, QStringLiteral("s1"), sections)
                  .sectionName,
              std::nullopt);
    // Text that cannot be read as a colour gives no icon colour instead of being passed on.
    EXPECT_EQ(composerLocationPill(QStringLiteral("House"), QStringLiteral("bad"), std::nullopt, std::nullopt, {})
                  .iconColor,
              std::nullopt);

    // The limit is inclusive: with 14 as the second argument, 52 is enough and 51.9 is not.
    EXPECT_TRUE(composerLocationShowsChevron(52, 14));
    EXPECT_FALSE(composerLocationShowsChevron(51.9, 14));
}

} // namespace
} // namespace quellory
