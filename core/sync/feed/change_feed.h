#pragma once

// The service's change feed: reading its pages and its current position.

#include "core/store/collection_changes.h"
#include "core/store/collection_page.h"
#include "core/store/sync_state_store.h"
#include "platform/json/json.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quellory {

class HttpClient;

inline constexpr int kFeedPageLimit = 500;
inline constexpr int kMaxFeedPagesPerPull = 50;

// A row of a page as the service wrote it (the JSON text of an object), with what the pull reads of
// it before the row goes into the cache.
struct FeedRow {
    QByteArray text;
    std::optional<qint64> version; // as versionOfJson reads it
    RowState state;

    // The row as a tree, parsed for each call.
    Json json() const { return parseJson(text); }
};

// A page's rows of one collection in their identifiers' order, each identifier once: one list, built
// once and then read, rather than a tree with a node for each row.
class FeedRows {
public:
    using Entry = std::pair<QString, FeedRow>;

    FeedRows() = default;
    // `entries` in any order; of those that share an identifier the last stays. Entries already in
    // order are taken as they are.
    explicit FeedRows(std::vector<Entry> entries);

    bool contains(const QString &id) const { return find(id) != nullptr; }
    // Throws std::out_of_range when no row has the identifier.
    const FeedRow &at(const QString &id) const;
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    const FeedRow *find(const QString &id) const;

    std::vector<Entry> m_entries;
};

// One collection's changes in a page. Rows are present only when the service included them.
struct ChangeGroup {
    QStringList upserts;
    QStringList deletes;
    std::optional<FeedRows> rows;

    bool hasChanges() const { return !upserts.isEmpty() || !deletes.isEmpty(); }
};

// One answer of the feed; collections keep the order the service listed them in.
struct ChangesPage {
    std::vector<std::pair<QString, ChangeGroup>> changes;
    QString nextCursor;
    bool hasMore = false;
    bool resync = false;
    bool heldBack = false;
    std::optional<QString> pruneHorizon;
};

ChangeGroup parseChangeGroup(const Json &object);
// A non-object body reads as an empty page; a missing "next_cursor" keeps `cursorSent`.
ChangesPage parseChangesPage(const Json &body, const QString &cursorSent);
// The same page read from its text, each row kept as the text it came in. Throws JsonParseError for
// text that is not JSON.
ChangesPage readChangesPage(const QByteArray &body, const QString &cursorSent);

// The store helpers' form of a page: the rows (or a bare identifier for an upsert without a row) and
// the deleted identifiers of each collection.
CollectionChanges toCollectionChanges(const QString &collection, const ChangeGroup &group);
CollectionChangeSet toCollectionChangeSet(const ChangesPage &page);

// GET "/sync/changes" without automatic retries; failures of the client propagate.
QCoro::Task<ChangesPage> fetchChangesPage(std::shared_ptr<HttpClient> client, QString cursor,
                                          std::optional<QString> horizon);
// GET "/sync/cursor": the position the feed is at now. Throws ApiError when a value has the wrong type.
QCoro::Task<FeedCursor> fetchFreshCursor(std::shared_ptr<HttpClient> client);

} // namespace quellory
