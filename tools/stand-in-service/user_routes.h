#pragma once

#include "tools/stand-in-service/stand_in_service.h"

namespace quellory {

class AccountStore;

// GET "/users/me" → the signed-in user; PATCH "/users/me" changes the editable profile fields.
class UserRoutes final : public EndpointFamily {
public:
    explicit UserRoutes(AccountStore &accounts) : m_accounts(accounts) {}
    void registerRoutes(ServiceRouter &router) override;

private:
    AccountStore &m_accounts;
};

} // namespace quellory
