#pragma once

// A link between two of Ada's items as the stand-in service stores it: one the user made, or with
// `sourceKind` "system" one the service found (with `state` "inferred", a possible match).

#include "tests/app/wiring/stand_in_window.h"

#include "tools/stand-in-service/entity_store.h"

#include <nlohmann/json.hpp>

namespace quellory::testing {

inline QString storeLink(StandInWindow &window, const char *sourceType, const char *sourceId, const char *targetType,
                         const char *targetId, const char *sourceKind = "manual", const char *state = "established",
                         const char *relation = nullptr)
{
    const auto row = window.service.entities().create(
        QStringLiteral("links"), window.adaId,
        {{"source_type", sourceType}, {"source_id", sourceId}, {"target_type", targetType}, {"target_id", targetId},
         {"link_type", "related"}, {"relation_type", relation ? nlohmann::ordered_json(relation) : nlohmann::ordered_json()},
         {"source_kind", sourceKind}, {"relationship_state", state}, {"explanation", nullptr},
         {"context_snippet", nullptr}});
    return QString::fromStdString(row.at("id").get<std::string>());
}

} // namespace quellory::testing
