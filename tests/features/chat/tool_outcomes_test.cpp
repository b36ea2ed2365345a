// What a tool call came to: its state, skip reasons, error sentences and summaries; the steps its
// calls fold into under a reply and the card of each call; the cards its result opens to.

#include "core/model/record_json.h"
#include "features/chat/tools/result_readers.h"
#include "features/chat/tools/tool_outcomes.h"
#include "features/chat/tools/tool_result_cards.h"
#include "features/chat/tools/tool_steps.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Builds a call that is finished and carries no result, error or permission level unless told
// otherwise. The arguments are positional, so a case that only wants an error must spell out the
// missing result and the completion flag before it. Every call gets the id "c", so no test here
// can rely on ids to tell calls apart.
ToolCallState call(const char *name, std::optional<Json> result = std::nullopt, bool complete = true,
                   std::optional<QString> error = std::nullopt, std::optional<QString> level = std::nullopt)
{
    ToolCallState state;
    state.id = QStringLiteral("c");
    state.name = QString::fromLatin1(name);
    state.isComplete = complete;
    state.result = std::move(result);
    state.error = std::move(error);
    state.permissionLevel = std::move(level);
    return state;
}

// A fixed noon in UTC that is handed to toolResultContent, so wording that depends on the current
// time cannot change with the day the tests run.
const DateTime kNow = DateTime::parse(QStringLiteral("2026-03-10T12:00:00Z"));

// Builds a task_list result with ids t0, t1 and so on, titled "Task 0", "Task 1" to match. Going
// through toJson gives each entry the shape of a real Task, which the card tests need to get a
// task card and not the reference fallback.
Json taskList(int items, Json extra = Json::object())
{
    Json list = Json::array();
    for (int i = 0; i < items; ++i)
        list.push_back(
            toJson(Task{.id = QStringLiteral("t%1").arg(i), .title = QStringLiteral("Task %1").arg(i)}));
    Json result{{"result_type", "task_list"}, {"tasks", list}};
    // Merged last, so a key in extra replaces one of the same name. This is how a case gives a
    // count that disagrees with the number of tasks in the list.
    result.update(extra);
    return result;
}

// The effective error can come from the call's own error field, from the result's "error", or from
// "success" being false. Known refusal codes make a call declined, and other errors make it
// failed. " Approval_Timeout " is still recognised, so codes are matched without regard to case or
// outer blanks. A bare code such as quota_exceeded is replaced by the general sentence, while a
// readable sentence is trimmed and shown.
TEST(ToolOutcomesTest, SkipsFailuresAndStatusesFollowTheEffectiveError)
{
    const struct {
        ToolCallState call;
        ToolCallStatus status;
        const char *text; // the skip reason for a declined call, else the error panel's sentence
    } cases[] = {
        {call("update_task", Json{{"success", false}}), ToolCallStatus::failed, "It did not go through"},
        {call("update_task", std::nullopt, true, QStringLiteral("permission_denied"),
              QStringLiteral("always_deny")),
         ToolCallStatus::declined, "Blocked in your settings, so nothing was done"},
        {call("update_task", std::nullopt, true, QStringLiteral("permission_denied"), QStringLiteral("ask")),
         ToolCallStatus::declined, "You said no, so nothing was done"},
        {call("update_task", std::nullopt, true, QStringLiteral(" Approval_Timeout ")),
         ToolCallStatus::declined, "No answer in time, so nothing was done"},
        {call("save_to_memory", Json{{"error", "excluded_by_ai_privacy"}, {"category", "memories"}}),
         ToolCallStatus::declined, "Knowledge is off in your AI privacy settings, so nothing was done"},
        {call("save_to_memory", Json{{"error", "excluded_by_ai_privacy"}, {"category", "habits"}}),
         ToolCallStatus::declined, "Off in your AI privacy settings, so nothing was done"},
        {call("update_task", Json{{"error", "quota_exceeded"}}), ToolCallStatus::failed,
         "It did not go through"},
        {call("update_task", Json{{"error", "  The task no longer exists. "}}), ToolCallStatus::failed,
         "The task no longer exists."},
        {call("update_task", Json{{"result_type", "task_updated"}, {"error", "Nope there"}}),
         ToolCallStatus::failed, "It did not go through"},
        {call("get_tasks", std::nullopt, false), ToolCallStatus::running, ""},
        {call("get_tasks", taskList(1)), ToolCallStatus::success, ""},
    };
    for (const auto &c : cases) {
        // The status is checked for every row. The running and success rows leave the text empty
        // because neither comparison below applies to them.
        EXPECT_EQ(toolCallStatus(c.call), c.status) << c.text;
        if (c.status == ToolCallStatus::declined)
            EXPECT_EQ(toolSkipReasonText(c.call), QString::fromUtf8(c.text));
        if (c.status == ToolCallStatus::failed)
            EXPECT_EQ(toolErrorText(c.call), QString::fromUtf8(c.text));
    }
    // A blank error inside the result does not count as one, so the false "success" decides and
    // supplies its own wording.
    EXPECT_EQ(toolCallError(call("x", Json{{"error", "   "}, {"success", false}})),
              QStringLiteral("Operation failed"));
    // Here the error is present but empty, on the call itself. Unlike the blank one inside a
    // result above, it is kept and returned as an empty string.
    EXPECT_EQ(toolCallError(call("x", std::nullopt, true, QString())), QString())
        << "an empty error still counts";
    // Without a result, an unfinished call has not succeeded. With one, even an empty object, it
    // has, so the presence of a result outweighs the completion flag.
    EXPECT_FALSE(toolCallSucceeded(call("x", std::nullopt, false)));
    EXPECT_TRUE(toolCallSucceeded(call("x", Json::object(), false)));
}

// The summary is chosen by result type, with "Done" when neither the type nor a message says more.
// A created task prefers its message to the stock phrase, but statistics that hold figures keep
// their fixed line and use the message only when "stats" is empty.
TEST(ToolOutcomesTest, SummariesByResultType)
{
    // For task lists an explicit count beats the length of the array: three tasks with a count of
    // 40 read "40 tasks found". A filter adds its word, as in "No overdue tasks found", except
    // "all", which adds nothing.
    const struct {
        std::optional<Json> result;
        const char *summary;
    } cases[] = {
        {std::nullopt, "Done"},
        {Json{{"result_type", "mystery"}}, "Done"},
        {Json{{"result_type", "mystery"}, {"message", "Did it"}}, "Did it"},
        {Json{{"result_type", "validation_error"}, {"error", "bad"}}, "It did not go through"},
        {Json{{"result_type", "error"}, {"error", "It broke"}}, "It broke"},
        {taskList(3), "3 tasks found"},
        {taskList(3, {{"count", 40}}), "40 tasks found"},
        {taskList(0, {{"filter", "overdue"}}), "No overdue tasks found"},
        {taskList(2, {{"filter", "all"}}), "2 tasks found"},
        {taskList(1, {{"count", 1234}}), "1,234 tasks found"},
        {Json{{"result_type", "person_list"}, {"people", Json::array({Json::object()})}}, "1 contact found"},
        {Json{{"result_type", "person_list"}, {"people", Json::array({Json::object(), Json::object()})}},
         "2 contacts found"},
        {Json{{"result_type", "task_created"}, {"message", "Added to Inbox"}}, "Added to Inbox"},
        {Json{{"result_type", "task_created"}}, "Task created"},
        {Json{{"result_type", "weather"}, {"location", "Lisbon"}}, "Weather for Lisbon"},
        {Json{{"result_type", "weather"}}, "Weather"},
        {Json{{"result_type", "productivity_stats"}, {"stats", {{"tasks_done", 4}}}, {"message", "m"}},
         "Completions, streak and backlog"},
        {Json{{"result_type", "productivity_stats"}, {"stats", Json::object()}, {"message", "Nothing yet"}},
         "Nothing yet"},
        {Json{{"result_type", "task_versions"}, {"versions", Json::array()}, {"message", "No history"}},
         "No history"},
        {Json{{"result_type", "task_deleted"}}, "Task deleted"},
    };
    // The rows have no names, so a failure prints the JSON that caused it, or "none" for the row
    // without a result, which must not be dereferenced.
    for (const auto &c : cases)
        EXPECT_EQ(toolResultSummary(c.result), QString::fromUtf8(c.summary))
            << (c.result ? c.result->dump() : "none");
}

// Having details means there is at least one thing to draw, not merely a known result type. An
// empty list, a deletion and data of the wrong shape all answer false, which keeps a row from
// opening onto nothing.
TEST(ToolOutcomesTest, DetailsExistOnlyWhereAViewHasSomethingToShow)
{
    EXPECT_TRUE(toolResultHasDetails(taskList(1)));
    EXPECT_FALSE(toolResultHasDetails(taskList(0)));
    EXPECT_FALSE(toolResultHasDetails(Json{{"result_type", "task_deleted"}}));
    EXPECT_FALSE(toolResultHasDetails(
        Json{{"result_type", "section_list"}, {"sections", Json::array({{{"id", "s"}}})}}))
        << "a reference item needs a title";
    EXPECT_TRUE(toolResultHasDetails(Json{{"result_type", "weather"}, {"current_temp", 20}}));
    // A JSON null is treated like a missing temperature, so the key being there is not enough.
    EXPECT_FALSE(toolResultHasDetails(Json{{"result_type", "weather"}, {"current_temp", nullptr}}));
    // A string where a task object belongs is turned down quietly and does not throw.
    EXPECT_FALSE(toolResultHasDetails(Json{{"result_type", "task_created"}, {"task", "not an object"}}));
}

// Folding joins neighbouring calls that read alike into one step with a count. The cases cover
// equal and differing details, calls that must stay apart, and the wording of failed and declined
// steps.
TEST(ToolStepsTest, LikeCallsFoldIntoStepsWithTheirDetails)
{
    const auto read = [](int n) { return call("get_tasks", taskList(n)); };
    // The three calls share a label and a status but not a summary, so they still fold into one
    // step, with detailsDiffer set.
    std::vector<ToolStep> steps = foldToolSteps({read(12), read(3), read(12)});
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].label, QStringLiteral("Read your tasks"));
    EXPECT_EQ(steps[0].count, 3);
    EXPECT_TRUE(steps[0].detailsDiffer);
    // When details differ they are joined one per call, in call order. The repeated "12 tasks
    // found" stays, so the text lines up with the count of 3.
    EXPECT_EQ(steps[0].detail, QStringLiteral("12 tasks found, 3 tasks found, 12 tasks found"));

    steps = foldToolSteps({read(12), read(12)});
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].count, 2);
    EXPECT_FALSE(steps[0].detailsDiffer);
    // When all details agree the text is given once, and the count alone tells that there were two
    // calls.
    EXPECT_EQ(steps[0].detail, QStringLiteral("12 tasks found"));

    const ToolCallState created = call("create_task", Json{{"result_type", "task_created"}});
    // The two reads are equal, but the creation between them ends the run, giving three steps.
    // Merging across it would lose the order in which things happened.
    EXPECT_EQ(foldToolSteps({read(1), created, read(1)}).size(), 3u) << "only consecutive calls fold";
    // A running read and a finished one stay apart even though they are the same tool, since one
    // step has a single status and label.
    EXPECT_EQ(foldToolSteps({call("get_tasks", std::nullopt, false), read(1)}).size(), 2u);

    steps = foldToolSteps({call("update_task", Json{{"error", "The task no longer exists."}})});
    // A failed step keeps the done wording and adds that it did not go through. The particular
    // sentence from the result appears neither in the label nor in the detail.
    EXPECT_EQ(steps[0].label, QStringLiteral("Updated the task, but it did not go through"));
    EXPECT_EQ(steps[0].status, ToolCallStatus::failed);
    EXPECT_FALSE(steps[0].detail);

    // No permission level is given, and the refusal then reads as the user's own "no", the same as
    // with the level "ask". Only "always_deny" is shown with the settings wording.
    const ToolCallState refused =
        call("delete_task", std::nullopt, true, QStringLiteral("permission_denied"));
    steps = foldToolSteps({refused, refused});
    ASSERT_EQ(steps.size(), 1u);
    // For a declined step the skip reason replaces the action phrase entirely, so nothing suggests
    // that the deletion took place. Equal refusals still fold and are counted.
    EXPECT_EQ(steps[0].label, QStringLiteral("You said no, so nothing was done"));
    EXPECT_EQ(steps[0].count, 2);
    EXPECT_EQ(steps[0].status, ToolCallStatus::declined);

    // With a typed result the label is the same phrase as its summary. Without one, the next line
    // falls back to the tool's own done wording.
    EXPECT_EQ(toolStepLabel(created), QStringLiteral("Task created"));
    EXPECT_EQ(toolStepLabel(call("create_task")), QStringLiteral("Created the task"));
    // Steps can open if a call has something to show. Running calls have no result yet, so even
    // two of them offer nothing.
    EXPECT_FALSE(
        toolStepsCanOpen({call("get_tasks", std::nullopt, false), call("create_task", std::nullopt, false)}));
    // A failure opens because it has an error panel, whereas the declined call below has already
    // said everything in its label.
    EXPECT_TRUE(toolStepsCanOpen({call("update_task", Json{{"error", "x y"}})}));
    EXPECT_FALSE(toolStepsCanOpen({refused}));
}

// One row is followed through each state: running, succeeded with and without details, declined,
// and failed. The title comes from the tool's wording, while the subtitle tells what came of the
// call.
TEST(ToolStepsTest, ARowsTitleSubtitleDetailsAndErrorPanel)
{
    ToolCallRowView row = toolCallRowView(call("get_tasks", std::nullopt, false));
    EXPECT_EQ(row.title, QStringLiteral("Reading your tasks"));
    EXPECT_EQ(row.subtitle, QStringLiteral("Working"));
    EXPECT_FALSE(row.hasDetails);

    row = toolCallRowView(call("get_tasks", taskList(3)));
    EXPECT_EQ(row.title, QStringLiteral("Read your tasks"));
    EXPECT_EQ(row.subtitle, QStringLiteral("3 tasks found"));
    EXPECT_TRUE(row.hasDetails);

    row = toolCallRowView(call("delete_task", Json{{"result_type", "task_deleted"}}));
    EXPECT_FALSE(row.hasDetails);

    // The call is marked unfinished and yet has an error. The error wins, so the row is declined
    // and does not stay on "Working".
    row = toolCallRowView(call("delete_task", std::nullopt, false, QStringLiteral("approval_timeout")));
    EXPECT_EQ(row.status, ToolCallStatus::declined);
    EXPECT_EQ(row.title, QStringLiteral("Deleted the task")) << "a skipped call reads as done";
    EXPECT_EQ(row.subtitle, QStringLiteral("No answer in time, so nothing was done"));
    // The reason is already the subtitle, so a declined row gets no error panel.
    EXPECT_FALSE(row.showsErrorPanel);

    row = toolCallRowView(call("update_task", Json{{"success", false}}));
    EXPECT_TRUE(row.showsErrorPanel);
    EXPECT_EQ(row.subtitle, QStringLiteral("It did not go through"));
    EXPECT_EQ(row.errorText, QStringLiteral("It did not go through"));
}

// At most five cards are made, and the footnote gives the remainder: 8 tasks leave 3, 6 leave 1 in
// the singular, and exactly 5 leave none, so the footnote is empty.
TEST(ToolResultCardsTest, ListsShowFiveCardsAndSayHowManyMore)
{
    EXPECT_EQ(toolResultContent(taskList(8), kNow).cards.size(), 5);
    EXPECT_EQ(toolResultContent(taskList(8), kNow).footnote, QStringLiteral("and 3 more tasks"));
    EXPECT_EQ(toolResultContent(taskList(6), kNow).footnote, QStringLiteral("and 1 more task"));
    EXPECT_EQ(toolResultContent(taskList(5), kNow).footnote, QString());
    const Json sections{{"result_type", "section_list"},
                        {"sections", Json::array({{{"id", "a"}}, {{"id", "b"}}})}};
    // Neither section has a title, so neither can become a reference card. This agrees with
    // toolResultHasDetails, which answers false for such a list.
    EXPECT_TRUE(toolResultContent(sections, kNow).cards.isEmpty());

    // Reading past the end of a QVariantList with value() gives an invalid QVariant, and toMap()
    // turns that into an empty map. A missing card therefore shows up as failed comparisons and
    // not as a crash. The other card tests lean on this as well.
    const QVariantMap task = toolResultContent(taskList(1), kNow).cards.value(0).toMap();
    EXPECT_EQ(task.value("card").toString(), QStringLiteral("task"));
    EXPECT_EQ(task.value("title").toString(), QStringLiteral("Task 0"));
    EXPECT_EQ(task.value("openId").toString(), QStringLiteral("t0"));
    EXPECT_EQ(task.value("openLabel").toString(), QStringLiteral("Open task"));

    // A task of the wrong shape still shows, as a reference card of kind task.
    const Json odd{{"result_type", "task_created"},
                   {"task", {{"id", "t9"}, {"title", "Odd"}, {"priority", Json::array()}}}};
    // The array under "priority" is what keeps this from being read as a Task. The id and title
    // are still usable, and the card can still be opened as a task.
    const QVariantMap fallback = toolResultContent(odd, kNow).cards.value(0).toMap();
    EXPECT_EQ(fallback.value("card").toString(), QStringLiteral("reference"));
    EXPECT_EQ(fallback.value("title").toString(), QStringLiteral("Odd"));
    EXPECT_EQ(fallback.value("openLabel").toString(), QStringLiteral("Open task"));

    const Json search{{"result_type", "section_list"},
                      {"sections", Json::array({{{"id", "s1"}, {"title", "Later"}}})}};
    const QVariantMap section = toolResultContent(search, kNow).cards.value(0).toMap();
    // A missing key also reads as an empty string, so this holds whether the label is left out or
    // blank.
    EXPECT_EQ(section.value("openLabel").toString(), QString()) << "sections have no page";
}

// Figures are made from loose keys and values. The title becomes the heading, project_id is
// dropped as an identifier, and the other keys become labels with their helper parts removed:
// is_overdue reads "Overdue" and completion_percent reads "Completion" with the sign moved to the
// value.
TEST(ToolResultCardsTest, FiguresFollowTheFigureRules)
{
    // The keys are added one at a time and their order matters, because the expected figures
    // follow insertion order and not the alphabet.
    Json object = Json::object();
    object["title"] = "Week 23";
    object["name"] = "Team";
    object["completion_percent"] = 87.5;
    object["is_overdue"] = true;
    object["year"] = 2025;
    object["tasks_done"] = 1234;
    object["project_id"] = "p1";
    const std::vector<FigureBlock> blocks = readFigureBlocks(object);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].title, QStringLiteral("Week 23"));
    // A true flag has a label but no value. The year keeps its plain digits, 2025, while the count
    // of 1234 gets a thousands separator. "name" becomes an ordinary figure here because "title"
    // has already supplied the heading.
    const std::vector<Figure> expected{{QStringLiteral("Name"), QStringLiteral("Team")},
                                       {QStringLiteral("Completion"), QStringLiteral("87.5%")},
                                       {QStringLiteral("Overdue"), std::nullopt},
                                       {QStringLiteral("Year"), QStringLiteral("2025")},
                                       {QStringLiteral("Tasks done"), QStringLiteral("1,234")}};
    EXPECT_EQ(blocks[0].figures, expected);
    // A bare string in place of an object gives one block with the trimmed sentence as its
    // narrative.
    const std::vector<FigureBlock> sentence = readFigureBlocks(Json(" They share a project. "));
    ASSERT_EQ(sentence.size(), 1u);
    EXPECT_EQ(sentence[0].narrative, QStringLiteral("They share a project."));
    // "is" is dropped as a prefix, but here it is the whole key, and removing it would leave an
    // empty label.
    EXPECT_EQ(humanizeKey(QStringLiteral("is")), QStringLiteral("Is"));
    EXPECT_EQ(humanizeKey(QStringLiteral("avg_tasks_per_day")), QStringLiteral("Average tasks per day"));
}

TEST(ToolResultCardsTest, VersionsWeatherMemoriesGoalsAndPeople)
{
    // The same instant as kNow. The versions were created at 11:00, which makes them one hour old.
    const DateTime now = DateTime::parse(QStringLiteral("2026-03-10T12:00:00Z"));
    Json versions = Json::array();
    // Six versions are one more than the card limit. Each has an empty title and a blank display
    // title, so the card must fall back to "Untitled", and the version is the float 3.0, which
    // must read "v3".
    for (int i = 0; i < 6; ++i)
        versions.push_back({{"id", "v" + std::to_string(i)},
                            {"version", 3.0},
                            {"title", ""},
                            {"display_title", "  "},
                            {"change_source", i == 0 ? "system" : "user"},
                            {"created_at", "2026-03-10T11:00:00Z"}});
    // A version without a time still counts as a version: five cards and one older are expected
    // below, six in all.
    versions[1].erase("created_at");
    const ToolResultContent history =
        toolResultContent(Json{{"result_type", "task_versions"}, {"versions", versions}}, now);
    ASSERT_EQ(history.cards.size(), 5);
    EXPECT_EQ(history.footnote, QStringLiteral("and 1 older"));
    const QVariantMap first = history.cards.value(0).toMap();
    EXPECT_EQ(first.value("badge").toString(), QStringLiteral("v3"));
    EXPECT_EQ(first.value("title").toString(), QStringLiteral("Untitled"));
    EXPECT_EQ(first.value("subtitle").toString(), QStringLiteral("Changed by the app, 1h ago"));

    Json daily = Json::array();
    // Day i has a high of 10.4 + i, so each day can be told by its number: 11.4 for the first,
    // 12.4 for the second.
    for (int i = 1; i <= 8; ++i)
        daily.push_back(
            {{"date", "2026-03-0" + std::to_string(i)}, {"condition", "rain"}, {"max_temp", 10.4 + i}});
    // This is the third day, which becomes the second one shown once the first is left out.
    daily[2].erase("max_temp");
    const QVariantMap weather = toolResultContent(Json{{"result_type", "weather"},
                                                       {"unit", "celsius"},
                                                       {"current_temp", 21.6},
                                                       {"current_condition", "partlyCloudy"},
                                                       {"daily", daily}},
                                                  now)
                                    .cards.value(0)
                                    .toMap();
    EXPECT_EQ(weather.value("temperature").toString(), QStringLiteral("22°C"));
    EXPECT_EQ(weather.value("subtitle").toString(), QStringLiteral("Partly cloudy"));
    EXPECT_EQ(weather.value("title").toString(), QStringLiteral("Weather"));
    const QVariantList days = weather.value("days").toList();
    // Eight entries lose the first, and the seven left are cut to six. The first goes by its place
    // in the list, not by comparing dates, since all eight dates lie before now.
    ASSERT_EQ(days.size(), 6) << "today left out, six days after it";
    // 12.4 rounds to 12, which shows that the list starts with the second day. Had the first been
    // kept, this would read 11°.
    EXPECT_EQ(days.value(0).toMap().value("temperature").toString(), QStringLiteral("12°"));
    // The day without a high keeps its place with an empty temperature, so the later days do not
    // move up.
    EXPECT_EQ(days.value(1).toMap().value("temperature").toString(), QString());
    const QVariantMap metric = toolResultContent(Json{{"result_type", "weather"},
                                                      {"unit", "metric"},
                                                      {"current_temp", 3},
                                                      {"current_condition", 3}},
                                                 now)
                                   .cards.value(0)
                                   .toMap();
    EXPECT_EQ(metric.value("temperature").toString(), QStringLiteral("3°F"));
    // The condition is the number 3, not a word, and is left blank instead of being printed.
    EXPECT_EQ(metric.value("subtitle").toString(), QString());

    const QVariantMap memory = toolResultContent(Json{{"result_type", "memory_saved"},
                                                      {"memory",
                                                       {{"subject", "Coffee"},
                                                        {"content", "Prefers oat milk"},
                                                        {"category", "food_and_drink"},
                                                        {"previous_content", "Prefers whole milk"}}}},
                                                 now)
                                   .cards.value(0)
                                   .toMap();
    EXPECT_EQ(memory.value("title").toString(), QStringLiteral("Coffee"));
    EXPECT_EQ(memory.value("chips").toList().value(0).toMap().value("text").toString(),
              QStringLiteral("Food and drink"));
    // The body holds the wording that was replaced, not the new content.
    EXPECT_EQ(memory.value("body").toString(), QStringLiteral("Prefers whole milk"));
    const QVariantMap bare =
        toolResultContent(
            Json{{"result_type", "memory_saved"}, {"memory", {{"subject", "  "}, {"content", "x"}}}}, now)
            .cards.value(0)
            .toMap();
    // A blank subject does not borrow the content as a title, and with no category there is no
    // chip.
    EXPECT_EQ(bare.value("title").toString(), QStringLiteral("Untitled memory"));
    EXPECT_TRUE(bare.value("chips").toList().isEmpty());

    EXPECT_EQ(goalStatusLine(
                  {{"goal_type", "numeric"}, {"current_value", 2.5}, {"target_value", 10}, {"unit", "km"}}),
              QStringLiteral("2.5 / 10 km"));
    // A numeric goal is current over target, 2.5 / 10 = 0.25. The percentage goal below has no
    // target and is taken out of 100, so 40 gives 0.4.
    EXPECT_EQ(goalProgress({{"goal_type", "numeric"}, {"current_value", 2.5}, {"target_value", 10}}), 0.25);
    EXPECT_EQ(goalProgress({{"goal_type", "percentage"}, {"current_value", 40}}), 0.4);
    EXPECT_EQ(goalStatusLine({{"goal_type", "binary"}, {"status", "paused"}}), QStringLiteral("Paused"));
    // With no goal type at all, the status word is still used.
    EXPECT_EQ(goalStatusLine({{"status", "completed"}}), QStringLiteral("Completed"));
    EXPECT_EQ(personSubtitle({{"role", "Designer"}, {"organization_name", "Acme"}}),
              QStringLiteral("Designer at Acme"));
    // The phone number stands in when there is neither a role nor an organization.
    EXPECT_EQ(personSubtitle({{"phone", "555"}}), QStringLiteral("555"));
    // Only the first two words count, so "King" adds nothing. Outer blanks are ignored and letters
    // are raised to capitals, and an empty name gives "?" so that the avatar is never blank.
    EXPECT_EQ(initialsOf(QStringLiteral("Ada Lovelace King")), QStringLiteral("AL"));
    EXPECT_EQ(initialsOf(QStringLiteral("  cher  ")), QStringLiteral("C"));
    EXPECT_EQ(initialsOf(QString()), QStringLiteral("?"));
}

// An event card: its start's month and day as the badge, its first six guests with their answers,
// and it opens under a chevron when it has a description, guests or a place, even with no text.
TEST(ToolResultCardsTest, EventsShowTheirDateBadgeAndFirstSixGuests)
{
    // Wraps an event in the result of a creation and returns its only card as a map. If no card
    // were made the map would be empty, and the checks below would fail.
    const auto eventCard = [](Json event) {
        return toolResultContent(Json{{"result_type", "calendar_event_created"}, {"event", std::move(event)}}, kNow)
            .cards.value(0)
            .toMap();
    };
    // Four entries for four cases: a name, only an address, neither of the two, and a string that
    // is no guest at all. With the five added below there are nine entries but eight guests.
    Json guests = Json::array({{{"name", "Ann"}, {"status", "accepted"}},
                               {{"email", "bo@example.com"}, {"status", "declined"}},
                               {{"status", "tentative"}},
                               "not a guest"});
    for (int i = 0; i < 5; ++i)
        guests.push_back({{"name", "Guest " + std::to_string(i)}});
    // Midday UTC is the same calendar day in every zone the tests run in.
    const QVariantMap meeting = eventCard({{"title", "Review"}, {"start", "2026-03-05T12:00:00Z"}, {"attendees", guests}});
    EXPECT_EQ(meeting.value("badgeMonth").toString(), QStringLiteral("MAR"));
    // The day has no leading zero, although the date is written with 05.
    EXPECT_EQ(meeting.value("badgeDay").toString(), QStringLiteral("5"));
    EXPECT_TRUE(meeting.value("expandable").toBool());
    const QVariantList rows = meeting.value("attendees").toList();
    ASSERT_EQ(rows.size(), 6) << "the first six of the eight guests";
    // Reads one field of one guest row. A missing row or key gives an empty string.
    const auto row = [&](int i, const char *key) { return rows.value(i).toMap().value(key).toString(); };
    EXPECT_EQ(row(0, "name"), QStringLiteral("Ann"));
    EXPECT_EQ(row(0, "tone"), QStringLiteral("accepted"));
    EXPECT_EQ(row(1, "name"), QStringLiteral("bo@example.com"));
    EXPECT_EQ(row(1, "tone"), QStringLiteral("declined"));
    EXPECT_EQ(row(2, "name"), QStringLiteral("Guest"));
    EXPECT_EQ(row(2, "tone"), QStringLiteral("tentative"));
    // This row is "Guest 0", because the string entry before it was skipped and took no place. It
    // has no status, hence no tone, yet the loop below still expects a glyph for it.
    EXPECT_EQ(row(3, "tone"), QString());
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(row(i, "glyph").isEmpty()) << i;
    // The chip counts all eight guests, not the six shown.
    EXPECT_EQ(meeting.value("chips").toList().value(0).toMap().value("text").toString(), QStringLiteral("8 guests"));

    // A place or a description alone is enough to open the card. A blank place and an empty guest
    // list count as nothing.
    const struct {
        Json event;
        bool expandable;
    } cases[] = {
        {{{"title", "Lunch"}, {"location", "Cafe"}}, true},
        {{{"title", "Call"}, {"description", "Agenda"}}, true},
        {{{"title", "Call"}, {"location", "  "}, {"attendees", Json::array()}}, false},
    };
    for (const auto &c : cases) {
        const QVariantMap card = eventCard(c.event);
        EXPECT_EQ(card.value("expandable").toBool(), c.expandable) << c.event.dump();
        EXPECT_EQ(card.value("badgeDay").toString(), QString()) << "no start, the calendar glyph";
    }
}

// A repeating task's due chip carries the repeat mark with its rule; a one-off task's does not.
TEST(ToolResultCardsTest, ARepeatingTasksDueChipCarriesTheRepeatMark)
{
    // Sends the task through toJson and the result reader, so the repeat rule must survive the
    // JSON to reach the chip. It returns the first chip, which is the due date for these tasks.
    const auto dueChip = [](Task task) {
        return toolResultContent(Json{{"result_type", "task_created"}, {"task", toJson(task)}}, kNow)
            .cards.value(0)
            .toMap()
            .value("chips")
            .toList()
            .value(0)
            .toMap();
    };
    const DateTime due = DateTime::parse(QStringLiteral("2026-03-12T00:00:00Z"));
    Task water{.id = QStringLiteral("t1"),
               .title = QStringLiteral("Water plants"),
               .dueDate = due,
               .isRecurring = true};
    // A daily rule with an interval of 2 is what the tip must spell out as "Every 2 days".
    water.repeat.edit().recurrenceFrequency = RecurrenceFrequency::daily;
    water.repeat.edit().recurrenceInterval = 2;
    const QVariantMap repeating = dueChip(water);
    EXPECT_FALSE(repeating.value("text").toString().isEmpty());
    EXPECT_FALSE(repeating.value("mark").toString().isEmpty());
    EXPECT_EQ(repeating.value("markTip").toString(), QStringLiteral("Every 2 days"));
    const QVariantMap once = dueChip(Task{.id = QStringLiteral("t2"), .title = QStringLiteral("Call"), .dueDate = due});
    EXPECT_FALSE(once.value("text").toString().isEmpty());
    // The key must be absent altogether. An empty string under "mark" would fail here, although
    // reading it would look the same.
    EXPECT_FALSE(once.contains("mark"));
}

// The input lists usage before links and the relation, yet the chips come out as relation, links,
// usage, archived. The reader sets that order, not the JSON. The name serves as the title when no
// title is given, and it is trimmed.
TEST(ResultReadersTest, ReferenceChips)
{
    const std::optional<ReferenceItem> item = readReferenceItem({{"name", " Acme "},
                                                                 {"entity_type", "organization"},
                                                                 {"usage_count", 1500},
                                                                 {"connection_count", 1},
                                                                 {"link_type", "works_at"},
                                                                 {"archived", true}},
                                                                std::nullopt);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->title, QStringLiteral("Acme"));
    EXPECT_EQ(item->kind, QStringLiteral("organization"));
    const std::vector<ReferenceChip> chips{{ReferenceChipKind::relation, QStringLiteral("Works at")},
                                           {ReferenceChipKind::links, QStringLiteral("1 link")},
                                           {ReferenceChipKind::usage, QStringLiteral("Used 1,500 times")},
                                           {ReferenceChipKind::archived, QStringLiteral("Archived")}};
    EXPECT_EQ(item->chips, chips);
    // A usage count of zero still gets a chip with words of its own. Only a missing count would
    // give none, and at(0) would then throw.
    EXPECT_EQ(readReferenceItem({{"title", "x"}, {"usage_count", 0}}, std::nullopt)->chips.at(0).text,
              QStringLiteral("Not used yet"));
    // A blank title with no name gives no item, the same rule that makes untitled sections vanish
    // from the cards.
    EXPECT_FALSE(readReferenceItem({{"title", "  "}}, std::nullopt));
}

} // namespace
} // namespace quellory
