#pragma once

// Merging pages of service rows into a cached kind, and the row filters that split a service
// collection into cached kinds.

#include "core/store/cached_rows.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace quellory {

struct PendingMark;

// One entry of a page: no data means that the service deleted the row. The row comes either as
// its tree (`data`) or as the JSON text of an object (`text`, a text the page's reader checked),
// which goes into the cache as it is.
struct PageEntry {
    QString id;
    std::optional<qint64> version;
    std::optional<Json> data;
    QByteArray text;

    bool hasRow() const { return data || !text.isNull(); }
};

// Corrupted: the service's copy wins over the cached one for the first entry of an identifier
// within a page (a catch-up that restarts after corruption).
enum class PageMergeMode { None, Corrupted };

struct PageMergeResult {
    QStringList deleted; // rows without local changes, to delete
    QStringList gone;    // rows with local changes that the service deleted
    // Shares the rows now cached: the page writes them without a copy of its own.
    std::map<QString, CachedRow> rowsToWrite;
};

// Applies the page to `cached` in place and says what to write.
PageMergeResult mergeCollectionPage(CachedRows &cached, const std::vector<PageEntry> &entries,
                                    PageMergeMode mode, const std::map<QString, PendingMark> &pendingMarks);
// The same, taking the entries' data over instead of copying it.
PageMergeResult mergeCollectionPage(CachedRows &cached, std::vector<PageEntry> &&entries, PageMergeMode mode,
                                    const std::map<QString, PendingMark> &pendingMarks);

// The incoming row over the cached one, keeping the cached plain text of rich bodies
// ("description" with "description_delta", "content" with "content_delta").
Json carryRichText(const Json &cached, const Json &incoming);

// What the row filters read of a row: a few of its members, each the last of its name.
struct RowState {
    bool deleted = false;    // "deleted_at" is set
    bool completed = false;  // "completed_at" is set
    bool archived = false;   // "archived_at" is set
    bool dailyNote = false;  // "is_daily_note" is true
    bool scratchPad = false; // "is_scratch_pad" is true

    friend bool operator==(const RowState &, const RowState &) = default;
};
RowState rowStateOf(const Json &row);

bool isActiveTask(const RowState &row);
bool isActiveArea(const RowState &row);
bool isActiveNote(const RowState &row);
bool isArchivedNote(const RowState &row);
bool isDeletedRow(const RowState &row);
bool isActiveTask(const Json &row);
bool isActiveArea(const Json &row);
bool isActiveNote(const Json &row);
bool isArchivedNote(const Json &row);
bool isDeletedRow(const Json &row);

} // namespace quellory
