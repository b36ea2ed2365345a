// The words of tool calls: the table's phrases and the fallback for unknown tools, and the approval
// card's title, digest, countdown and scope, and its folding list and answers.

#include "features/chat/assistant/approval_prompt_model.h"
#include "features/chat/tools/approval_prompt.h"
#include "features/chat/tools/tool_vocabulary.h"

#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace std::chrono_literals;

// Known tools get their phrases from the table, with separate wording for one and for several:
// "Save this to your memory" against "Save 2 things to your memory". Unknown tools share one
// neutral action phrase, and their labels are made from the tool's name.
TEST(ToolVocabularyTest, CountAndActionPhrasesByTool)
{
    const struct {
        const char *tool;
        qint64 count;
        const char *phrase;
    } cases[] = {
        {"update_task", 1, "Update this task"},
        {"update_task", 3, "Update 3 tasks"},
        {"update_task", 1234, "Update 1,234 tasks"},
        {"delete_memory", 2, "Forget 2 memories"},
        {"save_to_memory", 1, "Save this to your memory"},
        {"save_to_memory", 2, "Save 2 things to your memory"},
        {"add_tag_to_entity", 1, "Add a tag to this item"},
        {"archive_all_projects", 1, "Run this action"},
        {"archive_all_projects", 4, "Run 4 actions"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(toolCountPhrase(toolLabelFor(QString::fromLatin1(c.tool)), c.count), QString::fromLatin1(c.phrase))
            << c.tool << " " << c.count;

    const ToolLabel unknown = toolLabelFor(QStringLiteral("archive_all_projects"));
    EXPECT_EQ(unknown.runningLabel, QStringLiteral("Archive all projects"));
    EXPECT_EQ(unknown.doneLabel, QStringLiteral("Archive all projects"));
    // A tool that is not in the table is taken to be one that writes, never one that merely reads.
    EXPECT_EQ(unknown.kind, ToolKind::write);
    // Nothing is left of this name once underscores and blanks are gone, so a general word takes
    // its place.
    EXPECT_EQ(toolLabelFor(QStringLiteral(" __ ")).doneLabel, QStringLiteral("Working"));
    // The capitals make the lookup miss, so the neutral verb is used. The label then comes from
    // the raw name, which is why it reads "Update Task" with its capital kept.
    EXPECT_EQ(toolLabelFor(QStringLiteral("Update_Task")).verb, QStringLiteral("Run")) << "case-sensitive";
    EXPECT_EQ(toolLabelFor(QStringLiteral("Update_Task")).doneLabel, QStringLiteral("Update Task"));
    EXPECT_EQ(toolLabelFor(QStringLiteral("get_tasks")).kind, ToolKind::read);
    // Naming an id argument also changes how a call gets its item label: approvalItemLabel then
    // looks the item up by that id.
    EXPECT_EQ(toolLabelFor(QStringLiteral("update_task")).idArgument, QStringLiteral("task_id"));

    EXPECT_EQ(toolActionPhrase(toolLabelFor(QStringLiteral("set_task_recurrence"))),
              QStringLiteral("Set a repeat on task"));
    // No actions give an empty string, two are joined by "and", and three use commas with none
    // before the "and".
    EXPECT_EQ(quotedToolActions({}), QString());
    EXPECT_EQ(quotedToolActions({QStringLiteral("update_task")}), QStringLiteral("\"Update task\""));
    EXPECT_EQ(quotedToolActions({QStringLiteral("update_task"), QStringLiteral("create_note")}),
              QStringLiteral("\"Update task\" and \"Create note\""));
    EXPECT_EQ(quotedToolActions({QStringLiteral("update_task"), QStringLiteral("create_note"),
                                 QStringLiteral("delete_task")}),
              QStringLiteral("\"Update task\", \"Create note\" and \"Delete task\""));
}

// The title is a plain pointer so that leaving it out gives a call with no title at all, which is
// not the same as an empty one. Arguments left out become an empty object, not a missing value.
ToolApprovalCall callOf(const char *tool, Json arguments = Json::object(), const char *title = nullptr)
{
    return ToolApprovalCall{QStringLiteral("c"), QString::fromLatin1(tool),
                            title ? std::optional(QString::fromLatin1(title)) : std::nullopt, std::move(arguments)};
}

TEST(ApprovalPromptTest, TitlesByGroupsCallsAndLabels)
{
    // Uses each call's own title as its label and skips approvalItemLabel. That is why "Buy milk"
    // shows here for update_task, although the label rules tested below would ignore that title.
    const auto titleOf = [](std::vector<ToolApprovalCall> calls) {
        std::vector<std::optional<QString>> labels;
        for (const auto &call : calls)
            labels.push_back(call.title);
        return approvalTitle(approvalGroups(calls, labels));
    };
    EXPECT_EQ(titleOf({callOf("update_task", Json::object(), "Buy milk")}), QStringLiteral("Update \"Buy milk\"?"));
    EXPECT_EQ(titleOf({callOf("update_task")}), QStringLiteral("Update this task?"));
    EXPECT_EQ(titleOf({callOf("update_task"), callOf("update_task"), callOf("update_task")}),
              QStringLiteral("Update 3 tasks?"));
    // Two different tools share no phrase, so the title counts calls, 3, and not the 2 groups.
    EXPECT_EQ(titleOf({callOf("update_task"), callOf("create_note"), callOf("update_task")}),
              QStringLiteral("Make 3 changes?"));
    // The list of labels may be shorter than the list of calls. Here it is empty, and grouping
    // still works.
    const auto groups = approvalGroups({callOf("update_task"), callOf("create_note"), callOf("update_task")}, {});
    ASSERT_EQ(groups.size(), 2u);
    // The two updates join although a note stands between them. foldToolSteps would keep them
    // apart, since it only joins neighbours.
    EXPECT_EQ(groups[0].calls.size(), 2u) << "grouped in the order the tool first shows";
    EXPECT_EQ(approvalScope(groups), QStringLiteral("\"Update task\" and \"Create note\""));
}

// The item a call acts on: by its identifier among the loaded lists for a tool that names one, else
// by the first plain name among its arguments, else by the call's own title.
TEST(ApprovalPromptTest, TheItemLabelComesFromTheLoadedItemOrTheArguments)
{
    const QString uuid = QStringLiteral("0b1c2d3e-4f50-6172-8394-a5b6c7d8e9f0");
    // Stands in for the loaded lists and knows one item, "t1". The first row passes " t1 ", so the
    // identifier must be trimmed before it gets here.
    const LoadedItemTitle loaded = [](const QString &id) -> std::optional<QString> {
        if (id == u"t1")
            return QStringLiteral("Buy milk");
        return std::nullopt;
    };
    // The update_task rows end in the loaded title or in no label at all: an unknown id, a missing
    // id and the number 7 never fall back to the arguments or the call's title. The create rows
    // try title, name and summary, passing over blanks, numbers and text shaped like a UUID, and
    // only then use the call's title.
    const struct {
        ToolApprovalCall call;
        std::optional<QString> label;
    } cases[] = {
        {callOf("update_task", {{"task_id", " t1 "}}, "Call title"), QStringLiteral("Buy milk")},
        {callOf("update_task", {{"task_id", "t9"}}, "Call title"), std::nullopt},
        {callOf("update_task", {{"title", "Renamed"}}, "Call title"), std::nullopt},
        {callOf("update_task", {{"task_id", 7}}, "Call title"), std::nullopt},
        {callOf("create_task", {{"title", " Call mum "}}, "Call title"), QStringLiteral("Call mum")},
        {callOf("create_task", {{"title", uuid.toStdString()}, {"name", "Mum"}}), QStringLiteral("Mum")},
        {callOf("create_event", {{"title", uuid.toStdString()}, {"name", " "}, {"summary", "Dentist"}}),
         QStringLiteral("Dentist")},
        {callOf("create_task", {{"title", uuid.toStdString()}, {"name", 3}}, "Call title"),
         QStringLiteral("Call title")},
        {callOf("create_task", Json::object(), "Call title"), QStringLiteral("Call title")},
        {callOf("create_task"), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(approvalItemLabel(c.call, loaded), c.label) << c.call.name.toStdString() << " "
                                                               << c.call.arguments->dump();
}

TEST(ApprovalPromptTest, TheDigestLeavesOutIdentifiersNestingAndTheLabel)
{
    // Left out are id keys, nested objects and lists, nulls, blank values, and a value that
    // repeats the label already in the title. A key with no words in it, "__", is shown as
    // "Detail". If nothing remains there is no digest, as opposed to an empty one.
    const struct {
        Json arguments;
        std::optional<QString> label;
        std::optional<QString> digest;
    } cases[] = {
        {{{"task_id", "0b1c2d3e-4f50-6172-8394-a5b6c7d8e9f0"}, {"priority", 2}}, std::nullopt,
         QStringLiteral("Priority: 2")},
        {{{"task_id", "x"}, {"filter", {{"a", 1}}}, {"tags", {1, 2}}, {"note", nullptr}}, std::nullopt, std::nullopt},
        {{{"title", "Buy milk"}, {"ref", "0B1C2D3E-4F50-6172-8394-A5B6C7D8E9F0"}}, QStringLiteral("Buy milk"),
         QStringLiteral("Ref: 0B1C2D3E-4F50-6172-8394-A5B6C7D8E9F0")},
        {{{"priority", 2}, {"due_date", "2025-06-01"}, {"duration_minutes", 30}, {"flag", true}}, std::nullopt,
         QStringLiteral("Priority: 2, Due date: 2025-06-01, Duration minutes: 30")},
        {{{"__", "x"}, {"id", "y"}, {"name", "  "}}, std::nullopt, QStringLiteral("Detail: x")},
        {Json::object(), std::nullopt, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(argumentsDigest(c.arguments, c.label), c.digest) << c.arguments.dump();
    EXPECT_EQ(argumentsDigest(std::nullopt, std::nullopt), std::nullopt);
}

// Rounding up keeps the last moment visible: 59.2 s reads 1:00 and 1 ms still reads 0:01. "Out of
// time" therefore appears only at zero or below, never while an answer is still possible.
TEST(ApprovalPromptTest, TheCountdownRoundsUpToTheSecond)
{
    const struct {
        std::chrono::milliseconds left;
        const char *text;
    } cases[] = {{59200ms, "1:00 left"}, {9000ms, "0:09 left"}, {125000ms, "2:05 left"},
                 {30400ms, "0:31 left"}, {1ms, "0:01 left"},     {0ms, "Out of time"},
                 {-5ms, "Out of time"}};
    for (const auto &c : cases)
        EXPECT_EQ(approvalCountdownLabel(c.left), QString::fromLatin1(c.text)) << c.text;
}

// Runs the model on a virtual clock and records its answers. The scheduler is declared before the
// model because the model is built with it, and members are built in order of declaration and
// destroyed in reverse.
class ApprovalPromptModelTest : public ::testing::Test {
protected:
    PendingToolApproval pending(std::vector<ToolApprovalCall> calls, qint64 seconds)
    {
        PendingToolApproval approval;
        approval.id = QStringLiteral("a1");
        for (auto &call : calls)
            approval.calls.push_back(std::make_shared<const ToolApprovalCall>(std::move(call)));
        // The deadline is counted from the virtual clock, the one the model is given. With the
        // real time the countdown would depend on when the test runs.
        approval.expiresAt = DateTime::fromMillisecondsSinceEpoch(
            DateTime::now(scheduler.clock()).millisecondsSinceEpoch() + seconds * 1000, true);
        return approval;
    }
    // Reads the lines afresh on each call and returns a copy, so a test must call it again after
    // it changes the model.
    QStringList lineTexts() const
    {
        QStringList texts;
        for (const QVariant &line : model.lines())
            texts << line.toMap().value(QStringLiteral("text")).toString();
        return texts;
    }

    VirtualScheduler scheduler{DateTime::utc(2026, 5, 1, 9).toTimePoint()};
    // One entry per answer, made of the id, yes or no, and the choice to remember. A "-" marks an
    // answer that applies only this once.
    QStringList answers;
    ApprovalPromptModel model{scheduler,
                              [this](const QString &id, bool approved, std::optional<QString> remember) {
                                  answers << id + (approved ? QStringLiteral(" yes ") : QStringLiteral(" no ")) +
                                                 remember.value_or(QStringLiteral("-"));
                              },
                              // The loaded tasks "t1" ... "t7" are "Task 1" ... "Task 7".
                              [](const QString &id) -> std::optional<QString> {
                                  if (id.startsWith(QLatin1Char('t')))
                                      return QStringLiteral("Task ") + id.mid(1);
                                  return std::nullopt;
                              }};
};

TEST_F(ApprovalPromptModelTest, EachAnswerSendsItsValuesUntilTimeRunsOut)
{
    // The call's title, "Buy milk", differs from the loaded "Task 4" on purpose, to show which of
    // the two wins.
    model.setApproval(pending({callOf("update_task", {{"task_id", "t4"}, {"priority", 2}}, "Buy milk")}, 45));
    EXPECT_EQ(model.title(), QStringLiteral("Update \"Task 4\"?")) << "the loaded task's title";
    EXPECT_EQ(model.subtitle(), QStringLiteral("Update task"));
    EXPECT_EQ(model.digest(), QStringLiteral("Priority: 2"));
    EXPECT_EQ(model.countdown(), QStringLiteral("0:45 left"));
    EXPECT_FALSE(model.urgent());
    EXPECT_EQ(model.accessibleLabel(), QStringLiteral("Waiting for you: Update \"Task 4\"?"));
    EXPECT_EQ(model.scopeNote(), QStringLiteral("Either one applies to every \"Update task\" from now on. "
                                                "Settings can change it back."));
    // The model does not close itself after an answer, so all four can be sent in a row. It stays
    // open until setApproval is given nothing.
    model.allow();
    model.decline();
    model.alwaysAllow();
    model.neverAllow();
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(answers, (QStringList{"a1 yes -", "a1 no -", "a1 yes always_allow", "a1 no always_deny"}));

    // 45 s less 15 leaves exactly 30, the edge at which the prompt turns urgent.
    scheduler.advance(15s);
    EXPECT_EQ(model.countdown(), QStringLiteral("0:30 left"));
    EXPECT_TRUE(model.urgent()) << "30 s and less";
    // One second beyond the deadline, so the remaining time is negative and not just zero.
    scheduler.advance(31s);
    EXPECT_EQ(model.countdown(), QStringLiteral("Out of time"));
    EXPECT_FALSE(model.answerable());
    EXPECT_EQ(model.accessibleLabel(), QStringLiteral("Out of time: Update \"Task 4\"?"));
    // Emptied first, so that the check below can only see an answer sent after the deadline.
    answers.clear();
    model.allow();
    EXPECT_TRUE(answers.isEmpty()) << "too late to answer";

    model.setApproval(std::nullopt);
    EXPECT_FALSE(model.shown());
}

// Ten calls: seven updates with loaded titles, two updates without a label, and one note. The fold
// limit applies to labelled lines only, while the rest are summed up in one line per tool.
TEST_F(ApprovalPromptModelTest, SevenLabelledCallsFoldToFiveAndUnlabelledOnesAreCounted)
{
    std::vector<ToolApprovalCall> calls;
    for (int i = 1; i <= 7; ++i)
        calls.push_back(callOf("update_task", {{"task_id", QStringLiteral("t%1").arg(i).toStdString()}, {"priority", i}}));
    // The title "Not loaded" is not used. The tool names its item by id, and "gone" is not known
    // to the lookup, so the call is merely counted.
    calls.push_back(callOf("update_task", {{"task_id", "gone"}}, "Not loaded"));
    calls.push_back(callOf("update_task"));
    calls.push_back(callOf("create_note", Json::object(), "Plan"));
    model.setApproval(pending(calls, 120));
    EXPECT_EQ(model.title(), QStringLiteral("Make 10 changes?"));
    EXPECT_TRUE(model.subtitle().isEmpty());
    // Eight is the seven tasks plus the note. The two updates without a label have no line to
    // unfold.
    EXPECT_EQ(model.moreLabel(), QStringLiteral("Show all 8"));
    QStringList shown = lineTexts();
    EXPECT_EQ(shown.first(), QStringLiteral("Update 9 tasks")) << "a heading per tool";
    // filter() minds the case, so "Task " matches the item lines but not "Update 9 tasks" or "Plus
    // 2 other tasks".
    EXPECT_EQ(shown.filter(QStringLiteral("Task ")).size(), 5);
    EXPECT_TRUE(shown.contains(QStringLiteral("Task 1 · Priority: 1")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Plus 2 other tasks")));
    model.toggleMore();
    shown = lineTexts();
    EXPECT_EQ(shown.filter(QStringLiteral("Task ")).size(), 7);
    EXPECT_TRUE(shown.contains(QStringLiteral("Plan")));
    EXPECT_EQ(model.moreLabel(), QStringLiteral("Show fewer"));
}

} // namespace
} // namespace quellory
