/*
 * Describes records as plain members plus a fields table, from which the templates of record.h
 * derive text, equality, hash and JSON. A member left out of its table is invisible to all four,
 * and the position of an entry sets the order of printing, hashing and writing. Members that are
 * not optional are required in JSON unless their entry has .orDefault(), whatever value they start
 * with in code. The record list at the end is expanded here and again in people_links.cpp, so a
 * new record must join it.
 */
#pragma once

// Records of people and organisations, links between items and the connections map.
//
// Create and update requests leave out keys without a value (.omitWhenAbsent()).

#include "core/model/record.h"
#include "core/model/record_json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>
#include <tuple>

namespace quellory {

// ---- People and organisations

struct Person {
    QString id;
    QString name;
    std::optional<QString> email;
    // The bare .orDefault() in the table makes a missing key and null both read as an empty list.
    // Other code therefore needs no separate case for "not sent".
    QStringList additionalEmails;
    std::optional<QString> phone;
    std::optional<QString> avatarUrl;
    std::optional<QString> organizationId;
    std::optional<QString> role;
    std::optional<QString> notes;
    DateTime createdAt;
    DateTime updatedAt;
    std::optional<DateTime> archivedAt;
    // Starts at 1 here and falls back to 1 in the table. Keep the two equal, or a person built in
    // code and one read from JSON without the key would carry different versions.
    qint64 version = 1;

    // Printed before the parenthesis and hashed first, so a Person and a PersonWithOrg with the
    // same field values start from different hash inputs. Changing it changes the hash and the
    // text form.
    static constexpr std::string_view typeName = "Person";
    // A value of the wrong kind fails the whole record, in defaulted fields too.
    static constexpr bool strictKinds = true;
    // Required are id, name, createdAt and updatedAt. Because of strictKinds the defaults cover
    // only missing or null keys: a null version reads as 1, but a list in its place throws, and so
    // does a list in the optional email.
    static constexpr auto fields = FieldTable{
        field("id", &Person::id),
        field("name", &Person::name),
        field("email", &Person::email),
        field("additionalEmails", &Person::additionalEmails).orDefault(),
        field("phone", &Person::phone),
        field("avatarUrl", &Person::avatarUrl),
        field("organizationId", &Person::organizationId),
        field("role", &Person::role),
        field("notes", &Person::notes),
        field("createdAt", &Person::createdAt),
        field("updatedAt", &Person::updatedAt),
        field("archivedAt", &Person::archivedAt),
        field("version", &Person::version).orDefault(1),
    };
};

// A person as listed, with the organisation's name joined in.
struct PersonWithOrg {
    // Repeats the members of Person under a table of its own, so a field added to Person does not
    // appear here until both the member and its entry are added.
    QString id;
    QString name;
    std::optional<QString> email;
    QStringList additionalEmails;
    std::optional<QString> phone;
    std::optional<QString> avatarUrl;
    std::optional<QString> organizationId;
    // Read independently of organizationId: the table does not demand one when the other is set,
    // so callers have to handle an identifier that comes without a name.
    std::optional<QString> organizationName;
    std::optional<QString> role;
    std::optional<QString> notes;
    DateTime createdAt;
    DateTime updatedAt;
    std::optional<DateTime> archivedAt;
    qint64 version = 1;

    static constexpr std::string_view typeName = "PersonWithOrg";
    // A value of the wrong kind fails the whole record, in defaulted fields too.
    static constexpr bool strictKinds = true;
    static constexpr auto fields = FieldTable{
        field("id", &PersonWithOrg::id),
        field("name", &PersonWithOrg::name),
        field("email", &PersonWithOrg::email),
        field("additionalEmails", &PersonWithOrg::additionalEmails).orDefault(),
        field("phone", &PersonWithOrg::phone),
        field("avatarUrl", &PersonWithOrg::avatarUrl),
        field("organizationId", &PersonWithOrg::organizationId),
        field("organizationName", &PersonWithOrg::organizationName),
        field("role", &PersonWithOrg::role),
        field("notes", &PersonWithOrg::notes),
        field("createdAt", &PersonWithOrg::createdAt),
        field("updatedAt", &PersonWithOrg::updatedAt),
        field("archivedAt", &PersonWithOrg::archivedAt),
        field("version", &PersonWithOrg::version).orDefault(1),
    };
};

// People are created with the identifier, name, e-mail and organisation only. additionalEmails
// always prints "null" in the text form.
struct CreatePersonRequest {
    std::optional<QString> id;
    QString name;
    std::optional<QString> email;
    // Three states differ in the JSON: no value drops the key, an empty list is written as an
    // empty list, and a filled one with its entries.
    std::optional<QStringList> additionalEmails;
    std::optional<QString> phone;
    std::optional<QString> avatarUrl;
    std::optional<QString> organizationId;
    std::optional<QString> role;
    std::optional<QString> notes;

    static constexpr std::string_view typeName = "CreatePersonRequest";
    // Printing mode and JSON are separate settings. With one address in additionalEmails the text
    // still says "additionalEmails: null", while equality and hash use the real list, so two
    // unequal requests can print the same text. Only name lacks .omitWhenAbsent(), as it is not
    // optional.
    static constexpr auto fields = FieldTable{
        field("id", &CreatePersonRequest::id).omitWhenAbsent(),
        field("name", &CreatePersonRequest::name),
        field("email", &CreatePersonRequest::email).omitWhenAbsent(),
        field("additionalEmails", &CreatePersonRequest::additionalEmails)
            .omitWhenAbsent()
            .printed(FieldText::alwaysNull),
        field("phone", &CreatePersonRequest::phone).omitWhenAbsent(),
        field("avatarUrl", &CreatePersonRequest::avatarUrl).omitWhenAbsent(),
        field("organizationId", &CreatePersonRequest::organizationId).omitWhenAbsent(),
        field("role", &CreatePersonRequest::role).omitWhenAbsent(),
        field("notes", &CreatePersonRequest::notes).omitWhenAbsent(),
    };
};

// A partial update: a key goes out only for a member that holds a value. Since an absent value is
// dropped rather than written as null, clearing has flags of its own, which exist for email,
// phone, role and notes alone.
struct UpdatePersonRequest {
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<QStringList> additionalEmails;
    std::optional<QString> phone;
    std::optional<QString> avatarUrl;
    std::optional<QString> organizationId;
    std::optional<QString> role;
    std::optional<QString> notes;
    std::optional<qint64> expectedVersion;
    // Has three states: no value drops the key, while false is written as false. Setting the flag
    // does not reset email; the record lets both be set at once.
    std::optional<bool> clearEmail;
    std::optional<bool> clearPhone;
    std::optional<bool> clearRole;
    std::optional<bool> clearNotes;

    static constexpr std::string_view typeName = "UpdatePersonRequest";
    static constexpr auto fields = FieldTable{
        field("name", &UpdatePersonRequest::name).omitWhenAbsent(),
        field("email", &UpdatePersonRequest::email).omitWhenAbsent(),
        field("additionalEmails", &UpdatePersonRequest::additionalEmails).omitWhenAbsent(),
        field("phone", &UpdatePersonRequest::phone).omitWhenAbsent(),
        field("avatarUrl", &UpdatePersonRequest::avatarUrl).omitWhenAbsent(),
        field("organizationId", &UpdatePersonRequest::organizationId).omitWhenAbsent(),
        field("role", &UpdatePersonRequest::role).omitWhenAbsent(),
        field("notes", &UpdatePersonRequest::notes).omitWhenAbsent(),
        field("expectedVersion", &UpdatePersonRequest::expectedVersion).omitWhenAbsent(),
        field("clearEmail", &UpdatePersonRequest::clearEmail).omitWhenAbsent(),
        field("clearPhone", &UpdatePersonRequest::clearPhone).omitWhenAbsent(),
        field("clearRole", &UpdatePersonRequest::clearRole).omitWhenAbsent(),
        field("clearNotes", &UpdatePersonRequest::clearNotes).omitWhenAbsent(),
    };
};

struct Organization {
    QString id;
    QString name;
    std::optional<QString> domain;
    std::optional<QString> logoUrl;
    std::optional<QString> color;
    std::optional<QString> icon;
    std::optional<QString> notes;
    std::optional<QString> parentOrganizationId;
    DateTime createdAt;
    DateTime updatedAt;
    std::optional<DateTime> archivedAt;
    qint64 version = 1;

    static constexpr std::string_view typeName = "Organization";
    // A value of the wrong kind fails the whole record, in defaulted fields too.
    static constexpr bool strictKinds = true;
    // Same rules as the table of Person. No entry has .omitWhenAbsent(), so an organisation
    // without a domain is written with domain as null, where the request records below would drop
    // the key.
    static constexpr auto fields = FieldTable{
        field("id", &Organization::id),
        field("name", &Organization::name),
        field("domain", &Organization::domain),
        field("logoUrl", &Organization::logoUrl),
        field("color", &Organization::color),
        field("icon", &Organization::icon),
        field("notes", &Organization::notes),
        field("parentOrganizationId", &Organization::parentOrganizationId),
        field("createdAt", &Organization::createdAt),
        field("updatedAt", &Organization::updatedAt),
        field("archivedAt", &Organization::archivedAt),
        field("version", &Organization::version).orDefault(1),
    };
};

// Only the name is always written: the other members start without a value and then leave no key.
// A request with just a name set gives JSON with the single key name.
struct CreateOrganizationRequest {
    std::optional<QString> id;
    QString name;
    std::optional<QString> domain;
    std::optional<QString> logoUrl;
    std::optional<QString> color;
    std::optional<QString> icon;
    std::optional<QString> notes;
    std::optional<QString> parentOrganizationId;

    static constexpr std::string_view typeName = "CreateOrganizationRequest";
    // .omitWhenAbsent() affects the JSON and not the text form, which lists every entry of the
    // table, absent ones as null.
    static constexpr auto fields = FieldTable{
        field("id", &CreateOrganizationRequest::id).omitWhenAbsent(),
        field("name", &CreateOrganizationRequest::name),
        field("domain", &CreateOrganizationRequest::domain).omitWhenAbsent(),
        field("logoUrl", &CreateOrganizationRequest::logoUrl).omitWhenAbsent(),
        field("color", &CreateOrganizationRequest::color).omitWhenAbsent(),
        field("icon", &CreateOrganizationRequest::icon).omitWhenAbsent(),
        field("notes", &CreateOrganizationRequest::notes).omitWhenAbsent(),
        field("parentOrganizationId", &CreateOrganizationRequest::parentOrganizationId).omitWhenAbsent(),
    };
};

// Follows UpdatePersonRequest, with clear flags for the parent, the domain and the notes. There is
// none for logoUrl, color and icon: leaving those without a value only drops their keys.
struct UpdateOrganizationRequest {
    std::optional<QString> name;
    std::optional<QString> domain;
    std::optional<QString> logoUrl;
    std::optional<QString> color;
    std::optional<QString> icon;
    std::optional<QString> notes;
    std::optional<qint64> expectedVersion;
    std::optional<QString> parentOrganizationId;
    std::optional<bool> clearParentOrganization;
    std::optional<bool> clearDomain;
    std::optional<bool> clearNotes;

    static constexpr std::string_view typeName = "UpdateOrganizationRequest";
    static constexpr auto fields = FieldTable{
        field("name", &UpdateOrganizationRequest::name).omitWhenAbsent(),
        field("domain", &UpdateOrganizationRequest::domain).omitWhenAbsent(),
        field("logoUrl", &UpdateOrganizationRequest::logoUrl).omitWhenAbsent(),
        field("color", &UpdateOrganizationRequest::color).omitWhenAbsent(),
        field("icon", &UpdateOrganizationRequest::icon).omitWhenAbsent(),
        field("notes", &UpdateOrganizationRequest::notes).omitWhenAbsent(),
        field("expectedVersion", &UpdateOrganizationRequest::expectedVersion).omitWhenAbsent(),
        field("parentOrganizationId", &UpdateOrganizationRequest::parentOrganizationId).omitWhenAbsent(),
        field("clearParentOrganization", &UpdateOrganizationRequest::clearParentOrganization)
            .omitWhenAbsent(),
        field("clearDomain", &UpdateOrganizationRequest::clearDomain).omitWhenAbsent(),
        field("clearNotes", &UpdateOrganizationRequest::clearNotes).omitWhenAbsent(),
    };
};

// ---- Links and the connections map

struct EntityLink {
    QString id;
    QString sourceType; // entity kind words
    QString sourceId;
    QString targetType;
    QString targetId;
    // Must match the default in the table. A link read without link_type, or with null there, then
    // gets the same word as one built in code.
    QString linkType = QStringLiteral("related");
    DateTime createdAt;

    static constexpr std::string_view typeName = "EntityLink";
    // There is no strictKinds here, so a link_type of the wrong kind also falls back to "related".
    // The other six entries are required and throw.
    static constexpr auto fields = FieldTable{
        field("id", &EntityLink::id),
        field("sourceType", &EntityLink::sourceType),
        field("sourceId", &EntityLink::sourceId),
        field("targetType", &EntityLink::targetType),
        field("targetId", &EntityLink::targetId),
        field("linkType", &EntityLink::linkType).orDefault("related"),
        field("createdAt", &EntityLink::createdAt),
    };
};

struct CreateLinkRequest {
    QString sourceType;
    QString sourceId;
    QString targetType;
    QString targetId;
    // Starts empty, without the "related" of EntityLink, and has no default in the table either,
    // so the caller has to set it.
    QString linkType;
    // Its entry has no .omitWhenAbsent(): without a value the request still carries relation_type,
    // as null.
    std::optional<QString> relationType;

    static constexpr std::string_view typeName = "CreateLinkRequest";
    static constexpr auto fields = FieldTable{
        field("sourceType", &CreateLinkRequest::sourceType),
        field("sourceId", &CreateLinkRequest::sourceId),
        field("targetType", &CreateLinkRequest::targetType),
        field("targetId", &CreateLinkRequest::targetId),
        field("linkType", &CreateLinkRequest::linkType),
        field("relationType", &CreateLinkRequest::relationType),
    };
};

// A link seen from the item that holds it.
struct LinkedEntity {
    QString id; // the link
    QString entityType;
    QString entityId; // the other end
    std::optional<QString> canonicalId;
    qint64 stackCount = 1;
    QString title;
    QString linkType = QStringLiteral("related");
    std::optional<QString> contextSnippet;
    bool isCompleted = false;
    std::optional<DateTime> completedAt;
    // Falls back to "manual", where Backlink falls back to "system". The same missing source_kind
    // therefore reads differently in the two records, and they cannot share one default.
    QString sourceKind = QStringLiteral("manual");
    std::optional<QString> relationType;
    double weight = 0;
    QString relationshipState;
    std::optional<QString> feedbackVerdict;
    std::optional<QString> explanation;

    static constexpr std::string_view typeName = "LinkedEntity";
    // Required are id, entityType, entityId, title and relationshipState. Without strictKinds a
    // defaulted entry also covers values of the wrong kind: a list in weight reads as 0, and one
    // in stack_count as 1.
    static constexpr auto fields = FieldTable{
        field("id", &LinkedEntity::id),
        field("entityType", &LinkedEntity::entityType),
        field("entityId", &LinkedEntity::entityId),
        field("canonicalId", &LinkedEntity::canonicalId),
        field("stackCount", &LinkedEntity::stackCount).orDefault(1),
        field("title", &LinkedEntity::title),
        field("linkType", &LinkedEntity::linkType).orDefault("related"),
        field("contextSnippet", &LinkedEntity::contextSnippet),
        field("isCompleted", &LinkedEntity::isCompleted).orDefault(false),
        field("completedAt", &LinkedEntity::completedAt),
        field("sourceKind", &LinkedEntity::sourceKind).orDefault("manual"),
        field("relationType", &LinkedEntity::relationType),
        field("weight", &LinkedEntity::weight).orDefault(0),
        field("relationshipState", &LinkedEntity::relationshipState),
        field("feedbackVerdict", &LinkedEntity::feedbackVerdict),
        field("explanation", &LinkedEntity::explanation),
    };
};

// A link seen from its target.
struct Backlink {
    QString linkId;
    QString sourceType;
    QString sourceId;
    QString canonicalId;
    // The 0 serves only records built in code. The table gives no default, so JSON without
    // stack_count throws, unlike in LinkedEntity, where it reads as 1. canonicalId is likewise
    // required here and optional there.
    qint64 stackCount = 0;
    QString title;
    QString linkType = QStringLiteral("related");
    std::optional<QString> snippet;
    std::optional<QString> relationType;
    QString sourceKind = QStringLiteral("system");
    QString relationshipState;
    std::optional<QString> feedbackVerdict;
    DateTime linkCreatedAt;
    std::optional<QString> explanation;

    static constexpr std::string_view typeName = "Backlink";
    static constexpr auto fields = FieldTable{
        field("linkId", &Backlink::linkId),
        field("sourceType", &Backlink::sourceType),
        field("sourceId", &Backlink::sourceId),
        field("canonicalId", &Backlink::canonicalId),
        field("stackCount", &Backlink::stackCount),
        field("title", &Backlink::title),
        field("linkType", &Backlink::linkType).orDefault("related"),
        field("snippet", &Backlink::snippet),
        field("relationType", &Backlink::relationType),
        field("sourceKind", &Backlink::sourceKind).orDefault("system"),
        field("relationshipState", &Backlink::relationshipState),
        field("feedbackVerdict", &Backlink::feedbackVerdict),
        field("linkCreatedAt", &Backlink::linkCreatedAt),
        field("explanation", &Backlink::explanation),
    };
};

// The links of one item as the service lists them; `hasMore` when it holds more than it sent.
struct LinksPage {
    // An empty list makes a valid page, but the key has to be present: missing or null links
    // throws.
    QList<LinkedEntity> links;
    // Required on reading. The false is not assumed for a missing has_more, so such a page throws
    // instead of passing as complete.
    bool hasMore = false;

    static constexpr std::string_view typeName = "LinksPage";
    static constexpr auto fields = FieldTable{
        field("links", &LinksPage::links),
        field("hasMore", &LinksPage::hasMore),
    };
};

// The number of link suggestions for one item; `visible` only when the service sends a number.
struct SuggestionsCount {
    qint64 count = 0;
    // Without strictKinds a value of the wrong kind gives no value here instead of an error, while
    // count has to be readable.
    std::optional<qint64> visible;

    static constexpr std::string_view typeName = "SuggestionsCount";
    static constexpr auto fields = FieldTable{
        field("count", &SuggestionsCount::count),
        field("visible", &SuggestionsCount::visible),
    };
};

// One edge of the connections map. The raw fields keep the wire words; the map turns them into
// its enumerations.
struct RankedEdge {
    // May be absent, as may feedbackVerdictRaw; the other entries are required. Code must not rely
    // on it to identify an edge.
    std::optional<QString> linkId;
    QString sourceType;
    QString sourceId;
    QString targetType;
    QString targetId;
    QString linkType;
    QString relationType;
    QString sourceKindRaw;
    double relevance = 0;
    QString tierRaw;
    QString relationshipStateRaw;
    std::optional<QString> feedbackVerdictRaw;
    QString explanation;

    static constexpr std::string_view typeName = "RankedEdge";
    // Without .key() the name sourceKindRaw would stand for the key source_kind_raw. The four
    // overrides drop the suffix from the JSON key only; the text form still prints "sourceKindRaw:
    // ".
    static constexpr auto fields = FieldTable{
        field("linkId", &RankedEdge::linkId),
        field("sourceType", &RankedEdge::sourceType),
        field("sourceId", &RankedEdge::sourceId),
        field("targetType", &RankedEdge::targetType),
        field("targetId", &RankedEdge::targetId),
        field("linkType", &RankedEdge::linkType),
        field("relationType", &RankedEdge::relationType),
        field("sourceKindRaw", &RankedEdge::sourceKindRaw).key("source_kind"),
        field("relevance", &RankedEdge::relevance),
        field("tierRaw", &RankedEdge::tierRaw).key("tier"),
        field("relationshipStateRaw", &RankedEdge::relationshipStateRaw).key("relationship_state"),
        field("feedbackVerdictRaw", &RankedEdge::feedbackVerdictRaw).key("feedback_verdict"),
        field("explanation", &RankedEdge::explanation),
    };
};

// Which part of the connections map is shown: two values that the map defines, printed without names.
struct GraphScope {
    QString first;
    QString second;

    // For the values a and b this gives "GraphScope(a, b)", where the generated form would be
    // "GraphScope(first: a, second: b)".
    QString toString() const { return QStringLiteral("GraphScope(") + first + QStringLiteral(", ") + second + QLatin1Char(')'); }

    static constexpr std::string_view typeName = "GraphScope";
    // The text form bypasses this table through ValueText below; equality, hash and JSON still use
    // it.
    static constexpr auto fields = FieldTable{
        field("first", &GraphScope::first),
        field("second", &GraphScope::second),
    };
};

// As a full specialisation it wins over the general ValueText for records in record.h, so a scope
// inside another printed value takes this form too. It has to stand before the list is expanded
// below, because specialising after a use that instantiated the general form is an error.
template <> struct ValueText<GraphScope> {
    static void append(QString &out, const GraphScope &scope) { out += scope.toString(); }
};

// Every record of this family; their generated functions are compiled in people_links.cpp.
#define QUELLORY_PEOPLE_LINKS_RECORDS(X) X(Person) X(PersonWithOrg) X(CreatePersonRequest) \
    X(UpdatePersonRequest) X(Organization) X(CreateOrganizationRequest) X(UpdateOrganizationRequest) \
    X(EntityLink) X(CreateLinkRequest) X(LinkedEntity) X(Backlink) X(LinksPage) X(SuggestionsCount) X(RankedEdge) \
    X(GraphScope)
// Pairs with the expansion in people_links.cpp. Both read the same list, so a record in it gets
// its declaration and its instantiation together, and one left out gets neither.
QUELLORY_PEOPLE_LINKS_RECORDS(QUELLORY_EXTERN_RECORD)

} // namespace quellory
