#include "tools/stand-in-service/push_device_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/realtime_events.h"

namespace quellory {

namespace {

using nlohmann::ordered_json;

QString requiredText(const ordered_json &body, const char *name)
{
    if (!body.is_object() || !body.contains(name) || !body[name].is_string() || body[name].get<std::string>().empty())
        throw ServiceError(422, QStringLiteral("%1 is required").arg(QLatin1String(name)));
    return QString::fromStdString(body[name].get<std::string>());
}

} // namespace

void PushDeviceRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("POST"), QStringLiteral("/users/me/devices"), [this](const ServiceRequest &request) {
        m_accounts.requireUser(request);
        const QString token = requiredText(request.json(), "token");
        if (!m_tokens.contains(token))
            m_tokens.append(token);
        return ServiceResponse::json(ordered_json{{"push_delivery", m_pushDelivery}});
    });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/users/me/devices"), [this](const ServiceRequest &request) {
        m_accounts.requireUser(request);
        m_tokens.removeAll(requiredText(request.json(), "token"));
        return ServiceResponse::noContent();
    });
    router.add(QStringLiteral("POST"), QStringLiteral("/test-control/push-delivery"),
               [this](const ServiceRequest &request) {
                   const ordered_json body = request.json();
                   if (!body.is_object() || !body.contains("push_delivery") || !body["push_delivery"].is_boolean())
                       throw ServiceError(422, QStringLiteral("push_delivery must be a boolean"));
                   m_pushDelivery = body["push_delivery"].get<bool>();
                   return ServiceResponse::noContent();
               });
    router.add(QStringLiteral("POST"), QStringLiteral("/test-control/realtime"), [this](const ServiceRequest &request) {
        const ordered_json body = request.json();
        const QString user = requiredText(body, "user_id");
        if (!body.contains("event") || !body["event"].is_object())
            throw ServiceError(422, QStringLiteral("event must be an object"));
        m_realtime.publish(user, body["event"]);
        return ServiceResponse::noContent();
    });
}

} // namespace quellory
