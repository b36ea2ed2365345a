#include "tools/stand-in-service/test_control_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/change_log.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/rate_limit_control.h"

namespace quellory {

namespace {

RateLimitRule ruleFrom(const nlohmann::ordered_json &body)
{
    if (!body.is_object())
        throw ServiceError(422, QStringLiteral("expected a JSON object"));
    const auto text = [&body](const char *name) {
        return QString::fromStdString(body.value(name, nlohmann::ordered_json()).is_string()
                                          ? body[name].get<std::string>()
                                          : std::string());
    };
    RateLimitRule rule;
    rule.scope = text("scope");
    rule.conflict = text("code");
    rule.method = text("method");
    rule.path = text("path");
    rule.retryAfterSeconds = body.value("retry_after", rule.retryAfterSeconds);
    rule.count = body.value("count", rule.count);
    return rule;
}

// An optional "up_to" position, as text or number.
std::optional<qint64> upToOf(const ServiceRequest &request)
{
    if (request.body.trimmed().isEmpty())
        return std::nullopt;
    const auto body = request.json();
    if (!body.is_object() || !body.contains("up_to") || body["up_to"].is_null())
        return std::nullopt;
    if (body["up_to"].is_number_unsigned())
        return body["up_to"].get<qint64>();
    if (!body["up_to"].is_string())
        throw ServiceError(422, QStringLiteral("up_to must be a position"));
    return parsePosition(QString::fromStdString(body["up_to"].get<std::string>()), QStringLiteral("up_to"));
}

} // namespace

void TestControlRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("POST"), QStringLiteral("/test-control/rate-limit"),
               [this](const ServiceRequest &request) {
                   RateLimitRule rule = ruleFrom(request.json());
                   rule.conflict.clear(); // a busy service, never a busy row
                   m_rateLimits.arm(std::move(rule));
                   return ServiceResponse::noContent();
               });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/test-control/rate-limit"),
               [this](const ServiceRequest &) {
                   m_rateLimits.clear();
                   return ServiceResponse::noContent();
               });
    router.add(QStringLiteral("POST"), QStringLiteral("/test-control/conflict"),
               [this](const ServiceRequest &request) {
                   RateLimitRule rule = ruleFrom(request.json());
                   if (rule.conflict.isEmpty())
                       throw ServiceError(422, QStringLiteral("code is required"));
                   m_rateLimits.arm(std::move(rule));
                   return ServiceResponse::noContent();
               });
    router.add(QStringLiteral("POST"), QStringLiteral("/test-control/feed-hold"),
               [this](const ServiceRequest &) {
                   m_changeLog.hold();
                   return ServiceResponse::noContent();
               });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/test-control/feed-hold"),
               [this](const ServiceRequest &) {
                   m_changeLog.release();
                   return ServiceResponse::noContent();
               });
    router.add(QStringLiteral("POST"), QStringLiteral("/test-control/prune-changes"),
               [this](const ServiceRequest &request) {
                   m_changeLog.prune(m_accounts.requireUser(request), upToOf(request));
                   return ServiceResponse::noContent();
               });
    router.add(QStringLiteral("PUT"), QStringLiteral("/test-control/version-guard"),
               [this](const ServiceRequest &request) {
                   const auto body = request.json();
                   if (!body.is_object() || !body.value("required", nlohmann::ordered_json()).is_boolean())
                       throw ServiceError(422, QStringLiteral("required must be true or false"));
                   m_entities.setVersionGuardRequired(body["required"].get<bool>());
                   return ServiceResponse::noContent();
               });
    router.add(QStringLiteral("POST"), QStringLiteral("/test-control/prune-deleted/:kind"),
               [this](const ServiceRequest &request) {
                   m_entities.pruneDeleted(request.params.value(QStringLiteral("kind")),
                                           m_accounts.requireUser(request));
                   return ServiceResponse::noContent();
               });
}

} // namespace quellory
