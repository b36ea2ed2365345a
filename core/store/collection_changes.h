#pragma once

// The least of a change-feed answer that the store needs: per service collection, the rows that
// changed and the identifiers that were deleted, in the order the feed lists the collections.

#include "platform/json/json.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace quellory {

struct CollectionChanges {
    QString collection; // the service's collection name, e.g. "tasks"
    std::vector<Json> changed;
    QStringList deleted;
};

using CollectionChangeSet = std::vector<CollectionChanges>;

// The collections with at least one changed or deleted row, in the change set's order.
QStringList changedCollectionNames(const CollectionChangeSet &changes);

// Daily-note day changes: every deleted identifier and every changed row with "deleted_at" maps to
// nothing (the note is gone); every other changed row with "daily_note_date" maps to the row.
// Rows without "daily_note_date" are left out. Later entries replace earlier ones.
void collectDailyNoteChanges(const CollectionChanges &noteChanges,
                             std::map<QString, std::optional<Json>> &into);

} // namespace quellory
