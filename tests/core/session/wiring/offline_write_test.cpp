// A window's service client with the real outbox behind it while the connectivity says offline:
// a write waits in the outbox under the key the request carried, a session call gets no key.
#include "signed_in_outbox.h"

#include "core/api/api_providers.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <optional>

using namespace quellory;
using namespace quellory::testing;

namespace {

// Used both to set the caller's key and to read back the key that was sent.
const QString kIdempotencyHeader = QStringLiteral("Idempotency-Key");

// The mark calls do nothing, so no request outcome can bring the window back online during a test.
class ForcedOffline final : public ConnectivityView {
public:
    ConnectivityStatus effectiveStatus() const override { return ConnectivityStatus::offline; }
    void markReachable() override {}
    void markUnreachable() override {}
};

// The container is declared last because its overrides are built from the scheduler, the transport
// and the outbox; it is also destroyed first, while they still exist. The sync request is an empty
// function, so a queued write stays in the outbox for the test to read.
struct OfflineWindow {
    OfflineWindow()
        : container(scheduler, {httpTransportProvider.overrideWithValue(transport),
                                connectivityViewProvider.overrideWithValue(std::make_shared<ForcedOffline>()),
                                outboxWriterProvider.overrideWithValue(outbox.writer()),
                                requestSyncProvider.overrideWithValue([] {}),
                                authSessionProvider.overrideWithValue(nullptr)})
    {
    }

    // The failure the write ended with; none when it succeeded.
    std::optional<HttpError> patchTask(std::optional<QString> ownKey)
    {
        // Without a key of the caller's the header is left out entirely, which leaves the client
        // to make one.
        RequestOptions options;
        if (ownKey)
            options.headers.set(kIdempotencyHeader, *ownKey);
        // runToEnd passes on what the task threw. Only an HttpError counts as the expected kind of
        // failure; another exception leaves the helper and fails the test.
        try {
            runToEnd(container.read(apiClientProvider)
                         ->patch(QStringLiteral("/tasks/t1"), JsonBody{{{"title", "renamed"}}}, options));
        } catch (const HttpError &error) {
            return error;
        }
        return std::nullopt;
    }

    SignedInOutbox outbox;
    SystemScheduler scheduler;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    ProviderContainer container;
};

TEST(OfflineWrite, queuedWriteKeepsTheKeyTheRequestCarried)
{
    const std::optional<QString> ownKeys[] = {std::nullopt, QStringLiteral("caller-key-1")};
    for (const auto &ownKey : ownKeys) {
        SCOPED_TRACE(ownKey ? "the caller's key" : "a key of the client's own");
        // A new window for each case, so the outbox holds exactly the entry of this write.
        OfflineWindow window;
        const auto failure = window.patchTask(ownKey);
        ASSERT_TRUE(failure) << "an offline write does not succeed";
        EXPECT_TRUE(isOfflineQueuedFailure(*failure));
        EXPECT_TRUE(failure->message().startsWith(QLatin1String("OFFLINE_QUEUED")))
            << failure->message().toStdString();
        EXPECT_TRUE(window.transport->requests().empty()) << "nothing reaches the network";

        // The failure carries the request as it was sent, the one place where the test can see a
        // key the client made itself.
        const auto sentKey = failure->request().headers.value(kIdempotencyHeader);
        ASSERT_TRUE(sentKey && !sentKey->isEmpty());
        if (ownKey) {
            EXPECT_EQ(*sentKey, *ownKey);
        }
        const auto entries = window.outbox.storedEntries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries.front().method, QStringLiteral("PATCH"));
        EXPECT_EQ(entries.front().endpoint, QStringLiteral("/tasks/t1"));
        // The stored key must equal the one on the request, so that a later resend counts as the
        // same write and is not applied twice.
        EXPECT_EQ(entries.front().idempotencyKey, *sentKey);
    }
}

TEST(OfflineWrite, signInGoesOutWithoutAKeyAndIsNotQueued)
{
    OfflineWindow window;
    // The transport has an answer ready although connectivity says offline: the sign-in must go to
    // the network all the same, and a queued one would throw out of runToEnd.
    window.transport->on(HttpMethod::post, QStringLiteral("/auth/login"),
                         FakeTransport::Answer::json({{"ok", true}}));
    runToEnd(window.container.read(apiClientProvider)->post(QStringLiteral("/auth/login")));
    // Checked with ASSERT because lastRequest below needs a request to return.
    ASSERT_EQ(window.transport->requests().size(), 1u);
    EXPECT_FALSE(window.transport->lastRequest().headers.contains(kIdempotencyHeader));
    EXPECT_TRUE(window.outbox.storedEntries().empty());
}

} // namespace
