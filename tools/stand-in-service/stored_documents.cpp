/*
 * Keeps JSON documents as text in one SQLite table, where each row is addressed by family and key.
 * Reads, writes and deletes all go through m_family, so instances with different families can use
 * the same key without touching each other's rows.
 */
#include "tools/stand-in-service/stored_documents.h"

#include "tools/stand-in-service/raw_statement.h"
#include "tools/stand-in-service/service_store.h"

namespace quellory {

StoredDocuments::StoredDocuments(ServiceStore &store, QString family)
    : m_store(store), m_family(std::move(family))
{
    // Every instance runs this on its store; once the table exists, the statement leaves it and
    // its rows alone.
    m_store.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS stored_documents (family TEXT NOT NULL, "
                                   "key TEXT NOT NULL, body TEXT NOT NULL, PRIMARY KEY (family, key))"));
}

nlohmann::ordered_json StoredDocuments::value(const QString &key,
                                              const nlohmann::ordered_json &fallback) const
{
    RawStatement select(m_store.handle(), "SELECT body FROM stored_documents WHERE family = ?1 AND key = ?2");
    select.bind(1, m_family).bind(2, key);
    // The fallback covers a missing row only: a stored JSON null comes back as null.
    if (!select.next())
        return fallback;
    return nlohmann::ordered_json::parse(select.text(0).toStdString());
}

void StoredDocuments::put(const QString &key, const nlohmann::ordered_json &document)
{
    // A second put for a key replaces the whole body without merging: {"a":1} followed by {"b":2}
    // leaves {"b":2}.
    RawStatement upsert(m_store.handle(),
                        "INSERT INTO stored_documents (family, key, body) VALUES (?1, ?2, ?3) "
                        "ON CONFLICT (family, key) DO UPDATE SET body = excluded.body");
    upsert.bind(1, m_family).bind(2, key).bind(3, QString::fromStdString(document.dump()));
    upsert.run();
}

void StoredDocuments::remove(const QString &key)
{
    // An absent key matches no row, so nothing changes.
    RawStatement erase(m_store.handle(), "DELETE FROM stored_documents WHERE family = ?1 AND key = ?2");
    erase.bind(1, m_family).bind(2, key);
    erase.run();
}

std::vector<std::pair<QString, nlohmann::ordered_json>> StoredDocuments::all() const
{
    // Keys sort as text, so "10" comes before "9".
    RawStatement select(m_store.handle(),
                        "SELECT key, body FROM stored_documents WHERE family = ?1 ORDER BY key");
    select.bind(1, m_family);
    std::vector<std::pair<QString, nlohmann::ordered_json>> documents;
    while (select.next())
        documents.emplace_back(select.text(0), nlohmann::ordered_json::parse(select.text(1).toStdString()));
    return documents;
}

} // namespace quellory
