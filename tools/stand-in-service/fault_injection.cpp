/*
 * Keeps a list of armed fault rules and hands them out to matching requests, one hit at a time. A
 * rule arrives as JSON through the control route, is read by the helpers here and joins the end of
 * the list once arm() accepts it. take() picks the fault and counts it down; carrying it out is
 * left to the caller, which records it through noteHit(). Rules and hits are kept apart, so
 * disarming does not erase the account of what was applied.
 */
#include "tools/stand-in-service/fault_injection.h"

#include "tools/stand-in-service/rate_limit_control.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace quellory {

namespace {

// One table serves kindOf(), its error text and nameOf(), so a name and its kind translate the
// same both ways. The array size is fixed: a new kind needs its row here and the size raised with
// it.
constexpr std::array<std::pair<const char *, FaultKind>, 10> kKindNames = {{
    {"drop_before_apply", FaultKind::DropBeforeApply},
    {"drop_after_apply", FaultKind::DropAfterApply},
    {"unavailable", FaultKind::Unavailable},
    {"delay", FaultKind::Delay},
    {"not_http", FaultKind::NotHttp},
    {"request_timeout", FaultKind::RequestTimeout},
    {"bad_request", FaultKind::BadRequest},
    {"delivered_twice", FaultKind::DeliveredTwice},
    {"repeated_feed_page", FaultKind::RepeatedFeedPage},
    {"missing_route", FaultKind::MissingRoute},
}};

// Long enough for any client time-out a test would set, short enough not to hang a run.
constexpr std::chrono::milliseconds kLongestDelay{60'000};

// A missing, null or non-text kind skips the search and gets the same 422 as an unknown name.
FaultKind kindOf(const nlohmann::ordered_json &value)
{
    if (value.is_string()) {
        for (const auto &[name, kind] : kKindNames) {
            if (value.get<std::string>() == name)
                return kind;
        }
    }
    QStringList names;
    for (const auto &[name, kind] : kKindNames)
        names << QLatin1String(name);
    throw ServiceError(422, QStringLiteral("kind must be one of ") + names.join(QStringLiteral(", ")));
}

// Absent and null both give an empty string, which a rule takes as "any method" or "any path".
QString textOf(const nlohmann::ordered_json &body, const char *name)
{
    const auto value = body.value(name, nlohmann::ordered_json());
    if (value.is_null())
        return {};
    if (!value.is_string())
        throw ServiceError(422, QStringLiteral("%1 must be text").arg(QLatin1String(name)));
    return QString::fromStdString(value.get<std::string>());
}

std::optional<qint64> integerOf(const nlohmann::ordered_json &body, const char *name)
{
    const auto value = body.value(name, nlohmann::ordered_json());
    if (value.is_null())
        return std::nullopt;
    // The test is on the JSON type, so 2 passes while 2.0 and a quoted "2" are refused.
    if (!value.is_number_integer())
        throw ServiceError(422, QStringLiteral("%1 must be a whole number").arg(QLatin1String(name)));
    return value.get<qint64>();
}

FaultRule ruleFrom(const nlohmann::ordered_json &body)
{
    if (!body.is_object())
        throw ServiceError(422, QStringLiteral("expected a JSON object"));
    FaultRule rule;
    rule.kind = kindOf(body.value("kind", nlohmann::ordered_json()));
    rule.method = textOf(body, "method");
    rule.path = textOf(body, "path");
    // The range is checked on the 64-bit value before it is narrowed: 4294967297 would otherwise
    // become a count of 1.
    const qint64 count = integerOf(body, "count").value_or(1);
    if (count < 0 || count > std::numeric_limits<int>::max())
        throw ServiceError(422, QStringLiteral("count must not be negative"));
    rule.count = int(count);
    if (const auto retryAfter = integerOf(body, "retry_after")) {
        if (*retryAfter < 0 || *retryAfter > std::numeric_limits<int>::max())
            throw ServiceError(422, QStringLiteral("retry_after must not be negative"));
        rule.retryAfterSeconds = int(*retryAfter);
    }
    // An absent delay_ms becomes 0, which arm() refuses for a Delay rule but accepts for the other
    // kinds.
    rule.delay = std::chrono::milliseconds(integerOf(body, "delay_ms").value_or(0));
    return rule;
}

} // namespace

// Checks come before the push, so a refused rule leaves the list as it was. A rule built in code,
// without the route, meets them too. Both ends of the delay range are allowed: 60000 ms passes,
// 60001 does not.
void FaultInjection::arm(FaultRule rule)
{
    if (rule.count < 0)
        throw ServiceError(422, QStringLiteral("count must not be negative"));
    if (rule.kind == FaultKind::Delay && (rule.delay.count() < 1 || rule.delay > kLongestDelay))
        throw ServiceError(422,
                           QStringLiteral("delay_ms must be between 1 and %1").arg(kLongestDelay.count()));
    if (rule.retryAfterSeconds && *rule.retryAfterSeconds < 0)
        throw ServiceError(422, QStringLiteral("retry_after must not be negative"));
    m_rules.push_back(std::move(rule));
}

std::optional<FaultRule> FaultInjection::take(const ServiceRequest &request)
{
    // Control requests neither meet a fault nor use one up; otherwise a rule for any path could
    // swallow the DELETE meant to disarm it.
    if (isControlPath(request.path))
        return std::nullopt;
    // The earliest armed match wins, so a rule with count 0 hides later rules for the same
    // requests until the list is cleared.
    for (auto rule = m_rules.begin(); rule != m_rules.end(); ++rule) {
        if (!requestMatches(rule->method, rule->path, request))
            continue;
        // Copied first, because the erase below destroys the rule. With count 2, the first hit
        // leaves 1 and the second reaches 0 and removes it; a count that starts at 0 is not
        // decremented, so that rule stays.
        FaultRule hit = *rule;
        if (rule->count > 0 && --rule->count == 0)
            m_rules.erase(rule);
        return hit;
    }
    return std::nullopt;
}

void FaultInjection::noteHit(FaultKind kind, const ServiceRequest &request)
{
    m_hits.push_back(FaultHit{kind, request.method, request.path});
}

int FaultInjection::hitCount(FaultKind kind) const
{
    return int(std::count_if(m_hits.begin(), m_hits.end(), [kind](const FaultHit &hit) { return hit.kind == kind; }));
}

const char *FaultInjection::nameOf(FaultKind kind)
{
    for (const auto &[name, each] : kKindNames) {
        if (each == kind)
            return name;
    }
    return "unknown";
}

ServiceResponse FaultInjection::unavailable(const FaultRule &rule)
{
    ServiceResponse response =
        ServiceResponse::json({{"error", "Service unavailable"}, {"code", "unavailable"}}, 503);
    // Tests whether a value was given, not whether it is non-zero: a retry_after of 0 still sends
    // the header.
    if (rule.retryAfterSeconds)
        response.headers.append(
            qMakePair(QByteArray("Retry-After"), QByteArray::number(*rule.retryAfterSeconds)));
    return response;
}

void FaultInjectionRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("POST"), QStringLiteral("/test-control/fault"),
               [this](const ServiceRequest &request) {
                   m_faults.arm(ruleFrom(request.json()));
                   return ServiceResponse::noContent();
               });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/test-control/fault"),
               [this](const ServiceRequest &) {
                   m_faults.clear();
                   return ServiceResponse::noContent();
               });
}

} // namespace quellory
