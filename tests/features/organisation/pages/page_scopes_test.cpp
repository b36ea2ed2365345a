// The page scopes: the content tab a page shows and the leading emoji of titles.
#include "features/organisation/public/page_scopes.h"

#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// The prefix separates the two kinds, so an area and a project that share an id still get
// different keys and cannot pick up each other's tab choice.
TEST(PageScopes, KeysNameTheItemKind)
{
    EXPECT_EQ(areaScopeKey(QStringLiteral("a1")), QStringLiteral("area_a1"));
    EXPECT_EQ(projectScopeKey(QStringLiteral("p1")), QStringLiteral("project_p1"));
}

// The order of steps matters: the table is read before any choice exists, so it shows the defaults
// alone. A choice made earlier would hide them.
TEST(PageScopes, ContentTabFollowsTheDefaultUntilAChoiceInThisRun)
{
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler);
    const QString scope = areaScopeKey(QStringLiteral("a1"));
    const struct {
        std::optional<QString> defaultTab;
        ContentTab expected;
    } cases[] = {
        {QStringLiteral("notes"), ContentTab::notes},
        {QStringLiteral("tasks"), ContentTab::tasks},
        {QStringLiteral("Notes"), ContentTab::tasks},
        {std::nullopt, ContentTab::tasks},
    };
    // Matching is exact: "notes" gives the notes tab, while "Notes" falls back to tasks just as a
    // missing default does.
    for (const auto &c : cases)
        EXPECT_EQ(container.read(contentTabProvider({c.defaultTab, scope})), c.expected)
            << c.defaultTab.value_or(QStringLiteral("<none>")).toStdString();
    // The choice is tasks against a default of notes, so the tasks result below can only come from
    // the stored choice.
    container.notifier(contentTabChoicesProvider).choose(scope, ContentTab::tasks);
    EXPECT_EQ(container.read(contentTabProvider({QStringLiteral("notes"), scope})), ContentTab::tasks)
        << "the choice wins over the default";
    EXPECT_EQ(container.read(contentTabProvider({QStringLiteral("notes"), areaScopeKey(QStringLiteral("a2"))})),
              ContentTab::notes)
        << "another area keeps its own default";
}

TEST(PageScopes, ProjectTitleEmojiTakesTheWholeFirstCharacterWhenItIsAnEmoji)
{
    // The digit "1" is an emoji only as part of the keycap sequence, so "1 Home" gives nothing
    // while "1", U+FE0F, U+20E3 comes back as one character of three code points. An empty title
    // gives no value, not an empty string.
    const struct {
        QString title;
        std::optional<QString> expected;
    } cases[] = {
        {QString::fromUtf8("🚀 Launch"), QString::fromUtf8("🚀")},
        {QString::fromUtf8("🇩🇪 Trip"), QString::fromUtf8("🇩🇪")},          // a flag: two regional indicators
        {QString::fromUtf8("1\uFE0F\u20E3 First"), QString::fromUtf8("1\uFE0F\u20E3")}, // a keycap
        {QString::fromUtf8("\u2764\uFE0F Health"), QString::fromUtf8("\u2764\uFE0F")},    // through U+FE0F
        {QString::fromUtf8("👩‍💻 Work"), QString::fromUtf8("👩‍💻")},         // a joined sequence
        {QStringLiteral("Home"), std::nullopt},
        {QStringLiteral("1 Home"), std::nullopt},
        {QStringLiteral("# Home"), std::nullopt},
        {QString::fromUtf8("\u2764 Health"), std::nullopt}, // text presentation without U+FE0F
        {QString(), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(projectTitleEmoji(c.title), c.expected) << c.title.toStdString();
}

} // namespace
} // namespace quellory
