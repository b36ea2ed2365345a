/*
 * Checks how provider names are built, looked up and validated. providerMemberName puts the
 * printed argument in parentheses after the family name, and the cases feed it strings, tuples, a
 * pair, an empty optional, enums and a local data class. Two tests walk the table from
 * providerFamilies() and hold it against isProviderName, findProviderFamily and
 * providerFamilyKeepsMembersAlive, so an entry added to the table is checked without a new case
 * here.
 */
#include "core/types/provider_names.h"

#include "core/types/enums.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace quellory;

namespace {

// A data class argument, named apart from the app's FilterCriteria record.
struct CriteriaArgument {
    QStringList areaIds;
    // The text starts with FilterCriteria, not with this struct's name, because the member name
    // expected below contains it; {"a1"} prints as FilterCriteria(areaIds: [a1]).
    QString toString() const { return "FilterCriteria(areaIds: " + textOf(areaIds) + ")"; }
};

} // namespace

TEST(ProviderNames, FamilyMembersPrintTheirArgument)
{
    EXPECT_EQ(providerMemberName(u"areaTasksProvider", QStringLiteral("a1")), "areaTasksProvider(a1)");
    EXPECT_EQ(providerMemberName(u"projectViewModeProvider", QStringLiteral("p1")),
              "projectViewModeProvider(p1)");
    // A record argument brings its own parentheses.
    EXPECT_EQ(
        providerMemberName(u"isFavoritedProvider", std::tuple{QStringLiteral("p1"), FavoriteType::project}),
        "isFavoritedProvider(p1, FavoriteType.project)");
    // Strings go in raw, so the comma inside "b, c" looks like a separator: three arguments read
    // like four.
    EXPECT_EQ(
        providerMemberName(u"mentionLabelProvider",
                           std::tuple{QStringLiteral("a"), QStringLiteral("b, c"), QStringLiteral("d")}),
        "mentionLabelProvider(a, b, c, d)");
    EXPECT_EQ(providerMemberName(u"composerAttributesProvider",
                                 std::pair{QuickAddItemType::attribute, NamedValue{"slot", 2}}),
              "composerAttributesProvider(QuickAddItemType.attribute, slot: 2)");
    // An empty optional still counts as an argument and prints as null.
    EXPECT_EQ(providerMemberName(u"yearlySummaryProvider", std::optional<int>()),
              "yearlySummaryProvider(null)");
    EXPECT_EQ(providerMemberName(u"yearHeatmapProvider", 2024), "yearHeatmapProvider(2024)");
    EXPECT_EQ(providerMemberName(u"importControllerProvider", ImportKind::tickTick),
              "importControllerProvider(ImportKind.tickTick)");
    // A data class is an argument of its own and is wrapped like any single value.
    EXPECT_EQ(providerMemberName(u"filterResultsTasksProvider", CriteriaArgument{{"a1"}}),
              "filterResultsTasksProvider(FilterCriteria(areaIds: [a1]))");
}

TEST(ProviderNames, EveryFamilyIsNamedLikeAProviderAndListedOnce)
{
    QSet<QString> names;
    for (const auto &family : providerFamilies()) {
        const QString name = family.name.toString();
        EXPECT_TRUE(isProviderName(family.name)) << name.toStdString();
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names.insert(name);
        // Compares addresses: the lookup has to return a pointer to the table's own entry, not to
        // a copy.
        EXPECT_EQ(findProviderFamily(family.name), &family);
        EXPECT_FALSE(family.argument.isEmpty());
    }
    EXPECT_EQ(findProviderFamily(u"areaTasksProvider")->subsystem, 13);
    EXPECT_EQ(findProviderFamily(u"noSuchProvider"), nullptr);
}

TEST(ProviderNames, OnlyThreeFamiliesKeepTheirMembersAlive)
{
    QStringList keepers;
    for (const auto &family : providerFamilies()) {
        if (family.keepsMembersAlive) {
            keepers << family.name.toString();
        }
    }
    // Sorted so that the order of the table does not matter to the comparison.
    keepers.sort();
    EXPECT_EQ(keepers, (QStringList{"composerAttachmentsProvider", "importControllerProvider",
                                    "localMentionCandidatesProvider"}));
    EXPECT_TRUE(providerFamilyKeepsMembersAlive(u"importControllerProvider"));
    EXPECT_FALSE(providerFamilyKeepsMembersAlive(u"areaTasksProvider"));
    EXPECT_FALSE(providerFamilyKeepsMembersAlive(u"unknownProvider"));
}

TEST(ProviderNames, RecognisesProviderNames)
{
    // A valid name starts with a lower-case letter, may hold digits, has no underscore and ends in
    // Provider with something before it.
    const struct {
        QStringView name;
        bool valid;
    } cases[] = {
        {u"todayTasksProvider", true},
        {u"deviceTimezoneProvider", true},
        {u"Provider", false},
        {u"TodayProvider", false},
        {u"today_tasksProvider", false},
        {u"todayTasks", false},
        {u"next7DaysProvider", true},
        {u"", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(isProviderName(c.name), c.valid) << c.name.toString().toStdString();
    }
}
