#include "tools/stand-in-service/rate_limit_control.h"

namespace quellory {

namespace {

QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

ServiceResponse busyRow(const RateLimitRule &rule)
{
    ServiceResponse response = ServiceResponse::json(
        {{"error", "the row is busy, try again"}, {"conflict", rule.conflict.toStdString()}}, 409);
    response.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray::number(rule.retryAfterSeconds)));
    return response;
}

ServiceResponse tooManyRequests(const RateLimitRule &rule)
{
    nlohmann::ordered_json body = {{"error", "Too many requests"},
                                   {"code", "rate_limited"},
                                   {"scope", rule.scope.isEmpty()
                                                 ? nlohmann::ordered_json()
                                                 : nlohmann::ordered_json(rule.scope.toStdString())},
                                   {"retry_after", rule.retryAfterSeconds}};
    ServiceResponse response = ServiceResponse::json(body, 429);
    response.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray::number(rule.retryAfterSeconds)));
    if (!rule.scope.isEmpty())
        response.headers.append(qMakePair(QByteArray("X-RateLimit-Scope"), rule.scope.toUtf8()));
    return response;
}

} // namespace

bool requestMatches(const QString &method, const QString &path, const ServiceRequest &request)
{
    return (method.isEmpty() || method.compare(request.method, Qt::CaseInsensitive) == 0) &&
           (path.isEmpty() || withoutTrailingSlash(path) == withoutTrailingSlash(request.path));
}

bool isControlPath(const QString &path)
{
    return path == QLatin1String("/health") || path.startsWith(QLatin1String("/test-control/"));
}

void RateLimitControl::arm(RateLimitRule rule)
{
    if (rule.count < 1 || rule.retryAfterSeconds < 0)
        throw ServiceError(422, QStringLiteral("count must be positive and retry_after not negative"));
    m_rules.push_back(std::move(rule));
}

std::optional<ServiceResponse> RateLimitControl::intercept(const ServiceRequest &request)
{
    if (isControlPath(request.path))
        return std::nullopt;
    for (auto rule = m_rules.begin(); rule != m_rules.end(); ++rule) {
        if (!requestMatches(rule->method, rule->path, request))
            continue;
        ServiceResponse response = rule->conflict.isEmpty() ? tooManyRequests(*rule) : busyRow(*rule);
        if (--rule->count == 0)
            m_rules.erase(rule);
        return response;
    }
    return std::nullopt;
}

} // namespace quellory
