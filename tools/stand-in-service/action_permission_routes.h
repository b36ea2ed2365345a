#pragma once

#include "tools/stand-in-service/stand_in_service.h"

#include <QString>

#include <map>

namespace quellory {

class AccountStore;

// The assistant's stored action permissions of the signed-in user, kept in memory for the run:
//   GET    /users/me/action-permissions        → [{"action_type", "permission"}], by action type
//   PUT    /users/me/action-permissions/:type  {"permission": "always_allow" | "always_deny"}
//                                              → the stored entry; 400 for any other permission
//   DELETE /users/me/action-permissions/:type  → 204 (asking each time is the absence of an entry)
class ActionPermissionRoutes final : public EndpointFamily {
public:
    explicit ActionPermissionRoutes(AccountStore &accounts) : m_accounts(accounts) {}
    void registerRoutes(ServiceRouter &router) override;

    // Test set-up and checks: the account's entries, action type → permission.
    void setPermission(const QString &userId, const QString &actionType, const QString &permission)
    {
        m_permissions[userId][actionType] = permission;
    }
    std::map<QString, QString> permissions(const QString &userId) const;

private:
    AccountStore &m_accounts;
    std::map<QString, std::map<QString, QString>> m_permissions;
};

} // namespace quellory
