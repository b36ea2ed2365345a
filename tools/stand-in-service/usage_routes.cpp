#include "tools/stand-in-service/usage_routes.h"

#include "tools/stand-in-service/account_store.h"

#include <QStringList>

namespace quellory {

namespace {

using Json = nlohmann::ordered_json;

bool isText(const Json &item, const char *key)
{
    return item.contains(key) && item.at(key).is_string();
}

bool isTextOrNull(const Json &item, const char *key)
{
    return item.contains(key) && (item.at(key).is_string() || item.at(key).is_null());
}

bool isEvent(const Json &item)
{
    return item.is_object() && isText(item, "event_type") && isText(item, "client_timestamp")
           && isTextOrNull(item, "entity_type") && isTextOrNull(item, "entity_id")
           && item.contains("metadata") && item.at("metadata").is_object();
}

bool isClick(const Json &item)
{
    return item.is_object() && isText(item, "link_id");
}

// The list under `key`, each item checked; throws 422 for anything else.
std::vector<Json> itemsOf(const Json &body, const char *key, int most, bool (*valid)(const Json &))
{
    if (!body.is_object() || !body.contains(key) || !body.at(key).is_array())
        throw ServiceError(422, QStringLiteral("expected {\"%1\": [...]}").arg(QLatin1String(key)));
    const Json &list = body.at(key);
    if (list.empty() || list.size() > std::size_t(most))
        throw ServiceError(422, QStringLiteral("%1 must hold 1 to %2 items").arg(QLatin1String(key)).arg(most));
    std::vector<Json> items;
    for (const Json &item : list) {
        if (!valid(item))
            throw ServiceError(422, QStringLiteral("malformed item in %1").arg(QLatin1String(key)));
        items.push_back(item);
    }
    return items;
}

Json allItems(const std::vector<UsageUpload> &uploads)
{
    Json all = Json::array();
    for (const UsageUpload &upload : uploads) {
        for (const Json &item : upload.items)
            all.push_back(item);
    }
    return all;
}

QStringList textsOf(const std::vector<UsageUpload> &uploads, const char *key)
{
    QStringList texts;
    for (const UsageUpload &upload : uploads) {
        for (const Json &item : upload.items)
            texts << QString::fromStdString(item.at(key).get<std::string>());
    }
    return texts;
}

} // namespace

QStringList UsageRecord::eventTypes() const
{
    return textsOf(eventUploads, "event_type");
}

QStringList UsageRecord::clickedLinks() const
{
    return textsOf(clickUploads, "link_id");
}

void UsageRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("POST"), QStringLiteral("/analytics/events"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        m_record.eventUploads.push_back({userId, itemsOf(request.json(), "events", kMostEvents, isEvent)});
        return ServiceResponse::json(Json::object(), 202);
    });
    router.add(QStringLiteral("POST"), QStringLiteral("/graph/clicks/batch"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        m_record.clickUploads.push_back({userId, itemsOf(request.json(), "clicks", kMostClicks, isClick)});
        return ServiceResponse::json(Json::object(), 202);
    });
    router.add(QStringLiteral("GET"), QStringLiteral("/test-control/usage"), [this](const ServiceRequest &) {
        return ServiceResponse::json(
            Json{{"events", allItems(m_record.eventUploads)}, {"clicks", allItems(m_record.clickUploads)}});
    });
}

} // namespace quellory
