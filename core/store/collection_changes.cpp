#include "core/store/collection_changes.h"

#include "core/store/collection_page.h"

namespace quellory {

namespace {

std::optional<QString> idOf(const Json &row)
{
    const auto id = row.find("id");
    if (id == row.end() || id->is_null())
        return std::nullopt;
    return id->is_string() ? QString::fromStdString(id->get<std::string>())
                           : QString::fromStdString(id->dump());
}

bool hasMember(const Json &row, const char *name)
{
    const auto found = row.find(name);
    return found != row.end() && !found->is_null();
}

} // namespace

QStringList changedCollectionNames(const CollectionChangeSet &changes)
{
    QStringList names;
    for (const CollectionChanges &collection : changes) {
        if ((!collection.changed.empty() || !collection.deleted.isEmpty()) &&
            !names.contains(collection.collection))
            names.push_back(collection.collection);
    }
    return names;
}

void collectDailyNoteChanges(const CollectionChanges &noteChanges,
                             std::map<QString, std::optional<Json>> &into)
{
    for (const QString &id : noteChanges.deleted)
        into[id] = std::nullopt;
    for (const Json &row : noteChanges.changed) {
        const auto id = row.is_object() ? idOf(row) : std::nullopt;
        if (!id)
            continue;
        if (isDeletedRow(row))
            into[*id] = std::nullopt;
        else if (hasMember(row, "daily_note_date"))
            into[*id] = row;
    }
}

} // namespace quellory
