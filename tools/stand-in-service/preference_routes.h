#pragma once

#include "tools/stand-in-service/stand_in_service.h"
#include "tools/stand-in-service/stored_documents.h"

#include <nlohmann/json.hpp>

#include <QString>

namespace quellory {

class AccountStore;
class RealtimeEvents;

// GET "/users/me/preferences" → the account's preferences document (an empty object at first);
// PUT merges the body into it (top-level keys replace, "sidebar_config" is merged one level deep)
// and answers the whole document, then tells the account's streams "preferences_changed". Kept in
// the service's database. GET "/users/me/privacy-settings" → the account's privacy switches (an empty
// object at first); PUT merges a body of booleans into them and answers them whole.
// GET "/api/v1/app/notice" → {"notice": the notice everybody sees, or null}; no sign-in needed.
class PreferenceRoutes final : public EndpointFamily {
public:
    PreferenceRoutes(ServiceStore &store, AccountStore &accounts, RealtimeEvents &realtime)
        : m_accounts(accounts), m_realtime(realtime), m_documents(store, QStringLiteral("preferences")),
          m_privacy(store, QStringLiteral("privacy-settings"))
    {
    }
    void registerRoutes(ServiceRouter &router) override;

    // Test set-up: the account's whole document, or none yet.
    void setDocument(const QString &userId, const nlohmann::ordered_json &document)
    {
        m_documents.put(userId, document);
    }
    nlohmann::ordered_json document(const QString &userId) const { return m_documents.value(userId); }
    // Test set-up: the published notice (null for none).
    void setNotice(nlohmann::ordered_json notice);

private:
    AccountStore &m_accounts;
    RealtimeEvents &m_realtime;
    StoredDocuments m_documents;
    StoredDocuments m_privacy;
    nlohmann::ordered_json m_notice = nullptr;
};

} // namespace quellory
