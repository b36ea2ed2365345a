#include "core/store/collection_row_order.h"

#include "platform/json/json_read.h"

#include <algorithm>

namespace quellory {

namespace {

double sortOrder(const Json &row)
{
    return readDouble(row, "sort_order", 0.0);
}

// Ids are texts from the service; a numeric id (older rows) still needs a stable place, so it is
// compared by its JSON text.
QString idText(const Json &row)
{
    const Json *id = findMember(row, "id");
    if (id == nullptr || id->is_null())
        return {};
    if (const auto text = asString(*id))
        return *text;
    return dumpJsonString(*id);
}

// A pinned row moves by its last edit, any other row by its creation. The key belongs to the row
// alone: taking it from whichever row comes first in the pair would break transitivity.
QString recencyKey(const Json &row)
{
    const bool pinned = readBool(row, "is_pinned", false);
    return readString(row, pinned ? "updated_at" : "created_at");
}

} // namespace

bool positionThenRecencyLess(const Json &first, const Json &second)
{
    const double firstOrder = sortOrder(first);
    const double secondOrder = sortOrder(second);
    if (firstOrder != secondOrder)
        return firstOrder < secondOrder;
    const int recency = QString::compare(recencyKey(first), recencyKey(second));
    if (recency != 0)
        return recency > 0; // newest first
    return idText(first) < idText(second);
}

bool positionThenCreatedLess(const Json &first, const Json &second)
{
    const double firstOrder = sortOrder(first);
    const double secondOrder = sortOrder(second);
    if (firstOrder != secondOrder)
        return firstOrder < secondOrder;
    const int created = QString::compare(readString(first, "created_at"), readString(second, "created_at"));
    if (created != 0)
        return created < 0;
    return idText(first) < idText(second);
}

std::vector<Json> &orderByPositionThenRecency(std::vector<Json> &rows)
{
    std::stable_sort(rows.begin(), rows.end(), positionThenRecencyLess);
    return rows;
}

std::vector<Json> &orderByPositionThenCreated(std::vector<Json> &rows)
{
    std::stable_sort(rows.begin(), rows.end(), positionThenCreatedLess);
    return rows;
}

} // namespace quellory
