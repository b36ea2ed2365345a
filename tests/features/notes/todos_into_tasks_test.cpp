// Making a note's to-dos into tasks, headless: the task titles, the task blocks put in place of the
// to-dos (their children following), Undo's way back, and a run that skips, stops and never makes a
// task twice for one to-do.

#include "features/notes/editor/todos_into_tasks.h"
#include "platform/json/json.h"
#include "tests/support/run_task.h"

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using editor::Document;
using editor::EditorState;

Json paragraphDelta(Json ops)
{
    return Json{{"delta", std::move(ops)}};
}

Json todo(Json ops, Json children = Json::array())
{
    Json block{{"type", "todo_list"}, {"data", Json{{"delta", std::move(ops)}, {"checked", false}}}};
    if (!children.empty())
        block["children"] = std::move(children);
    return block;
}

Json text(const char *insert)
{
    return Json::array({Json{{"insert", insert}}});
}

Document documentOf(Json children)
{
    return Document::fromJson(Json{{"document", Json{{"type", "page"}, {"children", std::move(children)}}}});
}

std::vector<std::string> typesOf(const EditorState &state)
{
    std::vector<std::string> types;
    for (int i = 0; i < state.document().root().childCount(); ++i)
        types.push_back(state.document().root().childAt(i)->type().toStdString());
    return types;
}

Note noteIn(std::optional<QString> area, std::optional<QString> project)
{
    Note note;
    note.id = QStringLiteral("n1");
    note.areaId = std::move(area);
    note.projectId = std::move(project);
    return note;
}

TEST(TodoTaskTitleTest, EmbedsBecomeMarkupAndBlanksCollapse)
{
    const QString embed = QString(QChar(editor::kEmbedCharacter));
    const Json person{{"mention", Json{{"name", "Ada"}, {"type", "person"}, {"id", "p1"}}}};
    const Json bracketed{{"mention", Json{{"name", "A [b]"}, {"type", "person"}, {"id", "p2"}}}};
    const Json nameless{{"mention", Json{{"type", "person"}, {"id", "p3"}}}};
    const Json tag{{"tag", Json{{"name", "home"}, {"id", "t1"}}}};
    const Json priority{{"priority", Json{{"priority", "high"}}}};
    const Json ops = Json::array({Json{{"insert", "  Call  "}},
                                  Json{{"insert", embed.toStdString()}, {"attributes", person}},
                                  Json{{"insert", " about\n"}},
                                  Json{{"insert", embed.toStdString()}, {"attributes", tag}},
                                  Json{{"insert", " "}},
                                  Json{{"insert", embed.toStdString()}, {"attributes", priority}},
                                  Json{{"insert", embed.toStdString()}, {"attributes", bracketed}},
                                  Json{{"insert", embed.toStdString()}, {"attributes", nameless}},
                                  Json{{"insert", " "}}});
    const Document document = documentOf(Json::array({todo(ops)}));
    EXPECT_EQ(todoTaskTitle(*document.root().childAt(0)), QStringLiteral("Call [@Ada](person:p1) about #home A [b]"));
    EXPECT_EQ(madeTasksCount(1), QStringLiteral("1 task"));
    EXPECT_EQ(madeTasksCount(3), QStringLiteral("3 tasks"));
}

TEST(TodoTaskRequestTest, TheTaskGoesToTheNotesProjectElseItsAreaElseTheInbox)
{
    const auto inProject = todoTaskRequest(noteIn(QStringLiteral("a1"), QStringLiteral("p1")), QStringLiteral("T"));
    EXPECT_EQ(inProject.projectId, QStringLiteral("p1"));
    EXPECT_FALSE(inProject.areaId) << "the project's area is the service's to know";
    const auto inArea = todoTaskRequest(noteIn(QStringLiteral("a1"), std::nullopt), QStringLiteral("T"));
    EXPECT_EQ(inArea.areaId, QStringLiteral("a1"));
    EXPECT_FALSE(inArea.projectId);
    const auto inbox = todoTaskRequest(noteIn(std::nullopt, std::nullopt), QStringLiteral("T"));
    EXPECT_FALSE(inbox.areaId || inbox.projectId);
    EXPECT_EQ(inbox.noteId, QStringLiteral("n1"));
    EXPECT_EQ(inbox.title, QStringLiteral("T"));
    EXPECT_FALSE(inbox.dueDate || inbox.neverQueueOffline || !inbox.reminderOffsets.isEmpty());
}

TEST(TodoBlocksTest, ATaskBlockTakesTheTodosPlaceAndUndoBringsTheTodoBackWithoutItsChildren)
{
    EditorState state(documentOf(Json::array(
        {todo(text("Parent"), Json::array({todo(text("Child"))})), Json{{"type", "paragraph"}, {"data", paragraphDelta(text("After"))}}})));
    Task task;
    task.id = QStringLiteral("t9");
    task.title = QStringLiteral("Call [@Ada](person:p1)");
    replaceTodoWithTask(state, *state.document().root().childAt(0), task);
    EXPECT_EQ(typesOf(state), (std::vector<std::string>{"task", "todo_list", "paragraph"}))
        << "the child follows the task block at the same level";
    const auto &block = *state.document().root().childAt(0);
    EXPECT_EQ(block.data().at("task_id"), "t9");
    EXPECT_EQ(block.data().at("title"), "Call @Ada");
    EXPECT_FALSE(state.canUndo()) << "Ctrl+Z does not bring the to-do back";

    EXPECT_FALSE(restoreTodoBlock(state, QStringLiteral("other"), Json()));
    const Json saved = todo(text("Parent"), Json::array({todo(text("Child"))}));
    ASSERT_TRUE(restoreTodoBlock(state, QStringLiteral("t9"), saved));
    EXPECT_EQ(typesOf(state), (std::vector<std::string>{"todo_list", "todo_list", "paragraph"}));
    EXPECT_EQ(state.document().root().childAt(0)->childCount(), 0) << "its former children stay where they went";
    EXPECT_EQ(state.document().root().childAt(0)->delta().plainText(), QStringLiteral("Parent"));
    EXPECT_FALSE(state.canUndo());
}

TEST(TodoConversionTest, EmptyTodosAreSkippedAFailureStopsTheRunAndATodoIsNeverMadeTwice)
{
    EditorState state(documentOf(Json::array({todo(text("One")), todo(text("   ")), todo(text("Three")), todo(text("Four"))})));
    std::vector<quint64> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(state.document().root().childAt(i)->id());
    QStringList asked;
    TodoTaskSteps steps;
    steps.createTask = [&](CreateTaskRequest request) -> QCoro::Task<std::optional<Task>> {
        asked << request.title;
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        if (request.title == u"Four")
            throw std::runtime_error("refused");
        Task task;
        task.id = QStringLiteral("t") + QString::number(asked.size());
        task.title = request.title;
        co_return task;
    };
    // A second command on the same to-dos while the first runs takes none of them.
    auto first = convertTodos(steps, noteIn(std::nullopt, std::nullopt), &state, ids);
    const TodoConversion second = testing::runToEnd(convertTodos(steps, noteIn(std::nullopt, std::nullopt), &state, ids));
    const TodoConversion result = testing::runToEnd(std::move(first));
    EXPECT_TRUE(second.made.empty());
    EXPECT_EQ(asked, (QStringList{"One", "Three", "Four"}));
    ASSERT_EQ(result.made.size(), 2u);
    EXPECT_TRUE(result.failure);
    EXPECT_EQ(result.made[0].taskId, QStringLiteral("t1"));
    EXPECT_EQ(typesOf(state), (std::vector<std::string>{"task", "todo_list", "task", "todo_list"}));

    // Once finished, the to-dos left can be converted again.
    asked.clear();
    const TodoConversion again = testing::runToEnd(convertTodos(steps, noteIn(std::nullopt, std::nullopt), &state, ids));
    EXPECT_EQ(asked, (QStringList{"Four"}));
}

} // namespace
} // namespace quellory
