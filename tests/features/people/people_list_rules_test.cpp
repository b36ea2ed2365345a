// What the people list shows: the search, the groups by organisation and the flat orders with their
// entry delays, a row's second line and the stored order.

#include "features/people/screen/people_list_rules.h"
#include "features/people/screen/select_organization_form.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Without an organization the optional name stays unset, which is what puts a person in the
// unnamed group. createdDay is a day of March 2026, so it must lie in 1 to 31, and people made
// with the default share one creation time.
std::shared_ptr<const PersonWithOrg> person(const char *id, const char *name, const char *organization = nullptr,
                                            int createdDay = 1)
{
    auto made = std::make_shared<PersonWithOrg>();
    made->id = QString::fromLatin1(id);
    made->name = QString::fromLatin1(name);
    if (organization)
        made->organizationName = QString::fromLatin1(organization);
    made->createdAt = DateTime::utc(2026, 3, createdDay, 10);
    return made;
}

// A header becomes "[title count]" and a person "title@delay" with the delay in milliseconds, so
// one list comparison checks order, grouping and delays. The arguments are filled in one after
// another, so a title must not itself contain a marker such as %1.
QStringList describe(const std::vector<PeopleListRow> &rows)
{
    QStringList out;
    for (const auto &row : rows)
        out << (row.header ? QStringLiteral("[%1 %2]").arg(row.title).arg(row.count)
                           : QStringLiteral("%1@%2").arg(row.title).arg(row.entryDelay.count()));
    return out;
}

TEST(PeopleListRulesTest, GroupsByTheOrganizationNameWithCaseAndTheUnnamedLast)
{
    const DecodedList<PersonWithOrg> people = {person("1", "Ada", "north"), person("2", "Bo"),
                                               person("3", "Cy", "North"), person("4", "Di", "north")};
    // "North" and "north" are two groups, and the delay starts again at 0 in each: Ada@0 and Di@50
    // are the first and second rows of theirs. The parentheses around the list keep its commas
    // from splitting the macro's arguments.
    EXPECT_EQ(describe(peopleListRows(people, {}, PeopleSort::byOrganization)),
              (QStringList{"[North 1]", "Cy@0", "[north 2]", "Ada@0", "Di@50", "[No organization 1]", "Bo@0"}));
}

TEST(PeopleListRulesTest, FlatOrdersCapTheirDelaysAndGroupsDoNot)
{
    DecodedList<PersonWithOrg> people;
    // The two-digit padding makes name order equal number order (P00 to P14), and the creation day
    // rises with the number. The qPrintable pointers last until the end of the full statement,
    // long enough for person() to copy the text.
    for (int i = 0; i < 15; ++i)
        people.push_back(person(qPrintable(QString::number(i)), qPrintable(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'))),
                                "Same", i + 1));
    const auto grouped = peopleListRows(people, {}, PeopleSort::byOrganization);
    // The fifteenth row of the group has index 14, and 14 steps of 50 ms give 700.
    EXPECT_EQ(grouped.back().entryDelay, std::chrono::milliseconds(700));
    const auto sorted = peopleListRows(people, {}, PeopleSort::alphabetical);
    // Index 10 reaches the cap exactly at 10 x 50 = 500; the last row would have 700 without it.
    EXPECT_EQ(sorted.at(10).entryDelay, std::chrono::milliseconds(500));
    EXPECT_EQ(sorted.back().entryDelay, std::chrono::milliseconds(500));
    EXPECT_TRUE(sorted.front().showOrganization);
    const auto newest = peopleListRows(people, {}, PeopleSort::dateAdded);
    // P14 has the latest creation day, so this order runs from newest to oldest.
    EXPECT_EQ(newest.front().title, QStringLiteral("P14"));
}

TEST(PeopleListRulesTest, TheSearchLooksAtNamesOrganizationsAndEveryAddress)
{
    // person() hands out a pointer to const, so the record is copied before more fields are set.
    auto withMail = std::make_shared<PersonWithOrg>(*person("2", "Bo"));
    withMail->email = QStringLiteral("bo@south.example");
    // The match sits in the second extra address, so looking at the primary or the first extra one
    // alone would miss Bo.
    withMail->additionalEmails = {QStringLiteral("a@x.org"), QStringLiteral("bo@north.example")};
    auto withPhone = std::make_shared<PersonWithOrg>(*person("3", "Cy"));
    // The phone holds the searched word to show that phones are not searched: "NORTH" must leave
    // Cy out, and "123" must find nobody.
    withPhone->phone = QStringLiteral("north 123");
    const DecodedList<PersonWithOrg> people = {person("1", "Ada", "North Works"), withMail, withPhone};
    const struct {
        const char *query;
        QStringList shown;
    } cases[] = {
        {"NORTH", {"Ada@0", "Bo@50"}},
        {"  ", {"Ada@0", "Bo@50", "Cy@100"}},
        {"ada", {"Ada@0"}},
        {"123", {}},
    };
    for (const auto &row : cases)
        EXPECT_EQ(describe(peopleListRows(people, QString::fromLatin1(row.query), PeopleSort::alphabetical)), row.shown)
            << row.query;
}

TEST(PeopleListRulesTest, RowSubtitles)
{
    // One record is changed step by step, so each expectation depends on the fields set before it.
    PersonWithOrg person;
    person.organizationName = QStringLiteral("North");
    person.role = QStringLiteral("CTO");
    EXPECT_EQ(personRowSubtitle(person, true), QStringLiteral("CTO at North"));
    EXPECT_EQ(personRowSubtitle(person, false), QStringLiteral("CTO"));
    person.role.reset();
    EXPECT_EQ(personRowSubtitle(person, true), QStringLiteral("North"));
    person.phone = QStringLiteral("123");
    EXPECT_EQ(personRowSubtitle(person, false), QStringLiteral("123"));
    person.email = QStringLiteral("a@x.org");
    // The phone is still set here, so the email wins over it.
    EXPECT_EQ(personRowSubtitle(person, false), QStringLiteral("a@x.org"));
    EXPECT_EQ(personRowSubtitle(PersonWithOrg{}, true), QString());
}

TEST(PeopleListRulesTest, AStoredOrderThatNamesNoMemberGroups)
{
    EXPECT_EQ(peopleSortFromWord(QStringLiteral("alphabetical")), PeopleSort::alphabetical);
    EXPECT_EQ(peopleSortFromWord(QStringLiteral("dateAdded")), PeopleSort::dateAdded);
    // A near miss is not matched by its beginning; the whole word has to agree.
    EXPECT_EQ(peopleSortFromWord(QStringLiteral("alphabetic")), PeopleSort::byOrganization);
    EXPECT_EQ(peopleSortFromWord(QString()), PeopleSort::byOrganization);
}

TEST(PeopleListRulesTest, TheOrganizationPickerSearchesNamesAndDomains)
{
    auto acme = std::make_shared<Organization>();
    acme->id = QStringLiteral("a");
    acme->name = QStringLiteral("ACME Works");
    auto north = std::make_shared<Organization>();
    north->id = QStringLiteral("n");
    north->name = QStringLiteral("Northwind");
    north->domain = QStringLiteral("tools.example");
    const DecodedList<Organization> active = {acme, north};
    const auto ids = [&](const char *query) {
        QStringList found;
        for (const auto &organization : organizationsMatching(active, QString::fromLatin1(query)))
            found << organization->id;
        return found;
    };
    EXPECT_EQ(ids("acme"), QStringList{QStringLiteral("a")});
    // The word occurs only in the domain, and acme has no domain at all, so the search must cope
    // with an unset one.
    EXPECT_EQ(ids("TOOLS"), QStringList{QStringLiteral("n")});
    EXPECT_EQ(ids("   "), (QStringList{QStringLiteral("a"), QStringLiteral("n")}));
    EXPECT_TRUE(ids("zzz").isEmpty());
}

} // namespace
} // namespace quellory
