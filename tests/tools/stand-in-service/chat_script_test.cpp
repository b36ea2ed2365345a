// The stand-in assistant's scripts: what PUT /test-control/chat-script takes and refuses, and the
// replies of the program under scripts/run, whose message picks a list of tool calls that run
// against the account's data in order before the text.

#include "tests/tools/stand-in-service/service_api_fixture.h"

#include "tools/stand-in-service/chat_routes.h"

#include <QNetworkReply>
#include <QTimer>

namespace quellory {
namespace {

// Gives each test one account with one chat session. Messages go over HTTP and are read back as
// events, while the script and the stored rows are reached directly through the service object in
// the same process.
class ChatScriptTest : public ServiceApiFixture {
protected:
    void SetUp() override
    {
        ServiceApiFixture::SetUp();
        ada = signUp("ada@example.com");
        // Every message path carries this id. at() throws when a member is missing, so a failed
        // creation stops the test before any message is sent.
        sessionId = QString::fromStdString(
            bodyOf(callAs("POST", QStringLiteral("/chat/sessions"), ada, {{"title", nullptr}}))
                .at("session")
                .at("id")
                .get<std::string>());
    }

    // The events of the reply to `content`, read to its end.
    std::vector<json> replyTo(const QString &content)
    {
        // The reply is a stream of server-sent events. Lines starting with "data: " have those six
        // characters cut off and the rest parsed as JSON, and other lines, such as the blank ones
        // between events, are skipped. Each event must fit on one line, since half an object would
        // make the parser throw.
        const HttpResult result = callAs(
            "POST", QStringLiteral("/chat/sessions/%1/messages").arg(sessionId), ada, {{"content", content.toStdString()}});
        EXPECT_EQ(result.status, 200) << result.body.toStdString();
        std::vector<json> events;
        for (const QByteArray &line : result.body.split('\n')) {
            if (line.startsWith("data: "))
                events.push_back(json::parse(line.mid(6).toStdString()));
        }
        return events;
    }

    // Keeps the order of arrival, which the tests compare with the order of the script's steps. A
    // refused call is in the list too, with an error in place of a result.
    static std::vector<json> resultsOf(const std::vector<json> &events)
    {
        std::vector<json> results;
        for (const json &event : events) {
            if (event.at("type") == "tool_call_result")
                results.push_back(event);
        }
        return results;
    }

    // Writes to the entity store under the account's own id without a request, so the tools later
    // find the row as the user's data.
    json add(const char *kind, const json &row)
    {
        return service.entities().create(QString::fromLatin1(kind), userId(), row);
    }

    QString userId() const { return QString::fromStdString(ada.user.at("id").get<std::string>()); }

    Session ada;
    QString sessionId;
};

TEST_F(ChatScriptTest, TheTestControlSetsTheWholeScriptAndRefusesABadOne)
{
    const HttpResult set = call("PUT", QStringLiteral("/test-control/chat-script"),
                                {{"deltas", {"One", " two"}},
                                 {"interval_ms", 5},
                                 {"steps",
                                  {{{"tool", "create_task"}, {"arguments", {{"title", "Tea"}}}, {"approval_seconds", 30}},
                                   {{"tool", "get_tasks"}}}},
                                 {"report_status", 404}});
    ASSERT_EQ(set.status, 204) << set.body.toStdString();
    const ChatReplyScript &script = service.chat().script();
    EXPECT_EQ(script.deltas, (QStringList{QStringLiteral("One"), QStringLiteral(" two")}));
    EXPECT_EQ(script.interval, std::chrono::milliseconds(5));
    ASSERT_EQ(script.steps.size(), 2u);
    EXPECT_EQ(script.steps[0].tool, QStringLiteral("create_task"));
    EXPECT_EQ(script.steps[0].arguments.value("title", ""), "Tea");
    EXPECT_EQ(script.steps[0].approvalSeconds, 30);
    // A step without approval_seconds keeps an empty optional, which is distinct from a wait of 0
    // seconds.
    EXPECT_FALSE(script.steps[1].approvalSeconds.has_value());
    EXPECT_EQ(script.reportStatus, 404);
    EXPECT_FALSE(script.pickByMessage) << "members left out take their defaults";

    // In order: a body that is no object, text for a list, a step without its tool, arguments that
    // are a list, text for a number, a number for a flag, and an unknown member. nlohmann's json
    // makes a braced list an object only if every element is a pair that starts with a string, so
    // {1, 2} becomes an array.
    const json refused[] = {json::array(),
                            {{"deltas", "One"}},
                            {{"steps", {{{"arguments", json::object()}}}}},
                            {{"steps", {{{"tool", "get_tasks"}, {"arguments", {1, 2}}}}}},
                            {{"interval_ms", "fast"}},
                            {{"pick_by_message", 1}},
                            {{"surprise", true}}};
    for (const json &body : refused) {
        EXPECT_EQ(call("PUT", QStringLiteral("/test-control/chat-script"), body).status, 422) << body.dump();
        // Two is the step count left by the accepted script above.
        EXPECT_EQ(service.chat().script().steps.size(), 2u) << "a refused script changes nothing: " << body.dump();
    }
}

// Each message of the run program gives its calls in order, each with its result type, and the
// saved reply keeps every call.
TEST_F(ChatScriptTest, TheRunProgramsMessagesRunTheirToolsInOrder)
{
    // The messages below look these rows up: "find milk" and "history Buy milk" need the task,
    // "find ann" the person.
    add("tasks", {{"title", "Buy milk"}});
    add("people", {{"name", "Ann Lee"}});
    ASSERT_EQ(call("PUT", QStringLiteral("/test-control/chat-script"), {{"interval_ms", 1}, {"pick_by_message", true}})
                  .status,
              204);
    struct Case {
        const char *message;
        std::vector<std::string> tools;
        std::vector<std::string> resultTypes;
    };
    // The order matters. The coffee message reports an update only because the tea message saved
    // something first, and "overview" must stay second for the index used after the loop. "hello"
    // shows that a reply may run no tool at all.
    const Case cases[] = {
        {"What's on my schedule today?",
         {"get_tasks", "get_tasks", "get_tasks", "get_calendar_events"},
         {"task_list", "task_list", "task_list", "calendar_events"}},
        {"overview",
         {"get_people", "get_projects", "get_areas", "get_goals", "get_notes"},
         {"person_list", "project_list", "area_list", "goal_list", "note_list"}},
        {"find milk", {"search_entities"}, {"entity_search"}},
        {"history Buy milk", {"get_task_versions"}, {"task_versions"}},
        {"weather", {"get_weather"}, {"weather"}},
        {"stats", {"get_productivity_stats"}, {"productivity_stats"}},
        {"remember I like tea", {"save_memory"}, {"memory_saved"}},
        {"remember I like coffee", {"save_memory"}, {"memory_updated"}},
        {"hello", {}, {}},
    };
    for (const Case &c : cases) {
        const std::vector<json> results = resultsOf(replyTo(QString::fromUtf8(c.message)));
        // Names and types are gathered first and compared as whole lists, so a missing, extra or
        // swapped call fails.
        std::vector<std::string> tools, types;
        for (const json &result : results) {
            tools.push_back(result.at("name"));
            types.push_back(result.at("result").at("result_type"));
            EXPECT_EQ(result.at("result").at("success"), true) << c.message;
        }
        EXPECT_EQ(tools, c.tools) << c.message;
        EXPECT_EQ(types, c.resultTypes) << c.message;
    }
    const json messages = bodyOf(callAs("GET", QStringLiteral("/chat/sessions/%1/messages").arg(sessionId), ada));
    // Messages alternate between user and assistant: 0 and 1 belong to the schedule question, 2
    // and 3 to "overview", so 3 is its reply.
    const json &overview = messages.at("messages").at(3);
    ASSERT_EQ(overview.at("role"), "assistant");
    EXPECT_EQ(overview.at("tool_calls").size(), 5u) << "the saved reply keeps each call";

    // Sends a further message each time, which adds to the yearly count below. Use it only with
    // messages that run a tool, since back() needs a list that is not empty.
    const auto lastResult = [&](const char *message) { return resultsOf(replyTo(QString::fromUtf8(message))).back(); };
    // The search ignores case, as "ann" finds "Ann Lee", and it reports the singular type although
    // the row is stored under "people".
    const json found = lastResult("find ann").at("result").at("results");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.at(0).at("entity_type"), "person");
    EXPECT_EQ(lastResult("weather").at("result").at("daily").size(), 8u);
    // Each save replaces the one before: tea, then coffee, then water. The answer carries the
    // replaced text, and a single item is left.
    EXPECT_EQ(lastResult("remember I like water").at("result").at("memory").at("previous_content"), "I like coffee");
    const json known = bodyOf(callAs("GET", QStringLiteral("/knowledge/entities"), ada));
    ASSERT_EQ(known.size(), 1u) << "what it remembers is the one knowledge item";
    EXPECT_EQ(known.at(0).at("content"), "I like water");

    // The year in review counts every message sent to the assistant this year.
    const json year = bodyOf(callAs("GET", QStringLiteral("/analytics/yearly-summary"), ada));
    // Nine cases and three lastResult calls make 12. Replies are not counted, and another
    // lastResult call would need the 3 raised.
    EXPECT_EQ(year.at("total_ai_interactions"), std::size(cases) + 3) << "the cases and the three asked after them";
}

// "batch" updates seven tasks and makes a note, each stored as the tool says.
TEST_F(ChatScriptTest, TheBatchMessageWritesEveryTaskAndANote)
{
    // All start as low, so finding high afterwards proves that each one was written.
    for (int i = 0; i < 7; ++i)
        add("tasks", {{"title", "Task " + std::to_string(i)}, {"priority", "low"}});
    ASSERT_EQ(call("PUT", QStringLiteral("/test-control/chat-script"), {{"interval_ms", 1}, {"pick_by_message", true}})
                  .status,
              204);
    const std::vector<json> results = resultsOf(replyTo(QStringLiteral("batch")));
    // Seven updates and one note, with the note last.
    ASSERT_EQ(results.size(), 8u);
    EXPECT_EQ(results.back().at("name"), "create_note");
    // Read from the store and not from the events, so this checks what was saved and not what the
    // reply claimed.
    for (const auto &task : service.entities().all(QStringLiteral("tasks"), userId()))
        EXPECT_EQ(task.at("priority"), "high") << task.dump();
    const auto notes = service.entities().all(QStringLiteral("notes"), userId());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes.at(0).at("title"), "Plan for the week");
}

// A reply that asks twice holds at each request until it is answered, and runs only what was allowed.
TEST_F(ChatScriptTest, EachApprovalOfAReplyHoldsItUntilAnswered)
{
    // A reference to the service's own script, so the assignments below take effect without a PUT.
    ChatReplyScript &script = service.chat().script();
    script.interval = std::chrono::milliseconds(1);
    script.steps = {{QStringLiteral("create_task"), {{"title", "First"}}, QStringLiteral("First"), 30},
                    {QStringLiteral("create_task"), {{"title", "Second"}}, QStringLiteral("Second"), 30}};
    // Each request for permission is answered as it arrives: the first allowed, the second refused.
    QStringList answered;
    // replyTo returns only when the reply has ended, and the reply does not end until both
    // requests are answered. The answers therefore come from a timer that fires while that call
    // waits.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (const QString &id : service.chat().heldApprovalIds()) {
            // An id can still be listed on the next tick while its answer is under way, and this
            // keeps it from being answered twice.
            if (answered.contains(id))
                continue;
            // Recorded before the body is built: the list then holds one id for the first request,
            // which is approved, and two for the second, which is refused.
            answered << id;
            QNetworkRequest request(QUrl(service.baseUrl().toString() +
                                         QStringLiteral("/chat/sessions/%1/tool-approvals/%2").arg(sessionId, id)));
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
            request.setRawHeader("Authorization", "Bearer " + QByteArray::fromStdString(ada.accessToken));
            const json body{{"approved", answered.size() == 1}};
            // post returns at once, so the timer's handler never waits inside the outer wait. The
            // reply object deletes itself through deleteLater once it has finished.
            QNetworkReply *sent = network.post(request, QByteArray::fromStdString(body.dump()));
            QObject::connect(sent, &QNetworkReply::finished, sent, &QObject::deleteLater);
        }
    });
    // Must be running before replyTo is called, or nothing would answer the first request.
    answer.start();
    const std::vector<json> results = resultsOf(replyTo(QStringLiteral("two things")));
    EXPECT_EQ(answered.size(), 2);
    ASSERT_EQ(results.size(), 2u);
    // The allowed call carries a result. The refused one is reported as well, with
    // permission_denied, and the store below holds only the first task.
    EXPECT_TRUE(results[0].contains("result"));
    EXPECT_EQ(results[1].at("error"), "permission_denied");
    const auto tasks = service.entities().all(QStringLiteral("tasks"), userId());
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks.at(0).at("title"), "First");
}

} // namespace
} // namespace quellory
