#include "tools/stand-in-service/user_routes.h"

#include "tools/stand-in-service/account_store.h"

namespace quellory {

void UserRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/users/me"), [this](const ServiceRequest &request) {
        return ServiceResponse::json(m_accounts.user(m_accounts.requireUser(request)));
    });
    router.add(QStringLiteral("PATCH"), QStringLiteral("/users/me"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        return ServiceResponse::json(m_accounts.updateUser(userId, request.json()));
    });
}

} // namespace quellory
