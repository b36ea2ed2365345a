#include "core/store/collection_row_order.h"

#include "platform/json/json_read.h"

#include <QString>

#include <algorithm>
#include <numeric>

namespace quellory {

namespace {

// What an order compares of one row, read once.
struct RowKey {
    double position = 0.0;
    QString date; // the recency or creation text
    QString id;
};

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
QString dateKey(const Json &row, RowOrder order)
{
    if (order == RowOrder::positionThenCreated)
        return readString(row, "created_at");
    const bool pinned = readBool(row, "is_pinned", false);
    return readString(row, pinned ? "updated_at" : "created_at");
}

RowKey keyOf(const Json &row, RowOrder order)
{
    return {readDouble(row, "sort_order", 0.0), dateKey(row, order), idText(row)};
}

bool keyLess(const RowKey &first, const RowKey &second, RowOrder order)
{
    if (first.position != second.position)
        return first.position < second.position;
    const int dates = QString::compare(first.date, second.date);
    if (dates != 0)
        return order == RowOrder::positionThenRecency ? dates > 0 /* newest first */ : dates < 0;
    return first.id < second.id;
}

template <typename Row, typename KeyOf>
std::vector<std::size_t> placesByKeys(const std::vector<Row> &rows, RowOrder order, KeyOf keyOfRow)
{
    std::vector<RowKey> keys;
    keys.reserve(rows.size());
    for (const Row &row : rows)
        keys.push_back(keyOfRow(row));
    std::vector<std::size_t> places(rows.size());
    std::iota(places.begin(), places.end(), std::size_t{0});
    std::stable_sort(places.begin(), places.end(),
                     [&](std::size_t a, std::size_t b) { return keyLess(keys[a], keys[b], order); });
    return places;
}

template <typename Row, typename KeyOf>
std::vector<Row> &sortByKeys(std::vector<Row> &rows, RowOrder order, KeyOf keyOfRow)
{
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (const std::size_t place : placesByKeys(rows, order, keyOfRow))
        sorted.push_back(std::move(rows[place]));
    rows = std::move(sorted);
    return rows;
}

RowKey keyOfCachedRow(const CachedRow &row, RowOrder order)
{
    return row ? keyOf(*row->json(), order) : keyOf(Json::object(), order);
}

} // namespace

bool positionThenRecencyLess(const Json &first, const Json &second)
{
    constexpr RowOrder order = RowOrder::positionThenRecency;
    return keyLess(keyOf(first, order), keyOf(second, order), order);
}

bool positionThenCreatedLess(const Json &first, const Json &second)
{
    constexpr RowOrder order = RowOrder::positionThenCreated;
    return keyLess(keyOf(first, order), keyOf(second, order), order);
}

std::vector<Json> &orderRows(std::vector<Json> &rows, RowOrder order)
{
    return sortByKeys(rows, order, [order](const Json &row) { return keyOf(row, order); });
}

std::vector<CachedRow> &orderRows(std::vector<CachedRow> &rows, RowOrder order)
{
    return sortByKeys(rows, order, [order](const CachedRow &row) { return keyOfCachedRow(row, order); });
}

std::vector<std::size_t> orderedPlaces(const std::vector<CachedRow> &rows, RowOrder order)
{
    return placesByKeys(rows, order, [order](const CachedRow &row) { return keyOfCachedRow(row, order); });
}

} // namespace quellory
