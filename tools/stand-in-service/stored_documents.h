#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <utility>
#include <vector>

namespace quellory {

class ServiceStore;

// JSON documents by key for one family of routes (a user's preferences, their assistant chats ...),
// all in one table of the service's database. Each put is written through before it returns, so what
// a route answered survives a restart or a kill of the service.
class StoredDocuments {
public:
    StoredDocuments(ServiceStore &store, QString family);

    // The stored document, or `fallback` when there is none.
    nlohmann::ordered_json
    value(const QString &key,
          const nlohmann::ordered_json &fallback = nlohmann::ordered_json::object()) const;
    void put(const QString &key, const nlohmann::ordered_json &document);
    void remove(const QString &key);
    // Every document of the family, by key.
    std::vector<std::pair<QString, nlohmann::ordered_json>> all() const;

private:
    ServiceStore &m_store;
    QString m_family;
};

} // namespace quellory
