/*
 * Removes a signed-out user's recent searches and overdue-alert record from the local preferences.
 * Each class hands its work to a free coroutine that catches and logs whatever the removal throws,
 * so sign-out carries on.
 */
#include "core/session/teardown/user_preference_cleanup.h"

#include "core/session/local_preferences.h"
#include "platform/log/log.h"

#include <exception>

namespace quellory {

namespace {

// The parameters are taken by value, so the coroutine's frame keeps the preferences and the user
// id alive even if the calling object is destroyed during a removal.
QCoro::Task<> removeRecentSearches(std::shared_ptr<LocalPreferences> preferences, QString userId)
{
    std::exception_ptr failure;
    try {
        // For user "u1" this removes "search_recent_queries_u1"; other users' histories stay.
        co_await preferences->remove(QLatin1String(PreferenceRecentSearches::keyPrefix) + userId);
        co_await preferences->remove(QLatin1String(PreferenceRecentSearches::unscopedKey));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logLine(QStringLiteral("[RecentSearches] Failed to clear persisted history: ") +
                exceptionMessage(failure));
}

QCoro::Task<> removeOverdueAlerts(std::shared_ptr<LocalPreferences> preferences, QString userId)
{
    std::exception_ptr failure;
    try {
        // The key for user "u1" is "notif_alerted_overdue_u1".
        co_await preferences->remove(QLatin1String(PreferenceOverdueAlerts::keyPrefix) + userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logLine(QStringLiteral("[OverdueAlertStore] Failed to forget: ") + exceptionMessage(failure));
}

} // namespace

PreferenceRecentSearches::PreferenceRecentSearches(std::shared_ptr<LocalPreferences> preferences)
    : m_preferences(std::move(preferences))
{
}

QCoro::Task<> PreferenceRecentSearches::clearForUser(QString userId)
{
    // Not a coroutine itself: it only passes on the task, which uses nothing of this object once
    // started.
    return removeRecentSearches(m_preferences, std::move(userId));
}

PreferenceOverdueAlerts::PreferenceOverdueAlerts(std::shared_ptr<LocalPreferences> preferences)
    : m_preferences(std::move(preferences))
{
}

QCoro::Task<> PreferenceOverdueAlerts::forgetUser(QString userId)
{
    return removeOverdueAlerts(m_preferences, std::move(userId));
}

} // namespace quellory
