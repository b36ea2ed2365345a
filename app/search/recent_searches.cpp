/*
 * Keeps the signed-in user's recent queries in memory as notifier state and mirrors them to local
 * preferences under a key of their own. build() answers an empty list and queues load(), which
 * first settles the older shared list and then publishes what is stored. add() and clear() change
 * the visible state first and the storage second, so a storage failure is logged and leaves the
 * new state in place. The coroutines work from local copies of the members they need, because a
 * rebuild can replace those members while they wait.
 */
#include "app/search/recent_searches.h"

#include "app/router/auth_user_id.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/local_preferences.h"
#include "core/store/cache_boot_scope.h"
#include "core/types/small_helpers.h"
#include "platform/log/log.h"

#include <exception>
#include <utility>

namespace quellory {

namespace {

const QString kLegacyKey = QString::fromLatin1(kLegacyRecentSearchesKey);
const QString kLoadFailed = QStringLiteral("[RecentSearches] Failed to load from storage: ");
const QString kPersistFailed = QStringLiteral("[RecentSearches] Failed to persist search: ");
const QString kClearFailed = QStringLiteral("[RecentSearches] Failed to clear preferences: ");
const QString kTeardownFailed = QStringLiteral("[RecentSearches] Failed to clear persisted history: ");

void logFailure(const QString &prefix, const std::exception_ptr &error)
{
    logLine(prefix + exceptionMessage(error));
}

// No stored value gives an empty list, and so does a value that QVariant cannot turn into a string
// list.
QStringList listOf(const std::optional<QVariant> &stored)
{
    return stored ? stored->toStringList() : QStringList();
}

// Moves the older device-wide list to `userId` when it belongs to them, and removes it either way.
QCoro::Task<std::optional<QString>> lastActiveUser(std::shared_ptr<LocalPreferences> preferences,
                                                   LastActiveUserReader reader)
{
    // A supplied reader has the final say: when it answers none, the stored marker is not
    // consulted and the older list counts as nobody's.
    if (reader) {
        std::optional<QString> provided = co_await reader();
        co_return provided;
    }
    const std::optional<QVariant> marker =
        co_await preferences->get(QString::fromLatin1(CacheBootScope::lastActiveUserKey));
    co_return marker ? std::optional<QString>(marker->toString()) : std::nullopt;
}

QCoro::Task<> carryOverLegacyList(std::shared_ptr<LocalPreferences> preferences, QString userId,
                                  LastActiveUserReader reader)
{
    const std::optional<QVariant> legacy = co_await preferences->get(kLegacyKey);
    if (!legacy)
        co_return;
    const QStringList legacyList = legacy->toStringList();
    const std::optional<QString> owner = co_await lastActiveUser(preferences, std::move(reader));
    // An unknown owner is an empty optional, which never equals a user id, so a list without a
    // known owner is not handed to anyone.
    const bool belongsToUser = owner == userId;
    const QString userKey = recentSearchesStorageKey(userId);
    const std::optional<QVariant> own = co_await preferences->get(userKey);
    // An own list that is stored but empty still counts as present and is not overwritten. The
    // write comes before the removal below: if it throws, the older key survives and the next load
    // can try again.
    if (belongsToUser && !own && !legacyList.isEmpty())
        co_await preferences->set(userKey, QVariant(legacyList));
    co_await preferences->remove(kLegacyKey);
}

} // namespace

// The trailing underscore keeps this key distinct from the older shared key, whatever the user id
// is.
QString recentSearchesStorageKey(const QString &userId)
{
    return QStringLiteral("search_recent_queries_") + userId;
}

QStringList withRecentQuery(QStringList list, const QString &query)
{
    const QString trimmed = trimText(query);
    if (trimmed.isEmpty())
        return list;
    // Duplicates go before the new entry is put in front, otherwise the new entry would be removed
    // as its own match. With a, b, c, d, e, f stored, " C " gives C, a, b, d, e, f in the newest
    // spelling, while "g" gives g, a, b, c, d, e and drops f.
    list.removeIf([&](const QString &entry) { return entry.compare(trimmed, Qt::CaseInsensitive) == 0; });
    list.prepend(trimmed);
    if (list.size() > kRecentSearchesLimit)
        list.resize(kRecentSearchesLimit);
    return list;
}

QStringList RecentSearches::build(Ref &ref)
{
    const AuthState auth = ref.watch(authStateProvider);
    m_preferences = ref.watch(sessionPreferencesProvider);
    m_lastActiveUser = ref.watch(lastActiveUserBeforeSessionProvider);
    // Without a user id no load is queued, and add() and clear() then change only the list in
    // memory.
    m_userId = auth.isSignedIn() ? authUserId(auth) : std::nullopt;
    m_buildGuard = ref.aliveToken();
    if (m_userId) {
        // After the build: a load that finishes at once must not publish while the build runs.
        ref.scheduler().microtask([this, guard = m_buildGuard, userId = *m_userId] {
            if (guard)
                load(userId);
        });
    }
    return {};
}

QCoro::Task<> RecentSearches::load(QString userId)
{
    // Taken before the first wait, so the check below concerns the build this load was started for
    // and not a later one.
    const auto guard = m_buildGuard;
    auto preferences = m_preferences;
    auto reader = m_lastActiveUser;
    if (!preferences)
        co_return;
    std::exception_ptr failure;
    try {
        // Must finish before the read below, which then already sees a list that was just carried
        // over. If it throws, the read is skipped and the failure is logged.
        co_await carryOverLegacyList(preferences, userId, std::move(reader));
        const QStringList stored = listOf(co_await preferences->get(recentSearchesStorageKey(userId)));
        // An empty result needs no publishing, since build() has already answered an empty list.
        if (guard && !stored.isEmpty())
            setState(stored);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logFailure(kLoadFailed, failure);
}

QCoro::Task<> RecentSearches::add(QString query)
{
    if (trimText(query).isEmpty())
        co_return;
    const QStringList next = withRecentQuery(state(), query);
    setState(next);
    auto preferences = m_preferences;
    if (!preferences || !m_userId)
        co_return;
    // The key is fixed before the wait, so the write goes to the user who was signed in when the
    // query was added.
    const QString key = recentSearchesStorageKey(*m_userId);
    std::exception_ptr failure;
    try {
        co_await preferences->set(key, QVariant(next));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logFailure(kPersistFailed, failure);
}

QCoro::Task<> RecentSearches::clear()
{
    setState({});
    auto preferences = m_preferences;
    if (!preferences || !m_userId)
        co_return;
    const QString key = recentSearchesStorageKey(*m_userId);
    std::exception_ptr failure;
    try {
        co_await preferences->remove(key);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logFailure(kClearFailed, failure);
}

// Static, with everything passed in, so it needs no live notifier and leaves any published list
// untouched.
QCoro::Task<> RecentSearches::clearPersistedHistory(std::shared_ptr<LocalPreferences> preferences,
                                                    QString userId)
{
    if (!preferences)
        co_return;
    std::exception_ptr failure;
    try {
        co_await preferences->remove(recentSearchesStorageKey(userId));
        co_await preferences->remove(kLegacyKey);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logFailure(kTeardownFailed, failure);
}

// The default is an empty function, which lastActiveUser() tests for before it falls back to the
// stored marker.
const Provider<LastActiveUserReader> lastActiveUserBeforeSessionProvider(
    QStringLiteral("lastActiveUserBeforeSessionProvider"), [](Ref &) { return LastActiveUserReader(); },
    KeepAlive::yes);

const NotifierProvider<RecentSearches> recentSearchesProvider(QStringLiteral("recentSearchesProvider"),
                                                              KeepAlive::yes);

} // namespace quellory
