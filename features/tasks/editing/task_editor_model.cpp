/*
 * Joins a task's detail provider to an edit session and presents the result to QML. A provider
 * change runs rebuild(), which either sets a state or hands the task to attach(); attach() passes
 * it to the session, which gets its description editor through makeEditor() and reports back
 * through onSessionNotify(). The session holds that editor and m_shown only points at it, so
 * m_shown is cleared and editorChanged emitted before the session is told to let go. Work that may
 * outlast the model holds a QPointer or the shared m_alive flag and checks it before touching the
 * model.
 */
#include "features/tasks/editing/task_editor_model.h"

#include "core/api/error_presentation.h"
#include "features/attachments/public/private_images.h"
#include "features/editor/public/document_loading.h"
#include "features/notes/public/embedded_task_card.h"
#include "features/tasks/public/attribute_actions.h"
#include "features/tasks/public/task_detail_providers.h"
#include "features/tasks/public/task_edit_ports.h"
#include "features/tasks/detail/task_edit_session.h"
#include "features/tasks/public/task_json.h"
#include "features/tasks/editing/block_description_editor.h"
#include "features/tasks/editing/task_image_placement.h"
#include "features/tasks/editing/task_save_status.h"
#include "features/tasks/public/task_mutations.h"
#include "features/tasks/public/task_row_host.h"
#include "ui/mentions/mention_text_highlighter.h"
#include "platform/async/detach.h"
#include "platform/editor/view/block_editor_view.h"
#include "platform/providers/held_subscription.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <QTimer>
#include <QUrl>

#include <chrono>

namespace quellory {

namespace {

// Takes the request by value, so the coroutine's frame owns it while it is suspended.
QCoro::Task<> createOptimistically(ProviderContainer *container, CreateTaskRequest request)
{
    co_await container->notifier(taskMutationsProvider).createTaskOptimistically(std::move(request));
}

} // namespace

TaskEditorModel::TaskEditorModel(ProviderContainer &container, Scheduler &scheduler, QString taskId, QObject *parent)
    : QObject(parent), m_container(container), m_scheduler(scheduler), m_taskId(std::move(taskId))
{
    TaskEditPorts ports = containerTaskEditPorts(container);
    ports.makeEditor = [this](const Task &task) { return makeEditor(task); };
    TaskEditCallbacks callbacks;
    // Holds the flag and not `this`, so the question can still be answered after the model has
    // gone. The callbacks below capture `this` and are valid only while the answer is true.
    callbacks.isMounted = [alive = m_alive] { return *alive; };
    callbacks.notify = [this] { onSessionNotify(); };
    callbacks.onRestored = [this] {
        showToast(m_container.notifier(toastControllerProvider), QStringLiteral("Restored unsaved changes"));
    };
    m_session = std::make_unique<TaskEditSession>(scheduler, std::move(ports), containerDraftStore(container),
                                                  std::move(callbacks));
    m_taskCards = containerTaskCards(container, this);
    // Whatever changes the shown task changes its title too.
    connect(this, &TaskEditorModel::changed, this, &TaskEditorModel::titleChanged);
    // "Saved · 5s ago" grows older by itself.
    m_ageTimer = m_scheduler.periodic(std::chrono::seconds(1), [this] {
        if (m_session->lastSavedAt())
            emit statusChanged();
    });
    // Comes last, because it rebuilds at once and that uses the session made above.
    watchTask();
}

// Dropping the earlier subscription first keeps a former task's changes from reaching rebuild().
// With an empty identifier nothing is watched and the state stays as it was.
void TaskEditorModel::watchTask()
{
    m_watches.clear();
    if (m_taskId.isEmpty())
        return;
    m_watches.push_back(holdSubscription(
        m_container.listen(taskDetailByIdProvider(m_taskId), [this](const auto &, const auto &) { rebuild(); })));
    // Shows what the provider already holds, without waiting for its next change.
    rebuild();
}

// Takes the old task apart before the identifier changes, then watches the new one. The state must
// go back to "loading" by hand, since rebuild() leaves a "loaded" state alone when no task is
// there yet.
void TaskEditorModel::setTaskId(const QString &taskId)
{
    if (taskId == m_taskId)
        return;
    // The registered callback inserts into whatever m_shown is, so it must end before another
    // task's editor takes that place.
    m_openDescription.reset();
    // The shown task's pending save still goes out; the next task starts afresh.
    m_shown = nullptr;
    emit editorChanged();
    // The empty lambda exists for its capture: it holds the editor until the event loop's next
    // turn, so detaching does not destroy it while the screen is still letting go.
    QTimer::singleShot(0, this, [editor = m_session->sharedEditor()] {});
    m_session->detach();
    m_taskId = taskId;
    // Without a task addSubtask() refuses, so nothing is created under the former one in the
    // meantime.
    m_task.reset();
    m_completed = false;
    // An empty list makes the next onDescriptionChanged() report the shape, even if the new text
    // has the same counts.
    m_paragraphs.clear();
    m_state = QStringLiteral("loading");
    emit changed();
    emit statusChanged();
    watchTask();
}

// Clears the flag first, so callbacks and microtasks that outlive the model see that it has gone.
TaskEditorModel::~TaskEditorModel()
{
    *m_alive = false;
    m_openDescription.reset();
    // The view lets go of the editor first: it may go as soon as its last save is out.
    m_shown = nullptr;
    emit editorChanged();
    // A pending save still goes out; the session lets go of its editor once it has.
    m_session->detach();
}

// Called by the session when it needs an editor. The composer is looked up at this moment by the
// task's identifier, so one set later affects only editors made afterwards.
std::unique_ptr<TaskDescriptionEditor> TaskEditorModel::makeEditor(const Task &task)
{
    auto made =
        std::make_unique<BlockDescriptionEditor>(task.extras->descriptionDelta, task.description, m_scheduler,
                                                 m_compose ? m_compose(task.id) : UnifiedEditorComposer());
    made->setReadOnly(task.completedAt.has_value());
    return made;
}

void TaskEditorModel::rebuild()
{
    const AsyncValue<std::optional<Task>> loaded = m_container.read(taskDetailByIdProvider(m_taskId));
    // There are two levels here: no value at all means loading or failed, while a value holding no
    // task ends as "missing" below.
    if (const std::optional<Task> *task = loaded.valueOrNull(); task && *task) {
        attach(**task);
        return;
    }
    // Once open, the editor stays while the task reloads.
    if (m_state == u"loaded")
        return;
    if (loaded.isLoading()) {
        m_state = QStringLiteral("loading");
    } else if (loaded.hasError()) {
        m_state = QStringLiteral("error");
        m_errorMessage = toUserFacingError(loaded.error()).message;
    } else {
        m_state = QStringLiteral("missing");
    }
    emit changed();
}

// Runs for every task value the provider gives, not just the first, so each step must bear
// repeating.
void TaskEditorModel::attach(const Task &task)
{
    // Read before it is overwritten, so that the step below acts only on the change from open to
    // completed.
    const bool wasCompleted = m_completed;
    m_task = task;
    m_completed = task.completedAt.has_value();
    m_session->attachTask(task);
    auto *editor = dynamic_cast<BlockDescriptionEditor *>(m_session->editor());
    // Connects once for each editor; without the comparison every reload would add another pair of
    // connections.
    if (editor != m_shown) {
        m_shown = editor;
        connect(editor, &BlockDescriptionEditor::viewReplaced, this, &TaskEditorModel::editorChanged);
        connect(editor, &BlockDescriptionEditor::documentChanged, this, &TaskEditorModel::onDescriptionChanged);
        // Called by hand, because the editor sent its first signals while being constructed,
        // before anything was connected.
        onDescriptionChanged();
        emit editorChanged();
    }
    if (m_shown) {
        m_shown->setReadOnly(m_completed);
        // The caret leaves an editor that is about to disappear.
        if (!wasCompleted && m_completed && descriptionEmpty())
            m_scheduler.microtask([editor = QPointer<BlockDescriptionEditor>(m_shown)] {
                // The editor may have been replaced or destroyed before the microtask runs.
                if (editor)
                    editor->clearSelection();
            });
    }
    // Registered once per task and kept through restart(): the callback looks up m_shown when it
    // is called, so it finds the editor of that moment. True tells the caller that the block went
    // into the open text, false that it did not.
    if (!m_openDescription)
        m_openDescription = m_container.read(openTaskDescriptionsProvider)
                                ->add(task.id, [this](const Json &block, const std::vector<int> &path) {
                                    // An unchanged text takes the stored description, picture and all.
                                    if (!m_shown || !m_session->edited() || m_completed)
                                        return false;
                                    m_shown->insertBlockAt(block, path);
                                    return true;
                                });
    m_state = QStringLiteral("loaded");
    emit changed();
    emit shapeChanged();
}

// Lengths {10, 30} becoming {10, 31} change the total from 40 to 41 and are reported; overwriting
// one character with another is not.
void TaskEditorModel::onDescriptionChanged()
{
    if (!m_shown)
        return;
    std::vector<qsizetype> paragraphs = descriptionParagraphLengths(m_shown->document());
    // Typing that keeps both counts leaves the area's height alone.
    if (descriptionTextShape(paragraphs) == descriptionTextShape(m_paragraphs) && !m_paragraphs.empty())
        return;
    m_paragraphs = std::move(paragraphs);
    emit shapeChanged();
}

void TaskEditorModel::onSessionNotify()
{
    // A later save succeeded: the explanation of the earlier failure goes.
    if (m_failureToast && !m_session->saveFailed() && !m_session->lastSaveError() && m_session->lastSavedAt()) {
        const ToastIdentity shown = *m_failureToast;
        // Forgotten at once, so a further notification before the microtask runs does not schedule
        // a second dismissal.
        m_failureToast.reset();
        // Uses the container through its own pointer, and only after the flag shows that the model
        // still exists.
        m_scheduler.microtask([alive = m_alive, container = &m_container, shown] {
            if (*alive && !container->isDisposed())
                container->notifier(toastControllerProvider).dismiss(shown);
        });
    }
    emit changed();
    emit statusChanged();
}

QString TaskEditorModel::title() const
{
    return m_session->titleText();
}

QVariantList TaskEditorModel::titleTokens() const
{
    return tokenSpanList(m_session->titleSpans());
}

CharacterCount TaskEditorModel::titleCount() const
{
    const QString markup = m_session->currentTitleMarkup();
    // Counts code points, not QString's UTF-16 units: a simple emoji outside the basic plane
    // counts as 1, not 2.
    return characterCount(markup.toUcs4().size(), maxTaskTitleCodePoints);
}

QObject *TaskEditorModel::taskCards() const
{
    return m_taskCards;
}

QObject *TaskEditorModel::imageLoader() const
{
    return m_container.read(privateImageLoaderProvider).get();
}

QObject *TaskEditorModel::editorObject() const
{
    return m_shown ? m_shown->composition() : nullptr;
}

// No editor counts as empty, so a completed task shows no description area until its editor is
// there.
bool TaskEditorModel::descriptionEmpty() const
{
    return !m_shown || m_shown->isEmpty();
}

QString TaskEditorModel::saveStatus() const
{
    return saveStatusText(m_session->saving(), m_session->lastSavedAt(), m_scheduler.clock().now(),
                          saveFailureText(m_session->lastSaveError()));
}

// While a new save is running the earlier error may still be kept, but it is not presented as a
// failure.
bool TaskEditorModel::saveFailed() const
{
    return !m_session->saving() && m_session->lastSaveError();
}

// Emits titleChanged alone, which refreshes tokens and counter; the `title` property notifies
// through changed.
void TaskEditorModel::titleEdited(const QString &text)
{
    m_session->titleEdited(text);
    emit titleChanged();
}

int TaskEditorModel::chooseTitleMention(int start, int end, const QString &id, const QString &kind,
                                        const QString &label)
{
    const qsizetype caret = m_session->insertTitleMention(start, end, {id, kind, label, 0, 0, TokenTrigger::at});
    emit titleChanged();
    return int(caret);
}

// With "Hi @Ann ok", a token at [3, 7) and the caret at 7, the title becomes "Hi " + " ok" and the
// answer is 3.
int TaskEditorModel::removeTitleTokenBefore(int caret)
{
    const QString text = m_session->titleText();
    const std::optional<TitleTokenSpan> token = tokenBeforeCaret(m_session->titleSpans(), text, caret);
    if (!token)
        return -1;
    m_session->titleEdited(text.left(token->start) + text.mid(token->end));
    emit titleChanged();
    return int(token->start);
}

// Works from the lengths kept by onDescriptionChanged(), so a caller should ask again after
// shapeChanged.
qreal TaskEditorModel::descriptionHeight(qreal width, qreal windowHeight) const
{
    return descriptionEditorHeight(m_paragraphs, width, 1.0, windowHeight, descriptionEmpty());
}

void TaskEditorModel::showWhy()
{
    if (!m_session->lastSaveError())
        return;
    // Keeps the toast's identity so that onSessionNotify() can dismiss it.
    m_failureToast = showErrorToast(m_container.notifier(toastControllerProvider),
                                    saveFailureToastText(m_session->lastSaveError()));
}

// Loads the task again, and the subscription made in watchTask() carries the result to rebuild().
// It does not repeat a failed save.
void TaskEditorModel::retry()
{
    m_container.invalidate(taskDetailByIdProvider(m_taskId));
}

// True means that creation has started, not that it succeeded; a later failure comes back as
// subtaskTitleReturned. The subtask takes its area and project from the parent.
bool TaskEditorModel::addSubtask(const QString &text)
{
    const QString title = text.trimmed();
    if (title.isEmpty() || !m_task)
        return false;
    CreateTaskRequest request;
    request.title = title;
    request.parentId = m_task->id;
    request.areaId = m_task->areaId;
    request.projectId = m_task->projectId;
    request.priority = TaskPriority::none;
    detach(createSubtask(QPointer<TaskEditorModel>(this), &m_container, std::move(request)),
           QStringLiteral("TaskEditor.addSubtask"));
    return true;
}

QCoro::Task<> TaskEditorModel::createSubtask(QPointer<TaskEditorModel> self, ProviderContainer *container,
                                             CreateTaskRequest request)
{
    const QString title = request.title;
    auto &toasts = container->notifier(toastControllerProvider);
    // The lambda copies the request instead of moving it, so each call would send the complete
    // one.
    const bool created = co_await ErrorSnackbar::succeededOn(
        toasts, [container, request]() { return createOptimistically(container, request); });
    // The model may have gone during the wait; then there is no field to give the title back to.
    if (!created && self)
        emit self->subtaskTitleReturned(title);
}

void TaskEditorModel::openVersionHistory()
{
    detach(showVersionHistory(QPointer<TaskEditorModel>(this), &m_container, m_taskId),
           QStringLiteral("TaskEditor.versionHistory"));
}

QCoro::Task<> TaskEditorModel::showVersionHistory(QPointer<TaskEditorModel> self, ProviderContainer *container,
                                                  QString taskId)
{
    // Pending edits go out first, so the sheet opens after they have been dealt with.
    co_await self->m_session->flush();
    if (!self)
        co_return;
    const bool restored = co_await showVersionHistorySheet(container, taskId, TaggableEntityType::task);
    if (restored && self)
        self->restart();
}

// Same handover as in setTaskId(), but the task stays, so its subscription and its
// open-description entry are kept.
void TaskEditorModel::restart()
{
    // The view lets go of the editor before the session disposes of it.
    m_shown = nullptr;
    m_paragraphs.clear();
    emit editorChanged();
    QTimer::singleShot(0, this, [editor = m_session->sharedEditor()] {});
    m_session->reset();
    rebuild();
}

// Answers null when no factory was given.
TaskEditorModel *TaskEditors::create(QObject *owner)
{
    return m_factory ? m_factory(owner) : nullptr;
}

// Splits before decoding, so an encoded slash stays within the identifier. "/tasks/a%20b" has the
// sections "", "tasks" and "a%20b", which gives "a b"; "/tasks" gives an empty string.
QString TaskEditors::taskIdOf(const QString &location) const
{
    return QUrl::fromPercentEncoding(location.section(QLatin1Char('/'), 2, 2).toUtf8());
}

} // namespace quellory
