#pragma once

// In-place editing of a task's title and description: one session per open task view. It saves
// only the title and the description, always against the version the edits started from, keeps a
// draft on this device until the service has the text, takes in newer copies of the task while the
// user is not typing, and turns a version conflict (409) into a conflict copy that keeps the
// user's text.

#include "core/model/tasks_notes.h"
#include "core/sync/replay/task_conflict_merge.h"
#include "features/notes/public/editor_autosaver.h"
#include "features/notes/public/editor_draft_store.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/async/clock.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace quellory {

class Scheduler;

// The description editor as the session needs it.
class TaskDescriptionEditor {
public:
    virtual ~TaskDescriptionEditor();
    // The document as the stored JSON text (one writer, so equal documents give equal texts).
    virtual QString documentJson() const = 0;
    virtual bool isEmpty() const = 0;
    virtual QString plainText() const = 0;
    // The plain "description" sent beside the document.
    virtual QString markdown() const = 0;
    // A ranged selection is held.
    virtual bool hasSelection() const = 0;
    // Replaces the document: the stored one, else the plain text. Not reported as a change.
    virtual void load(const std::optional<QString> &document, const std::optional<QString> &plainText) = 0;

    // Set by the session: the user changed the document; the selection stopped being ranged.
    std::function<void()> changed;
    std::function<void()> selectionCleared;
};

// A save the service refused for its version fails with a TaskEditConflict (core/model) that
// carries the service's current copy.

// What the session reaches outside itself.
struct TaskEditPorts {
    // TaskMutations.updateTask: the service's answer, none when the change was kept offline.
    std::function<QCoro::Task<std::optional<Task>>(QString id, UpdateTaskRequest request)> update;
    // TaskMutations' conflict slot.
    std::function<void(const QString &id)> openConflictSlot;
    std::function<std::optional<Task>(const QString &id)> closeConflictSlot;
    // TaskRepository.getTask.
    std::function<QCoro::Task<Task>(QString id)> fetch;
    // TaskMutations.createTaskOptimistically.
    std::function<QCoro::Task<Task>(CreateTaskRequest request)> create;
    // Publishes a conflict copy just made (taskConflictNoticesProvider).
    std::function<void(const Task &copy)> announceCopy;
    // The entity store still holds an unsent change of the task.
    std::function<bool(const QString &id)> hasPendingChange;
    std::function<std::unique_ptr<TaskDescriptionEditor>(const Task &task)> makeEditor;
};

struct TaskEditCallbacks {
    std::function<bool()> isMounted;
    // Save state or title changed.
    std::function<void()> notify;
    // After every completed save while shown.
    std::function<void(const QString &taskId)> onSaved;
    // A draft was put back into the editor.
    std::function<void()> onRestored;
};

// What the edits are based on; replaced only after a reset or a detach.
struct TaskEditBase {
    Task task;
    QString descriptionSnapshot;
    std::optional<Task> heldServerCopy;
    bool unanswered = false;
    bool restoring = false;
    std::optional<QString> titleOverride;
};

// How one field (title or description) of a task stands in a conflict.
using FieldEditState = FieldConflict;

inline constexpr const char *kTitleTooLongMessage =
    "Task titles can be up to 500 characters. Shorten this one to save it.";

// The visible title of stored markup: each token as its trigger text, with where it stands.
struct VisibleTitle {
    QString text;
    std::vector<TitleTokenSpan> spans;
};
VisibleTitle titleTokenSpansOf(const QString &markup);
std::vector<TitleTokenSpan> descriptionTokenSpansOf(const QString &text);

// The title of a conflict copy of a task: cut within 500 code points at a character boundary,
// never inside a token's markup, then " (conflict)".
QString taskConflictCopyTitle(const QString &title);

// When the task has no stored document, whether the editor is empty; else whether the documents
// are equal as JSON.
bool descriptionMatches(const Task &task, const QString &json, bool documentIsEmpty);
bool descriptionPairEquals(const Task &a, const Task &b);

class TaskEditSession {
public:
    TaskEditSession(Scheduler &scheduler, TaskEditPorts ports, EditorDraftStore drafts, TaskEditCallbacks callbacks,
                    EditorAutosaverDelays delays = {});
    ~TaskEditSession();
    TaskEditSession(const TaskEditSession &) = delete;
    TaskEditSession &operator=(const TaskEditSession &) = delete;

    void attachTask(const Task &task);
    // The title field's visible text changed: tokens after the edit move with the text, tokens
    // reaching into it (or no longer standing at their place) drop out.
    void titleEdited(const QString &visible);
    // A mention chosen for [start, end) of the visible title (the "@" and its query) replaces that
    // range; answers the caret just after it.
    qsizetype insertTitleMention(qsizetype start, qsizetype end, TitleTokenSpan mention);
    void markEdited();
    void setDescriptionSpans(std::vector<TitleTokenSpan> spans) { m_descriptionSpans = std::move(spans); }
    // True when nothing unsaved is left.
    QCoro::Task<bool> flush();
    // After a version of the task was restored: the next attach starts afresh.
    void reset();
    // The view shows another task; a pending save of this one still goes out.
    void detach();

    const QString &titleText() const { return m_titleText; }
    const std::vector<TitleTokenSpan> &titleSpans() const { return m_titleSpans; }
    TaskDescriptionEditor *editor() const { return m_editor.get(); }
    // Lets a view keep the editor alive until it has let go of it.
    std::shared_ptr<TaskDescriptionEditor> sharedEditor() const { return m_editor; }
    EditorAutosaver *autosaver() const { return m_autosaver.get(); }
    const std::shared_ptr<TaskEditBase> &base() const { return m_base; }
    bool edited() const { return m_edited; }
    // The title as it is stored: the field's text with its tokens written back as markup.
    QString currentTitleMarkup() const;
    bool saving() const { return m_saving; }
    bool saveFailed() const { return m_saveFailed; }
    std::optional<TimePoint> lastSavedAt() const { return m_lastSavedAt; }
    // The failure of the last save of the current base; none after a success.
    std::exception_ptr lastSaveError() const { return m_lastSaveError; }

private:
    using EditorPtr = std::shared_ptr<TaskDescriptionEditor>;
    using BasePtr = std::shared_ptr<TaskEditBase>;

    void applyTitle(const QString &markup);
    QString titleForBase(const TaskEditBase &base) const;
    QString snapshot() const;
    // The title a save of `base` sends: its override, else the field's (the stored one once the
    // session has gone).
    static QString titleOf(TaskEditSession *self, const std::shared_ptr<bool> &alive, const TaskEditBase &base);
    void buildAutosaver();
    void onAutosaveState();
    void scheduleAdoption();
    void adoptNewerCopy();
    std::optional<Task> newestAdoptableCopy(const TaskEditBase &base) const;
    bool mounted() const { return !m_callbacks.isMounted || m_callbacks.isMounted(); }
    void notify();

    // The statics below touch the session only while `alive` holds: a detached base may still be
    // saving after the session has gone.
    static QCoro::Task<bool> runSave(TaskEditSession *self, std::shared_ptr<bool> alive, BasePtr base,
                                     EditorPtr editor, TaskEditPorts ports);
    static QCoro::Task<> saveWithConflictRetry(TaskEditSession *self, std::shared_ptr<bool> alive, BasePtr base,
                                               EditorPtr editor, TaskEditPorts ports);
    static QCoro::Task<> save(TaskEditSession *self, std::shared_ptr<bool> alive, BasePtr base, EditorPtr editor,
                              TaskEditPorts ports);
    static QCoro::Task<std::optional<Task>> sendPatch(TaskEditPorts ports, Task task, UpdateTaskRequest request);
    static QCoro::Task<> rebaseOnServerCopy(TaskEditSession *self, std::shared_ptr<bool> alive, Task server,
                                            BasePtr base, EditorPtr editor, TaskEditPorts ports);
    static QCoro::Task<std::optional<Task>> createTaskConflictCopy(TaskEditPorts ports, Task task,
                                                                   std::optional<QString> description,
                                                                   std::optional<QString> descriptionDelta,
                                                                   QString title);
    static QCoro::Task<> topUpConflictCopy(TaskEditSession *self, std::shared_ptr<bool> alive, Task copy,
                                           BasePtr base, EditorPtr editor, TaskEditPorts ports,
                                           std::optional<QString> watchedJson, std::optional<QString> watchedTitle);
    static QCoro::Task<> recoverDraft(TaskEditSession *self, std::shared_ptr<bool> alive, Task task,
                                      BasePtr base, EditorPtr editor);
    static QCoro::Task<> keepSetAsideDraftAsCopy(TaskEditPorts ports, Task task, EditorDraft draft);
    static QCoro::Task<> flushDetached(std::shared_ptr<EditorAutosaver> autosaver, EditorPtr editor);

    Scheduler &m_scheduler;
    TaskEditPorts m_ports;
    EditorDraftStore m_drafts;
    TaskEditCallbacks m_callbacks;
    EditorAutosaverDelays m_delays;

    QString m_titleText;
    std::vector<TitleTokenSpan> m_titleSpans;
    std::vector<TitleTokenSpan> m_descriptionSpans;
    EditorPtr m_editor;
    std::shared_ptr<EditorAutosaver> m_autosaver;
    std::optional<Task> m_latestTask;
    BasePtr m_base;
    bool m_adoptionScheduled = false;
    std::optional<QString> m_lastAppliedTitle;
    std::optional<QString> m_lastAppliedDescription;
    bool m_edited = false;
    bool m_saving = false;
    bool m_saveFailed = false;
    std::optional<TimePoint> m_lastSavedAt;
    std::exception_ptr m_lastSaveError;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quellory
