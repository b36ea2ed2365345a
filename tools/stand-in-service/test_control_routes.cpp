#include "tools/stand-in-service/test_control_routes.h"

#include "tools/stand-in-service/account_store.h"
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
    rule.method = text("method");
    rule.path = text("path");
    rule.retryAfterSeconds = body.value("retry_after", rule.retryAfterSeconds);
    rule.count = body.value("count", rule.count);
    return rule;
}

} // namespace

void TestControlRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("POST"), QStringLiteral("/test-control/rate-limit"),
               [this](const ServiceRequest &request) {
                   m_rateLimits.arm(ruleFrom(request.json()));
                   return ServiceResponse::noContent();
               });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/test-control/rate-limit"),
               [this](const ServiceRequest &) {
                   m_rateLimits.clear();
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
