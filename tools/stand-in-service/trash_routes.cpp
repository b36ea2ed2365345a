#include "tools/stand-in-service/trash_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/entity_routes.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/service_router.h"

#include <QDateTime>

#include <array>
#include <optional>
#include <utility>

namespace quellory {

namespace {

using nlohmann::ordered_json;

// The kinds that go to the trash: their collection and the word the trash names them by.
constexpr std::array trashKinds = {
    std::pair{"tasks", "task"},   std::pair{"notes", "note"},
    std::pair{"people", "person"}, std::pair{"organizations", "organization"},
    std::pair{"tags", "tag"},     std::pair{"projects", "project"},
    std::pair{"goals", "goal"},   std::pair{"habits", "habit"},
};

std::optional<QString> wordOf(const QString &collection)
{
    for (const auto &[kind, word] : trashKinds) {
        if (collection == QLatin1String(kind))
            return QString::fromLatin1(word);
    }
    return std::nullopt;
}

std::optional<QString> collectionOf(const QString &word)
{
    for (const auto &[kind, name] : trashKinds) {
        if (word == QLatin1String(name))
            return QString::fromLatin1(kind);
    }
    return std::nullopt;
}

ordered_json titleOf(const ordered_json &data)
{
    for (const char *key : {"title", "name"}) {
        if (data.is_object() && data.contains(key) && data[key].is_string())
            return data[key];
    }
    return nullptr;
}

QString purgeTime(const QString &deletedAt)
{
    const QDateTime deleted = QDateTime::fromString(deletedAt, Qt::ISODateWithMs);
    return deleted.addDays(TrashRoutes::kKeptDays).toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

void TrashRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/trash"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        const int limit = limitOf(request);
        ordered_json items = ordered_json::array();
        for (const EntityStore::TrashedRow &row : m_entities.trashed(userId)) {
            const auto word = wordOf(row.kind);
            if (!word)
                continue;
            if (int(items.size()) == limit)
                break;
            items.push_back({{"entity_type", word->toStdString()},
                             {"id", row.id.toStdString()},
                             {"title", titleOf(row.data)},
                             {"deleted_at", row.deletedAt.toStdString()},
                             {"purge_at", purgeTime(row.deletedAt).toStdString()}});
        }
        return ServiceResponse::json({{"items", items}});
    });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/trash/:kind/:id"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        const auto collection = collectionOf(request.params.value(QStringLiteral("kind")));
        if (!collection || !m_entities.purge(*collection, userId, request.params.value(QStringLiteral("id"))))
            throw ServiceError(404, QStringLiteral("not in the trash"));
        return ServiceResponse::noContent();
    });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/trash"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        int deleted = 0;
        for (const EntityStore::TrashedRow &row : m_entities.trashed(userId)) {
            if (wordOf(row.kind) && m_entities.purge(row.kind, userId, row.id))
                ++deleted;
        }
        return ServiceResponse::json({{"deleted", deleted}});
    });
    // Tags restore with their links (TagRoutes).
    for (const char *collection : {"notes", "people", "organizations"}) {
        const QString kind = QString::fromLatin1(collection);
        router.add(QStringLiteral("POST"), QLatin1Char('/') + kind + QStringLiteral("/:id/restore"),
                   [this, kind](const ServiceRequest &request) {
                       const QString userId = m_accounts.requireUser(request);
                       return ServiceResponse::json(
                           m_entities.restore(kind, userId, request.params.value(QStringLiteral("id"))));
                   });
    }
}

} // namespace quellory
