#pragma once

// A container with the preference store in memory, a scripted service and an auth state the test
// sets; PUTs can be made to land in the outbox as an offline device's would.

#include "core/api/api_providers.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/session/preference_store.h"
#include "core/sync/wiring/sync_overrides.h"
#include "features/preferences/public/preference_scope.h"
#include "features/preferences/public/server_preferences.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "platform/http/interceptor.h"
#include "platform/log/log.h"
#include "platform/providers/provider_container.h"
#include "tests/features/tasks/auxiliary/auxiliary_test_support.h"
#include "tests/support/run_task.h"

#include <memory>

namespace quellory::testing {

// Answers every PUT as the offline-queue hand-off does while the device is offline: one it may
// queue is reported queued, one it may not fails to connect.
class OfflinePuts final : public Interceptor {
public:
    bool offline = false;
    int queued = 0; // writes the outbox would replay later
    QCoro::Task<RequestResult> onRequest(RequestOptions options) override
    {
        if (!offline || options.method != HttpMethod::put)
            co_return Next<RequestOptions>{std::move(options)};
        if (!isQueueableRequest(options))
            co_return Reject(HttpError(HttpErrorKind::connectionError, QStringLiteral("offline"), options));
        ++queued;
        HttpError failure(HttpErrorKind::unknown, offlineQueuedMessage(), options);
        failure.setInner(std::make_exception_ptr(OfflineQueuedFailure()));
        co_return Reject(std::move(failure));
    }
};

inline const QString kPrefsPath = QStringLiteral("/users/me/preferences");

struct PreferencesFixture {
    VirtualScheduler scheduler;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<OfflinePuts> offlinePuts = std::make_shared<OfflinePuts>();
    std::shared_ptr<HttpClient> client = makeClient();
    std::shared_ptr<PreferenceStore> store = std::make_shared<PreferenceStore>();
    std::unique_ptr<ProviderContainer> container = makeContainer({});
    LogCapture log;

    std::shared_ptr<HttpClient> makeClient()
    {
        auto made = std::make_shared<HttpClient>(transport);
        made->addInterceptor(offlinePuts);
        return made;
    }

    std::unique_ptr<ProviderContainer> makeContainer(std::vector<Override> extra)
    {
        std::vector<Override> overrides{fakeAuthOverride(), apiClientProvider.overrideWithValue(client),
                                        sharedPreferencesProvider.overrideWithValue(store),
                                        offlineQueueServiceProvider.overrideWithValue(nullptr)};
        for (auto &override : extra)
            overrides.push_back(std::move(override));
        return std::make_unique<ProviderContainer>(scheduler, std::move(overrides));
    }

    void signIn(const QString &id) { setAuth(*container, signedInAs(testUser(id))); }
    void signOut() { setAuth(*container, AuthState::signedOut()); }

    // The service's document: every GET answers it, every PUT merges into it and answers it whole.
    Json serverDocument = Json::object();
    bool refusePuts = false;
    bool holdPuts = false;
    void serveDocument()
    {
        transport->setHandler([this](const RequestOptions &request) {
            if (request.method == HttpMethod::get && request.path == kPrefsPath)
                return FakeTransport::Answer::json(serverDocument);
            if (request.method == HttpMethod::put && request.path == kPrefsPath) {
                if (refusePuts)
                    return FakeTransport::Answer::json(Json{{"error", "nope"}}, 500);
                serverDocument = mergePreferencePatch(serverDocument, std::get<JsonBody>(request.body).value);
                FakeTransport::Answer answer = FakeTransport::Answer::json(serverDocument);
                return holdPuts ? std::move(answer).held() : answer;
            }
            return FakeTransport::Answer::empty(404);
        });
    }

    void settle() { scheduler.runUntilIdle(); }

    std::optional<Json> document()
    {
        const auto value = container->read(serverPreferencesProvider);
        if (value.isLoading() || !value.hasValue())
            return std::nullopt;
        return value.value();
    }
    ServerPreferences &preferences() { return container->notifier(serverPreferencesProvider); }
};

} // namespace quellory::testing
