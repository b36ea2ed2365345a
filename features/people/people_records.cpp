/*
 * Turns create and update requests into JSON bodies and works out on the client what an edited
 * person will look like. Create bodies spell out each optional field as null when unset, while
 * update bodies leave unset fields out, so null there means a deliberate clearing. appliedToPerson
 * follows the same clearing rules as updatePersonBody, and the two have to change together. The
 * email helpers share one idea of equality, emailKey, and one list form with the primary address
 * first. The functions hold no state, so they can be called in any order.
 */
#include "features/people/public/people_records.h"

#include "features/account/public/auth_validation.h"

#include <QSet>

#include <array>
#include <optional>

namespace quellory {

namespace {

Json textOrNull(const std::optional<QString> &value)
{
    return value ? Json(value->toStdString()) : Json(nullptr);
}

// Skipping the key, rather than writing null as textOrNull does, keeps "not mentioned" apart from
// "cleared" in the update bodies.
void putIfSet(Json &body, const char *key, const std::optional<QString> &value)
{
    if (value)
        body[key] = value->toStdString();
}

Json textList(const QStringList &items)
{
    // Starting from an array makes an empty list go out as [], so an update can send a person's
    // additional emails as none.
    Json list = Json::array();
    for (const QString &item : items)
        list.push_back(item.toStdString());
    return list;
}

// Empty when cleared, else the request's value, else the current one.
std::optional<QString> cleared(bool clear, const std::optional<QString> &given, const std::optional<QString> &current)
{
    // The flag is tested before the value, in step with the body builders, where null also wins
    // over a value given in the same request.
    if (clear)
        return std::nullopt;
    return given ? given : current;
}

} // namespace

Json createOrganizationBody(const CreateOrganizationRequest &request)
{
    Json body = Json::object();
    body["id"] = textOrNull(request.id);
    body["name"] = request.name.toStdString();
    body["domain"] = textOrNull(request.domain);
    body["logo_url"] = textOrNull(request.logoUrl);
    body["color"] = textOrNull(request.color);
    body["icon"] = textOrNull(request.icon);
    body["notes"] = textOrNull(request.notes);
    body["parent_organization_id"] = textOrNull(request.parentOrganizationId);
    return body;
}

// Additional emails have no key here; updatePersonBody is what sends them.
Json createPersonBody(const CreatePersonRequest &request)
{
    Json body = Json::object();
    body["id"] = textOrNull(request.id);
    body["name"] = request.name.toStdString();
    body["email"] = textOrNull(request.email);
    body["phone"] = textOrNull(request.phone);
    body["avatar_url"] = textOrNull(request.avatarUrl);
    body["organization_id"] = textOrNull(request.organizationId);
    body["role"] = textOrNull(request.role);
    body["notes"] = textOrNull(request.notes);
    return body;
}

Json updateOrganizationBody(const UpdateOrganizationRequest &request)
{
    Json body = Json::object();
    putIfSet(body, "name", request.name);
    putIfSet(body, "domain", request.domain);
    putIfSet(body, "color", request.color);
    putIfSet(body, "icon", request.icon);
    putIfSet(body, "notes", request.notes);
    if (request.expectedVersion)
        body["expected_version"] = *request.expectedVersion;
    putIfSet(body, "parent_organization_id", request.parentOrganizationId);
    // Sent in every update, as false when unset. Clearing the parent goes through this separate
    // key, not through a null parent_organization_id.
    body["clear_parent_organization"] = request.clearParentOrganization.value_or(false);
    // The clears come after the values so that they overwrite them: a request with both a domain
    // and clearDomain sends null.
    if (request.clearDomain.value_or(false))
        body["domain"] = nullptr;
    if (request.clearNotes.value_or(false))
        body["notes"] = nullptr;
    return body;
}

// An organizationId that is present but empty means "detach"; an absent one means "leave as it
// is". The request body and the local copy both ask here, so they agree on the difference.
bool removesOrganization(const UpdatePersonRequest &request)
{
    return request.organizationId && request.organizationId->isEmpty();
}

Json updatePersonBody(const UpdatePersonRequest &request)
{
    Json body = Json::object();
    putIfSet(body, "name", request.name);
    putIfSet(body, "email", request.email);
    if (request.additionalEmails)
        body["additional_emails"] = textList(*request.additionalEmails);
    putIfSet(body, "phone", request.phone);
    if (removesOrganization(request))
        body["organization_id"] = nullptr;
    else
        putIfSet(body, "organization_id", request.organizationId);
    putIfSet(body, "role", request.role);
    putIfSet(body, "notes", request.notes);
    if (request.expectedVersion)
        body["expected_version"] = *request.expectedVersion;
    // The pairs deduce their first type as const char *, which gives them one common type although
    // the literals differ in length. The loop has to stay after the putIfSet calls, since its null
    // replaces any value set above.
    const std::array clears = {std::pair{"email", request.clearEmail}, std::pair{"phone", request.clearPhone},
                               std::pair{"role", request.clearRole}, std::pair{"notes", request.clearNotes}};
    for (const auto &[key, flag] : clears) {
        if (flag.value_or(false))
            body[key] = nullptr;
    }
    return body;
}

// The fields are filled by position, so the order must follow the struct; neighbours of the same
// type could be swapped without an error. The nullopt after organizationId is the one slot that
// Person has no value for, and withoutOrganization drops it again.
PersonWithOrg withOrganization(const Person &person)
{
    return PersonWithOrg{person.id,        person.name,  person.email,     person.additionalEmails,
                         person.phone,     person.avatarUrl, person.organizationId, std::nullopt,
                         person.role,      person.notes, person.createdAt, person.updatedAt,
                         person.archivedAt, person.version};
}

Person withoutOrganization(const PersonWithOrg &person)
{
    return Person{person.id,          person.name,     person.email,      person.additionalEmails,
                  person.phone,       person.avatarUrl, person.organizationId, person.role,
                  person.notes,       person.createdAt, person.updatedAt, person.archivedAt,
                  person.version};
}

// For comparing only: " A " and "a" share the key "a", while the lists built below keep the letter
// case as typed.
QString emailKey(const QString &address)
{
    return address.trimmed().toLower();
}

// Starts from a full copy, so fields the request can't change, such as the version and the
// timestamps, stay at their current values.
PersonWithOrg appliedToPerson(const PersonWithOrg &person, const UpdatePersonRequest &request)
{
    PersonWithOrg applied = person;
    applied.email = cleared(request.clearEmail.value_or(false), request.email, person.email);
    applied.name = request.name.value_or(person.name);
    const QString primaryKey = emailKey(applied.email.value_or(QString()));
    applied.additionalEmails.clear();
    // An address equal to the new primary is left out, so it isn't listed twice. With primary "a",
    // additional "b" and "c", and a request that only sets the email to "b", the result is primary
    // "b" and additional "c"; "a" stays only if the request lists it. Without a primary the key is
    // empty, which drops blank entries.
    for (const QString &address : request.additionalEmails.value_or(person.additionalEmails)) {
        if (emailKey(address) != primaryKey)
            applied.additionalEmails.append(address);
    }
    applied.phone = cleared(request.clearPhone.value_or(false), request.phone, person.phone);
    applied.role = cleared(request.clearRole.value_or(false), request.role, person.role);
    applied.notes = cleared(request.clearNotes.value_or(false), request.notes, person.notes);
    if (removesOrganization(request))
        applied.organizationId.reset();
    else if (request.organizationId)
        applied.organizationId = request.organizationId;
    return applied;
}

// Trims the addresses and drops blank ones but keeps duplicates. When the primary is missing or
// blank, the first additional address moves to the front.
QStringList personEmailList(const std::optional<QString> &primary, const QStringList &others)
{
    QStringList addresses;
    const auto add = [&](const QString &address) {
        if (!address.trimmed().isEmpty())
            addresses.append(address.trimmed());
    };
    if (primary)
        add(*primary);
    for (const QString &address : others)
        add(address);
    return addresses;
}

QStringList personEmails(const PersonWithOrg &person)
{
    return personEmailList(person.email, person.additionalEmails);
}

bool isEmailAddress(const QString &text)
{
    return hasEmailShape(text.trimmed());
}

// Compares the edited lines with the saved addresses and sets only the email fields that differ,
// leaving the rest of the request as passed in. Saved "a", "b" and edited "b", "a" gives email "b"
// and additional "a". Saved "a", "b" and nothing edited in gives clearEmail and an empty
// additional list.
UpdatePersonRequest emailUpdateFor(UpdatePersonRequest request, const QStringList &texts,
                                   const QStringList &savedAddresses)
{
    QStringList current;
    QSet<QString> seen;
    // The first spelling of an address wins and the order is kept, because position 0 becomes the
    // primary.
    for (const QString &address : personEmailList(std::nullopt, texts)) {
        if (!seen.contains(emailKey(address))) {
            seen.insert(emailKey(address));
            current.append(address);
        }
    }
    const QStringList saved = personEmailList(std::nullopt, savedAddresses);
    // value(0) yields an empty string for an empty list, so two empty lists compare as equal and
    // nothing is cleared. The comparison is by exact text, so a change of letter case counts as an
    // edit.
    const QString newPrimary = current.value(0);
    if (newPrimary != saved.value(0)) {
        if (current.isEmpty())
            request.clearEmail = true;
        else
            request.email = newPrimary;
    }
    const QStringList newAdditional = current.mid(1);
    if (newAdditional != saved.mid(1))
        request.additionalEmails = newAdditional;
    return request;
}

// Uses the first two words, not the first and last: "one two three" gives "OT". A blank name gives
// "?".
QString nameInitials(const QString &name)
{
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("?");
    QString initials = words.at(0).left(1);
    if (words.size() > 1)
        initials += words.at(1).left(1);
    return initials.toUpper();
}

QColor avatarColorForId(const QString &id)
{
    static constexpr std::array<std::array<int, 3>, 8> palette = {{{155, 131, 105},
                                                                   {84, 120, 74},
                                                                   {4, 111, 132},
                                                                   {205, 111, 3},
                                                                   {139, 95, 172},
                                                                   {23, 150, 152},
                                                                   {154, 93, 0},
                                                                   {94, 135, 210}}};
    // A fixed hash over the UTF-16 units (qHash is seeded per process).
    quint32 hash = 0;
    // The unsigned arithmetic wraps around by definition, so long ids are fine. "ab" gives 97 * 31
    // + 98 = 3105, and 3105 % 8 = 1 picks the second colour; an empty id gets the first.
    for (const QChar unit : id)
        hash = hash * 31u + unit.unicode();
    const auto signedHash = static_cast<qint32>(hash);
    // Widened before negating because the lowest 32-bit value has no positive counterpart in 32
    // bits. The sign step affects the result: a hash of all one bits reads as -1 and picks index
    // 1, where the unsigned value would pick 7. Changing this, or the palette's order or size,
    // recolours existing ids.
    const qint64 magnitude = signedHash < 0 ? -qint64(signedHash) : qint64(signedHash);
    const auto &rgb = palette.at(std::size_t(magnitude % 8));
    return QColor(rgb[0], rgb[1], rgb[2]);
}

} // namespace quellory
