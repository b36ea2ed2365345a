// People and organisations on the wire, an update applied locally, avatar initials and colours, and
// the organisation hierarchy's parent rule.

#include "core/model/record_json.h"
#include "features/people/public/people_lists.h"
#include "features/people/public/people_records.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Both times of the minimal records below use this one value.
const Json kStamp = "2026-03-04T05:06:07.123Z";

// Starts from the four keys a record needs and lets members add to them or replace them. A member
// given as null stays in the row as null, which is a different case from a key that is absent, and
// this helper cannot remove a key.
Json organizationJson(Json members = Json::object())
{
    Json row{{"id", "o1"}, {"name", "North"}, {"created_at", kStamp}, {"updated_at", kStamp}};
    for (const auto &[key, value] : members.items())
        row[key] = value;
    return row;
}

// Works as organizationJson does, with the same four keys; the organisation, its name and the
// addresses are absent unless a test passes them.
Json personJson(Json members = Json::object())
{
    Json row{{"id", "p1"}, {"name", "Ada"}, {"created_at", kStamp}, {"updated_at", kStamp}};
    for (const auto &[key, value] : members.items())
        row[key] = value;
    return row;
}

TEST(PeopleRecordsTest, ReadsVersionsListsAndArchiveTimesLeniently)
{
    // An absent version and a null one both read as 1, and a whole number written as 3.0 reads as
    // 3.
    EXPECT_EQ(fromJson<Organization>(organizationJson()).version, 1);
    EXPECT_EQ(fromJson<Organization>(organizationJson({{"version", nullptr}})).version, 1);
    EXPECT_EQ(fromJson<Organization>(organizationJson({{"version", 3.0}})).version, 3);
    EXPECT_FALSE(fromJson<Organization>(organizationJson({{"archived_at", nullptr}})).archivedAt);
    // Null and an empty array both read as no addresses, and writing turns either into an empty
    // array, so null does not survive a round trip.
    for (const Json &emails : {Json(nullptr), Json::array()}) {
        const PersonWithOrg person = fromJson<PersonWithOrg>(personJson({{"additional_emails", emails}}));
        EXPECT_TRUE(person.additionalEmails.isEmpty());
        EXPECT_EQ(toJson(person).at("additional_emails"), Json::array());
    }
    EXPECT_EQ(fromJson<PersonWithOrg>(personJson({{"organization_name", "North"}})).organizationName,
              QStringLiteral("North"));
}

TEST(PeopleRecordsTest, AMalformedRecordFailsAsAWhole)
{
    Json withoutCreated = organizationJson();
    // The key has to be erased afterwards because the helper can only add or replace.
    withoutCreated.erase("created_at");
    EXPECT_ANY_THROW(fromJson<Organization>(withoutCreated));
    EXPECT_ANY_THROW(fromJson<Organization>(organizationJson({{"name", 4}})));
    // The first address is valid, yet the single number beside it fails the whole person instead
    // of being skipped. A null list is accepted, a wrong element is not.
    EXPECT_ANY_THROW(fromJson<Person>(personJson({{"additional_emails", Json::array({"a@x.org", 3})}})));
}

TEST(PeopleRecordsTest, WritesEveryKeyOfAMinimalOrganization)
{
    const Json written = toJson(fromJson<Organization>(organizationJson()));
    // Twelve is the four required keys, the version and the seven nullable keys checked below, so
    // a key added to or dropped from the writer changes this count.
    EXPECT_EQ(written.size(), 12u);
    // Reading with at() throws when a key is missing, so a key that was left out cannot pass for
    // one written as null.
    for (const char *key : {"domain", "logo_url", "color", "icon", "notes", "parent_organization_id", "archived_at"})
        EXPECT_TRUE(written.at(key).is_null()) << key;
    EXPECT_EQ(written.at("version"), 1);
}

TEST(PeopleRecordsTest, RequestBodies)
{
    UpdateOrganizationRequest clearParent;
    clearParent.clearParentOrganization = true;
    UpdateOrganizationRequest rename;
    rename.name = QStringLiteral("X");
    // The domain has both a value and its clear flag, and the flag must win: the body carries null
    // and not the given text. The notes have the flag alone and come out as null too.
    UpdateOrganizationRequest clearBoth;
    clearBoth.domain = QStringLiteral("north.example");
    clearBoth.clearDomain = true;
    clearBoth.clearNotes = true;
    clearBoth.expectedVersion = 4;
    UpdatePersonRequest clearRole;
    clearRole.role = QStringLiteral("CTO");
    clearRole.clearRole = true;
    // An optional that holds an empty identifier means "no organisation" and is written as null.
    // Leaving the optional unset means "no change" and leaves the key out, as the cleared role
    // case shows.
    UpdatePersonRequest noOrganization;
    noOrganization.organizationId = QString();
    noOrganization.additionalEmails = QStringList{QStringLiteral("b@x.org")};
    CreatePersonRequest create;
    create.id = QStringLiteral("p9");
    create.name = QStringLiteral("Ada");
    create.email = QStringLiteral("ada@x.org");
    CreateOrganizationRequest createOrganization;
    createOrganization.name = QStringLiteral("North");

    // The bodies are compared as text, so the order of the keys is part of each expectation.
    // Updates write just what changes, except that an organisation update carries
    // clear_parent_organization even when it is false. Creates write every key, with null for what
    // was not given, including the identifier.
    const struct {
        const char *what;
        Json body;
        const char *expected;
    } cases[] = {
        {"only the parent cleared", updateOrganizationBody(clearParent), R"({"clear_parent_organization":true})"},
        {"a new name", updateOrganizationBody(rename), R"({"name":"X","clear_parent_organization":false})"},
        {"clear flags win", updateOrganizationBody(clearBoth),
         R"({"domain":null,"expected_version":4,"clear_parent_organization":false,"notes":null})"},
        {"a cleared role", updatePersonBody(clearRole), R"({"role":null})"},
        {"no organisation", updatePersonBody(noOrganization),
         R"({"additional_emails":["b@x.org"],"organization_id":null})"},
        {"a person's create", createPersonBody(create),
         R"({"id":"p9","name":"Ada","email":"ada@x.org","phone":null,"avatar_url":null,"organization_id":null,"role":null,"notes":null})"},
        {"an organisation's create", createOrganizationBody(createOrganization),
         R"({"id":null,"name":"North","domain":null,"logo_url":null,"color":null,"icon":null,"notes":null,"parent_organization_id":null})"},
    };
    for (const auto &row : cases)
        EXPECT_EQ(dumpJsonString(row.body), QString::fromUtf8(row.expected)) << row.what;
}

TEST(PeopleRecordsTest, ConvertingToAPersonAndBackLosesOnlyTheOrganizationName)
{
    PersonWithOrg person = fromJson<PersonWithOrg>(
        personJson({{"organization_id", "o1"}, {"organization_name", "North"}, {"role", "CTO"}, {"version", 5},
                     {"additional_emails", Json::array({"a@x.org"})}}));
    PersonWithOrg back = withOrganization(withoutOrganization(person));
    EXPECT_EQ(back.organizationName, std::nullopt);
    // Putting the one lost field back lets the whole-record comparison below cover all the others,
    // such as the version 5 and the extra address.
    back.organizationName = person.organizationName;
    EXPECT_EQ(back, person);
}

TEST(PeopleRecordsTest, AnUpdateAppliedToAPerson)
{
    // Each request below is applied to this same starting record, since appliedToPerson returns a
    // changed copy; no case builds on the one before.
    PersonWithOrg person = fromJson<PersonWithOrg>(personJson(
        {{"email", "old@x.org"}, {"additional_emails", Json::array({"First@X.org", "second@x.org"})},
         {"organization_id", "o1"}, {"organization_name", "North"}, {"phone", "123"}}));

    UpdatePersonRequest primary;
    primary.email = QStringLiteral("  first@x.ORG ");
    const PersonWithOrg moved = appliedToPerson(person, primary);
    EXPECT_EQ(moved.additionalEmails, QStringList{QStringLiteral("second@x.org")});

    UpdatePersonRequest otherOrganization;
    otherOrganization.organizationId = QStringLiteral("o2");
    otherOrganization.clearPhone = true;
    otherOrganization.phone = QStringLiteral("456");
    const PersonWithOrg changed = appliedToPerson(person, otherOrganization);
    EXPECT_EQ(changed.organizationId, QStringLiteral("o2"));
    // The request carries an identifier but no name, so the local copy keeps the old
    // organisation's name until the person is read again from the service.
    EXPECT_EQ(changed.organizationName, QStringLiteral("North"));
    // The clear flag beats the value 456 given with it.
    EXPECT_EQ(changed.phone, std::nullopt);

    UpdatePersonRequest noEmail;
    noEmail.clearEmail = true;
    // A given list replaces the old one entirely, so neither earlier address remains, and the
    // blank entry is dropped.
    noEmail.additionalEmails = QStringList{QStringLiteral("  "), QStringLiteral("c@x.org")};
    EXPECT_EQ(appliedToPerson(person, noEmail).additionalEmails, QStringList{QStringLiteral("c@x.org")});

    UpdatePersonRequest leave;
    leave.organizationId = QString();
    // The empty identifier becomes an unset field and is not stored as empty text.
    EXPECT_EQ(appliedToPerson(person, leave).organizationId, std::nullopt);
}

TEST(PeopleRecordsTest, NameInitials)
{
    // The initials are the upper-case first letters of the first two words, so four words still
    // give "RG" and one word gives one letter. A name without letters to take gives "?". The
    // accented name shows that whole characters are taken, not bytes.
    const struct {
        const char *name;
        const char *initials;
    } cases[] = {
        {"north star", "NS"}, {"  solo  ", "S"}, {"   ", "?"}, {"", "?"}, {"red green blue grey", "RG"},
        {"élan vital", "ÉV"},
    };
    for (const auto &row : cases)
        EXPECT_EQ(nameInitials(QString::fromUtf8(row.name)), QString::fromUtf8(row.initials)) << row.name;
}

TEST(PeopleRecordsTest, AvatarColoursAreStableAndFromThePalette)
{
    // The order does not matter here, as only membership is checked; changing a colour of the
    // palette means changing it in this list as well.
    const QList<QColor> palette = {QColor(155, 131, 105), QColor(84, 120, 74), QColor(4, 111, 132),
                                   QColor(205, 111, 3),   QColor(139, 95, 172), QColor(23, 150, 152),
                                   QColor(154, 93, 0),    QColor(94, 135, 210)};
    QSet<QRgb> seen;
    for (int i = 0; i < 64; ++i) {
        const QString id = QStringLiteral("id-%1").arg(i);
        const QColor colour = avatarColorForId(id);
        EXPECT_TRUE(palette.contains(colour)) << id.toStdString();
        // Asking again for the same identifier must give the same colour, so the choice may not
        // depend on earlier calls.
        EXPECT_EQ(avatarColorForId(id), colour);
        seen.insert(colour.rgb());
    }
    // Different identifiers spread over the palette rather than sharing one colour.
    EXPECT_GT(seen.size(), 4);
}

// Without a parent the optional stays unset, which makes the organisation a root of the hierarchy.
std::shared_ptr<const Organization> organization(const char *id, const char *name, const char *parent = nullptr)
{
    auto made = std::make_shared<Organization>();
    made->id = QString::fromLatin1(id);
    made->name = QString::fromLatin1(name);
    if (parent)
        made->parentOrganizationId = QString::fromLatin1(parent);
    return made;
}

// Keeps the order it is given, so the comparisons below check the order of the candidates as well
// as their selection.
QStringList idsOf(const DecodedList<Organization> &organizations)
{
    QStringList ids;
    for (const auto &held : organizations)
        ids << held->id;
    return ids;
}

TEST(PeopleRecordsTest, AnOrganizationCannotTakeItselfOrADescendantAsParent)
{
    // C is listed before its parent B, so one pass over the list is not enough.
    const DecodedList<Organization> active = {organization("c", "Cedar", "b"), organization("a", "acorn"),
                                              organization("b", "Birch", "a"), organization("d", "dune"),
                                              organization("e", "Elm", "c")};
    EXPECT_EQ(idsOf(parentCandidates(active, QStringLiteral("a"))), QStringList{QStringLiteral("d")});
    // Only c and its child e drop out. The present parent b stays on offer, and the result runs
    // acorn, Birch, dune, which is name order with case ignored and not the order of the input.
    EXPECT_EQ(idsOf(parentCandidates(active, QStringLiteral("c"))),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}));
    // A leaf excludes nothing but itself.
    EXPECT_EQ(idsOf(parentCandidates(active, QStringLiteral("e"))),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
}

} // namespace
} // namespace quellory
