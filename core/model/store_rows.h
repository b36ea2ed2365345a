#pragma once

// Row records of the local entity store, one per table with one field per column in column order
// (a NULL column is no value), the table descriptors, and the per-user, per-server scope of a
// store. JSON documents in rows are held as text and compare as text; instants are integers
// (milliseconds since the epoch).
//
// Rows compare column by column and hash as the ordered combination of their columns' own hashes,
// without a class identity. Their map form (toJson) is keyed by the field names.

#include "core/model/own_rule_record.h"
#include "core/model/record.h"
#include "core/model/record_json.h"

#include <QString>

#include <optional>
#include <tuple>
#include <utility>

namespace quellory {

// entity_rows: one cached entity of a kind.
struct EntityRow {
    QString type;
    QString id;
    QString data; // the entity's JSON document
    std::optional<qint64> version;
    qint64 pending = 0; // local changes not yet confirmed by the service
    std::optional<QString> base;
    std::optional<QString> server;
    std::optional<qint64> serverVersion;
    bool hidden = false;
    bool local = false;
    bool gone = false;
    qint64 fill = 0;

    static constexpr std::string_view typeName = "EntityRow";
    static constexpr auto fields = FieldTable{
        field("type", &EntityRow::type),
        field("id", &EntityRow::id),
        field("data", &EntityRow::data),
        field("version", &EntityRow::version),
        field("pending", &EntityRow::pending),
        field("base", &EntityRow::base),
        field("server", &EntityRow::server),
        field("serverVersion", &EntityRow::serverVersion).key("serverVersion"),
        field("hidden", &EntityRow::hidden),
        field("local", &EntityRow::local),
        field("gone", &EntityRow::gone),
        field("fill", &EntityRow::fill),
    };
};
// No class identity: the hash is the ordered combination of the columns alone.
template <> inline std::size_t classIdentityHash<EntityRow>()
{
    return kOrderedHashSeed;
}

// collection_meta: what is known of one cached collection.
struct CollectionMetaData {
    QString type;
    std::optional<qint64> fetchedAt;
    std::optional<QString> cursor;
    bool complete = false;
    std::optional<QString> horizon;
    qint64 fill = 0;

    static constexpr std::string_view typeName = "CollectionMetaData";
    static constexpr auto fields = FieldTable{
        field("type", &CollectionMetaData::type),
        field("fetchedAt", &CollectionMetaData::fetchedAt).key("fetchedAt"),
        field("cursor", &CollectionMetaData::cursor),
        field("complete", &CollectionMetaData::complete),
        field("horizon", &CollectionMetaData::horizon),
        field("fill", &CollectionMetaData::fill),
    };
};
template <> inline std::size_t classIdentityHash<CollectionMetaData>()
{
    return kOrderedHashSeed;
}

// outbox: one write waiting to be sent.
struct OutboxData {
    qint64 seq = 0;
    QString opId;
    QString idempotencyKey;
    QString kind;
    QString endpoint;
    QString method;
    std::optional<QString> body; // JSON text
    qint64 createdAt = 0;
    qint64 retryCount = 0;
    bool versionRestamped = false;

    static constexpr std::string_view typeName = "OutboxData";
    static constexpr auto fields = FieldTable{
        field("seq", &OutboxData::seq),
        field("opId", &OutboxData::opId).key("opId"),
        field("idempotencyKey", &OutboxData::idempotencyKey).key("idempotencyKey"),
        field("kind", &OutboxData::kind),
        field("endpoint", &OutboxData::endpoint),
        field("method", &OutboxData::method),
        field("body", &OutboxData::body),
        field("createdAt", &OutboxData::createdAt).key("createdAt"),
        field("retryCount", &OutboxData::retryCount).key("retryCount"),
        field("versionRestamped", &OutboxData::versionRestamped).key("versionRestamped"),
    };
};
template <> inline std::size_t classIdentityHash<OutboxData>()
{
    return kOrderedHashSeed;
}

// conflicts: a write the service refused, with the three versions of the entity as JSON text.
struct Conflict {
    qint64 id = 0;
    QString entityRoot;
    QString entityId;
    QString endpoint;
    QString method;
    QString local;
    std::optional<QString> base;
    QString server;
    qint64 createdAt = 0;

    static constexpr std::string_view typeName = "Conflict";
    static constexpr auto fields = FieldTable{
        field("id", &Conflict::id),
        field("entityRoot", &Conflict::entityRoot).key("entityRoot"),
        field("entityId", &Conflict::entityId).key("entityId"),
        field("endpoint", &Conflict::endpoint),
        field("method", &Conflict::method),
        field("local", &Conflict::local),
        field("base", &Conflict::base),
        field("server", &Conflict::server),
        field("createdAt", &Conflict::createdAt).key("createdAt"),
    };
};
template <> inline std::size_t classIdentityHash<Conflict>()
{
    return kOrderedHashSeed;
}

// sync_state: one key/value entry of the sync state.
struct SyncStateData {
    QString key;
    QString value;

    static constexpr std::string_view typeName = "SyncStateData";
    static constexpr auto fields = FieldTable{
        field("key", &SyncStateData::key),
        field("value", &SyncStateData::value),
    };
};
template <> inline std::size_t classIdentityHash<SyncStateData>()
{
    return kOrderedHashSeed;
}

// calendar_windows: the cached events of one calendar window.
struct CalendarWindow {
    QString windowKey; // start and end in milliseconds joined by "_"
    QString events;    // JSON array text
    qint64 seq = 0;    // recency: higher is newer

    static constexpr std::string_view typeName = "CalendarWindow";
    static constexpr auto fields = FieldTable{
        field("windowKey", &CalendarWindow::windowKey).key("windowKey"),
        field("events", &CalendarWindow::events),
        field("seq", &CalendarWindow::seq),
    };
};
template <> inline std::size_t classIdentityHash<CalendarWindow>()
{
    return kOrderedHashSeed;
}

// A table of the store as a statement addresses it: by its name, or under an alias ("excluded"
// in an insert-or-update). entity_rows and calendar_windows are never aliased, so their factories
// take no alias.
class StoreTableDescriptor {
public:
    static StoreTableDescriptor entityRows();
    static StoreTableDescriptor collectionMeta(std::optional<QString> alias = std::nullopt);
    static StoreTableDescriptor outbox(std::optional<QString> alias = std::nullopt);
    static StoreTableDescriptor conflicts(std::optional<QString> alias = std::nullopt);
    static StoreTableDescriptor syncState(std::optional<QString> alias = std::nullopt);
    static StoreTableDescriptor calendarWindows();

    const QString &tableName() const { return m_tableName; }
    const std::optional<QString> &alias() const { return m_alias; }
    const QString &aliasOrName() const { return m_alias ? *m_alias : m_tableName; }

    friend bool operator==(const StoreTableDescriptor &a, const StoreTableDescriptor &b)
    {
        return a.aliasOrName() == b.aliasOrName() && a.m_tableName == b.m_tableName;
    }
    std::size_t hashCode() const { return orderedHash({hashOf(aliasOrName()), hashOf(m_tableName)}); }
    // "StoreTableDescriptor(outbox AS excluded)"
    QString toString() const;

private:
    StoreTableDescriptor(QString tableName, std::optional<QString> alias)
        : m_tableName(std::move(tableName)), m_alias(std::move(alias))
    {
    }

    QString m_tableName;
    std::optional<QString> m_alias;
};

// The directory scope of one user's store on one service: the root directory, the service's
// scope key and the user identifier.
struct StoreScope {
    QString rootPath;
    QString serverScopeKey;
    QString userId;

    auto namedFields() const
    {
        return std::tuple{namedField("rootPath", rootPath), namedField("serverScopeKey", serverScopeKey),
                          namedField("userId", userId)};
    }
    friend bool operator==(const StoreScope &a, const StoreScope &b) { return fieldsEqual(a, b); }
    std::size_t hashCode() const { return fieldsHash(*this); }
    QString toString() const;
};

// Every record of this family; their generated functions are compiled in store_rows.cpp.
#define QUELLORY_STORE_ROWS_RECORDS(X) X(EntityRow) X(CollectionMetaData) X(OutboxData) X(Conflict) \
    X(SyncStateData) X(CalendarWindow)
QUELLORY_STORE_ROWS_RECORDS(QUELLORY_EXTERN_RECORD)

} // namespace quellory
