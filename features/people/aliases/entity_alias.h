#pragma once

// Another name an item is known by (a nickname, an abbreviation, a former name). The service links
// an item when a note or a task mentions one of its aliases; some the user adds, others the
// service derives by itself and the user cannot remove.

#include "core/model/record_json.h"

#include <QString>

#include <vector>

namespace quellory {

struct EntityAlias {
    QString id;
    QString alias;
    QString source; // "derived" for one the service found; anything else is the user's

    bool derived() const { return source == u"derived"; }
    friend bool operator==(const EntityAlias &, const EntityAlias &) = default;
};

// Reads {"id", "entity_type", "entity_id", "alias", "source"}, all texts (the entity members are
// required but not kept); throws RecordReadError for any other shape.
EntityAlias readAlias(const Json &json);
// A list of aliases; one unreadable element fails the whole list.
std::vector<EntityAlias> readAliasList(const Json &json);

} // namespace quellory
