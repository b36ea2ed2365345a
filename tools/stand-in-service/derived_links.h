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

#include <vector>

namespace quellory {

class EntityStore;

std::vector<Json> derivedLinks(const EntityStore &entities, const QString &userId);

// derivedLinks kept between reads: made again only once the store has taken a write (its revision
// moved) or another user is asked for. Finding them reads and parses every task and note of the
// user, so a screen that asks for an item's links, backlinks and suggestions at once pays for one
// pass, not three, and an unchanged store for none.
class DerivedLinkCache {
public:
    const std::vector<Json> &linksOf(const EntityStore &entities, const QString &userId);

private:
    QString m_userId;
    qint64 m_revision = -1;
    std::vector<Json> m_links;
};

// An item's display text: the name of a project, area, person or organisation, else the title.
QString itemTitle(const QString &kind, const Json &row);

} // namespace quellory
