#pragma once

#include "tools/stand-in-service/stand_in_service.h"

#include <QSet>
#include <QString>

namespace quellory {

class AccountStore;
class ProviderSignIns;

// The account's ways in: GET "/users/me/sign-in-methods" → {"password", "providers"}, the
// providers linked to the account less those disconnected here.
// Disconnecting Apple from the signed-in account:
// DELETE "/auth/apple/link" → the sign-in methods without Apple. 404 "not_connected" when Apple is
// not linked to the account; 409 "only_sign_in_method" when Apple is the account's only way in (no
// password, no other provider).
class AppleLinkRoutes final : public EndpointFamily {
public:
    AppleLinkRoutes(AccountStore &accounts, ProviderSignIns &providers) : m_accounts(accounts), m_providers(providers)
    {
    }
    void registerRoutes(ServiceRouter &router) override;

    // Accounts made by a provider sign-in have no usable password, which the account store does not
    // record: such an account counts as having none here.
    void markPasswordless(const QString &userId) { m_passwordless.insert(userId); }
    // The providers still linked to the user once the disconnects made here are taken off.
    QStringList connectedProviders(const QString &userId) const;

private:
    // {"password", "providers"} of the user now.
    nlohmann::ordered_json signInMethods(const QString &userId) const;

    AccountStore &m_accounts;
    ProviderSignIns &m_providers;
    QSet<QString> m_disconnected; // user ids whose Apple link was removed
    QSet<QString> m_passwordless;
};

} // namespace quellory
