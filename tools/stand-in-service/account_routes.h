#pragma once

#include "tools/stand-in-service/service_router.h"
#include "tools/stand-in-service/sign_up_steps.h"
#include "tools/stand-in-service/stand_in_service.h"

namespace quellory {

class AccountStore;

// The account endpoints around signing in:
// POST "/auth/forgot-password" {"email"} → 202 (the same answer for unknown addresses);
// POST "/users/me/resend-verification" → 202;
// POST "/auth/<provider>/signup/code" {"pending_token", "email"} → 202;
// POST "/auth/<provider>/signup/confirm" {"pending_token", "code"} → the session with "outcome";
// GET "/users/me/sessions" (this device's marked by "X-Refresh-Token"), DELETE "/users/me/sessions/<id>",
// DELETE "/users/me/sessions"; POST "/users/me/password" {"old_password", "new_password",
// "issue_session"} → a new pair, every other session ended; POST "/users/me/delete/code" → {"sent"};
// DELETE "/users/me" {"password"} or {"code"} → the account is gone; POST "/users/me/email"
// {"password", "new_email"} → 202, the address waits in "pending_email" (the current one cancels);
// GET "/users/me/export" → the archive (AccountStore::setExportContentType changes its type);
// POST "/users/me/import" → {"imported_counts", "warnings"}.
// Sessions carry whatever "X-Sign-In-Device" the request had; the request log keeps it.
class AccountRoutes final : public EndpointFamily {
public:
    AccountRoutes(AccountStore &accounts, SignUpSteps &steps) : m_accounts(accounts), m_steps(steps) {}
    void registerRoutes(ServiceRouter &router) override;

private:
    AccountStore &m_accounts;
    SignUpSteps &m_steps;
};

} // namespace quellory
