#include "tools/stand-in-service/preference_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/realtime_events.h"

namespace quellory {

namespace {

constexpr auto kPath = "/users/me/preferences";
constexpr auto kSidebarConfig = "sidebar_config";
constexpr auto kPrivacyPath = "/users/me/privacy-settings";

} // namespace

void PreferenceRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("GET"), QString::fromLatin1(kPath), [this](const ServiceRequest &request) {
        return ServiceResponse::json(m_documents.value(m_accounts.requireUser(request)));
    });
    router.add(QStringLiteral("PUT"), QString::fromLatin1(kPath), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        const nlohmann::ordered_json patch = request.json();
        if (!patch.is_object())
            return ServiceResponse::error(400, QStringLiteral("the preferences patch must be a JSON object"));
        nlohmann::ordered_json document = m_documents.value(userId);
        for (const auto &[key, value] : patch.items()) {
            nlohmann::ordered_json &current = document[key];
            if (key == kSidebarConfig && current.is_object() && value.is_object()) {
                for (const auto &[entry, entryValue] : value.items())
                    current[entry] = entryValue;
            } else {
                current = value;
            }
        }
        m_documents.put(userId, document);
        m_realtime.publish(userId, nlohmann::ordered_json{{"type", "preferences_changed"}});
        return ServiceResponse::json(document);
    });
    router.add(QStringLiteral("GET"), QStringLiteral("/api/v1/app/notice"), [this](const ServiceRequest &) {
        return ServiceResponse::json(nlohmann::ordered_json{{"notice", m_notice}});
    });
    router.add(QStringLiteral("GET"), QString::fromLatin1(kPrivacyPath),
               [this](const ServiceRequest &request) {
                   return ServiceResponse::json(m_privacy.value(m_accounts.requireUser(request)));
               });
    router.add(QStringLiteral("PUT"), QString::fromLatin1(kPrivacyPath), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        const nlohmann::ordered_json patch = request.json();
        if (!patch.is_object())
            return ServiceResponse::error(400, QStringLiteral("the privacy settings must be a JSON object"));
        for (const auto &[key, value] : patch.items()) {
            if (!value.is_boolean())
                return ServiceResponse::error(400, QStringLiteral("privacy settings are booleans"));
        }
        nlohmann::ordered_json settings = m_privacy.value(userId);
        for (const auto &[key, value] : patch.items())
            settings[key] = value;
        m_privacy.put(userId, settings);
        return ServiceResponse::json(settings);
    });
}

void PreferenceRoutes::setNotice(nlohmann::ordered_json notice)
{
    m_notice = std::move(notice);
}

} // namespace quellory
