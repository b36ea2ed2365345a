#pragma once

// Links the service finds by itself in a user's items. They are not stored: they are built
// from the rows, so an edit that adds or drops a mention, or moves an item, shows at the next read.
//   - Mentions: a task or note links (link type "mention", relation "mentioned_in", source kind
//     "system") to every item its title, plain text or stored document names by an at-mention or a
//     wiki-link ("[@Ann](person:p1)", "[[[Plan]]](note:n1)", or a "mention" embed).
//   - Structure (source kind "structural"): a task or note to the project ("in_project") and area
//     ("in_area") it is filed in, a person to their organisation ("works_at").
// Rows have the stored links' shape; an end that is not a live item of the user is left out.

#include "platform/json/json.h"

#include <QString>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace quellory {

class EntityStore;

// One link an item's row gives, before its other end is known to be a live item.
struct DerivedEnd {
    enum Relation { Mention, InProject, InArea, WorksAt };
    QString kind;
    QString id;
    Relation relation;
};

// What an item's row gives for links, in their order: the ends it names, then where it is filed.
// Which of them count depends on the row's kind (appendDerivedLinks).
struct DerivedFrom {
    std::string id; // the row's
    Json createdAt; // the links': the row's last change
    std::vector<DerivedEnd> ends;
};
DerivedFrom derivedFrom(const Json &row);

// The kinds whose rows give links ("task", "note", "person"), in the order their links are listed.
const std::array<QString, 3> &derivedLinkSources();

// Appends the links of a row of `kind` (one of derivedLinkSources) that `wanted` keeps and whose other
// end is a live item of the user, in order.
void appendDerivedLinks(const EntityStore &entities, const QString &userId, const QString &kind,
                        const DerivedFrom &from, const std::function<bool(const DerivedEnd &)> &wanted,
                        std::vector<Json> &links);

// Every derived link of the user: each source kind's rows in creation order.
std::vector<Json> derivedLinks(const EntityStore &entities, const QString &userId);

// An item's display text: the name of a project, area, person or organisation, else the title.
QString itemTitle(const QString &kind, const Json &row);

} // namespace quellory
