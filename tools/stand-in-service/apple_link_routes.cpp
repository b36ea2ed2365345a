#include "tools/stand-in-service/apple_link_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/provider_sign_ins.h"

namespace quellory {

namespace {

using nlohmann::ordered_json;

ServiceError refusal(int status, const char *reason, const QString &message)
{
    return ServiceError(status, message, ordered_json{{"reason", reason}, {"message", message.toStdString()}});
}

} // namespace

QStringList AppleLinkRoutes::connectedProviders(const QString &userId) const
{
    QStringList providers = m_providers.linkedProviders(userId);
    if (m_disconnected.contains(userId))
        providers.removeAll(QStringLiteral("apple"));
    return providers;
}

nlohmann::ordered_json AppleLinkRoutes::signInMethods(const QString &userId) const
{
    const bool password = !m_passwordless.contains(userId) && m_accounts.user(userId).value("has_password", true);
    ordered_json list = ordered_json::array();
    for (const QString &provider : connectedProviders(userId))
        list.push_back(provider.toStdString());
    return ordered_json{{"password", password}, {"providers", list}};
}

void AppleLinkRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/users/me/sign-in-methods"), [this](const ServiceRequest &request) {
        return ServiceResponse::json(signInMethods(m_accounts.requireUser(request)));
    });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/auth/apple/link"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        QStringList providers = connectedProviders(userId);
        if (!providers.contains(QStringLiteral("apple")))
            throw refusal(404, "not_connected", QStringLiteral("Apple is not connected to this account."));
        const bool password =
            !m_passwordless.contains(userId) && m_accounts.user(userId).value("has_password", true);
        providers.removeAll(QStringLiteral("apple"));
        if (!password && providers.isEmpty())
            throw refusal(409, "only_sign_in_method", QStringLiteral("Apple is the only way into this account."));
        m_disconnected.insert(userId);
        return ServiceResponse::json(signInMethods(userId));
    });
}

} // namespace quellory
