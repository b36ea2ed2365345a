#pragma once

// The per-user list of queries the user searched for and then acted on, offered as quick find's
// "Recent" chips: newest first, trimmed, no two equal ignoring case, at most six.

#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class LocalPreferences;

inline constexpr int kRecentSearchesLimit = 6;

// The single list an older release kept for everybody on the device.
inline constexpr auto kLegacyRecentSearchesKey = "search_recent_queries";

// "search_recent_queries_" + the user's identifier.
QString recentSearchesStorageKey(const QString &userId);

// `list` with `query` (trimmed) in front, its case-insensitive duplicates gone, cut to the limit.
// A query that trims to nothing leaves `list` as it is.
QStringList withRecentQuery(QStringList list, const QString &query);

// Who used the device last before this session began; the older device-wide list holds their searches.
using LastActiveUserReader = std::function<QCoro::Task<std::optional<QString>>()>;

class RecentSearches : public Notifier<QStringList> {
public:
    // Watches the auth state and the preferences; starts a load for the signed-in user and answers
    // an empty list.
    QStringList build(Ref &ref) override;

    // Carries the older device-wide list over, then publishes the user's stored list unless empty.
    // The older list goes to `userId` only when that user was the last active one on the device (it
    // holds that user's searches) and has no list of their own; otherwise it is dropped. Never throws.
    QCoro::Task<> load(QString userId);
    // Publishes the list with `query` added, then stores it for the signed-in user. Never throws.
    QCoro::Task<> add(QString query);
    // Publishes the empty list, then removes the signed-in user's key. Never throws.
    QCoro::Task<> clear();

    // Sign-out teardown: removes the user's key and the older device-wide key. Never throws.
    static QCoro::Task<> clearPersistedHistory(std::shared_ptr<LocalPreferences> preferences, QString userId);

private:
    std::shared_ptr<LocalPreferences> m_preferences;
    std::optional<QString> m_userId;
    LastActiveUserReader m_lastActiveUser;
    ProviderAliveToken m_buildGuard;
};

// Empty by default: the load reads "last_active_user_id_v1" itself. The entity cache rewrites that
// marker as soon as a user's cache opens, so start-up should provide the value it read before
// restoring the cache scope.
extern const Provider<LastActiveUserReader> lastActiveUserBeforeSessionProvider;

// Kept for the life of the application; rebuilt (empty, then re-read) on every auth state change.
extern const NotifierProvider<RecentSearches> recentSearchesProvider;

} // namespace quellory
