/*
 * Turns to-do blocks into tasks and back. convertTodos() takes the blocks one at a time: it
 * creates the task, then swaps the block for a task card, and notes the saved block so that
 * undoConversion() can restore it. makeTodosIntoTasks() wraps this with the real task creation and
 * a result toast offering undo. Creating a task suspends the coroutine, so the editor and the
 * block are looked up again after each wait.
 */
#include "features/notes/editor/todos_into_tasks.h"

#include "features/editor/public/markdown_export.h"
#include "features/organisation/public/destination_lookups.h"
#include "features/tasks/public/task_mutations.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/json/json.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <QRegularExpression>

#include <set>

namespace quellory {

using editor::Node;

namespace {

constexpr auto kResultToastDuration = std::chrono::seconds(6);

QString objectText(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? jsonString(*it) : QString();
}

// Gives the title text for one embed: a mention named "Ann" of type "person" and id "7" becomes
// "[@Ann](person:7)", and a tag "home" becomes "#home". A priority gives nothing.
QString embedTitleText(const Json &attributes)
{
    if (const auto mention = attributes.find("mention"); mention != attributes.end() && mention->is_object()) {
        const QString name = objectText(*mention, "name");
        const QString kind = objectText(*mention, "type");
        const QString id = objectText(*mention, "id");
        if (name.isEmpty())
            return {};
        // Without a kind or id there is nothing to point at, and brackets in a name would break
        // the markup, so the plain name is used.
        if (kind.isEmpty() || id.isEmpty() || !isBracketFreeLabel(name))
            return name;
        return QStringLiteral("[@") + name + QStringLiteral("](") + kind + u':' + id + u')';
    }
    if (const auto tag = attributes.find("tag"); tag != attributes.end() && tag->is_object())
        return u'#' + objectText(*tag, "name");
    return {};
}

bool isEmbed(const Json &attributes)
{
    return attributes.is_object() && (attributes.contains("mention") || attributes.contains("tag")
                                      || attributes.contains("priority"));
}

// The to-dos whose conversion is running, by node id, for the whole application.
std::set<quint64> &inFlight()
{
    static std::set<quint64> ids;
    return ids;
}

Node *findNode(editor::EditorState &editor, quint64 id)
{
    for (Node *node : editor.document().allNodes())
        if (node->id() == id)
            return node;
    return nullptr;
}

// Searches depth first below the node, so cards nested in other blocks are found too. An empty
// task id matches nothing.
Node *findTaskBlock(Node &node, const QString &taskId)
{
    for (int i = 0; i < node.childCount(); ++i) {
        Node *child = node.childAt(i);
        if (child->type() == QLatin1String("task")) {
            const auto it = child->data().find("task_id");
            if (it != child->data().end() && it->is_string() && !taskId.isEmpty() && jsonString(*it) == taskId)
                return child;
        }
        if (Node *found = findTaskBlock(*child, taskId))
            return found;
    }
    return nullptr;
}

// The swap is kept out of the undo history and the earlier history is dropped, so the editor's own
// undo cannot bring a to-do back beside its task. Undoing a conversion goes through
// undoConversion() instead.
void applyOutsideHistory(editor::EditorState &editor, editor::Transaction &transaction)
{
    transaction.options.recordUndo = false;
    editor.apply(transaction);
    editor.clearHistory();
}

QCoro::Task<std::optional<Task>> createWithMutations(ProviderContainer *container, CreateTaskRequest request)
{
    Task made = co_await container->notifier(taskMutationsProvider).createTaskOptimistically(std::move(request));
    co_return std::optional<Task>(std::move(made));
}

QCoro::Task<> undoConversion(ProviderContainer *container, QPointer<editor::EditorState> editor,
                             std::vector<MadeTask> made)
{
    for (const MadeTask &task : made) {
        // Tested for each task, since the editor may close during a deletion. The tasks are
        // deleted even then; only restoring the blocks is skipped.
        if (editor && !editor->isDisposed())
            restoreTodoBlock(*editor, task.taskId, task.todo);
        co_await container->notifier(taskMutationsProvider).deleteTask(task.taskId);
    }
}

} // namespace

QString todoTaskTitle(const Node &block)
{
    QString title;
    const editor::Delta text = block.delta();
    for (const auto &op : text.ops()) {
        if (!op.isInsert())
            continue;
        if (!isEmbed(op.attributes)) {
            title += op.text;
            continue;
        }
        const QString one = embedTitleText(op.attributes);
        // Each embed character stands for one embed and is replaced by its text; other characters
        // in the run are kept.
        for (QChar c : op.text)
            title += c == QChar(editor::kEmbedCharacter) ? one : QString(c);
    }
    // An embed without text leaves its surrounding blanks side by side: "Pay", a priority and
    // "rent" would give two spaces, which become one.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return title.replace(blanks, QStringLiteral(" ")).trimmed();
}

QString madeTasksCount(int count)
{
    return count == 1 ? QStringLiteral("1 task") : QString::number(count) + QStringLiteral(" tasks");
}

CreateTaskRequest todoTaskRequest(const Note &note, const QString &title)
{
    CreateTaskRequest request;
    request.title = title;
    request.projectId = note.projectId;
    // The area is sent only for a note outside any project.
    if (!note.projectId)
        request.areaId = note.areaId;
    request.noteId = note.id;
    return request;
}

void replaceTodoWithTask(editor::EditorState &editor, const Node &todo, const Task &task)
{
    Json data = Json::object();
    data["task_id"] = toJson(task.id);
    data["title"] = toJson(plainTextFromMentionMarkup(task.title));
    std::vector<Json> placed{Json{{"type", "task"}, {"data", data}}};
    // The card takes none of the to-do's children, so they are placed after it as siblings and are
    // not lost with the old block.
    for (int i = 0; i < todo.childCount(); ++i)
        placed.push_back(nodeToJson(*todo.childAt(i)));
    const editor::NodePath at = todo.path();
    const int count = int(placed.size());
    editor::Transaction transaction = editor.transaction();
    transaction.insertNodeJson(at, std::move(placed));
    editor::NodePath old = at;
    // The insertion pushed the old block back. A to-do at index 3 with two children gets three new
    // blocks at 3 to 5, so it now stands at 6.
    old.back() += count;
    transaction.deleteNodes(old);
    applyOutsideHistory(editor, transaction);
}

bool restoreTodoBlock(editor::EditorState &editor, const QString &taskId, const Json &savedTodo)
{
    Node *block = findTaskBlock(editor.document().root(), taskId);
    if (!block)
        return false;
    Json todo = savedTodo;
    // The children became siblings when the to-do was replaced and are still in the document;
    // restoring them here would double them.
    todo.erase("children");
    const editor::NodePath at = block->path();
    editor::Transaction transaction = editor.transaction();
    transaction.insertNodeJson(at, {std::move(todo)});
    // The to-do now stands at the card's old place, so the card is the next sibling.
    transaction.deleteNodes(editor::nextSiblingPath(at));
    applyOutsideHistory(editor, transaction);
    return true;
}

QCoro::Task<TodoConversion> convertTodos(TodoTaskSteps steps, Note note, QPointer<editor::EditorState> editor,
                                         std::vector<quint64> blockIds)
{
    std::vector<quint64> kept;
    // insert() reports false for an id that is already there, so a block under conversion
    // elsewhere, or listed twice, is not made into a second task.
    for (quint64 id : blockIds)
        if (inFlight().insert(id).second)
            kept.push_back(id);
    TodoConversion result;
    for (quint64 id : kept) {
        if (!editor || editor->isDisposed())
            break;
        const Node *todo = findNode(*editor, id);
        if (!todo)
            continue;
        const QString title = todoTaskTitle(*todo);
        if (title.isEmpty())
            continue;
        // Saved before the wait, as the block may be edited or removed by the time the task
        // exists.
        const Json saved = nodeToJson(*todo);
        std::optional<Task> task;
        try {
            task = co_await steps.createTask(todoTaskRequest(note, title));
        } catch (...) {
            result.failure = std::current_exception();
            // Leaves the loop but not the function, so the ids are released below and the tasks
            // made so far are still returned.
            break;
        }
        if (!task)
            continue;
        // Recorded before the editor is tested, so undo can delete the task even if its block was
        // never replaced.
        result.made.push_back({task->id, saved});
        if (!editor || editor->isDisposed())
            continue;
        // The block may have gone while the task was made.
        if (const Node *still = findNode(*editor, id))
            replaceTodoWithTask(*editor, *still, *task);
    }
    // Releases all ids taken above, including those skipped or never reached; one left behind
    // could not be converted again.
    for (quint64 id : kept)
        inFlight().erase(id);
    co_return result;
}

QCoro::Task<> makeTodosIntoTasks(ProviderContainer *container, std::function<bool()> shown, Note note,
                                 QPointer<editor::EditorState> editor, std::vector<quint64> blockIds)
{
    // Read before the wait, while the container is known to be usable.
    const QString label = destinationLabel(*container, note.areaId, note.projectId);
    TodoTaskSteps steps;
    steps.createTask = [container](CreateTaskRequest request) { return createWithMutations(container, std::move(request)); };
    const TodoConversion result = co_await convertTodos(std::move(steps), note, editor, std::move(blockIds));
    if (!shown() || container->isDisposed())
        co_return;
    auto &toasts = container->notifier(toastControllerProvider);
    const int count = int(result.made.size());
    if (count == 0) {
        if (result.failure)
            showFailureToast(toasts, result.failure);
        co_return;
    }
    // Three tasks give "Made 3 tasks. The rest stayed to-dos." after a failure, and "3 tasks added
    // to " with the label otherwise.
    const QString message = result.failure ? QStringLiteral("Made ") + madeTasksCount(count)
                                                 + QStringLiteral(". The rest stayed to-dos.")
                            : count == 1 ? QStringLiteral("Task added to ") + label
                                         : QString::number(count) + QStringLiteral(" tasks added to ") + label;
    toasts.showUndo(message,
                    [container, editor, made = result.made]() { return undoConversion(container, editor, made); },
                    ToastTone::success, kResultToastDuration);
}

std::vector<quint64> todoIdsOf(const Node *block)
{
    if (block && block->type() == QLatin1String("todo_list"))
        return {block->id()};
    return {};
}

std::vector<quint64> selectedTodoIds(const editor::EditorState &editor)
{
    std::vector<quint64> ids;
    // Without a selection there are no selected blocks to ask for.
    if (!editor.selection())
        return ids;
    for (const Node *node : editor.selectedNodes())
        if (const auto one = todoIdsOf(node); !one.empty())
            ids.push_back(one.front());
    return ids;
}

} // namespace quellory
