/*
 * Keeps the account change feed in SQL tables: one for the entries, one for how far each account
 * has been pruned. Sequences come from a single stored counter, so one account's entries can have
 * gaps where other accounts wrote. Reads stop at the visible end, which is the newest sequence or
 * the point frozen by a hold; the hold lives in memory, while entries, counter and horizons go
 * through the store.
 */
#include "tools/stand-in-service/change_log.h"

#include "tools/stand-in-service/service_router.h"
#include "tools/stand-in-service/service_store.h"
#include "tools/stand-in-service/raw_statement.h"

#include <algorithm>
#include <limits>

namespace quellory {

namespace {

// Shared with the rows' revisions, which existed before the log: keeps stored databases readable.
const QString counterKey = QStringLiteral("entity_revision");

} // namespace

qint64 parsePosition(const QString &text, const QString &what)
{
    // Compared by hand because a sign, a space or a digit of another script must be refused too;
    // "-1" and "" both end in the 400 below.
    const bool decimal = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (!decimal)
        throw ServiceError(400, QStringLiteral("%1 must be a decimal number").arg(what));
    bool fits = false;
    const qint64 value = text.toLongLong(&fits);
    // Only overflow can still fail here. The maximum lies past the newest sequence, so read()
    // answers it with a resync.
    return fits ? value : std::numeric_limits<qint64>::max();
}

ChangeLog::ChangeLog(ServiceStore &store) : m_store(store)
{
    m_store.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS change_log (sequence INTEGER PRIMARY KEY, user_id TEXT NOT NULL,"
        " collection TEXT NOT NULL, entity_id TEXT NOT NULL, deleted INTEGER NOT NULL CHECK (deleted IN (0, "
        "1)));"
        "CREATE INDEX IF NOT EXISTS change_log_by_user ON change_log (user_id, sequence);"
        "CREATE TABLE IF NOT EXISTS change_horizons (user_id TEXT PRIMARY KEY, horizon INTEGER NOT NULL)"));
}

qint64 ChangeLog::newestSequence() const
{
    return m_store.metaValue(counterKey).value_or(QStringLiteral("0")).toLongLong();
}

qint64 ChangeLog::visibleUpTo() const
{
    return m_heldAt.value_or(newestSequence());
}

qint64 ChangeLog::freshPosition() const
{
    return visibleUpTo();
}

void ChangeLog::hold()
{
    // A second hold keeps the first freeze point; moving it would reveal entries that readers were
    // told are held back.
    if (!m_heldAt)
        m_heldAt = newestSequence();
}

qint64 ChangeLog::append(const QString &userId, const QString &collection, const QString &entityId,
                         bool deleted)
{
    const qint64 sequence = newestSequence() + 1;
    m_store.setMetaValue(counterKey, QString::number(sequence));
    RawStatement(m_store.handle(),
                 "INSERT INTO change_log (sequence, user_id, collection, entity_id, deleted)"
                 " VALUES (?1, ?2, ?3, ?4, ?5)")
        .bind(1, sequence)
        .bind(2, userId)
        .bind(3, collection)
        .bind(4, entityId)
        .bind(5, qint64(deleted ? 1 : 0))
        .run();
    return sequence;
}

qint64 ChangeLog::horizon(const QString &userId) const
{
    RawStatement query(m_store.handle(), "SELECT horizon FROM change_horizons WHERE user_id = ?1");
    return query.bind(1, userId).next() ? query.number(0) : 0;
}

ChangeSlice ChangeLog::read(const QString &userId, qint64 since, int limit,
                            std::optional<qint64> clientHorizon) const
{
    ChangeSlice slice;
    slice.pruneHorizon = horizon(userId);
    // A position equal to the horizon can still continue, since pruning removed entries up to and
    // including it. With horizon 40, 40 reads on and 39 must resync.
    if (since > newestSequence() || since < slice.pruneHorizon ||
        (clientHorizon && *clientHorizon > slice.pruneHorizon)) {
        slice.resync = true;
        return slice;
    }
    const qint64 visible = visibleUpTo();
    RawStatement query(m_store.handle(),
                       "SELECT sequence, collection, entity_id, deleted FROM change_log WHERE user_id = ?1"
                       " AND sequence > ?2 AND sequence <= ?3 ORDER BY sequence LIMIT ?4");
    // One row beyond the limit is requested to learn whether more follow. With limit 2 and entries
    // 5, 8 and 9, the slice holds 5 and 8, hasMore is set and the next position is 8. The limit
    // has to be at least 1, because hasMore makes the code below take the last change.
    query.bind(1, userId).bind(2, since).bind(3, visible).bind(4, qint64(limit) + 1);
    while (query.next()) {
        if (qsizetype(slice.changes.size()) == limit) {
            slice.hasMore = true;
            break;
        }
        slice.changes.push_back(
            LoggedChange{query.number(0), query.text(1), query.text(2), query.number(3) != 0});
    }
    RawStatement held(m_store.handle(),
                      "SELECT 1 FROM change_log WHERE user_id = ?1 AND sequence > ?2 LIMIT 1");
    // The larger of the two matters when the reader is already past a later hold: entries it has
    // seen don't count as held back.
    slice.heldBack = held.bind(1, userId).bind(2, std::max(since, visible)).next();
    // Entries of other accounts between here and the visible end are skipped in one step; held entries
    // all lie beyond the visible end, so jumping there loses none of them.
    slice.nextPosition = slice.hasMore ? slice.changes.back().sequence : std::max(since, visible);
    return slice;
}

void ChangeLog::prune(const QString &userId, std::optional<qint64> upTo)
{
    // Capped at the newest sequence, or the horizon would overtake the counter and every position
    // would resync until it caught up.
    const qint64 limit = std::min(upTo.value_or(visibleUpTo()), newestSequence());
    RawStatement(m_store.handle(), "DELETE FROM change_log WHERE user_id = ?1 AND sequence <= ?2")
        .bind(1, userId)
        .bind(2, limit)
        .run();
    RawStatement(m_store.handle(),
                 "INSERT INTO change_horizons (user_id, horizon) VALUES (?1, ?2)"
                 " ON CONFLICT (user_id) DO UPDATE SET horizon = max(horizon, excluded.horizon)")
        .bind(1, userId)
        .bind(2, limit)
        .run();
}

QStringList ChangeLog::collectionsChangedAfter(const QString &userId, qint64 sequence) const
{
    // Has no upper bound, so changes behind a hold are included, unlike in read().
    RawStatement query(m_store.handle(),
                       "SELECT collection FROM change_log WHERE user_id = ?1 AND sequence > ?2"
                       " GROUP BY collection ORDER BY min(sequence)");
    query.bind(1, userId).bind(2, sequence);
    QStringList collections;
    while (query.next())
        collections.append(query.text(0));
    return collections;
}

} // namespace quellory
