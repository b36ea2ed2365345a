/*
 * Groups stored project rows into an area tree and follows chains of areas that are being deleted.
 * Rows are read leniently: a field that is missing or of the wrong type gets a fallback instead of
 * an exception. The tree is built by filtering, sorting once, splitting into top-level rows and
 * children, and then joining the two.
 */
#include "core/store/area_tree_rows.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace quellory {

namespace {

qint64 sortOrderOf(const Json &row)
{
    const auto found = row.find("sort_order");
    if (found == row.end() || !found->is_number())
        return 0;
    // Fractions are cut towards zero: 2.9 counts as 2 and -2.9 as -2, so 2.1 and 2.9 tie and the
    // creation text decides.
    return found->is_number_float() ? qint64(std::trunc(found->get<double>())) : found->get<qint64>();
}

std::string createdTextOf(const Json &row)
{
    const auto found = row.find("created_at");
    // Compared as text, "null" comes after a timestamp such as "2024-…" because 'n' is greater
    // than any digit.
    return found != row.end() && found->is_string() ? found->get<std::string>() : std::string("null");
}

std::optional<QString> textOf(const Json &row, const char *key)
{
    const auto found = row.find(key);
    if (found == row.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

bool isArchived(const Json &row)
{
    const auto found = row.find("archived_at");
    // A missing field and an explicit null both mean live; any other value, even an empty string,
    // means archived.
    return found != row.end() && !found->is_null();
}

} // namespace

bool projectRowBefore(const Json &a, const Json &b)
{
    const qint64 left = sortOrderOf(a);
    const qint64 right = sortOrderOf(b);
    if (left != right)
        return left < right;
    return createdTextOf(a) < createdTextOf(b);
}

std::map<QString, std::vector<Json>> buildAreaTree(const std::vector<Json> &projectRows)
{
    std::vector<Json> live;
    for (const Json &row : projectRows) {
        if (row.is_object() && !isArchived(row))
            live.push_back(row);
    }
    // Sorting before the split puts top-level rows and children in order at once; rows that tie
    // keep their input order.
    std::ranges::stable_sort(live, projectRowBefore);

    // These pointers refer into `live`, which must not grow or be reordered from here on.
    std::vector<const Json *> topLevel;
    std::map<QString, std::vector<const Json *>> children;
    for (const Json &row : live) {
        // A child is filed under its parent's id even if no such live row exists; that entry is
        // then never looked up, which drops the child.
        if (const auto parent = textOf(row, "parent_project_id"))
            children[*parent].push_back(&row);
        else
            topLevel.push_back(&row);
    }

    std::map<QString, std::vector<Json>> tree;
    for (const Json *row : topLevel) {
        const auto area = textOf(*row, "area_id");
        if (!area)
            continue;
        Json node = *row;
        Json subprojects = Json::array();
        if (const auto id = textOf(*row, "id")) {
            if (const auto found = children.find(*id); found != children.end()) {
                for (const Json *child : found->second)
                    subprojects.push_back(*child);
            }
        }
        // Set even when there are no children, so each node carries an array.
        node["subprojects"] = std::move(subprojects);
        tree[*area].push_back(std::move(node));
    }
    return tree;
}

std::optional<QString> resolveMovedAreaChain(const QString &areaId,
                                             const std::map<QString, QString> &pendingDeletions)
{
    // With A→B and B→C pending, A gives C, as C is not being deleted. With A→B and B→A, the second
    // step meets A again and gives none; without this set the loop would not end.
    QSet<QString> visited{areaId};
    QString current = areaId;
    for (;;) {
        const auto found = pendingDeletions.find(current);
        if (found == pendingDeletions.end())
            return std::nullopt;
        const QString &target = found->second;
        if (!pendingDeletions.contains(target))
            return target;
        if (visited.contains(target))
            return std::nullopt;
        visited.insert(target);
        current = target;
    }
}

} // namespace quellory
