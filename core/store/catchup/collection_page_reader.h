#pragma once

// Reading one page of a collection feed ("/sync/collections/...") and the errors of a catch-up.

#include "core/store/cached_rows.h"
#include "core/store/catchup/big_integer.h"
#include "core/store/collection_page.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <stdexcept>
#include <vector>

namespace quellory {

inline constexpr int kCollectionPageLimit = 500;

// The run cannot go on (another user or store, a cursor that does not advance, ...). Reaches the
// caller unchanged.
class CollectionStateError : public std::runtime_error {
public:
    explicit CollectionStateError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// A run that used its request budget before the last page; what it applied is saved, and the next
// run continues from its cursor.
class CollectionBudgetExhausted : public CollectionStateError {
public:
    CollectionBudgetExhausted()
        : CollectionStateError(QStringLiteral("Collection catch-up budget exhausted; progress saved"))
    {
    }
};

// An answer of the wrong shape. Both derive from std::invalid_argument so that the service
// client's decoding mapper reports them as an unreadable answer.
class CollectionTypeError : public std::invalid_argument {
public:
    explicit CollectionTypeError(const QString &message) : std::invalid_argument(message.toStdString()) {}
};

// An answer whose values break the feed's rules.
class CollectionFormatError : public std::invalid_argument {
public:
    explicit CollectionFormatError(const QString &message) : std::invalid_argument(message.toStdString()) {}
};

// Decodes one row into the collection's record; throws when the row cannot be read. Large lists are
// decoded on background workers, so it must be safe to call from any thread.
using CollectionRowDecoder = std::function<void(const Json &row)>;

struct CollectionPageEntry {
    BigInteger revision;
    PageEntry entry;
};

struct CollectionPage {
    QString nextCursor;
    bool hasMore = false;
    QString pruneHorizon;
    std::vector<CollectionPageEntry> entries; // by revision, oldest first
};

// Whether the answer asks to start over from "0".
bool isResyncAnswer(const Json &answer);

// Checks the entries against the page's range ("since" < revision <= nextCursor, at most 500,
// data matching the entry) and sorts them by revision.
std::vector<CollectionPageEntry> validateCollectionEntries(const Json &entries, const BigInteger &since,
                                                       const BigInteger &nextCursor);

// Reads the page without decoding the rows.
CollectionPage readCollectionPage(const Json &answer, const QString &since);
// The same, moving the rows' data out of the answer.
CollectionPage readCollectionPage(Json &&answer, const QString &since);

// Reads the page and decodes every row it carries (on background workers from 500 rows); a row
// that cannot be decoded fails the page.
QCoro::Task<CollectionPage> parseCollectionPage(Json answer, QString since, CollectionRowDecoder fromJson);

// Decodes every row; on background workers from kLargeRowCount rows. Rethrows the first failure.
QCoro::Task<> decodeCollectionRows(std::vector<CachedRow> rows, CollectionRowDecoder fromJson);
// The same over rows that `rows` holds, which must outlive the decode.
QCoro::Task<> decodeCollectionRows(const std::vector<Json> &rows, CollectionRowDecoder fromJson);

} // namespace quellory
