/*
 * Sends the device's time zone to the signed-in user's account when the two differ, then writes
 * the answered user into the auth state. syncTimezone watches both values, so a change in either
 * runs it again; once the written user carries the device's zone, that run stops at its first
 * check.
 */
#include "features/tasks/auxiliary/timezone_sync.h"

#include "core/api/api_request.h"
#include "core/api/api_decode.h"
#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/model/record_json.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/time/device_timezone_provider.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"

namespace quellory {

namespace {

const QString kMePath = QStringLiteral("/users/me");
const QString kUserLabel = QStringLiteral("TimezoneSync");
const QString kFailurePrefix = QStringLiteral("TimezoneSync: sync to server failed: ");

QCoro::Task<Response> patchTimezone(std::shared_ptr<HttpClient> client, QString zone)
{
    Json body = Json::object();
    body["timezone"] = zone.toStdString();
    RequestOptions options;
    options.method = HttpMethod::patch;
    options.path = kMePath;
    options.body = JsonBody{std::move(body)};
    return sendApiRequest(std::move(client), std::move(options));
}

QCoro::Task<> saveOnCore(std::weak_ptr<AuthStateCore> weak, User user)
{
    // The locked pointer keeps the core alive until the save is done. If the core is already gone,
    // the user is dropped without an error.
    if (auto core = weak.lock())
        co_await core->saveUser(std::move(user));
}

QCoro::Task<bool> syncTimezone(Ref ref)
{
    const AuthState auth = ref.watch(authStateProvider);
    const QString zone = ref.watch(deviceTimezoneProvider);
    // The sign-in check has to come first, since auth.user is dereferenced in the last one.
    if (!auth.isSignedIn() || zone.isEmpty() || auth.user->timezone == zone)
        co_return false;
    // Both are read before the wait, so afterwards ref is asked only whether it is still mounted.
    const auto sync = ref.read(timezoneSyncProvider);
    const auto writeUser = ref.read(signedInUserWriterProvider);
    std::optional<User> updated;
    try {
        updated = co_await sync->push(zone);
    } catch (...) {
        // Leaves updated empty, so the effect ends with false instead of an error.
        logLine(kFailurePrefix + exceptionMessage(std::current_exception()));
    }
    // A newer build (another user, a sign-out) decides for itself.
    if (!updated || !ref.mounted())
        co_return false;
    co_await writeUser(std::move(*updated));
    co_return true;
}

} // namespace

TimezoneSync::TimezoneSync(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

QCoro::Task<User> TimezoneSync::push(QString zone)
{
    const Response response = co_await patchTimezone(m_client, std::move(zone));
    User user = decodeApiObject(response.json(), fromJson<User>, kUserLabel);
    co_return user;
}

const Provider<std::shared_ptr<TimezoneSync>>
    timezoneSyncProvider(QStringLiteral("timezoneSyncProvider"), [](Ref &ref) {
        return std::make_shared<TimezoneSync>(ref.watch(apiClientProvider));
    });

const Provider<SignedInUserWriter> signedInUserWriterProvider(
    QStringLiteral("signedInUserWriterProvider"), [](Ref &ref) -> SignedInUserWriter {
        // Watched only for its changes: each one remakes the writer with a freshly taken core
        // handle.
        ref.watch(authStateProvider);
        std::weak_ptr<AuthStateCore> core = ref.notifier(authStateProvider).coreHandle();
        // The writer holds the core weakly, so keeping a writer around does not keep the auth
        // state alive.
        return [core](User user) { return saveOnCore(core, std::move(user)); };
    });

const FutureProvider<bool> timezoneSyncEffectProvider(QStringLiteral("timezoneSyncEffectProvider"),
                                                      syncTimezone);

} // namespace quellory
