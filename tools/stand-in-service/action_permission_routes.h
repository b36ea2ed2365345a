#pragma once

#include "tools/stand-in-service/stand_in_service.h"
#include "tools/stand-in-service/stored_documents.h"

#include <QString>

#include <map>

namespace quellory {

class AccountStore;

// The assistant's stored action permissions of the signed-in user, kept in the service's database:
//   GET    /users/me/action-permissions        → [{"action_type", "permission"}], by action type
//   PUT    /users/me/action-permissions/:type  {"permission": "always_allow" | "always_deny"}
//                                              → the stored entry; 400 for any other permission
//   DELETE /users/me/action-permissions/:type  → 204 (asking each time is the absence of an entry)
class ActionPermissionRoutes final : public EndpointFamily {
public:
    ActionPermissionRoutes(ServiceStore &store, AccountStore &accounts)
        : m_accounts(accounts), m_stored(store, QStringLiteral("action-permissions"))
    {
    }
    void registerRoutes(ServiceRouter &router) override;

    // Test set-up and checks: the account's entries, action type → permission.
    // An empty permission removes the entry.
    void setPermission(const QString &userId, const QString &actionType, const QString &permission);
    std::map<QString, QString> permissions(const QString &userId) const;

private:
    AccountStore &m_accounts;
    StoredDocuments m_stored; // by user: {action type: permission}
};

} // namespace quellory
