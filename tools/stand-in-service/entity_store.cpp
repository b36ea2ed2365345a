#include "tools/stand-in-service/entity_store.h"

#include "tools/stand-in-service/change_log.h"
#include "tools/stand-in-service/service_router.h"
#include "tools/stand-in-service/service_store.h"
#include "tools/stand-in-service/raw_statement.h"

#include <QUuid>

#include <algorithm>

namespace quellory {

namespace {

using nlohmann::ordered_json;

qint64 parseCursor(const QString &text)
{
    return parsePosition(text, QStringLiteral("cursor"));
}

ordered_json parseData(const std::optional<QString> &text)
{
    return text ? ordered_json::parse(text->toStdString()) : ordered_json();
}

} // namespace

ordered_json ChangePage::toJson() const
{
    if (resync)
        return {{"resync", true}};
    ordered_json list = ordered_json::array();
    for (const ChangeEntry &entry : entries)
        list.push_back({{"revision", std::to_string(entry.revision)},
                        {"id", entry.id},
                        {"version", entry.version},
                        {"data", entry.data ? ordered_json::parse(*entry.data) : ordered_json()}});
    return {{"next_cursor", nextCursor.toStdString()},
            {"has_more", hasMore},
            {"prune_horizon", pruneHorizon.toStdString()},
            {"entries", std::move(list)}};
}

std::string ChangePage::toText() const
{
    if (resync)
        return toJson().dump();
    const auto quoted = [](const std::string &text) { return ordered_json(text).dump(); };
    std::string text = "{\"next_cursor\":" + quoted(nextCursor.toStdString()) +
                       ",\"has_more\":" + (hasMore ? "true" : "false") +
                       ",\"prune_horizon\":" + quoted(pruneHorizon.toStdString()) + ",\"entries\":[";
    for (const ChangeEntry &entry : entries) {
        if (&entry != &entries.front())
            text += ',';
        text += "{\"revision\":\"" + std::to_string(entry.revision) + "\",\"id\":" + quoted(entry.id) +
                ",\"version\":" + std::to_string(entry.version) + ",\"data\":" + entry.data.value_or("null") +
                '}';
    }
    text += "]}";
    return text;
}

ordered_json ListPage::toJson() const
{
    return {{"items", items},
            {"next_cursor", nextCursor ? ordered_json(nextCursor->toStdString()) : ordered_json()}};
}

EntityStore::EntityStore(ServiceStore &store, ChangeLog &log, Clock clock)
    : m_store(store), m_log(log), m_clock(std::move(clock))
{
    m_store.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS entities (kind TEXT NOT NULL, user_id TEXT NOT NULL, id TEXT NOT NULL,"
        " revision INTEGER NOT NULL, version INTEGER NOT NULL, data TEXT, PRIMARY KEY (kind, user_id, id));"
        "CREATE INDEX IF NOT EXISTS entities_by_revision ON entities (kind, user_id, revision);"
        "CREATE TABLE IF NOT EXISTS entity_horizons (kind TEXT NOT NULL, user_id TEXT NOT NULL,"
        " horizon INTEGER NOT NULL, PRIMARY KEY (kind, user_id));"
        "CREATE TABLE IF NOT EXISTS entity_versions (kind TEXT NOT NULL, user_id TEXT NOT NULL, id TEXT NOT NULL,"
        " version INTEGER NOT NULL, change_source TEXT NOT NULL, created_at TEXT NOT NULL, data TEXT NOT NULL,"
        " PRIMARY KEY (kind, user_id, id, version));"
        "CREATE TABLE IF NOT EXISTS entity_deletions (kind TEXT NOT NULL, user_id TEXT NOT NULL, id TEXT NOT NULL,"
        " deleted_at TEXT NOT NULL, PRIMARY KEY (kind, user_id, id))"));
}

QString EntityStore::timestamp() const
{
    return m_clock().toUTC().toString(Qt::ISODateWithMs);
}

qint64 EntityStore::currentRevision() const
{
    return m_log.newestSequence();
}

qint64 EntityStore::horizon(const QString &kind, const QString &userId) const
{
    RawStatement query(m_store.handle(),
                       "SELECT horizon FROM entity_horizons WHERE kind = ?1 AND user_id = ?2");
    return query.bind(1, kind).bind(2, userId).next() ? query.number(0) : 0;
}

std::optional<EntityStore::StoredRow> EntityStore::find(const QString &kind, const QString &userId,
                                                        const QString &id) const
{
    RawStatement query(m_store.handle(),
                       "SELECT version, data FROM entities WHERE kind = ?1 AND user_id = ?2 AND id = ?3");
    if (!query.bind(1, kind).bind(2, userId).bind(3, id).next())
        return std::nullopt;
    return StoredRow{query.number(0), parseData(query.optionalText(1))};
}

bool EntityStore::exists(const QString &kind, const QString &userId, const QString &id) const
{
    return find(kind, userId, id).has_value();
}

void EntityStore::write(const QString &kind, const QString &userId, const QString &id, qint64 version,
                        const ordered_json &data)
{
    // The log entry and the row stand or fall together: a feed must never name a change it cannot serve.
    StoreTransaction transaction(m_store);
    // The revision comes from a counter that only grows, so a rewritten row moves to the feed's end.
    const qint64 revision = m_log.append(userId, kind, id, data.is_null());
    RawStatement(
        m_store.handle(),
        "INSERT INTO entities (kind, user_id, id, revision, version, data) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"
        " ON CONFLICT (kind, user_id, id) DO UPDATE SET revision = excluded.revision,"
        " version = excluded.version, data = excluded.data")
        .bind(1, kind)
        .bind(2, userId)
        .bind(3, id)
        .bind(4, revision)
        .bind(5, version)
        .bind(6, data.is_null() ? std::nullopt : std::optional(QString::fromStdString(data.dump())))
        .run();
    // Every live state is kept, so a delete can be undone and earlier versions shown and restored.
    if (!data.is_null()) {
        RawStatement(m_store.handle(),
                     "INSERT OR REPLACE INTO entity_versions (kind, user_id, id, version, change_source,"
                     " created_at, data) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
            .bind(1, kind)
            .bind(2, userId)
            .bind(3, id)
            .bind(4, version)
            // Every write here is one the signed-in user made (or restored), which the service
            // records as the user's change.
            .bind(5, QStringLiteral("user"))
            .bind(6, timestamp())
            .bind(7, QString::fromStdString(data.dump()))
            .run();
    }
    for (const auto &[handle, observer] : m_writeObservers)
        observer(kind, userId, id);
    transaction.commit();
}

ordered_json EntityStore::create(const QString &kind, const QString &userId, const ordered_json &fields)
{
    if (!fields.is_object())
        throw ServiceError(422, QStringLiteral("expected a JSON object"));
    ordered_json row = fields;
    if (!row.contains("id") || row["id"].is_null())
        row["id"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    if (!row["id"].is_string() || row["id"].get<std::string>().empty())
        throw ServiceError(422, QStringLiteral("id must be non-empty text"));
    const QString id = QString::fromStdString(row["id"].get<std::string>());
    if (find(kind, userId, id))
        throw ServiceError(409, QStringLiteral("%1 already exists").arg(id), {{"conflict", "id_taken"}});
    const std::string now = timestamp().toStdString();
    row["version"] = 1;
    if (!row.contains("created_at"))
        row["created_at"] = now;
    row["updated_at"] = now;
    write(kind, userId, id, 1, row);
    return row;
}

EntityStore::StoredRow EntityStore::requireWritable(const QString &kind, const QString &userId,
                                                    const QString &id,
                                                    std::optional<qint64> expectedVersion) const
{
    auto stored = find(kind, userId, id);
    if (!stored)
        throw ServiceError(404, QStringLiteral("not found"));
    if (stored->data.is_null())
        throw ServiceError(410, QStringLiteral("%1 was deleted").arg(id));
    if (!expectedVersion && m_guardRequired) {
        throw ServiceError(428, QStringLiteral("expected_version is required"),
                           {{"reason", "precondition_required"}});
    }
    if (expectedVersion && *expectedVersion != stored->version) {
        throw ServiceError(409, QStringLiteral("version %1 is not the stored version").arg(*expectedVersion),
                           {{"conflict", "version"}, {"version", stored->version}});
    }
    return std::move(*stored);
}

ordered_json EntityStore::update(const QString &kind, const QString &userId, const QString &id,
                                 const ordered_json &fields, std::optional<qint64> expectedVersion)
{
    if (!fields.is_object())
        throw ServiceError(422, QStringLiteral("expected a JSON object"));
    const StoredRow stored = requireWritable(kind, userId, id, expectedVersion);
    ordered_json row = stored.data;
    for (const auto &[name, value] : fields.items()) {
        if (name != "id" && name != "version" && name != "created_at" && name != "expected_version")
            row[name] = value;
    }
    const qint64 version = stored.version + 1;
    row["version"] = version;
    row["updated_at"] = timestamp().toStdString();
    write(kind, userId, id, version, row);
    return row;
}

void EntityStore::remove(const QString &kind, const QString &userId, const QString &id,
                         std::optional<qint64> expectedVersion)
{
    const StoredRow stored = requireWritable(kind, userId, id, expectedVersion);
    StoreTransaction transaction(m_store);
    write(kind, userId, id, stored.version + 1, nullptr);
    RawStatement(m_store.handle(),
                 "INSERT OR REPLACE INTO entity_deletions (kind, user_id, id, deleted_at) VALUES (?1, ?2, ?3, ?4)")
        .bind(1, kind)
        .bind(2, userId)
        .bind(3, id)
        .bind(4, timestamp())
        .run();
    transaction.commit();
}

std::vector<EntityStore::TrashedRow> EntityStore::trashed(const QString &userId) const
{
    RawStatement query(m_store.handle(),
                       "SELECT d.kind, d.id, d.deleted_at, (SELECT v.data FROM entity_versions v WHERE v.kind = d.kind"
                       " AND v.user_id = d.user_id AND v.id = d.id ORDER BY v.version DESC LIMIT 1)"
                       " FROM entity_deletions d JOIN entities e ON e.kind = d.kind AND e.user_id = d.user_id"
                       " AND e.id = d.id WHERE d.user_id = ?1 AND e.data IS NULL ORDER BY d.deleted_at DESC, d.rowid DESC");
    query.bind(1, userId);
    std::vector<TrashedRow> rows;
    while (query.next()) {
        if (query.isNull(3))
            continue;
        rows.push_back({query.text(0), query.text(1), query.text(2), parseData(query.text(3))});
    }
    return rows;
}

bool EntityStore::purge(const QString &kind, const QString &userId, const QString &id)
{
    const auto stored = find(kind, userId, id);
    if (!stored || !stored->data.is_null())
        return false;
    StoreTransaction transaction(m_store);
    for (const char *statement : {"DELETE FROM entity_versions WHERE kind = ?1 AND user_id = ?2 AND id = ?3",
                                  "DELETE FROM entity_deletions WHERE kind = ?1 AND user_id = ?2 AND id = ?3"})
        RawStatement(m_store.handle(), statement).bind(1, kind).bind(2, userId).bind(3, id).run();
    transaction.commit();
    return true;
}

std::optional<ordered_json> EntityStore::current(const QString &kind, const QString &userId,
                                                 const QString &id) const
{
    auto stored = find(kind, userId, id);
    if (!stored || stored->data.is_null())
        return std::nullopt;
    return std::move(stored->data);
}

ordered_json EntityStore::get(const QString &kind, const QString &userId, const QString &id) const
{
    const auto stored = find(kind, userId, id);
    if (!stored || stored->data.is_null())
        throw ServiceError(404, QStringLiteral("not found"));
    return stored->data;
}

ListPage EntityStore::list(const QString &kind, const QString &userId, const std::optional<QString> &cursor,
                           int limit, std::optional<bool> archived) const
{
    RawStatement query(
        m_store.handle(),
        "SELECT rowid, data FROM entities WHERE kind = ?1 AND user_id = ?2 AND data IS NOT NULL"
        " AND rowid > ?3 AND (?4 IS NULL OR coalesce(json_extract(data, '$.is_archived'), 0) = ?4)"
        " ORDER BY rowid LIMIT ?5");
    query.bind(1, kind).bind(2, userId).bind(3, cursor ? parseCursor(*cursor) : 0).bind(5, qint64(limit) + 1);
    if (archived)
        query.bind(4, qint64(*archived ? 1 : 0));
    else
        query.bindNull(4);
    ListPage page;
    qint64 lastRowId = 0;
    while (query.next()) {
        if (qsizetype(page.items.size()) == limit) {
            page.nextCursor = QString::number(lastRowId);
            break;
        }
        lastRowId = query.number(0);
        page.items.push_back(parseData(query.text(1)));
    }
    return page;
}

ChangePage EntityStore::changesSince(const QString &kind, const QString &userId, const QString &sinceText,
                                     int limit, bool bootstrap,
                                     const std::optional<QString> &horizonText) const
{
    const qint64 since = parseCursor(sinceText);
    const qint64 readerHorizon = horizonText ? parsePosition(*horizonText, QStringLiteral("horizon")) : 0;
    const qint64 current = currentRevision();
    const qint64 prunedUpTo = horizon(kind, userId);
    ChangePage page;
    // A cursor or horizon from another database cannot be continued, nor can a cursor that missed pruned
    // deletions its horizon does not cover.
    if (since > current || readerHorizon > current ||
        (since > 0 && since < prunedUpTo && readerHorizon < prunedUpTo)) {
        page.resync = true;
        return page;
    }
    // A first download cannot hold a row deleted before it began, so it leaves those deletions out. Its
    // first page names the revision it began at as its horizon and later pages get that back; deletions
    // after it may concern rows already delivered and are sent.
    const bool downloadStarts = bootstrap && since == 0;
    const qint64 deletionsKnownUpTo = !bootstrap ? 0 : downloadStarts ? current : readerHorizon;
    RawStatement query(
        m_store.handle(),
        "SELECT revision, id, version, data FROM entities WHERE kind = ?1 AND user_id = ?2"
        " AND revision > ?3 AND (data IS NOT NULL OR revision > ?4) ORDER BY revision LIMIT ?5");
    query.bind(1, kind).bind(2, userId).bind(3, since).bind(4, deletionsKnownUpTo).bind(5, qint64(limit) + 1);
    qint64 lastRevision = since;
    while (query.next()) {
        if (qsizetype(page.entries.size()) == limit) {
            page.hasMore = true;
            break;
        }
        lastRevision = query.number(0);
        ChangeEntry entry{lastRevision, std::string(query.utf8(1)), query.number(2), std::nullopt};
        if (!query.isNull(3))
            entry.data = std::string(query.utf8(3));
        page.entries.push_back(std::move(entry));
    }
    // The last page jumps to the newest revision, so changes of other users and kinds are skipped too.
    page.nextCursor = QString::number(page.hasMore ? lastRevision : current);
    // Pruning only removes deletions up to its horizon, so a first download's horizon covers them too.
    page.pruneHorizon = QString::number(bootstrap ? std::max(deletionsKnownUpTo, prunedUpTo) : prunedUpTo);
    return page;
}

void EntityStore::pruneDeleted(const QString &kind, const QString &userId)
{
    RawStatement newest(m_store.handle(),
                        "SELECT max(revision) FROM entities WHERE kind = ?1 AND user_id = ?2"
                        " AND data IS NULL");
    if (!newest.bind(1, kind).bind(2, userId).next() || newest.isNull(0))
        return;
    StoreTransaction transaction(m_store);
    RawStatement(m_store.handle(),
                 "INSERT INTO entity_horizons (kind, user_id, horizon) VALUES (?1, ?2, ?3)"
                 " ON CONFLICT (kind, user_id) DO UPDATE SET horizon = max(horizon, excluded.horizon)")
        .bind(1, kind)
        .bind(2, userId)
        .bind(3, newest.number(0))
        .run();
    RawStatement(m_store.handle(),
                 "DELETE FROM entity_versions WHERE kind = ?1 AND user_id = ?2 AND id IN (SELECT id FROM entities"
                 " WHERE kind = ?1 AND user_id = ?2 AND data IS NULL)")
        .bind(1, kind)
        .bind(2, userId)
        .run();
    RawStatement(m_store.handle(), "DELETE FROM entities WHERE kind = ?1 AND user_id = ?2 AND data IS NULL")
        .bind(1, kind)
        .bind(2, userId)
        .run();
    transaction.commit();
}

int EntityStore::observeWrites(WriteObserver observer)
{
    m_writeObservers.emplace_back(++m_lastObserver, std::move(observer));
    return m_lastObserver;
}

void EntityStore::stopObservingWrites(int handle)
{
    std::erase_if(m_writeObservers, [handle](const auto &entry) { return entry.first == handle; });
}

std::vector<ordered_json> EntityStore::all(const QString &kind, const QString &userId) const
{
    std::vector<ordered_json> rows;
    visitLive(kind, userId, [&rows](qint64, ordered_json &&row) { rows.push_back(std::move(row)); });
    return rows;
}

void EntityStore::visitLive(const QString &kind, const QString &userId, const PlacedRowVisitor &visit) const
{
    RawStatement query(
        m_store.handle(),
        "SELECT rowid, data FROM entities WHERE kind = ?1 AND user_id = ?2 AND data IS NOT NULL"
        " ORDER BY rowid");
    query.bind(1, kind).bind(2, userId);
    // Parsed from SQLite's own bytes: a whole kind can be many megabytes of text.
    while (query.next())
        visit(query.number(0), ordered_json::parse(query.utf8(1)));
}

std::optional<EntityStore::PlacedRow> EntityStore::placed(const QString &kind, const QString &userId,
                                                          const QString &id) const
{
    RawStatement query(m_store.handle(), "SELECT rowid, data FROM entities WHERE kind = ?1 AND user_id = ?2"
                                         " AND id = ?3 AND data IS NOT NULL");
    if (!query.bind(1, kind).bind(2, userId).bind(3, id).next())
        return std::nullopt;
    return PlacedRow{query.number(0), parseData(query.text(1))};
}

std::vector<ordered_json> EntityStore::versions(const QString &kind, const QString &userId,
                                                const QString &id) const
{
    RawStatement query(m_store.handle(),
                       "SELECT version, change_source, created_at, data FROM entity_versions"
                       " WHERE kind = ?1 AND user_id = ?2 AND id = ?3 ORDER BY version DESC");
    query.bind(1, kind).bind(2, userId).bind(3, id);
    std::vector<ordered_json> found;
    while (query.next()) {
        found.push_back({{"version", query.number(0)},
                         {"change_source", query.text(1).toStdString()},
                         {"created_at", query.text(2).toStdString()},
                         {"data", parseData(query.text(3))}});
    }
    return found;
}

ordered_json EntityStore::version(const QString &kind, const QString &userId, const QString &id,
                                  qint64 number) const
{
    for (ordered_json &entry : versions(kind, userId, id)) {
        if (entry["version"] == number)
            return std::move(entry);
    }
    throw ServiceError(404, QStringLiteral("version %1 not found").arg(number));
}

ordered_json EntityStore::restore(const QString &kind, const QString &userId, const QString &id)
{
    const auto stored = find(kind, userId, id);
    if (!stored)
        throw ServiceError(404, QStringLiteral("not found"));
    if (!stored->data.is_null())
        throw ServiceError(409, QStringLiteral("%1 is not deleted").arg(id), {{"conflict", "not_deleted"}});
    const auto history = versions(kind, userId, id);
    if (history.empty())
        throw ServiceError(404, QStringLiteral("%1 can no longer be restored").arg(id));
    ordered_json row = history.front()["data"];
    const qint64 version = stored->version + 1;
    row["version"] = version;
    row["updated_at"] = timestamp().toStdString();
    StoreTransaction transaction(m_store);
    write(kind, userId, id, version, row);
    RawStatement(m_store.handle(), "DELETE FROM entity_deletions WHERE kind = ?1 AND user_id = ?2 AND id = ?3")
        .bind(1, kind)
        .bind(2, userId)
        .bind(3, id)
        .run();
    transaction.commit();
    return row;
}

ordered_json EntityStore::restoreVersion(const QString &kind, const QString &userId, const QString &id,
                                         qint64 number, std::optional<qint64> expectedVersion)
{
    const StoredRow stored = requireWritable(kind, userId, id, expectedVersion);
    const ordered_json earlier = version(kind, userId, id, number)["data"];
    ordered_json row = earlier;
    row["id"] = stored.data["id"];
    row["created_at"] = stored.data.value("created_at", earlier.value("created_at", ordered_json()));
    const qint64 next = stored.version + 1;
    row["version"] = next;
    row["updated_at"] = timestamp().toStdString();
    write(kind, userId, id, next, row);
    return row;
}

} // namespace quellory
