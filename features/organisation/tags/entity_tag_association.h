#pragma once

#include "platform/json/json.h"

#include <QString>

#include <memory>
#include <vector>

namespace quellory {

// One link of a tag to an item, as the service lists it (kind "entity_tag_association"). The stored
// row keeps every key the service sent, its "id" among them.
struct EntityTagAssociation {
    QString entityType;
    QString entityId;
    QString tagId;
    friend bool operator==(const EntityTagAssociation &, const EntityTagAssociation &) = default;
};
using EntityTagAssociations = std::vector<std::shared_ptr<const EntityTagAssociation>>;

// Reads "entity_type", "entity_id" and "tag_id"; a missing key or one that is not text throws.
EntityTagAssociation entityTagAssociationFromJson(const Json &row);

} // namespace quellory
