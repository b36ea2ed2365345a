#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quellory {

class ServiceStore;

// One logged change of an account's data.
struct LoggedChange {
    qint64 sequence = 0;
    QString collection; // "tasks", "notes", ...
    QString entityId;
    bool deleted = false;
};

// What a reader may see of the log after a position.
struct ChangeSlice {
    bool resync = false;               // the position lies outside what the log can continue
    std::vector<LoggedChange> changes; // oldest first
    qint64 nextPosition = 0;           // where the next read continues
    bool hasMore = false;              // more visible changes follow
    bool heldBack = false;             // changes exist that are not visible yet
    qint64 pruneHorizon = 0;
};

// A feed or collection position: decimal text of any length. Values beyond 64 bits cannot come from this
// service, so they read as "later than anything here" and lead to a resync rather than an error.
// Throws ServiceError 400 naming `what` for anything else.
qint64 parsePosition(const QString &text, const QString &what);

// The per-account change feed. Every write of a synced row appends one entry under the next value of one
// service-wide counter that only grows (the rows' revisions), so "everything after position N" is a
// range scan.
// Pruning drops an account's old entries and raises its horizon: positions below the horizon cannot be
// continued and must start over. A hold freezes what readers see at the newest position of that moment,
// the way a replica that lags behind would; changes after it are reported as held back until release.
class ChangeLog {
public:
    static constexpr int maxPageSize = 500;

    explicit ChangeLog(ServiceStore &store);

    // Logs a change under the next sequence and returns that sequence.
    qint64 append(const QString &userId, const QString &collection, const QString &entityId, bool deleted);

    // Changes of the account after `since`, at most `limit` of them. `clientHorizon` is the horizon the
    // reader last saw, when it sent one: a horizon this log never gave (above its own) means the reader's
    // position comes from another database and must start over, as does a position past the newest one.
    ChangeSlice read(const QString &userId, qint64 since, int limit,
                     std::optional<qint64> clientHorizon) const;

    // The position a new reader starts from: the newest visible one.
    qint64 freshPosition() const;
    qint64 horizon(const QString &userId) const;

    // Drops the account's entries up to `upTo` (all visible ones when none) and raises its horizon.
    void prune(const QString &userId, std::optional<qint64> upTo = std::nullopt);

    void hold();
    void release() { m_heldAt.reset(); }

    // The collections the account changed after `sequence`, in the order they first changed.
    QStringList collectionsChangedAfter(const QString &userId, qint64 sequence) const;
    qint64 newestSequence() const;

private:
    qint64 visibleUpTo() const;

    ServiceStore &m_store;
    std::optional<qint64> m_heldAt;
};

} // namespace quellory
