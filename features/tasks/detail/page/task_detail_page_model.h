#pragma once

// The page of "/tasks/<id>": which state it shows (blank while its own delete runs, loading, error,
// gone, the task), the top bar (favourite, "More options"), the parent link, the title block, the
// property rows with their picker launchers, the repeat progress and the details box. Every text and
// rule is decided here; the QML view only lays it out.

#include "core/model/tasks_notes.h"
#include "features/organisation/public/starter_checklist_items.h"
#include "features/tasks/public/task_action_context.h"
#include "platform/providers/providers.h"

#include <QDateTime>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

struct AppPalette;
class SkeletonLoader;
class TaskRowHost;
class SubtasksPanelModel;
class InlineTriggerController;
class MarkCompleteController;

struct TaskDetailPageSeams {
    // Pops the page, or goes to "/tasks/today" when nothing can be popped.
    std::function<void()> back;
    // Pushes an item's page (kind "task" or "note"); the window builds its route from the id.
    std::function<void(QString kind, QString id)> push;
    // Replaces the page by another task's page (a duplicate's).
    std::function<void(QString taskId)> replace;
    // The palette of the window's current theme; the light one when it answers none.
    std::function<const AppPalette *()> palette;
    // Opens the connections map on the task; unset where the window has no map. The page offers it
    // in its top bar; the side panel, which has none, in "More options".
    std::function<void(QString taskId)> openInConnectionsMap;
    bool viewConnectionsInMenu = false;
    // The task's attachments in a sheet, read-only unless `editable`; unset: "Attachments" isn't offered.
    std::function<void(QString taskId, bool editable)> showAttachments;
    // The editor and route opener of the starter checklist's create flows; without an editor its
    // subtasks open like any other.
    StarterItemSeams starterItems;
    // Names the view in the log line of a failed delete.
    QString logSource = QStringLiteral("TaskDetailDialogs");
};

class TaskDetailPageModel : public QObject {
    Q_OBJECT
    // "pending" (blank), "loading", "error", "gone" or "task".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    // The placeholder lines while loading ("Loading this task", shown after 150 ms); null otherwise.
    Q_PROPERTY(QObject *loader READ loader NOTIFY changed)
    Q_PROPERTY(QString taskId READ taskId CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString descriptionPreview READ descriptionPreview NOTIFY changed)
    Q_PROPERTY(bool completed READ completed NOTIFY changed)
    Q_PROPERTY(int priority READ priority NOTIFY changed)
    // The title's completion box (a MarkCompleteController): it follows `completed`, animating as a
    // row's check does, and a tap plays the row's feedback and sound before it toggles the task.
    Q_PROPERTY(quellory::MarkCompleteController *completion READ completion CONSTANT)
    Q_MOC_INCLUDE("features/tasks/row/completion_controls.h")
    // The box's ring: a theme colour name (empty: the muted colour) and its width, never below 2.
    Q_PROPERTY(QString completionRingColor READ completionRingColor NOTIFY changed)
    Q_PROPERTY(double completionRingWidth READ completionRingWidth NOTIFY changed)
    // The parent link: its spoken label ("Open parent task, " + title), its title and kind.
    Q_PROPERTY(bool hasParent READ hasParent NOTIFY changed)
    Q_PROPERTY(QString parentLabel READ parentLabel NOTIFY changed)
    Q_PROPERTY(QString parentTitle READ parentTitle NOTIFY changed)
    Q_PROPERTY(bool parentIsNote READ parentIsNote NOTIFY changed)
    Q_PROPERTY(bool isSubtask READ isSubtask NOTIFY changed)
    // Each row a map: key, icon (glyph), label, text (value or placeholder), set, tone ("", "overdue",
    // "warning", "priority"), dotColor, tappable, and notice (a line below the row).
    Q_PROPERTY(QVariantList propertyRows READ propertyRows NOTIFY changed)
    // The narrow page's property list: "Date" for the schedule, and the rows of unset values only
    // while the task is open.
    Q_PROPERTY(QVariantList compactRows READ compactRows NOTIFY changed)
    // The side panel's rows: the six properties with the panel's schedule and deadline texts, then
    // "Repeats" (never tappable) for a repeating task. Rows of a completed task are never tappable.
    Q_PROPERTY(QVariantList panelRows READ panelRows NOTIFY changed)
    Q_PROPERTY(bool repeats READ repeats NOTIFY changed)
    // The repeat progress block: the summary, then the lines that apply ("Next: ...", the end, counts).
    Q_PROPERTY(QString recurrenceSummary READ recurrenceSummaryText NOTIFY changed)
    Q_PROPERTY(QStringList recurrenceLines READ recurrenceLines NOTIFY changed)
    Q_PROPERTY(QString createdText READ createdText NOTIFY changed)
    // The times themselves, for the compact page's one-line footer; completedAt is invalid while open.
    Q_PROPERTY(QDateTime createdAt READ createdAt NOTIFY changed)
    Q_PROPERTY(QDateTime completedAt READ completedAt NOTIFY changed)
    Q_PROPERTY(QString completedText READ completedText NOTIFY changed)
    Q_PROPERTY(bool favorite READ favorite NOTIFY changed)
    // The subtasks panel (SubtasksPanelModel) of a top-level task; null for a subtask.
    Q_PROPERTY(QObject *subtasks READ subtasks NOTIFY changed)
    // The title field's "#", "!", "/", ">" and "@" popups (an InlineTriggerController): a tag,
    // priority, location or section chosen there goes to the task at once.
    Q_PROPERTY(QObject *titleTriggers READ titleTriggers CONSTANT)
    Q_PROPERTY(QString favoriteLabel READ favoriteLabel NOTIFY changed)
    // "View connections" of the top bar and the "More options" menu: the window has the map.
    Q_PROPERTY(bool canViewConnections READ canViewConnections CONSTANT)
    // label() answers the fixed texts "back", "more", "gone", "goneDetail", "goBack", "retry",
    // "loading", "titlePlaceholder".

public:
    TaskDetailPageModel(ProviderContainer &container, QString taskId, TaskDetailPageSeams seams,
                        QObject *parent = nullptr);
    ~TaskDetailPageModel() override;

    QString state() const { return m_state; }
    QString errorMessage() const { return m_errorMessage; }
    QObject *loader() const;
    QString taskId() const { return m_taskId; }
    QString title() const;
    QString descriptionPreview() const;
    bool completed() const;
    int priority() const;
    MarkCompleteController *completion() const { return m_completion; }
    QString completionRingColor() const;
    double completionRingWidth() const;
    bool hasParent() const { return m_parent.has_value(); }
    QString parentLabel() const;
    QString parentTitle() const;
    bool parentIsNote() const;
    bool isSubtask() const;
    QVariantList propertyRows() const { return m_rows; }
    QVariantList compactRows() const { return m_compactRows; }
    QVariantList panelRows() const { return m_panelRows; }
    bool repeats() const;
    QString recurrenceSummaryText() const;
    QStringList recurrenceLines() const;
    QString createdText() const;
    QDateTime createdAt() const;
    QDateTime completedAt() const;
    QString completedText() const;
    bool favorite() const { return m_favorite; }
    QObject *subtasks() const;
    QObject *titleTriggers() const;
    QString favoriteLabel() const;
    bool canViewConnections() const { return bool(m_seams.openInConnectionsMap); }
    const std::optional<Task> &task() const { return m_task; }

    Q_INVOKABLE QString label(const QString &key) const;
    Q_INVOKABLE void back();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void toggleCompletion();
    Q_INVOKABLE void openParent();
    Q_INVOKABLE void toggleFavorite();
    Q_INVOKABLE void viewConnections();
    // "More options" anchored at the button (window coordinates); the chosen entry runs.
    Q_INVOKABLE void openMoreMenu(const QRectF &anchor);
    // A property row's tap: its picker opens at `anchor` (the row, or the pointer as a zero-size
    // rectangle) and writes what is chosen.
    Q_INVOKABLE void tapProperty(const QString &key, const QRectF &anchor);
    // Runs one entry of the "More options" menu ("move", "promote", "duplicate", "delete",
    // "version_history", "connections", "attachments").
    Q_INVOKABLE void runMenuEntry(const QString &key, const QRectF &anchor);

signals:
    void changed();
    // "Version history" was chosen: the page's editor saves what is typed, then shows the versions.
    void versionHistoryRequested();

private:
    void rebuild();
    void rebuildRows();
    TaskActionContext actionContext(const QRectF &anchor) const;
    void connectTitleTriggers();
    static QCoro::Task<> menuRoad(QPointer<TaskDetailPageModel> self, QRectF anchor);

    ProviderContainer &m_container;
    QString m_taskId;
    TaskDetailPageSeams m_seams;
    // The context of every action the page starts; the page counts as shown while it lives.
    TaskRowHost *m_actions;
    QString m_state = QStringLiteral("loading");
    QString m_errorMessage;
    std::optional<Task> m_task;
    std::unique_ptr<SkeletonLoader> m_loader;
    SubtasksPanelModel *m_subtasks = nullptr;
    InlineTriggerController *m_titleTriggers;
    MarkCompleteController *m_completion;
    // Whether the box has shown a loaded task yet: the first one is shown at rest.
    bool m_completionShown = false;
    struct Parent {
        QString id;
        bool isNote = false;
        QString title;
    };
    std::optional<Parent> m_parent;
    bool m_favorite = false;
    QVariantList m_rows;
    QVariantList m_compactRows;
    QVariantList m_panelRows;
    std::vector<std::shared_ptr<void>> m_watches;
    std::vector<std::shared_ptr<void>> m_taskWatches;
};

} // namespace quellory
