#pragma once

// The in-memory form of cached rows and their conversion to and from the text kept in the store.
// Lists of kLargeRowCount rows or more, or of kLargeRowBytes of text, are converted on a background
// worker, so a large kind or a long note never stalls the event loop; smaller ones are converted in
// place to spare the hand-off.

#include "platform/json/json.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QThreadPool;

namespace quellory {

// One cached row as readers see it. Never changed in place: every change puts a new row, so a
// row pointer identifies one version of the row.
using CachedRow = std::shared_ptr<const Json>;
// Identifier -> row of one kind.
using CachedRows = std::map<QString, CachedRow>;

inline constexpr std::size_t kLargeRowCount = 500;
// Fewer rows are still converted on a worker when their text comes to this many bytes: one long
// note is as much work as a large list of tasks.
inline constexpr qsizetype kLargeRowBytes = 64 * 1024;

// Each row moved into a row of its own.
std::vector<CachedRow> asCachedRows(std::vector<Json> rows);

// A row's "version" member when it is a number, truncated to an integer.
std::optional<qint64> versionOfJson(const Json &row);

// The form written to entity_rows. The data is the JSON text in UTF-8, as the store binds it: a row
// goes from the JSON writer to the statement without a conversion.
struct EncodedRow {
    QByteArray data;
    QString id;
    std::optional<qint64> version;
    friend bool operator==(const EncodedRow &, const EncodedRow &) = default;
};

// (id, data text) as read from entity_rows; the data stays in the store's UTF-8, which is what the
// JSON reader takes.
using StoredRowText = std::pair<QString, QByteArray>;

// Rows whose data is not a JSON object are dropped without a message.
CachedRows decodeRowsNow(std::vector<StoredRowText> rows);
std::vector<EncodedRow> encodeRowsNow(const std::map<QString, Json> &rows);
std::vector<EncodedRow> encodeRowsNow(const std::map<QString, CachedRow> &rows);
// The same, in the map's order, split over further background workers in chunks of at least
// kMinEncodeChunk rows; the calling thread (itself a worker) encodes the first chunk.
inline constexpr std::size_t kMinEncodeChunk = 128;
std::vector<EncodedRow> encodeRowsSplit(const std::map<QString, CachedRow> &rows);

// Large lists are decoded on `pool` (the global pool when none).
QCoro::Task<CachedRows> decodeRows(std::vector<StoredRowText> rows, QThreadPool *pool = nullptr);
// Always on background workers of `pool`, split over them.
QCoro::Task<CachedRows> decodeRowsInBackground(std::vector<StoredRowText> rows, QThreadPool *pool = nullptr);
QCoro::Task<std::vector<EncodedRow>> encodeRows(std::map<QString, Json> rows);

} // namespace quellory
