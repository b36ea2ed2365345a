#pragma once

// Making a note's to-dos into tasks: each to-do with text becomes a task in the note's project or
// area (else the Inbox), linked to the note, and its block becomes a task block showing the task. A
// toast reports the result; its Undo turns the task blocks back into to-dos and deletes the tasks.

#include "core/model/tasks_notes.h"
#include "platform/editor/editor_state.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

// The task title of a to-do: its text runs as they are, a mention as "[@name](kind:id)" (its name
// alone when the name holds a bracket), a tag as "#name", priorities dropped; blanks collapsed and
// the ends trimmed.
QString todoTaskTitle(const editor::Node &block);
// "1 task", "3 tasks".
QString madeTasksCount(int count);
// The request for a to-do's task: in the note's project, else its area, else the Inbox; linked to
// the note.
CreateTaskRequest todoTaskRequest(const Note &note, const QString &title);

// Puts a task block for the task in place of the to-do, with the to-do's children following it as
// siblings, outside the undo history (which is cleared).
void replaceTodoWithTask(editor::EditorState &editor, const editor::Node &todo, const Task &task);
// The first task block (depth first) of the task goes back to the saved to-do, without its children,
// outside the undo history (which is cleared). False when there is no such block.
bool restoreTodoBlock(editor::EditorState &editor, const QString &taskId, const Json &savedTodo);

struct MadeTask {
    QString taskId;
    // The to-do as it was before it was replaced.
    Json todo;
};

struct TodoConversion {
    std::vector<MadeTask> made;
    // What stopped the run.
    std::exception_ptr failure;
};

// What a conversion uses of the tasks.
struct TodoTaskSteps {
    // The created task; none when nothing was made. A failure stops the run.
    std::function<QCoro::Task<std::optional<Task>>(CreateTaskRequest)> createTask;
};

// Converts the to-do blocks (by node id) not already being converted, in order. Blocks no longer in
// the document and to-dos without text are skipped; a closed editor stops the run.
QCoro::Task<TodoConversion> convertTodos(TodoTaskSteps steps, Note note, QPointer<editor::EditorState> editor,
                                         std::vector<quint64> blockIds);

// The conversion over the task mutations with its toast: "Task added to <place>", "<n> tasks added
// to <place>", or after a failure "Made <n>. The rest stayed to-dos.", each with Undo; a failure
// before any task the failure's message. `shown` tells whether the page is still shown.
QCoro::Task<> makeTodosIntoTasks(ProviderContainer *container, std::function<bool()> shown, Note note,
                                 QPointer<editor::EditorState> editor, std::vector<quint64> blockIds);

// The to-do blocks a selection touches.
std::vector<quint64> selectedTodoIds(const editor::EditorState &editor);
// The block's id when it is a to-do (none for nullptr or another block).
std::vector<quint64> todoIdsOf(const editor::Node *block);

} // namespace quellory
