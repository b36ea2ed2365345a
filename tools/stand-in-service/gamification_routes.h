#pragma once

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/service_router.h"
#include "tools/stand-in-service/stand_in_service.h"
#include "tools/stand-in-service/stored_documents.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <map>
#include <optional>

namespace quellory {

// Each user's XP, level and earned achievements, kept in the service's database. Every completion of
// a task earns XP; a test can make the next one award more, a level-up or achievements.
class GamificationLedger {
public:
    explicit GamificationLedger(ServiceStore &store) : m_stored(store, QStringLiteral("gamification")) {}

    // The award for one completion, added to the user's progress: the "gamification" member of the
    // completion's answer.
    nlohmann::ordered_json awardCompletion(const QString &userId);
    // The reply of GET /gamification/progress.
    nlohmann::ordered_json progress(const QString &userId) const;
    // {"xp_earned"?, "leveled_up"?, "achievements"?: [keys]}: what the user's next completion awards.
    // Throws ServiceError 422 for an unknown achievement key or a mistyped member.
    void primeNextAward(const QString &userId, const nlohmann::ordered_json &award);
    // {"total_xp"?, "achievements"?: [keys]}: sets the user's progress outright.
    void setProgress(const QString &userId, const nlohmann::ordered_json &progress);

private:
    struct Account {
        qint64 totalXp = 0;
        std::map<std::string, QString> earnedAt; // achievement key -> ISO time
        std::optional<nlohmann::ordered_json> nextAward;
    };
    static void earn(Account &account, const std::string &key);
    Account load(const QString &userId) const;
    void save(const QString &userId, const Account &account);

    StoredDocuments m_stored;
};

//   GET  /gamification/progress                     → level, XP and every achievement, earned or not
//   POST /test-control/gamification/next-award      {"xp_earned"?, "leveled_up"?, "achievements"?}
//   PUT  /test-control/gamification/progress        {"total_xp"?, "achievements"?}
class GamificationRoutes final : public EndpointFamily {
public:
    GamificationRoutes(GamificationLedger &ledger, AccountStore &accounts) : m_ledger(ledger), m_accounts(accounts) {}
    void registerRoutes(ServiceRouter &router) override;

private:
    GamificationLedger &m_ledger;
    AccountStore &m_accounts;
};

} // namespace quellory
