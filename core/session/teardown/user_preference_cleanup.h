#pragma once

// The sign-out clean-ups of two per-user preferences: the recent searches and the overdue alerts
// already shown. Both keep their data in the local preferences under keys that end in the user id.

#include "core/session/teardown/teardown_seams.h"

#include <memory>

namespace quellory {

class LocalPreferences;

class PreferenceRecentSearches final : public SignOutRecentSearches {
public:
    static constexpr auto keyPrefix = "search_recent_queries_";
    // Written by releases that kept one history for every user.
    static constexpr auto unscopedKey = "search_recent_queries";

    explicit PreferenceRecentSearches(std::shared_ptr<LocalPreferences> preferences);
    // Removes the user's history, then the unscoped one. A failure is logged, never thrown.
    QCoro::Task<> clearForUser(QString userId) override;

private:
    std::shared_ptr<LocalPreferences> m_preferences;
};

class PreferenceOverdueAlerts final : public SignOutOverdueAlerts {
public:
    static constexpr auto keyPrefix = "notif_alerted_overdue_";

    explicit PreferenceOverdueAlerts(std::shared_ptr<LocalPreferences> preferences);
    // Removes the user's record. A failure is logged, never thrown.
    QCoro::Task<> forgetUser(QString userId) override;

private:
    std::shared_ptr<LocalPreferences> m_preferences;
};

} // namespace quellory
