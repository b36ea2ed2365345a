// One piece of the assistant's streamed reply arriving in a conversation of 1,000 messages: the
// chunk read from the reply's body, framed and decoded, the reply's state updated and the open
// panel showing the text written so far. Beside it the
// floor: the same piece appended to a string.

#include "bench/bench_targets.h"
#include "core/api/api_providers.h"
#include "core/store/collections/collection_providers.h"
#include "features/chat/assistant/assistant_panel_model.h"
#include "features/chat/assistant/chat_conversations.h"
#include "features/chat/assistant/chat_stream_notifier.h"
#include "platform/async/scheduler.h"
#include "platform/http/body_stream.h"
#include "platform/http/http_client.h"

#include <QAbstractItemModel>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace quellory {
namespace {

constexpr int kMessages = 1'000;
// A long reply: 2,000 pieces of a word each.
constexpr int kDeltas = 2'000;
const QString kSessionId = QStringLiteral("session-1");

// Users and assistant alternate, starting with the user at even indexes; the ids are unique, while
// all messages share one creation time.
Json conversation()
{
    Json messages = Json::array();
    for (int i = 0; i < kMessages; ++i) {
        const bool fromUser = i % 2 == 0;
        messages.push_back({{"id", "msg-" + std::to_string(i)},
                            {"session_id", kSessionId.toStdString()},
                            {"user_id", "user-1"},
                            {"role", fromUser ? "user" : "assistant"},
                            {"content", fromUser ? "What is due this week?"
                                                 : "You have three tasks due this week: the report, the "
                                                   "garden plan and the call with Ann."},
                            {"tool_calls", nullptr},
                            {"tool_call_id", nullptr},
                            {"created_at", "2026-03-02T09:00:00Z"}});
    }
    return messages;
}

// Answers the conversation's messages and every other read with nothing; a message sent opens the
// reply's event stream, which the benchmark writes into.
class ConversationTransport final : public Transport {
public:
    QCoro::Task<Response> send(RequestOptions options) override
    {
        Response response;
        response.statusCode = 200;
        // Sending and listing messages use paths with the same ending, so the method has to tell
        // them apart, and the post is tested first.
        if (options.method == HttpMethod::post && options.path.endsWith(QStringLiteral("/messages"))) {
            // The response and this member share one stream: what the benchmark appends here is
            // what the client reads as the reply's body.
            reply = std::make_shared<BodyStream>();
            response.stream = reply;
        } else if (options.path.endsWith(QStringLiteral("/messages"))) {
            response.data = Json{{"messages", m_messages}};
        } else {
            response.data = Json{{"sessions", Json::array()}};
        }
        // Moved only now, because the branches above still read the method and path.
        response.request = std::move(options);
        co_return response;
    }

    // Null until a message has been posted, which the benchmark uses as the sign that the reply
    // has started.
    std::shared_ptr<BodyStream> reply;

private:
    Json m_messages = conversation();
};

// Alternates the scheduler's microtasks with Qt's events, since work may pass from one to the
// other, and returns as soon as `done` holds. It gives up silently after 10,000 rounds, so callers
// must check the outcome themselves.
void settle(VirtualScheduler &scheduler, const std::function<bool()> &done)
{
    for (int round = 0; round < 10'000 && !done(); ++round) {
        scheduler.runMicrotasks();
        QCoreApplication::processEvents();
    }
}

void BM_ChatDeltaIntoLongConversation(benchmark::State &state)
{
    // Declared first and so destroyed last: the container and the panel built on it go before the
    // scheduler they use.
    VirtualScheduler scheduler;
    const auto transport = std::make_shared<ConversationTransport>();
    BaseOptions base;
    base.baseUrl = QStringLiteral("http://127.0.0.1:9");
    const CollectionReadContext reads{nullptr, [] { return ConnectivityStatus::online; }, &scheduler,
                                      &scheduler.clock()};
    // With the client replaced, requests made through it end in the transport above and no network
    // time is measured.
    ProviderContainer providers(scheduler, {apiClientProvider.overrideWithValue(std::make_shared<HttpClient>(transport, base)),
                                            collectionReadContextProvider.overrideWithValue(reads)});
    AssistantPanelModel panel(providers, {});
    providers.notifier(aiPanelSessionIdProvider).set(kSessionId);
    const auto *messages = qobject_cast<QAbstractItemModel *>(panel.messages());
    settle(scheduler, [&] { return messages->rowCount() == kMessages; });
    if (messages->rowCount() != kMessages) {
        state.SkipWithError("the conversation did not load");
        return;
    }
    providers.notifier(chatStreamProvider).sendMessage(kSessionId, QStringLiteral("Plan my week"));
    // Waits for the panel as well as the stream, so that starting the reply is not counted in the
    // first iteration.
    settle(scheduler, [&] { return transport->reply != nullptr && panel.isStreaming(); });
    if (!transport->reply) {
        state.SkipWithError("the reply did not start");
        return;
    }
    // The blank line ends the event, so each append is one complete frame. Its content, a space
    // and "word", is the 5 characters added to `shown` per iteration.
    const QByteArray piece = "data: {\"type\":\"content_delta\",\"content\":\" word\"}\n\n";
    qsizetype shown = 0;
    for (auto _ : state) {
        transport->reply->append(piece);
        shown += 5;
        // Part of the timed work: an iteration ends once the panel's text has reached the expected
        // length, 15 characters after three pieces.
        settle(scheduler, [&] { return panel.liveText().size() == shown; });
    }
    // Relies on the fixed iteration count at registration: 2,000 pieces of 5 characters make
    // 10,000. A piece that never reached the panel shows up here, as settling alone reports
    // nothing.
    if (panel.liveText().size() != kDeltas * 5 || messages->rowCount() < kMessages)
        state.SkipWithError("the panel does not show the reply written so far");
    // Ends the body while the panel and container that follow it still exist.
    transport->reply->finish();
}
// The text grows with every piece, so the iteration count is fixed to give each repetition the
// same reply length. Each repetition calls the function again and loads a fresh conversation.
BENCHMARK(BM_ChatDeltaIntoLongConversation)->Iterations(kDeltas)->Repetitions(5)->ReportAggregatesOnly();

void BM_StringAppendFloor(benchmark::State &state)
{
    QString written;
    const QString piece = QStringLiteral(" word");
    for (auto _ : state) {
        written += piece;
        benchmark::DoNotOptimize(written.data());
    }
}
// The same iteration count as the figure, so both texts grow to the same length.
BENCHMARK(BM_StringAppendFloor)->Iterations(kDeltas)->Repetitions(5)->ReportAggregatesOnly();

// No counter is named, so the goal is in milliseconds per piece, whatever unit the console table
// uses.
QUELLORY_BENCH_TARGET({.figure = "BM_ChatDeltaIntoLongConversation", .floor = "BM_StringAppendFloor", .goal = 1});

} // namespace
} // namespace quellory
