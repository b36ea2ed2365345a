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

// One entry of a page: no data means that the service deleted the row.
struct PageEntry {
    QString id;
    std::optional<qint64> version;
    std::optional<Json> data;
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

bool isActiveTask(const Json &row);
bool isActiveArea(const Json &row);
bool isActiveNote(const Json &row);
bool isArchivedNote(const Json &row);
bool isDeletedRow(const Json &row);

} // namespace quellory
