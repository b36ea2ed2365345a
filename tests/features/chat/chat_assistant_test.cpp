// The assistant chat: reading the reply stream's blocks and events, what each event does to the
// reply's state, and whole replies against the stand-in service (sent, refused, failing midway,
// stopped, continued).

#include "core/api/api_providers.h"
#include "core/store/collections/refresh_groups.h"
#include "core/time/date_labels.h"
#include "features/chat/assistant/assistant_float_model.h"
#include "features/chat/assistant/assistant_panel_model.h"
#include "features/chat/assistant/chat_events.h"
#include "features/chat/assistant/chat_reports.h"
#include "features/chat/assistant/chat_stream_notifier.h"
#include "features/chat/tools/tool_outcomes.h"
#include "features/tasks/public/inline_trigger_controller.h"
#include "platform/log/log.h"
#include "tests/features/organisation/organisation_service_fixture.h"
#include "tools/stand-in-service/chat_routes.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace chat_stream;
using namespace std::chrono_literals;

ChatStreamEvent approvalOf(const char *id, std::vector<ToolApprovalCall> calls, qint64 seconds = 120)
{
    ToolApprovalsRequired event{QString::fromLatin1(id), seconds, {}};
    for (ToolApprovalCall &call : calls)
        event.calls.push_back(std::make_shared<const ToolApprovalCall>(std::move(call)));
    return event;
}

TEST(ChatSseBlockTest, DataLinesMakeOneEventAndEverythingElseIsSkipped)
{
    // Several data lines are joined with a line break before they are parsed, so JSON may be split
    // between members. The space after "data:" is optional, other fields such as "event" and "id"
    // are passed over, and a block without data gives no event and no error.
    const struct {
        const char *block;
        std::optional<ChatStreamEvent> event;
    } cases[] = {
        {R"(data: {"type":"content_delta","content":"Hi"})", ContentDelta{"Hi"}},
        {R"(data:{"type":"content_delta","content":"Hi"})", ContentDelta{"Hi"}},
        {"data: {\"type\":\"content_delta\",\ndata: \"content\":\"two lines\"}", ContentDelta{"two lines"}},
        {"event: reply\nid: 4\ndata: {\"type\":\"message_saved\",\"id\":\"m1\"}", MessageSaved{"m1"}},
        {": keep-alive", std::nullopt},
        {": comment\nevent: reply", std::nullopt},
        {"data: ", std::nullopt},
        {"   \n  ", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.block);
        EXPECT_EQ(parseChatSseBlock(QString::fromUtf8(c.block)), c.event);
    }
}

TEST(ChatSseBlockTest, ABlockThatCannotBeReadIsLoggedWithItsData)
{
    // Broken JSON, a value that isn't an object, an unknown type and a wrong member take the same
    // way out: no event and one log entry, so a bad block doesn't throw into the reply.
    const struct {
        const char *block;
        const char *logged;
    } cases[] = {
        {R"(data: {"type":"bogus"})", "[ChatRepository] SSE parse error: Unknown event type: bogus\nData: {\"type\":\"bogus\"}"},
        {"data: [1]", "\nData: [1]"},
        {"data: {not json", "\nData: {not json"},
        {R"(data: {"type":"content_delta","content":3})", "\nData: {\"type\":\"content_delta\",\"content\":3}"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.block);
        // A new capture for each case, so that the count of one belongs to this block alone.
        const LogCapture log;
        EXPECT_EQ(parseChatSseBlock(QString::fromUtf8(c.block)), std::nullopt);
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines().front().startsWith(QStringLiteral("[ChatRepository] SSE parse error: ")));
        EXPECT_TRUE(log.lines().front().contains(QString::fromUtf8(c.logged))) << log.lines().front().toStdString();
    }
}

TEST(ChatSseBlockTest, TheFramerCutsAtBlankLinesAcrossPieces)
{
    // The framer keeps unfinished text between pushes. The first push ends in a single line break,
    // and the one that opens the second push completes the blank line and releases "data: a".
    ChatSseFramer framer;
    EXPECT_EQ(framer.push(QStringLiteral("data: a\n")), QStringList{});
    EXPECT_EQ(framer.push(QStringLiteral("\ndata: b\n\n: c\n\ndata: d")),
              (QStringList{"data: a", "data: b", ": c"}));
    // Reading the remainder doesn't take it out: the next push still returns "data: d" once its
    // blank line arrives.
    EXPECT_EQ(framer.remainder(), QStringLiteral("data: d"));
    EXPECT_EQ(framer.push(QStringLiteral("\n\n  \n")), QStringList{QStringLiteral("data: d")});
    EXPECT_EQ(framer.remainder(), QString()) << "white space alone is no last block";
}

TEST(ChatEventDecodingTest, WireFormsReadIntoTheirEvents)
{
    // A single approval request is read as a batch of one whose id is also the call's id, so later
    // code has one form to handle. Without a time, or with null, the request gets 120 seconds;
    // 45.9 is cut to 45. Absent counts read as 0, and members the decoder doesn't know are
    // ignored.
    const struct {
        Json object;
        ChatStreamEvent event;
    } cases[] = {
        {{{"type", "tool_approval_required"}, {"id", "a1"}, {"name", "create_task"}},
         approvalOf("a1", {{"a1", "create_task", std::nullopt, std::nullopt}})},
        {{{"type", "tool_approval_required"}, {"id", "a1"}, {"name", "delete_note"}, {"title", "Old"},
          {"arguments", {{"note_id", "n1"}}}, {"expires_in_seconds", 45.9}},
         approvalOf("a1", {{"a1", "delete_note", "Old", Json{{"note_id", "n1"}}}}, 45)},
        {{{"type", "tool_approvals_required"}, {"id", "b"}, {"expires_in_seconds", nullptr},
          {"calls", {{{"id", "c1"}, {"name", "create_task"}}, {{"id", "c2"}, {"name", "update_task"}}}}},
         approvalOf("b", {{"c1", "create_task", std::nullopt, std::nullopt}, {"c2", "update_task", std::nullopt, std::nullopt}})},
        {{{"type", "tool_limit_reached"}}, ToolLimitReached{0, 0}},
        {{{"type", "tool_limit_reached"}, {"rounds_used", 8}, {"max_rounds", 8}}, ToolLimitReached{8, 8}},
        {{{"type", "fair_use_throttled"}, {"extra", true}}, FairUseThrottled{}},
        {{{"type", "tool_call_result"}, {"id", "c1"}}, ToolCallResult{"c1", std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {{{"type", "message_complete"}, {"id", "m2"}, {"ignored", 1}}, MessageComplete{"m2"}},
        {{{"type", "error"}, {"message", "Nope"}}, Error{"Nope"}},
        {{{"type", "session_info"}, {"session_id", "s1"}}, SessionInfo{"s1"}},
        {{{"type", "persona_detected"}, {"name", "Coach"}, {"slug", "coach"}}, PersonaDetected{"Coach", "coach", 0.0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.object.dump());
        EXPECT_EQ(decodeChatStreamEvent(c.object), c.event);
    }
}

TEST(ChatEventDecodingTest, MissingOrWrongMembersAndBatchesWithoutCallsFail)
{
    // The message names the member at fault and ends up in the log through parseChatSseBlock. A
    // batch with an empty list and one with no list at all fail alike, since an approval without
    // calls would leave the user nothing to answer.
    const struct {
        Json object;
        const char *message;
    } cases[] = {
        {{{"content", "x"}}, "\"type\" must be text"},
        {{{"type", 3}}, "\"type\" must be text"},
        {{{"type", "content_delta"}}, "\"content\" must be text"},
        {{{"type", "tool_call_start"}, {"id", "c1"}}, "\"name\" must be text"},
        {{{"type", "tool_call_result"}, {"id", "c1"}, {"result", "done"}}, "\"result\" must be an object or null"},
        {{{"type", "tool_approvals_required"}, {"id", "b"}, {"calls", Json::array()}}, "tool_approvals_required has no calls"},
        {{{"type", "tool_approvals_required"}, {"id", "b"}}, "tool_approvals_required has no calls"},
        {{{"type", "tool_approvals_required"}, {"id", "b"}, {"calls", {1}}}, "an approval call must be an object"},
        {{{"type", "whatever"}}, "Unknown event type: whatever"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.object.dump());
        try {
            decodeChatStreamEvent(c.object);
            // Reached when nothing was thrown; without it a wrongly accepted object would pass the
            // test.
            ADD_FAILURE() << "decoded";
        } catch (const std::exception &failure) {
            EXPECT_STREQ(failure.what(), c.message);
        }
    }
}

TEST(ChatRecordsTest, StoredToolCallsAndRequestBodies)
{
    ChatMessage message;
    // Stored calls are an object keyed by call id, not an array, so the id comes from the key. The
    // first entry has no name and reads as "unknown".
    message.toolCalls = Json{{"c1", {{"result", {{"success", true}}}}},
                             {"c2", {{"name", "create_task"}, {"error", "No title"}, {"permission_level", "ask"}}}};
    const std::vector<ToolCallState> calls = toolCallsOfMessage(message);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].id, QStringLiteral("c1"));
    EXPECT_EQ(calls[0].name, QStringLiteral("unknown"));
    EXPECT_TRUE(calls[0].isComplete);
    EXPECT_EQ(calls[0].result, (Json{{"success", true}}));
    EXPECT_EQ(calls[1].error, QStringLiteral("No title"));
    EXPECT_EQ(calls[1].permissionLevel, QStringLiteral("ask"));
    // A message without tool calls gives an empty list rather than an error.
    message.toolCalls.reset();
    EXPECT_TRUE(toolCallsOfMessage(message).empty());

    // Optional members are left out of the body instead of being sent as null: no "remember"
    // without a choice, and no "mentions" for an empty list.
    EXPECT_EQ(dumpJsonString(toolApprovalBody(false, std::nullopt)), QStringLiteral(R"({"approved":false})"));
    EXPECT_EQ(dumpJsonString(toolApprovalBody(true, QStringLiteral("always_allow"))),
              QStringLiteral(R"({"approved":true,"remember":"always_allow"})"));
    EXPECT_EQ(dumpJsonString(chatMessageBody(QStringLiteral("Hi"), {})), QStringLiteral(R"({"content":"Hi"})"));
    EXPECT_EQ(dumpJsonString(chatMessageBody(QStringLiteral("Hi @Ann"), {{"person", "p1", "Ann"}})),
              QStringLiteral(R"({"content":"Hi @Ann","mentions":[{"entity_type":"person","entity_id":"p1","display_name":"Ann"}]})"));
    // Without an error text, the sentence sent to the assistant falls back to "unknown error".
    EXPECT_EQ(retryToolCallText(QStringLiteral("create_task"), std::nullopt),
              QStringLiteral("The \"create_task\" tool call just failed with: \"unknown error\". Please analyze what "
                             "went wrong and try again with corrected arguments."));
}

TEST(AssistantGreetingTest, TheSalutationFollowsTheHourAndTheFirstName)
{
    // The hours sit on both sides of the limits: afternoon starts at 12, evening at 17.
    const struct {
        int hour;
        const char *greeting;
    } hours[] = {{0, "Good morning"}, {11, "Good morning"}, {12, "Good afternoon"}, {16, "Good afternoon"},
                 {17, "Good evening"}, {23, "Good evening"}};
    for (const auto &c : hours)
        EXPECT_EQ(greetingForHour(c.hour), QString::fromUtf8(c.greeting)) << c.hour;
    EXPECT_EQ(greetingName(QStringLiteral("Ada Lovelace")), QStringLiteral("Ada"));
    EXPECT_EQ(greetingName(QStringLiteral("Ada")), QStringLiteral("Ada"));
    // An empty name stays empty, while no name at all becomes "there". The two cases must not be
    // merged.
    EXPECT_EQ(greetingName(QString()), QString());
    EXPECT_EQ(greetingName(std::nullopt), QStringLiteral("there"));
}

TEST(AssistantGreetingTest, SuggestionsPutOverdueTasksFirstThenThePairForThePlace)
{
    // The overdue line is put in front and doesn't replace the pair for the place, so there are
    // two or three suggestions. One overdue task has its own wording; from two on the count is
    // written out, as with 4 here. The note's path shows that the place is recognised without an
    // exact match.
    const struct {
        int overdue;
        const char *location;
        QStringList suggestions;
    } cases[] = {
        {0, "/notes/n1", {"Summarise my recent notes", "What did I write about last week?"}},
        {1, "/notes/n1", {"Reschedule the task I missed", "Summarise my recent notes", "What did I write about last week?"}},
        {4, "/tasks/today", {"Reschedule my 4 overdue tasks", "What should I do first today?", "Plan the rest of my week"}},
        {0, "/calendar", {"Find a free slot tomorrow", "Block two hours for deep work"}},
        {0, "/people", {"Who should I follow up with?", "Show tasks linked to a person"}},
        {0, "/tasks/today", {"What should I do first today?", "Plan the rest of my week"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location);
        EXPECT_EQ(starterSuggestions(c.overdue, QString::fromUtf8(c.location)), c.suggestions);
    }
    EXPECT_EQ(toolLimitText(1), QStringLiteral("Paused after 1 tool step"));
    EXPECT_EQ(toolLimitText(12), QStringLiteral("Paused after 12 tool steps"));
}

TEST(ChatHistoryRowTest, AnUpdateReadsAsMinutesOrHoursTodayElseAsItsDay)
{
    // Fixed so that the limits can be hit exactly: 14:31 is 59 minutes back and 14:30 is 60, which
    // turns to hours. 0:05 is 15 hours and 25 minutes back and is cut to 15h.
    const DateTime now = DateTime::local(2026, 5, 6, 15, 30);
    const struct {
        DateTime moment;
        const char *label;
    } cases[] = {
        {DateTime::local(2026, 5, 6, 15, 31), "Just now"}, // a minute ahead
        {DateTime::local(2026, 5, 6, 15, 29, 30), "Just now"},
        {DateTime::local(2026, 5, 6, 14, 31), "59m ago"},
        {DateTime::local(2026, 5, 6, 14, 30), "1h ago"},
        {DateTime::local(2026, 5, 6, 0, 5), "15h ago"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(relativeUpdateLabel(c.moment, now), QString::fromLatin1(c.label)) << c.label;
    // Another day reads as that day.
    const DateTime yesterday = DateTime::local(2026, 5, 5, 23, 0);
    // 23:00 is just 16 and a half hours back, but the change of day counts, not the distance.
    EXPECT_EQ(relativeUpdateLabel(yesterday, now), relativeDayLabel(yesterday));
    EXPECT_NE(relativeUpdateLabel(yesterday, now).right(4), QStringLiteral(" ago"));
}

TEST(ChatReplyIdleLimitTest, AnApprovalWaitingForItsAnswerStretchesTheLimitToItsDeadline)
{
    const DateTime now = DateTime::utc(2026, 5, 1, 12);
    // Builds a state whose approval runs out the given number of seconds from now, or a state with
    // no approval. Negative seconds put the deadline in the past.
    const auto waitingFor = [&](std::optional<qint64> secondsLeft) {
        ChatState state;
        if (secondsLeft)
            state.pendingApproval =
                PendingToolApproval{QStringLiteral("a1"),
                                    {},
                                    DateTime::fromMillisecondsSinceEpoch(
                                        now.millisecondsSinceEpoch() + *secondsLeft * 1000, true),
                                    false};
        return state;
    };
    // The time left is added to the plain limit of 180 seconds: 300 gives 480 and 20 gives 200. A
    // deadline that has passed adds nothing and, above all, doesn't shorten the limit.
    const struct {
        std::optional<qint64> secondsLeft;
        Duration limit;
    } cases[] = {
        {std::nullopt, 180s}, {300, 480s}, {20, 200s}, {-30, 180s}, // past its deadline: the plain limit
    };
    for (const auto &c : cases)
        EXPECT_EQ(replyIdleLimit(waitingFor(c.secondsLeft), now), c.limit) << c.secondsLeft.value_or(-1);
}

TEST(AssistantButtonTest, TheButtonAndTheBannerSayHowManyChangesWaitForReview)
{
    // An open panel drops the count from the button's label, while the banner still shows it. With
    // nothing pending the banner's text is empty.
    const struct {
        bool open;
        qint64 pending;
        const char *label;
        const char *banner;
    } cases[] = {
        {false, 0, "Open AI assistant", ""},
        {false, 1, "Open AI assistant, 1 pending reviews", "I learned 1 thing"},
        {false, 3, "Open AI assistant, 3 pending reviews", "I learned 3 things"},
        {true, 3, "Close AI assistant", "I learned 3 things"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(assistantButtonLabel(c.open, c.pending), QString::fromUtf8(c.label)) << c.pending;
        EXPECT_EQ(learnedThingsText(c.pending), QString::fromUtf8(c.banner)) << c.pending;
    }
}

// ---- over the stand-in service

class ChatServiceTest : public OrganisationServiceTest {
protected:
    // The short interval keeps replies quick for tests that look at the end alone; tests that look
    // at a reply midway set a longer one. The subscription is held for the whole test, so the
    // reply's state is watched from the first send to the last check.
    ChatServiceTest()
    {
        m_service.chat().script().interval = 5ms;
        m_keepStream.emplace(container().listen(chatStreamProvider, [](const auto &, const auto &) {}));
    }

    // Creates the conversation on the service and waits for it, so the id can be used at once.
    ChatSession newSession() { return runToEnd(container().read(chatMutationsProvider)->createSession()); }
    ChatStreamNotifier &reply() { return container().notifier(chatStreamProvider); }
    ChatState state() { return container().read(chatStreamProvider); }
    // Reads the list the client holds at this moment, without asking the service for it.
    ChatMessageList messagesOf(const QString &sessionId)
    {
        return container().notifier(chatMessagesProvider(sessionId)).current();
    }
    // Call it after a reply has started: an idle state meets the condition at once. The result has
    // to be checked, since waiting can also run out.
    bool replyEnded()
    {
        return settle([&] { return !state().isStreaming; });
    }

    // The first logged request to a path ending with `suffix`.
    std::optional<LoggedRequest> requestTo(const char *suffix) const
    {
        for (const LoggedRequest &request : m_service.requestLog()) {
            if (request.method == QStringLiteral("POST") && request.path.endsWith(QString::fromLatin1(suffix)))
                return request;
        }
        return std::nullopt;
    }

    std::optional<ProviderSubscription<ChatState>> m_keepStream;
};

TEST_F(ChatServiceTest, AReplyStreamsIntoTheConversationAndEndsIdle)
{
    // Slower than the fixture's pace, so that the temporary message and the partial text can be
    // seen before the reply is over.
    m_service.chat().script().interval = 60ms;
    const ChatSession session = newSession();
    // Keeps the conversation's list observed while the reply runs; the name isn't used again, but
    // the subscription lasts as long as the variable.
    const auto watch = container().listen(chatMessagesProvider(session.id), [](const auto &, const auto &) {});
    reply().sendMessage(session.id, QStringLiteral("What now?"));
    EXPECT_TRUE(state().isStreaming);
    ASSERT_TRUE(settle([&] { return !messagesOf(session.id).empty(); }));
    EXPECT_TRUE(messagesOf(session.id).front().id.startsWith(QStringLiteral("temp_user_"))) << "shown at once";
    ASSERT_TRUE(settle([&] { return !state().streamingContent.isEmpty(); }));
    EXPECT_TRUE(state().isStreaming);
    ASSERT_TRUE(replyEnded());

    EXPECT_EQ(state().sessionId, session.id);
    EXPECT_EQ(state().error, std::nullopt);
    // The text moves from the state to the list. If it stayed in both, the reply would be on
    // screen twice.
    EXPECT_TRUE(state().streamingContent.isEmpty()) << "the text lives in the list now";
    const ChatMessageList messages = messagesOf(session.id);
    ASSERT_EQ(messages.size(), 2u);
    // The temporary message was replaced, not joined by a second one: the list holds two messages
    // in total.
    EXPECT_FALSE(messages[0].id.startsWith(QStringLiteral("temp_user_"))) << "the service's identifier";
    EXPECT_EQ(messages[0].content, QStringLiteral("What now?"));
    EXPECT_EQ(messages[1].role, ChatRole::assistant);
    EXPECT_EQ(messages[1].content, QStringLiteral("Here is a short answer."));

    const auto sent = requestTo("/messages");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->header("Accept"), QByteArray("text/event-stream"));
    // Sent with the message so that the service can tell the client reads approvals in batches,
    // the form with "calls" that the decoder accepts.
    EXPECT_EQ(sent->header("X-Chat-Approval-Batches"), QByteArray("1"));
    EXPECT_EQ(sent->body, QByteArray(R"({"content":"What now?"})"));

    // What the service kept reads back the same.
    runToEnd(container().notifier(chatMessagesProvider(session.id)).silentRefresh());
    // A reload must not double the messages that the stream has already put into the list.
    EXPECT_EQ(messagesOf(session.id).size(), 2u);
}

TEST_F(ChatServiceTest, RefusalsAndFailuresEndTheReplyWithTheirMessage)
{
    // The refusal cases end before a first piece of text, the others after one or two: the reply
    // comes as "Here is", " a short" and " answer.", and errorAt counts the pieces sent before the
    // error. The switched-off service is recognised both by the status 403 and, midway, by its
    // message.
    const struct {
        const char *name;
        std::function<void(ChatReplyScript &)> arrange;
        const char *error;
        bool aiDisabled;
        const char *written;
    } cases[] = {
        {"switched off", [](ChatReplyScript &s) { s.refusalStatus = 403; }, "The AI assistant is off.", true, ""},
        {"refused otherwise",
         [](ChatReplyScript &s) {
             s.refusalStatus = 429;
             s.refusalMessage = QStringLiteral("Slow down a little.");
         },
         "Slow down a little.", false, ""},
        {"error event midway", [](ChatReplyScript &s) { s.errorAt = 1; }, "The assistant ran into a problem.", false,
         "Here is"},
        {"switched off midway",
         [](ChatReplyScript &s) {
             s.errorAt = 2;
             s.errorMessage = kAiOffServiceMessage;
         },
         "The AI assistant is off.", true, "Here is a short"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an empty script so that a refusal from the case before doesn't stay on. This
        // also drops the fixture's interval, which is why it is set again before the case makes
        // its changes.
        m_service.chat().script() = ChatReplyScript{};
        m_service.chat().script().interval = 5ms;
        c.arrange(m_service.chat().script());
        const ChatSession session = newSession();
        reply().sendMessage(session.id, QStringLiteral("Hello"));
        ASSERT_TRUE(replyEnded());
        EXPECT_EQ(state().error, QString::fromUtf8(c.error));
        EXPECT_EQ(state().aiDisabled, c.aiDisabled);
        // What was written before the failure stays in the state, so the user can still read it.
        EXPECT_EQ(state().streamingContent, QString::fromUtf8(c.written));
        // The return value tells whether the dismissed error was the one for a switched-off
        // assistant; the error is cleared either way.
        EXPECT_EQ(reply().dismissError(), c.aiDisabled);
        EXPECT_EQ(state().error, std::nullopt);
    }
}

TEST_F(ChatServiceTest, StoppingEndsTheReplyAtOnceAndFindsTheKeptPart)
{
    // Leaves enough time between the pieces to stop after the first one.
    m_service.chat().script().interval = 150ms;
    const ChatSession session = newSession();
    const auto watch = container().listen(chatMessagesProvider(session.id), [](const auto &, const auto &) {});
    reply().sendMessage(session.id, QStringLiteral("Tell me"));
    // The exact text is awaited, so the stop falls between the first and the second piece and the
    // kept part is known.
    ASSERT_TRUE(settle([&] { return state().streamingContent == QStringLiteral("Here is"); }));

    reply().sendMessage(session.id, QStringLiteral("A second one")); // one reply at a time: ignored
    reply().stop(session.id);
    // Checked without waiting: stopping changes the state in the same call, before the service has
    // heard of it.
    EXPECT_FALSE(state().isStreaming);
    EXPECT_TRUE(state().wasStopped);
    EXPECT_EQ(state().streamingContent, QStringLiteral("Here is")) << "the partial reply stays visible";
    // The service learns of the stop a little later, and it has to, because the part it keeps is
    // what the list shows afterwards.
    ASSERT_TRUE(settle([&] { return m_service.chat().stoppedReplies() == 1; }));

    // The look for the kept reply runs on the test's own scheduler, so nothing would happen
    // without this step forward.
    m_scheduler.advance(600ms);
    // Once the kept reply is in the list, the stopped state and the partial text are cleared
    // together, so the text isn't shown twice.
    ASSERT_TRUE(settle([&] { return !state().wasStopped; }));
    EXPECT_EQ(state().streamingContent, QString()) << "the kept reply shows from the list";
    const ChatMessageList messages = messagesOf(session.id);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages.back().content, QStringLiteral("Here is"));
    const QList<LoggedRequest> log = m_service.requestLog();
    const auto sends = std::ranges::count_if(log, [](const LoggedRequest &request) {
        return request.method == QStringLiteral("POST") && request.path.endsWith(QStringLiteral("/messages"));
    });
    // Counts what reached the service: the second message was dropped on the client and not queued
    // for later.
    EXPECT_EQ(sends, 1);
}

TEST_F(ChatServiceTest, ANewReplyRightAfterAStopIsNotTouchedByTheOldCheck)
{
    m_service.chat().script().interval = 150ms;
    const ChatSession session = newSession();
    const auto watch = container().listen(chatMessagesProvider(session.id), [](const auto &, const auto &) {});
    reply().sendMessage(session.id, QStringLiteral("One"));
    ASSERT_TRUE(settle([&] { return !state().streamingContent.isEmpty(); }));
    // Leaves a check for the kept part waiting on the scheduler. The next reply starts before that
    // check is due.
    reply().stop(session.id);
    // Set between the two sends, so the first reply is slow enough to be stopped and the second
    // one can finish quickly.
    m_service.chat().script().interval = 5ms;
    reply().sendMessage(session.id, QStringLiteral("Two"));
    EXPECT_TRUE(state().isStreaming);
    // Moves the clock past the old check while the new reply is under way. A check that didn't
    // notice the new reply would clear its text or mark it as stopped.
    m_scheduler.advance(1600ms);
    ASSERT_TRUE(replyEnded());
    EXPECT_FALSE(state().wasStopped);
    EXPECT_EQ(state().error, std::nullopt);
    EXPECT_EQ(messagesOf(session.id).back().content, QStringLiteral("Here is a short answer."));
}

TEST_F(ChatServiceTest, ContinuingSendsNoMessageAndAToolCallIsStoredWithTheReply)
{
    // One step that calls a tool; the service then really writes the task, so the result carries
    // it.
    m_service.chat().script().steps = {{QStringLiteral("create_task")}};
    QStringList refreshed;
    // Stands in for the task lists and notes that it was asked to refresh. The inner lambda
    // captures nothing, so the coroutine it starts holds no reference to a lambda that is already
    // gone.
    container()
        .read(refreshRegistryProvider)
        ->addGroupRefresher(InvalidationGroup::tasks, [&refreshed](ProviderContainer &, RequestContext) {
            refreshed << QStringLiteral("tasks");
            return []() -> QCoro::Task<bool> { co_return true; }();
        });
    const ChatSession session = newSession();
    const auto watch = container().listen(chatMessagesProvider(session.id), [](const auto &, const auto &) {});
    reply().continueReply(session.id);
    ASSERT_TRUE(replyEnded());
    // Exactly one refresh for the one successful call.
    EXPECT_EQ(refreshed, QStringList{QStringLiteral("tasks")}) << "the created task's list catches up";
    EXPECT_EQ(state().error, std::nullopt);
    const ChatMessageList messages = messagesOf(session.id);
    ASSERT_EQ(messages.size(), 1u) << "no user message for a continue";
    const std::vector<ToolCallState> calls = toolCallsOfMessage(messages.front());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.front().name, QStringLiteral("create_task"));
    ASSERT_TRUE(calls.front().result);
    // The result's type is what connects a finished call to the lists it touches: "task_created"
    // leads to the refresh of the tasks group.
    EXPECT_EQ(calls.front().result->value("result_type", ""), "task_created");
    EXPECT_TRUE(calls.front().result->at("task").is_object()) << "the task the tool wrote";
    const auto continued = requestTo("/continue");
    ASSERT_TRUE(continued);
    // The path alone says what is wanted; a continue carries no text and no empty JSON object.
    EXPECT_TRUE(continued->body.isEmpty());
}

TEST_F(ChatServiceTest, EventsChangeTheReplyStateOneByOne)
{
    const ChatSession session = newSession();
    const auto watch = container().listen(chatMessagesProvider(session.id), [](const auto &, const auto &) {});
    // The list has to be loaded before the events arrive, or a load that finishes later could
    // replace the message added at the end.
    ASSERT_TRUE(settle([&] { return container().read(chatMessagesProvider(session.id)).hasValue(); }));
    ChatStreamNotifier &notifier = reply();
    // Hands events straight to the notifier, with no request open, so the state can be checked
    // after each one.
    const auto apply = [&](ChatStreamEvent event) { notifier.handleEvent(event, session.id); };

    apply(ContentDelta{"Hel"});
    apply(ContentDelta{"lo"});
    EXPECT_EQ(state().streamingContent, QStringLiteral("Hello"));

    apply(approvalOf("a1", {{"c1", "create_task", std::nullopt, std::nullopt}}));
    apply(approvalOf("a2", {{"c2", "update_task", std::nullopt, std::nullopt}}));
    ASSERT_TRUE(state().pendingApproval);
    EXPECT_EQ(state().pendingApproval->id, QStringLiteral("a2")) << "a second request replaces the first";
    std::vector<ChatState> seen;
    // Subscribed here and not earlier, so that the recorded states begin with the change under
    // test.
    const auto track = container().listen(chatStreamProvider, [&](const auto &, const ChatState &next) { seen.push_back(next); });
    apply(ToolCallStart{"c2", "update_task"});
    // A single change matters: with two, a frame could show neither the approval nor the running
    // call.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen.back().pendingApproval) << "cleared in the change that adds the running call";
    EXPECT_EQ(seen.back().toolCalls.size(), 1u);

    apply(approvalOf("a3", {{"c9", "delete_note", std::nullopt, std::nullopt}}));
    // No start came for this call. Its result still finds the name "delete_note" in the waiting
    // approval, which it then clears.
    apply(ToolCallResult{"c9", std::nullopt, Json{{"success", true}}, std::nullopt, std::nullopt});
    EXPECT_FALSE(state().pendingApproval);
    ASSERT_EQ(state().toolCalls.size(), 2u) << "named from its approval request";
    EXPECT_EQ(state().toolCalls[1].name, QStringLiteral("delete_note"));
    // This id is known neither from a start nor from an approval, and the result brings no name,
    // so it is dropped.
    apply(ToolCallResult{"c7", std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    EXPECT_EQ(state().toolCalls.size(), 2u) << "no start and no name: nothing to show";
    // A result whose "success" is neither true nor false refreshes nothing, and the reply goes on.
    for (const Json &odd : {Json(nullptr), Json(1), Json("yes")})
        apply(ToolCallResult{"c7", std::nullopt, Json{{"success", odd}, {"result_type", "task_created"}}, std::nullopt,
                             std::nullopt});
    // The odd values must not throw while they are read, since that would end the reply with an
    // error.
    EXPECT_EQ(state().error, std::nullopt);

    apply(ToolLimitReached{5, 8});
    apply(FairUseThrottled{});
    // Ends the reply: the text and the finished calls go into a message with the id from the
    // event, and the state's call list is emptied. The round count and the fair-use mark stay,
    // because they are shown after the reply.
    apply(MessageComplete{"m9"});
    EXPECT_FALSE(state().isStreaming);
    EXPECT_EQ(state().toolLimitRounds, 5);
    EXPECT_TRUE(state().fairUseThrottled);
    EXPECT_TRUE(state().toolCalls.empty());
    const ChatMessage stored = messagesOf(session.id).back();
    EXPECT_EQ(stored.id, QStringLiteral("m9"));
    EXPECT_EQ(stored.content, QStringLiteral("Hello"));
    ASSERT_TRUE(stored.toolCalls);
    // c9 has a result and is stored. c2 was started but got none, so it is left out.
    EXPECT_EQ(stored.toolCalls->size(), 1u) << "only the finished call: " << stored.toolCalls->dump();
    EXPECT_TRUE(stored.toolCalls->contains("c9"));

    // An error after the end is still taken in, and the service's own text is replaced by the
    // client's sentence.
    apply(Error{kAiOffServiceMessage});
    EXPECT_EQ(state().error, QStringLiteral("The AI assistant is off."));
    EXPECT_TRUE(state().aiDisabled);
}

// A report goes with its reason and a trimmed note (none for blanks); each refusal has its sentence,
// and the sheet keeps what the user chose after one.
TEST_F(ChatServiceTest, AReportIsSentAndEachRefusalHasItsSentence)
{
    // Turns the outcome into a value: null when the report went through, otherwise the exception.
    // That lets a row of the table pass it on to reportOutcomeMessage.
    const auto send = [&](ChatReportReason reason, const QString &note) -> std::exception_ptr {
        try {
            runToEnd(reportChatMessage(container().read(apiClientProvider), QStringLiteral("msg 1"), reason,
                                       note));
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    };
    EXPECT_FALSE(send(ChatReportReason::harmful, QStringLiteral("   ")));
    EXPECT_FALSE(send(ChatReportReason::other, QStringLiteral("  It made up a date. ")));
    ASSERT_EQ(m_service.chat().reports().size(), 2u);
    EXPECT_EQ(m_service.chat().reports()[0].at("message_id"), "msg 1");
    // A note of blanks is left out of the body altogether and not sent as empty text.
    EXPECT_EQ(m_service.chat().reports()[0].at("body"), Json({{"reason", "harmful"}}));
    EXPECT_EQ(m_service.chat().reports()[1].at("body"),
              Json({{"reason", "other"}, {"note", "It made up a date."}}));

    // The status alone doesn't decide: a 404 with a body means the reply is gone, and one without
    // a body means the service has no such route yet.
    const struct {
        int status;
        bool withBody;
        const char *sentence;
    } cases[] = {
        {404, false, "Reporting isn't available yet. Try again later."},
        {404, true, "This reply was deleted, so it can't be reported."},
        {500, true, "The report didn't go through. Try again."},
    };
    for (const auto &c : cases) {
        m_service.chat().script().reportStatus = c.status;
        m_service.chat().script().reportWithBody = c.withBody;
        const std::exception_ptr failure = send(ChatReportReason::offensive, QString());
        ASSERT_TRUE(failure) << c.status;
        EXPECT_EQ(reportOutcomeMessage(failure), QString::fromUtf8(c.sentence)) << c.status << c.withBody;
    }

    // The sheet gets the sending function from outside, here the same call as above. The script
    // still holds the last row's status 500, so its first send fails.
    ReportReplyModel sheet(container(), QStringLiteral("msg 1"),
                           [&](QString id, ChatReportReason reason, QString note) {
                               return reportChatMessage(container().read(apiClientProvider), std::move(id),
                                                        reason, std::move(note));
                           });
    sheet.send();
    EXPECT_FALSE(sheet.sending()) << "nothing is sent without a reason";
    sheet.choose(2);
    sheet.setNote(QStringLiteral("Wrong date"));
    sheet.send();
    // Set within send() itself, before the request is answered.
    EXPECT_TRUE(sheet.sending());
    ASSERT_TRUE(settle([&] { return !sheet.sending(); }));
    EXPECT_EQ(sheet.error(), QStringLiteral("The report didn't go through. Try again."));
    EXPECT_EQ(sheet.chosen(), 2);
    EXPECT_EQ(sheet.note(), QStringLiteral("Wrong date"));
    // The message counts as reported once the service has accepted the report, so a failed one can
    // be sent again.
    EXPECT_FALSE(container().read(chatReportsProvider).contains(QStringLiteral("msg 1")));

    // Takes the refusal away, and the same choice and note now go through without being entered
    // again.
    m_service.chat().script().reportStatus.reset();
    bool finished = false;
    // Connected after the failed attempt, so the flag can come from the second send alone.
    QObject::connect(&sheet, &ReportReplyModel::finished, [&] { finished = true; });
    sheet.send();
    ASSERT_TRUE(settle([&] { return finished; }));
    EXPECT_TRUE(container().read(chatReportsProvider).contains(QStringLiteral("msg 1")));
}

// The program under scripts/run picks the tool from the message: "add" asks to create the task and
// writes it once allowed, "done" names that task, "fail" fails once.
TEST_F(ChatServiceTest, TheRunScriptPicksTheToolFromTheMessage)
{
    m_service.chat().script().pickByMessage = true;
    const ChatSession session = newSession();
    const auto watch =
        container().listen(chatMessagesProvider(session.id), [](const auto &, const auto &) {});
    reply().sendMessage(session.id, QStringLiteral("add Buy milk"));
    // The reply pauses here: it goes on streaming but waits for the answer, so waiting for its end
    // would not work.
    ASSERT_TRUE(settle([&] { return state().pendingApproval.has_value(); }));
    EXPECT_EQ(state().pendingApproval->calls.at(0)->name, QStringLiteral("create_task"));
    EXPECT_EQ(state().pendingApproval->calls.at(0)->title, QStringLiteral("Buy milk"));
    // The id is read from the state, as the panel would do, because an answer must name the
    // request it belongs to.
    reply().respondToApproval(state().pendingApproval->id, true);
    ASSERT_TRUE(replyEnded());
    const auto tasks = m_service.entities().list(QStringLiteral("tasks"), m_userId, std::nullopt, 10, false);
    ASSERT_EQ(tasks.items.size(), 1u);
    EXPECT_EQ(tasks.items.at(0).at("title"), "Buy milk");

    reply().sendMessage(session.id, QStringLiteral("done buy milk"));
    ASSERT_TRUE(settle([&] { return state().pendingApproval.has_value(); }));
    EXPECT_EQ(state().pendingApproval->calls.at(0)->name, QStringLiteral("complete_task"));
    // The message says "buy milk" in small letters and still finds the task "Buy milk"; the
    // request carries that task's id.
    EXPECT_EQ(state().pendingApproval->calls.at(0)->arguments->value("task_id", ""),
              tasks.items.at(0).at("id").get<std::string>());
    // A refusal is an answer too: the reply runs on to its end and doesn't stay waiting.
    reply().respondToApproval(state().pendingApproval->id, false);
    ASSERT_TRUE(replyEnded());

    reply().sendMessage(session.id, QStringLiteral("fail"));
    ASSERT_TRUE(replyEnded());
    // The failure belongs to the tool call and is stored with the message; the reply itself ends
    // in the normal way.
    const std::vector<ToolCallState> calls = toolCallsOfMessage(messagesOf(session.id).back());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(toolCallError(calls.front()), QStringLiteral("The task no longer exists."));
}

// Only mentions that still read as "@" and their name where they stand go with the message.
TEST(ChatDraftMentionsTest, OnlyMentionsStandingInTheTextAreSent)
{
    const QString text = QStringLiteral("Ask @Ann Lee and @Ben about #lunch");
    // The range starts at the "@" and ends after the last letter: "@Ann Lee" takes up 4 to 12, the
    // end not included.
    const TitleTokenSpan ann{QStringLiteral("person-ann"), QStringLiteral("person"),
                             QStringLiteral("Ann Lee"), 4, 12};
    const TitleTokenSpan ben{QStringLiteral("person-ben"), QStringLiteral("person"), QStringLiteral("Ben"),
                             17, 21};
    // One place too early: 16 to 20 holds " @Be", which isn't "@Ben", so this mention has to be
    // left out.
    const TitleTokenSpan moved{QStringLiteral("person-ben"), QStringLiteral("person"), QStringLiteral("Ben"),
                               16, 20};
    // Its range does match "#lunch" in the text. It is left out because of its trigger, not
    // because of its place.
    const TitleTokenSpan tag{QStringLiteral("tag-1"), QStringLiteral("tag"), QStringLiteral("lunch"), 28, 34,
                             TokenTrigger::hash};
    const ChatMention annSent{QStringLiteral("person"), QStringLiteral("person-ann"),
                              QStringLiteral("Ann Lee")};
    const ChatMention benSent{QStringLiteral("person"), QStringLiteral("person-ben"), QStringLiteral("Ben")};
    struct Case {
        const char *what;
        std::vector<TitleTokenSpan> mentions;
        std::vector<ChatMention> sent;
    };
    const Case cases[] = {
        {"both in order", {ann, ben}, {annSent, benSent}},
        {"a range that no longer holds its label", {ann, moved}, {annSent}},
        {"a tag is no mention", {tag, ben}, {benSent}},
        {"none", {}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(chatMentionsOf({text, c.mentions}), c.sent) << c.what;
}

// The draft and its mentions outlive the panel: a chosen mention moves with later typing, goes when
// edited into, comes back in a new panel, opens no search at its own "@", and returns with the text
// when the conversation cannot be started.
TEST_F(ChatServiceTest, TheComposerDraftKeepsItsMentionsAcrossPanelsAndAFailedStart)
{
    // Writes a mention as its name and start, such as "Ben@11", so one comparison covers both.
    const auto mentionsOf = [](const AssistantPanelModel &panel) {
        QStringList names;
        for (const QVariant &entry : panel.draftMentions()) {
            const QVariantMap map = entry.toMap();
            names << QStringLiteral("%1@%2")
                         .arg(map.value(QStringLiteral("name")).toString())
                         .arg(map.value(QStringLiteral("start")).toInt());
        }
        return names;
    };
    // Gives access to the controller whose signal the tests emit, in place of a choice made in the
    // popup.
    const auto triggersOf = [](const AssistantPanelModel &panel) {
        return qobject_cast<InlineTriggerController *>(panel.mentionTriggers());
    };
    {
        AssistantPanelModel panel(container(), {});
        // The second value is the caret, here at the end of the seven characters.
        panel.setDraft(QStringLiteral("Ask @an"), 7);
        // Replaces the range 4 to 7, "@an", with the full name and records a mention at 4.
        emit triggersOf(panel)->mentionChosen(4, 7, QStringLiteral("person-ann"), QStringLiteral("person"),
                                              QStringLiteral("Ann Lee"));
        EXPECT_EQ(panel.draft(), QStringLiteral("Ask @Ann Lee"));
        panel.setDraft(QStringLiteral("Ask @Ben"), 8);
        emit triggersOf(panel)->mentionChosen(4, 8, QStringLiteral("person-ben"), QStringLiteral("person"),
                                              QStringLiteral("Ben"));
        EXPECT_EQ(panel.draft(), QStringLiteral("Ask @Ben"));
        EXPECT_EQ(mentionsOf(panel), QStringList{QStringLiteral("Ben@4")}) << "the replaced mention went";
        // Seven characters were added in front, so the start moves from 4 to 11 while the name
        // itself is untouched.
        panel.setDraft(QStringLiteral("Please ask @Ben"), 7);
        EXPECT_EQ(mentionsOf(panel), QStringList{QStringLiteral("Ben@11")})
            << "moved with the text before it";
        panel.setDraft(QStringLiteral("Please ask @Bn"), 13);
        EXPECT_TRUE(mentionsOf(panel).isEmpty()) << "edited into, it is no mention any more";
        panel.setDraft(QStringLiteral("Please ask @B"), 13);
        // Makes the mention anew as the last act of this panel, which is destroyed at the closing
        // brace; text and mention must outlive it.
        emit triggersOf(panel)->mentionChosen(11, 13, QStringLiteral("person-ben"), QStringLiteral("person"),
                                              QStringLiteral("Ben"));
    }
    // A second panel on the same container finds the draft there, since nothing is handed over
    // from the first.
    AssistantPanelModel panel(container(), {});
    EXPECT_EQ(panel.draft(), QStringLiteral("Please ask @Ben"));
    EXPECT_EQ(mentionsOf(panel), QStringList{QStringLiteral("Ben@11")});
    // 15 is the place right after "@Ben". The text is unchanged; what is tested is the caret's new
    // place.
    panel.setDraft(panel.draft(), 15);
    EXPECT_EQ(triggersOf(panel)->popup(), nullptr) << "the caret after a made mention opens no search";
    panel.setDraft(panel.draft() + QStringLiteral(" @l"), 18);
    EXPECT_NE(triggersOf(panel)->popup(), nullptr) << "a new \"@\" does";
    panel.setDraft(QStringLiteral("Please ask @Ben "), 16);

    // No conversation exists yet, so sending has to create one first, and that request is the one
    // refused here.
    failNext("POST", "/chat/sessions");
    panel.send(panel.draft());
    EXPECT_TRUE(panel.draft().isEmpty()) << "the composer empties at once";
    // The draft was emptied by send(), so text in it again shows that the failure has been
    // handled.
    ASSERT_TRUE(settle([&] { return !panel.draft().isEmpty(); }));
    EXPECT_EQ(panel.draft(), QStringLiteral("Please ask @Ben "));
    EXPECT_EQ(mentionsOf(panel), QStringList{QStringLiteral("Ben@11")}) << "the mention came back with it";
}

} // namespace
} // namespace quellory::testing
