#pragma once

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quellory {

class ChangeLog;
class ServiceStore;

// One entry of a change feed page.
struct ChangeEntry {
    qint64 revision = 0;
    std::string id;
    qint64 version = 0;
    std::optional<std::string> data; // the row's stored JSON text; none for a deletion
};

// One page of a collection's change feed.
struct ChangePage {
    bool resync = false; // the cursor cannot be continued: start over from "0"
    QString nextCursor;  // decimal text
    bool hasMore = false;
    QString pruneHorizon; // decimal text
    std::vector<ChangeEntry> entries;

    nlohmann::ordered_json toJson() const;
    // toJson()'s text, with each row's stored text put in as it is (the store keeps rows as their
    // JSON text, written the same way), so a page is not parsed only to be written out again.
    std::string toText() const;
};

// One page of a plain listing.
struct ListPage {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    std::optional<QString> nextCursor; // none on the last page

    nlohmann::ordered_json toJson() const;
};

// Rows of a kind ("tasks", "notes") per user. Every write is logged in the change log, in one transaction
// with the row, and stamps the row with the log's sequence, so "what changed after revision N" is a range
// scan. Deleted rows stay as tombstones until pruned; pruning raises the kind's horizon, and cursors below
// it must resync because the deletions they would need are gone. Failures throw ServiceError.
//
// Writes to an existing row may carry the version they were based on: a different stored version
// answers 409 {"conflict": "version", "version": stored}; with guards required, a write without one
// answers 428. A row that was deleted answers 410, one that never existed 404.
class EntityStore {
public:
    using Clock = std::function<QDateTime()>;
    static constexpr int maxPageSize = 500;

    EntityStore(ServiceStore &store, ChangeLog &log, Clock clock);

    // The database, for callers that make several writes stand or fall together (StoreTransaction).
    ServiceStore &serviceStore() const { return m_store; }

    // Whether updates and deletes must carry an expected version (off by default).
    void setVersionGuardRequired(bool required) { m_guardRequired = required; }

    // Stores a new row from `fields` (a JSON object); keeps a text "id" the client chose, else makes one.
    // 409 {"conflict": "id_taken"} when the id exists, deleted or not. Returns the stored row with "id",
    // "version" 1, "created_at", "updated_at".
    nlohmann::ordered_json create(const QString &kind, const QString &userId,
                                  const nlohmann::ordered_json &fields);
    // Merges the top-level fields (not "id", "version", "created_at") and bumps "version"; 404 when absent.
    nlohmann::ordered_json update(const QString &kind, const QString &userId, const QString &id,
                                  const nlohmann::ordered_json &fields,
                                  std::optional<qint64> expectedVersion = std::nullopt);
    void remove(const QString &kind, const QString &userId, const QString &id,
                std::optional<qint64> expectedVersion = std::nullopt);
    nlohmann::ordered_json get(const QString &kind, const QString &userId, const QString &id) const;
    // Whether a row has ever had the id, deleted or live.
    bool exists(const QString &kind, const QString &userId, const QString &id) const;
    // The live row, or none for a deleted or unknown one.
    std::optional<nlohmann::ordered_json> current(const QString &kind, const QString &userId,
                                                  const QString &id) const;

    // Live rows in creation order after `cursor` (text from an earlier page, or none for the first).
    // `archived` filters on the rows' "is_archived" flag (missing counts as false).
    ListPage list(const QString &kind, const QString &userId, const std::optional<QString> &cursor, int limit,
                  std::optional<bool> archived) const;

    // Changes with a revision above `since` (a decimal text of any size), oldest first, at most `limit`.
    // `horizon` is the one the reader was last given. A cursor below the pruned horizon resyncs unless
    // the reader's horizon covers the pruning. A bootstrap (a first download) leaves out deletions made
    // before it began: its first page (since "0") gives the revision it began at as the horizon, and
    // later pages leave out deletions up to the horizon they bring back. 400 for a cursor or horizon
    // that is not a decimal number.
    ChangePage changesSince(const QString &kind, const QString &userId, const QString &since, int limit,
                            bool bootstrap, const std::optional<QString> &horizon = std::nullopt) const;

    // Drops the kind's tombstones for the user and raises the horizon to the newest dropped revision.
    void pruneDeleted(const QString &kind, const QString &userId);

    // The newest change's revision: it moves with every write of any kind.
    qint64 revision() const { return currentRevision(); }

    // Every live row of the kind for the user, in creation order (for views that filter and sort).
    std::vector<nlohmann::ordered_json> all(const QString &kind, const QString &userId) const;

    // For indexes kept beside the store. A row's place is its position in creation order: it holds
    // while the row lives, however often it changes, and a row made later has a higher one.
    using PlacedRowVisitor = std::function<void(qint64 place, nlohmann::ordered_json &&row)>;
    // Calls `visit` with every live row of the kind for the user, in creation order.
    void visitLive(const QString &kind, const QString &userId, const PlacedRowVisitor &visit) const;
    struct PlacedRow {
        qint64 place = 0;
        nlohmann::ordered_json data;
    };
    // The live row with its place, or none for a deleted or unknown one.
    std::optional<PlacedRow> placed(const QString &kind, const QString &userId, const QString &id) const;
    // `observer` hears the kind, user and id of every row written from now on (made, changed, deleted,
    // restored), inside the write's transaction: the write may still be undone, so an observer reads
    // the row again later rather than trust it. Returns the handle that ends the observing.
    using WriteObserver = std::function<void(const QString &kind, const QString &userId, const QString &id)>;
    int observeWrites(WriteObserver observer);
    void stopObservingWrites(int handle);

    // Brings back a deleted row as it was before the delete, with a new version; 409 when it is live,
    // 404 when it never existed or its history is gone.
    nlohmann::ordered_json restore(const QString &kind, const QString &userId, const QString &id);

    // The trash: deleted rows whose history is still kept, newest deletion first, each with its
    // "deleted_at" and its last live fields under "data".
    struct TrashedRow {
        QString kind;
        QString id;
        QString deletedAt;
        nlohmann::ordered_json data;
    };
    std::vector<TrashedRow> trashed(const QString &userId) const;
    // Forgets a trashed row's history so it can no longer be restored; false when it is not in the trash.
    bool purge(const QString &kind, const QString &userId, const QString &id);

    // The stored versions of a row, newest first: {"version", "change_source", "created_at", "data"}.
    std::vector<nlohmann::ordered_json> versions(const QString &kind, const QString &userId,
                                                 const QString &id) const;
    // One stored version (as in `versions`); 404 when there is none.
    nlohmann::ordered_json version(const QString &kind, const QString &userId, const QString &id,
                                   qint64 number) const;
    // Writes the fields of an earlier version back as a new version of the live row.
    nlohmann::ordered_json restoreVersion(const QString &kind, const QString &userId, const QString &id,
                                          qint64 number, std::optional<qint64> expectedVersion);

private:
    struct StoredRow {
        qint64 version = 0;
        nlohmann::ordered_json data; // null for a tombstone
    };
    std::optional<StoredRow> find(const QString &kind, const QString &userId, const QString &id) const;
    StoredRow requireWritable(const QString &kind, const QString &userId, const QString &id,
                              std::optional<qint64> expectedVersion) const;
    void write(const QString &kind, const QString &userId, const QString &id, qint64 version,
               const nlohmann::ordered_json &data);
    qint64 currentRevision() const;
    qint64 horizon(const QString &kind, const QString &userId) const;
    QString timestamp() const;

    ServiceStore &m_store;
    ChangeLog &m_log;
    Clock m_clock;
    bool m_guardRequired = false;
    std::vector<std::pair<int, WriteObserver>> m_writeObservers;
    int m_lastObserver = 0;
};

} // namespace quellory
