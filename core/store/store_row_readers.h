#pragma once

// Reading result rows of the store's tables into their row records. With a prefix, every column
// is looked up as "<prefix>.<column>" (rows of a join). A NOT NULL column that reads NULL is an
// error (StoreRowError).

#include "core/model/store_rows.h"
#include "core/store/local_database.h"

#include <stdexcept>

namespace quellory {

class StoreRowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

EntityRow readEntityRow(const SqlRow &row, const QString &prefix = {});
CollectionMetaData readCollectionMeta(const SqlRow &row, const QString &prefix = {});
OutboxData readOutbox(const SqlRow &row, const QString &prefix = {});
Conflict readConflict(const SqlRow &row, const QString &prefix = {});
SyncStateData readSyncState(const SqlRow &row, const QString &prefix = {});
CalendarWindow readCalendarWindow(const SqlRow &row, const QString &prefix = {});

} // namespace quellory
