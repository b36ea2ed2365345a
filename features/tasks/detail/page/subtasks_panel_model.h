#pragma once

// The task page's subtasks: the header with its done/total counter and bar, the open subtasks as
// task rows, the inline "Add subtask" field that creates one subtask after another, and the completed
// subtasks folded behind "Show N completed". The bar pulses when the last open subtask is done.

#include "features/organisation/public/starter_checklist_items.h"
#include "platform/providers/providers.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <memory>
#include <vector>

namespace quellory {

class TaskRowHost;

class SubtasksPanelModel : public QObject {
    Q_OBJECT
    // done + "/" + total; empty while the task has no subtasks.
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    // TaskRowControllers of the open subtasks in their order, and of the completed ones, newest first.
    Q_PROPERTY(QVariantList openRows READ openRows NOTIFY changed)
    Q_PROPERTY(QVariantList completedRows READ completedRows NOTIFY changed)
    Q_PROPERTY(bool showCompleted READ showCompleted NOTIFY changed)
    // "Show 2 completed" / "Hide 2 completed"; empty without completed subtasks.
    Q_PROPERTY(QString completedToggleLabel READ completedToggleLabel NOTIFY changed)
    // The side panel's folded list: "2 completed"; empty without completed subtasks.
    Q_PROPERTY(QString completedCountLabel READ completedCountLabel NOTIFY changed)
    Q_PROPERTY(bool adding READ adding NOTIFY changed)

public:
    // An open subtask of the starter checklist runs its create flow through `starterItems` instead
    // of opening when its row is tapped (not without an editor to show).
    SubtasksPanelModel(ProviderContainer &container, TaskRowHost &rows, QString parentId,
                       StarterItemSeams starterItems = {}, QObject *parent = nullptr);
    ~SubtasksPanelModel() override;

    QString countText() const;
    double progress() const;
    QVariantList openRows() const { return m_open; }
    QVariantList completedRows() const { return m_showCompleted ? m_completed : QVariantList(); }
    bool showCompleted() const { return m_showCompleted; }
    QString completedToggleLabel() const;
    QString completedCountLabel() const;
    bool adding() const { return m_adding; }

    // The fixed texts: "title" ("Subtasks") and "add" ("Add subtask").
    Q_INVOKABLE QString label(const QString &key) const;
    // "Add subtask": the inline field shows (the view then focuses it).
    Q_INVOKABLE void startAdding();
    // Enter in the field: an empty text closes it; any other text becomes a subtask in the parent's
    // area and project, trimmed. The field stays open for the next one.
    Q_INVOKABLE void submit(const QString &text);
    // A tap outside the field closes it only while it holds no text.
    Q_INVOKABLE void tapOutside(const QString &text);
    Q_INVOKABLE void toggleCompleted();
    // A dragged open subtask dropped at insertion place `to` (counted with it still in place, as
    // the list reports a drop): saved as the new manual order, nothing when it stays where it was.
    Q_INVOKABLE void moveSubtask(int from, int to);

signals:
    void changed();
    // A failed create hands its text back, for a field that is still empty.
    void restoreText(const QString &text);
    // The last open subtask was just completed.
    void allDone();

private:
    void rebuild();
    // Runs the flow of an open starter-checklist subtask of this task; false for any other task.
    bool runStarterItem(const Task &task);
    static QCoro::Task<> create(QPointer<SubtasksPanelModel> self, ProviderContainer *container, QString parentId,
                                QString title);

    ProviderContainer &m_container;
    TaskRowHost &m_rows;
    QString m_parentId;
    StarterItemSeams m_starterItems;
    QVariantList m_open;
    QVariantList m_completed;
    qint64 m_done = 0;
    qint64 m_total = 0;
    bool m_showCompleted = false;
    bool m_adding = false;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
