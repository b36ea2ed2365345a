#pragma once

// What people and organisations send to the service, the two person shapes turned into each other,
// an update applied locally, and the initials and colour of an avatar.

#include "core/model/people_links.h"
#include "platform/json/json.h"

#include <QColor>
#include <QString>

namespace quellory {

// All eight keys, null where empty: "id", "name", "domain", "logo_url", "color", "icon", "notes",
// "parent_organization_id".
Json createOrganizationBody(const CreateOrganizationRequest &request);
// All eight keys, null where empty: "id", "name", "email", "phone", "avatar_url", "organization_id",
// "role", "notes".
Json createPersonBody(const CreatePersonRequest &request);
// The given fields, then "clear_parent_organization" always; a set clear flag sends its field as
// null in place of any value.
Json updateOrganizationBody(const UpdateOrganizationRequest &request);
// The given fields; a set clear flag sends its field as null. An empty organisation id removes the
// person's organisation ("organization_id": null).
Json updatePersonBody(const UpdatePersonRequest &request);

// Every field, no organisation name.
PersonWithOrg withOrganization(const Person &person);
// Every field but the organisation name.
Person withoutOrganization(const PersonWithOrg &person);

// Whether the request removes the person's organisation (an empty organisation id).
bool removesOrganization(const UpdatePersonRequest &request);
// The person as the request leaves it, the updated time untouched; the organisation name stays.
PersonWithOrg appliedToPerson(const PersonWithOrg &person, const UpdatePersonRequest &request);
// The trimmed, lower-cased address; empty means no address.
QString emailKey(const QString &address);
// The primary address (when given), then the others, each trimmed, blanks dropped; repeats stay.
QStringList personEmailList(const std::optional<QString> &primary, const QStringList &others);
// personEmailList of the person's primary and additional addresses.
QStringList personEmails(const PersonWithOrg &person);
// One at-sign, no blanks, and a dot inside the part after the at-sign (the text trimmed first).
bool isEmailAddress(const QString &text);
// The e-mail fields of an update from the editor's rows: the primary address when it changed
// (`clearEmail` when no address is left) and the additional ones when they changed. Blank rows and
// repeats (by emailKey) are dropped; the first of a repeated address stays as typed.
UpdatePersonRequest emailUpdateFor(UpdatePersonRequest request, const QStringList &texts,
                                   const QStringList &savedAddresses);

// "?" for a blank name; the first letter of the first word, followed by that of the second when there
// is one; upper case.
QString nameInitials(const QString &name);
// One of eight opaque colours, the same for the same identifier on every run.
QColor avatarColorForId(const QString &id);

} // namespace quellory
