/*
 * Gives preferences their storage keys per user and wraps the store so that its failures are
 * logged instead of reaching callers. PreferenceScope::resolve() finds the user, scopedKeyPrefix()
 * turns that into a prefix, and the scoped string functions combine it with the item key; the JSON
 * functions build on those. Without a user or a store, scoped reads give no value and scoped
 * writes do nothing. The mirror functions use plain keys with no user in them and skip writes that
 * would change nothing.
 */
#include "features/preferences/public/preference_scope.h"

#include "core/model/statistics_account.h"
#include "core/session/auth/auth_state.h"
#include "core/session/auth/auth_state_notifier.h"
#include "platform/log/log.h"

#include <stdexcept>
#include <utility>

namespace quellory {

const Provider<std::shared_ptr<PreferenceStore>> sharedPreferencesProvider(
    QStringLiteral("sharedPreferencesProvider"), [](Ref &) -> std::shared_ptr<PreferenceStore> {
        // Reading the provider as declared throws, and the helpers below turn that into a log line
        // and an empty result.
        throw std::logic_error("the preference store is not loaded yet");
    });

// Relies on isSignedIn() being true only when a user is set, since user is dereferenced without a
// test of its own.
std::optional<QString> signedInPreferenceUser(const AuthState &state)
{
    if (!state.isSignedIn() || state.user->id.isEmpty())
        return std::nullopt;
    return state.user->id;
}

namespace {

using SessionKey = std::pair<std::optional<QString>, AuthStatus>;

// Reduces the auth state to what resolve() depends on, so a watcher is rebuilt only when the id or
// the status changes.
SessionKey sessionKeyOf(const AuthState &state)
{
    std::optional<QString> user;
    if (state.user && !state.user->id.isEmpty())
        user = state.user->id;
    return {std::move(user), state.status};
}

void logWithError(const QString &head, std::exception_ptr error)
{
    logLine(head + exceptionMessage(error));
}

} // namespace

// A session with a user id gives that id. While the status is still unknown, the last active user
// from the store is used, so cached values can be read before the session is settled. Any other
// status without an id gives no scope, and so does a failure.
std::optional<QString> PreferenceScope::resolve(Ref &ref, bool watch)
{
    try {
        const SessionKey session = watch ? ref.watch(select(authStateProvider, sessionKeyOf))
                                         : sessionKeyOf(ref.read(authStateProvider));
        if (session.first)
            return session.first;
        if (session.second != AuthStatus::unknown)
            return std::nullopt;
        const auto store = ref.read(sharedPreferencesProvider);
        const auto last = store->getString(QString::fromLatin1(kLastActiveUserKey));
        if (last && !last->isEmpty())
            return last;
        return std::nullopt;
    } catch (...) {
        logWithError(QStringLiteral("[PreferenceScope] Could not resolve the scope: "), std::current_exception());
        return std::nullopt;
    }
}

// For the prefix bottom_bar_cfg_ and the user 42 this gives bottom_bar_cfg_u_42_, and the item
// enabled_order is then stored under bottom_bar_cfg_u_42_enabled_order. An empty id is refused,
// since it would give a key that belongs to no user.
std::optional<QString> scopedKeyPrefix(const QString &componentPrefix, const std::optional<QString> &scope)
{
    if (!scope || scope->isEmpty())
        return std::nullopt;
    return componentPrefix + QStringLiteral("u_") + *scope + QLatin1Char('_');
}

std::shared_ptr<PreferenceStore> preferencesStoreOrNull(Ref &ref, const QString &label)
{
    try {
        return ref.read(sharedPreferencesProvider);
    } catch (...) {
        logWithError(label + QStringLiteral(": preferences store unavailable: "), std::current_exception());
        return nullptr;
    }
}

std::optional<QString> readScopedPreferenceString(Ref &ref, const QString &itemKey, const QString &label,
                                                  const QString &componentPrefix)
{
    // Resolves with the watch flag on, so the provider that reads is rebuilt when the user
    // changes; the write below only reads the scope.
    const auto prefix = scopedKeyPrefix(componentPrefix, PreferenceScope::resolve(ref, true));
    const auto store = preferencesStoreOrNull(ref, label);
    if (!prefix || !store)
        return std::nullopt;
    try {
        return store->getString(*prefix + itemKey);
    } catch (...) {
        logWithError(label + QStringLiteral(": cache read failed: "), std::current_exception());
        return std::nullopt;
    }
}

std::optional<Json> readScopedPreferenceJson(Ref &ref, const QString &itemKey, const QString &label,
                                             const QString &componentPrefix)
{
    const auto text = readScopedPreferenceString(ref, itemKey, label, componentPrefix);
    if (!text)
        return std::nullopt;
    try {
        return parseJson(*text);
    } catch (...) {
        logWithError(label + QStringLiteral(": cache parse failed: "), std::current_exception());
        return std::nullopt;
    }
}

// Valid JSON of another kind, such as a list or a number, counts as no value, so callers can rely
// on getting an object.
std::optional<Json> readScopedPreferenceMap(Ref &ref, const QString &itemKey, const QString &label,
                                            const QString &componentPrefix)
{
    auto value = readScopedPreferenceJson(ref, itemKey, label, componentPrefix);
    if (!value || !value->is_object())
        return std::nullopt;
    return value;
}

QCoro::Task<> writeScopedPreferenceString(Ref ref, QString itemKey, QString label, QString componentPrefix,
                                          QString value)
{
    // The key is fixed before the first suspension, so a change of user while the write is under
    // way doesn't redirect the value.
    const auto prefix = scopedKeyPrefix(componentPrefix, PreferenceScope::resolve(ref, false));
    const auto store = preferencesStoreOrNull(ref, label);
    if (!prefix || !store)
        co_return;
    std::exception_ptr failure;
    try {
        co_await store->setValue(*prefix + itemKey, std::move(value));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logWithError(label + QStringLiteral(": cache write failed: "), failure);
}

QCoro::Task<> writeScopedPreferenceJson(Ref ref, QString itemKey, QString label, QString componentPrefix,
                                        Json value)
{
    co_await writeScopedPreferenceString(std::move(ref), std::move(itemKey), std::move(label),
                                         std::move(componentPrefix), dumpJsonString(value));
}

namespace detail {

// Turns a null store into an exception, so callers handle a missing store and a failing one on the
// same path.
std::shared_ptr<PreferenceStore> mirrorStore(Ref &ref)
{
    auto store = ref.read(sharedPreferencesProvider);
    if (!store)
        throw std::logic_error("no preference store");
    return store;
}

void logMirrorReadFailure(const QString &key, std::exception_ptr error)
{
    logWithError(QStringLiteral("[Preferences] Mirror read failed for ") + key + QStringLiteral(": "), error);
}

} // namespace detail

// The two callbacks are held by value in this coroutine's frame, so they stay valid while the
// write is awaited.
QCoro::Task<> writePreferenceMirror(Ref ref, QString key, MirrorTest unchanged, MirrorWrite write)
{
    std::exception_ptr failure;
    try {
        const auto store = detail::mirrorStore(ref);
        if (!unchanged(*store))
            co_await write(*store);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logWithError(QStringLiteral("[Preferences] Mirror write failed for ") + key + QStringLiteral(": "), failure);
}

QCoro::Task<> writeBoolMirror(Ref ref, QString key, bool value)
{
    // The key is copied, not moved, because the lambdas in the same call copy it too and the order
    // in which arguments are evaluated isn't fixed. An unset key compares unequal even to false,
    // so a first false is still written.
    co_await writePreferenceMirror(
        std::move(ref), key, [key, value](PreferenceStore &store) { return store.getBool(key) == value; },
        [key, value](PreferenceStore &store) { return store.setValue(key, value); });
}

bool readBoolMirror(Ref &ref, const QString &key, bool fallback)
{
    return readPreferenceMirror<bool>(ref, key, fallback,
                                      [&key](PreferenceStore &store) { return store.getBool(key); });
}

QCoro::Task<> writeStringPreference(Ref ref, QString key, QString value)
{
    co_await writePreferenceMirror(
        std::move(ref), key, [key, value](PreferenceStore &store) { return store.getString(key) == value; },
        [key, value](PreferenceStore &store) { return store.setValue(key, value); });
}

std::optional<QString> readStringPreference(Ref &ref, const QString &key)
{
    // The value type is itself optional. The outer optional is set even when the key is absent,
    // and the inner one then carries the absence.
    return readPreferenceMirror<std::optional<QString>>(
        ref, key, std::nullopt, [&key](PreferenceStore &store) -> std::optional<std::optional<QString>> {
            return store.getString(key);
        });
}

} // namespace quellory
