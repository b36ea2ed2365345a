#pragma once

// The in-place editor of one task's title and description: the task as its detail provider gives
// it, edited through a TaskEditSession whose description is a block editor, with the save-status
// line and its explanation.

#include "core/model/tasks_notes.h"
#include "features/editor/public/unified_editor_model.h"
#include "features/tasks/editing/task_save_status.h"
#include "platform/async/scheduler.h"
#include "ui/toast/toast.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class BlockDescriptionEditor;
class EmbeddedTaskCards;
class ProviderContainer;
class TaskEditSession;

class TaskEditorModel : public QObject {
    Q_OBJECT
    // The task shown; another one detaches the session from the one before.
    Q_PROPERTY(QString taskId READ taskId WRITE setTaskId NOTIFY changed)
    // "loading", "error", "missing" or "loaded".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The title's mentions and tags, drawn as tokens: [{id, kind, name, trigger, start, end}].
    Q_PROPERTY(QVariantList titleTokens READ titleTokens NOTIFY titleChanged)
    // The stored title's length against 500 (tokens count in their markup form).
    Q_PROPERTY(bool titleCounterShown READ titleCounterShown NOTIFY titleChanged)
    Q_PROPERTY(bool titleTooLong READ titleTooLong NOTIFY titleChanged)
    Q_PROPERTY(QString titleCounterText READ titleCounterText NOTIFY titleChanged)
    Q_PROPERTY(QString titleCounterLabel READ titleCounterLabel NOTIFY titleChanged)
    // The description's editor (a compact UnifiedEditorModel over its view); null until the task has loaded.
    Q_PROPERTY(QObject *editor READ editorObject NOTIFY editorChanged)
    // Draws the description's pictures, which are private to the signed-in user.
    Q_PROPERTY(QObject *imageLoader READ imageLoader CONSTANT)
    // What the description's task blocks act through (an EmbeddedTaskCards): their checks complete
    // or reopen their tasks, their arrows open them.
    Q_PROPERTY(QObject *taskCards READ taskCards CONSTANT)
    // A completed task is read-only.
    Q_PROPERTY(bool readOnly READ readOnly NOTIFY changed)
    // A completed task with an empty description shows no description at all.
    Q_PROPERTY(bool descriptionShown READ descriptionShown NOTIFY shapeChanged)
    Q_PROPERTY(bool descriptionEmpty READ descriptionEmpty NOTIFY shapeChanged)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)
    Q_PROPERTY(QString saveStatus READ saveStatus NOTIFY statusChanged)
    // The status is a failure: it offers "Show why".
    Q_PROPERTY(bool saveFailed READ saveFailed NOTIFY statusChanged)

public:
    TaskEditorModel(ProviderContainer &container, Scheduler &scheduler, QString taskId, QObject *parent = nullptr);
    ~TaskEditorModel() override;

    QString taskId() const { return m_taskId; }
    void setTaskId(const QString &taskId);
    QString state() const { return m_state; }
    QString errorMessage() const { return m_errorMessage; }
    QString title() const;
    QVariantList titleTokens() const;
    CharacterCount titleCount() const;
    bool titleCounterShown() const { return titleCount().shown; }
    bool titleTooLong() const { return titleCount().over; }
    QString titleCounterText() const { return titleCount().text; }
    QString titleCounterLabel() const { return titleCount().spokenLabel; }
    QObject *editorObject() const;
    QObject *imageLoader() const;
    QObject *taskCards() const;
    bool readOnly() const { return m_completed; }
    bool descriptionShown() const { return !m_completed || !descriptionEmpty(); }
    bool descriptionEmpty() const;
    QString placeholder() const { return QStringLiteral("Add details…"); }
    QString saveStatus() const;
    bool saveFailed() const;
    TaskEditSession &session() { return *m_session; }
    // What the description's editors are made with from the next load on (the "@" menu, the chips,
    // the clipboard); without it they keep the plain typing and standard keys.
    void setDescriptionComposer(UnifiedEditorComposerFor compose) { m_compose = std::move(compose); }

    // The title field's text changed.
    Q_INVOKABLE void titleEdited(const QString &text);
    // A mention chosen for "@": [start, end) of the title (the trigger and its query) becomes the
    // item's token. Answers the caret just after it.
    Q_INVOKABLE int chooseTitleMention(int start, int end, const QString &id, const QString &kind, const QString &label);
    // Backspace at the caret `caret` of the title (no selection): a mention or tag the caret stands
    // in or right after goes whole. Answers the caret where it stood, -1 when there was none (the
    // key deletes one character as ever).
    Q_INVOKABLE int removeTitleTokenBefore(int caret);
    // The description editor's height for the width it has and the window's height.
    Q_INVOKABLE qreal descriptionHeight(qreal width, qreal windowHeight) const;
    // "Show why": the failure explained in a toast.
    Q_INVOKABLE void showWhy();
    Q_INVOKABLE void retry();
    // "Add subtask": false (nothing done) for a title of only blanks; else the subtask is created
    // under this task and true answers that the field may be cleared.
    Q_INVOKABLE bool addSubtask(const QString &text);
    // Saves what is pending, then shows the task's versions; a restored version is shown afresh.
    Q_INVOKABLE void openVersionHistory();

signals:
    void changed();
    void titleChanged();
    void editorChanged();
    void shapeChanged();
    void statusChanged();
    // A subtask could not be created: its title goes back into a field left empty.
    void subtaskTitleReturned(const QString &text);

private:
    void watchTask();
    void rebuild();
    void attach(const Task &task);
    void onSessionNotify();
    void onDescriptionChanged();
    std::unique_ptr<class TaskDescriptionEditor> makeEditor(const Task &task);
    static QCoro::Task<> showVersionHistory(QPointer<TaskEditorModel> self, ProviderContainer *container,
                                            QString taskId);
    // After a version was restored: the editor starts again from the task as it now is.
    void restart();
    static QCoro::Task<> createSubtask(QPointer<TaskEditorModel> self, ProviderContainer *container,
                                       CreateTaskRequest request);

    ProviderContainer &m_container;
    Scheduler &m_scheduler;
    QString m_taskId;
    QString m_state = QStringLiteral("loading");
    QString m_errorMessage;
    bool m_completed = false;
    std::optional<Task> m_task;
    std::unique_ptr<TaskEditSession> m_session;
    BlockDescriptionEditor *m_shown = nullptr; // the session's editor
    EmbeddedTaskCards *m_taskCards = nullptr;
    // Lists the shown description for pictures whose upload ends after they were put in.
    std::shared_ptr<void> m_openDescription;
    UnifiedEditorComposerFor m_compose;
    std::vector<qsizetype> m_paragraphs;
    // The failure toast shown by "Show why", dismissed once a later save succeeds.
    std::optional<ToastIdentity> m_failureToast;
    Timer m_ageTimer;
    std::vector<std::shared_ptr<void>> m_watches;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// What QML asks for an editor of a task with; the window binds the factory.
class TaskEditors : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<TaskEditorModel *(QObject *owner)>;
    explicit TaskEditors(Factory factory, QObject *parent = nullptr) : QObject(parent), m_factory(std::move(factory)) {}

    // A model owned by `owner` (the pane that shows it), showing no task until its taskId is set.
    Q_INVOKABLE quellory::TaskEditorModel *create(QObject *owner);
    // The task identifier of a "/tasks/<id>" location.
    Q_INVOKABLE QString taskIdOf(const QString &location) const;

private:
    Factory m_factory;
};

} // namespace quellory
