#pragma once

// The local preference store as the rest of the application reaches it: scoped keys (one per user,
// "<component>u_<user>_<item>") and unscoped mirrors of synced settings. Nothing here raises: every
// failure is one log line and a neutral result.

#include "core/session/preference_store.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace quellory {

struct AuthState;

// The process's loaded store; the window binds it. Read before that, it fails.
extern const Provider<std::shared_ptr<PreferenceStore>> sharedPreferencesProvider;

inline constexpr auto kLastActiveUserKey = "last_active_user_id_v1";

// The signed-in user's identifier: authenticated with a user and an access token, else none.
std::optional<QString> signedInPreferenceUser(const AuthState &state);

struct PreferenceScope {
    // The user whose keys are meant now: the session's user; while the session is still being
    // restored, the last active user of this device; otherwise none. With `watch` the calling
    // provider is rebuilt when the session's user or status changes.
    static std::optional<QString> resolve(Ref &ref, bool watch = true);
};

// "<component>u_<scope>_", or none for no scope.
std::optional<QString> scopedKeyPrefix(const QString &componentPrefix, const std::optional<QString> &scope);
std::shared_ptr<PreferenceStore> preferencesStoreOrNull(Ref &ref, const QString &label);

std::optional<QString> readScopedPreferenceString(Ref &ref, const QString &itemKey, const QString &label,
                                                  const QString &componentPrefix);
std::optional<Json> readScopedPreferenceJson(Ref &ref, const QString &itemKey, const QString &label,
                                             const QString &componentPrefix);
std::optional<Json> readScopedPreferenceMap(Ref &ref, const QString &itemKey, const QString &label,
                                            const QString &componentPrefix);
QCoro::Task<> writeScopedPreferenceString(Ref ref, QString itemKey, QString label, QString componentPrefix,
                                          QString value);
QCoro::Task<> writeScopedPreferenceJson(Ref ref, QString itemKey, QString label, QString componentPrefix,
                                        Json value);

// A mirror write: `unchanged` tells from the store whether there is nothing to write; `write` writes.
// A failure of either (a key of another type included) is logged and nothing is written.
using MirrorTest = std::function<bool(PreferenceStore &)>;
using MirrorWrite = std::function<QCoro::Task<>(PreferenceStore &)>;
QCoro::Task<> writePreferenceMirror(Ref ref, QString key, MirrorTest unchanged, MirrorWrite write);

template <class T>
T readPreferenceMirror(Ref &ref, const QString &key, T fallback,
                       const std::type_identity_t<std::function<std::optional<T>(PreferenceStore &)>> &read);

QCoro::Task<> writeBoolMirror(Ref ref, QString key, bool value);
bool readBoolMirror(Ref &ref, const QString &key, bool fallback);
QCoro::Task<> writeStringPreference(Ref ref, QString key, QString value);
std::optional<QString> readStringPreference(Ref &ref, const QString &key);

namespace detail {
std::shared_ptr<PreferenceStore> mirrorStore(Ref &ref);
void logMirrorReadFailure(const QString &key, std::exception_ptr error);
} // namespace detail

template <class T>
T readPreferenceMirror(Ref &ref, const QString &key, T fallback,
                       const std::type_identity_t<std::function<std::optional<T>(PreferenceStore &)>> &read)
{
    try {
        const auto store = detail::mirrorStore(ref);
        if (auto value = read(*store))
            return std::move(*value);
    } catch (...) {
        detail::logMirrorReadFailure(key, std::current_exception());
    }
    return fallback;
}

} // namespace quellory
