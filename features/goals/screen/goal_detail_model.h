#pragma once

// The page of "/goals/<id>": it resolves the identifier to a goal (loading, failure, "Goal not
// found", nothing while the goal's deletion runs) and edits that goal in place: title and
// description, status and type, target date and target, cover image, progress with its log,
// completion, archiving and deletion. Every change goes through the goal mutations; the page keeps no
// copy of the goal beyond the text being typed.

#include "features/goals/public/goal_mutations.h"
#include "features/goals/screen/goal_detail_values.h"
#include "features/goals/screen/goal_dialogs.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

class ErrorStateViewModel;
struct ChoiceMenuItem;

// What the page asks of the window.
struct GoalDetailSeams {
    std::function<void(const QString &route)> push;
    // Leaves the page.
    std::function<void()> back;
    // A choice menu at an anchor (window coordinates) with the current choice and a header.
    std::function<QCoro::Task<std::optional<QString>>(QRectF anchor, QList<ChoiceMenuItem> items,
                                                      std::optional<QString> selected, std::optional<QString> title)>
        showMenu;
    // A destructive confirmation (title, message); true when confirmed.
    std::function<QCoro::Task<bool>(QString title, QString message)> confirmDelete;
    std::function<QCoro::Task<std::optional<QDate>>(QDate initial, QDate first, QDate last)> pickDate;
    std::function<QCoro::Task<std::optional<GoalValueAnswer>>(GoalValueDialogConfig config)> valueDialog;
    std::function<QCoro::Task<std::optional<QString>>(std::optional<QString> current)> coverDialog;
    // The goal editor for a sub-goal of the given parent.
    std::function<QCoro::Task<std::optional<Goal>>(QString parentId)> openEditor;
    GoalCompletionFeedback feedback;
    // A failed edit, as an error toast.
    std::function<void(std::exception_ptr failure)> showFailure;
};

class GoalDetailModel : public QObject {
    Q_OBJECT
    // "pending" (its deletion runs), "loading", "failed", "missing" or "ready".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString failureText READ failureText NOTIFY changed)
    // The shared error view's model of a failed load; its retry loads the goal again.
    Q_PROPERTY(QObject *errorState READ errorState CONSTANT)
    Q_PROPERTY(QString goalId READ goalId CONSTANT)
    // The fields' texts; they follow the goal unless the field has the focus.
    Q_PROPERTY(QString titleText READ titleText NOTIFY fieldsChanged)
    Q_PROPERTY(QString descriptionText READ descriptionText NOTIFY fieldsChanged)
    // The goal's sections: "title", "coverUrl", "statusLabel", "statusColor", "typeLabel",
    // "typeIcon", "parentId", "parentTitle", "showsPanel", "showsLog", "showsDateRow", "dateRowText",
    // "dateRowLabel", "dateRowSet", "dateRowClears", "completed", "archived", "dates" (rows of "label",
    // "text"), "subgoals" (rows of "id", "title", "statusLine", "completed"), "subgoalShare",
    // "subgoalStep", "subgoalSummary".
    Q_PROPERTY(QVariantMap goal READ goalValues NOTIFY changed)
    // The progress panel: "percentText", "fraction", "step", "number", "suffix", "numberColor",
    // "suffixColor", "suffixBold", "textOnly", "showsUpdate".
    Q_PROPERTY(QVariantMap panel READ panel NOTIFY changed)
    // "hidden" (loading or failed), "empty" or "entries"; the rows newest first ("value", "note",
    // "day"); the chart's points as fractions of its height, oldest first (none below two entries).
    Q_PROPERTY(QString logState READ logState NOTIFY changed)
    Q_PROPERTY(QVariantList logRows READ logRows NOTIFY changed)
    Q_PROPERTY(QVariantList chartPoints READ chartPoints NOTIFY changed)
    // "loading", "failed", "empty" or "tasks"; rows of "id", "title", "done"; "completed", "total",
    // "fraction", "step".
    Q_PROPERTY(QString tasksState READ tasksState NOTIFY changed)
    Q_PROPERTY(QVariantMap tasks READ tasks NOTIFY changed)
    Q_PROPERTY(QVariantList tagChips READ tagChips NOTIFY changed)

public:
    GoalDetailModel(ProviderContainer &container, QString goalId, GoalDetailSeams seams, QObject *parent = nullptr);
    ~GoalDetailModel() override;

    QString state() const { return m_state; }
    QString failureText() const { return m_failureText; }
    QObject *errorState() const;
    QString goalId() const { return m_goalId; }
    QString titleText() const { return m_fields.title; }
    QString descriptionText() const { return m_fields.description; }
    QVariantMap goalValues() const { return m_values; }
    QVariantMap panel() const { return m_panel; }
    QString logState() const { return m_logState; }
    QVariantList logRows() const { return m_logRows; }
    QVariantList chartPoints() const { return m_chartPoints; }
    QString tasksState() const { return m_tasksState; }
    QVariantMap tasks() const { return m_tasks; }
    QVariantList tagChips() const { return m_tagChips; }

    // The fields report their text and focus; a field with focus is never overwritten.
    Q_INVOKABLE void setTitleText(const QString &text);
    Q_INVOKABLE void setDescriptionText(const QString &text);
    Q_INVOKABLE void setTitleFocused(bool focused);
    Q_INVOKABLE void setDescriptionFocused(bool focused);
    Q_INVOKABLE void saveTitle();
    Q_INVOKABLE void saveDescription();
    // Escape in the title: the stored title comes back.
    Q_INVOKABLE void revertTitle();

    Q_INVOKABLE void openStatusMenu(double x, double y, double width, double height);
    Q_INVOKABLE void openTypeMenu(double x, double y, double width, double height);
    Q_INVOKABLE void openOverflowMenu(double x, double y, double width, double height);
    // One of the overflow menu's keys ("edit_target", "set_date", ...).
    Q_INVOKABLE void runMenuEntry(const QString &key);
    Q_INVOKABLE void changeStatus(const QString &status);
    Q_INVOKABLE void changeType(const QString &type);
    Q_INVOKABLE void setTargetDate();
    Q_INVOKABLE void clearTargetDate();
    Q_INVOKABLE void editTarget();
    Q_INVOKABLE void changeCover();
    Q_INVOKABLE void toggleArchive();
    Q_INVOKABLE void deleteGoal();
    Q_INVOKABLE void addSubgoal();
    Q_INVOKABLE void complete();
    Q_INVOKABLE void markActiveAgain();
    Q_INVOKABLE void logProgress();
    Q_INVOKABLE void openGoal(const QString &id);
    // A linked task's page.
    Q_INVOKABLE void openTask(const QString &id);
    Q_INVOKABLE void openTagPicker(QRectF anchor);
    Q_INVOKABLE void back();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void retryTasks();

    // The goal the page shows, if any.
    const std::optional<Goal> &currentGoal() const { return m_goal; }

signals:
    void changed();
    void fieldsChanged();

private:
    void rebuild();
    void buildValues(const Goal &goal);
    void buildLog(const Goal &goal);
    void buildTasks();
    void sendUpdate(UpdateGoalRequest request);
    void openMenu(QRectF anchor, QList<ChoiceMenuItem> items, std::optional<QString> selected,
                  std::optional<QString> title, std::function<void(QPointer<GoalDetailModel>, QString)> chosen);
    static QCoro::Task<> runUpdate(QPointer<GoalDetailModel> self, ProviderContainer *container, QString id,
                                   UpdateGoalRequest request, std::function<void(std::exception_ptr)> showFailure);
    static QCoro::Task<> runMenu(QPointer<GoalDetailModel> self, QRectF anchor, QList<ChoiceMenuItem> items,
                                 std::optional<QString> selected, std::optional<QString> title,
                                 std::function<void(QPointer<GoalDetailModel>, QString)> chosen);
    static QCoro::Task<> runUncomplete(QPointer<GoalDetailModel> self, ProviderContainer *container, QString id,
                                       std::function<void(std::exception_ptr)> showFailure);
    static QCoro::Task<> runPickDate(QPointer<GoalDetailModel> self, Goal goal);
    static QCoro::Task<> runEditTarget(QPointer<GoalDetailModel> self, Goal goal);
    static QCoro::Task<> runCover(QPointer<GoalDetailModel> self, Goal goal);
    static QCoro::Task<> runArchive(QPointer<GoalDetailModel> self, ProviderContainer *container,
                                    GoalDetailSeams seams, Goal goal);
    static QCoro::Task<> runDelete(QPointer<GoalDetailModel> self, ProviderContainer *container,
                                   GoalDetailSeams seams, Goal goal, std::optional<int> subgoals,
                                   std::optional<int> linkedTasks);
    static QCoro::Task<> runLogProgress(QPointer<GoalDetailModel> self, ProviderContainer *container,
                                        GoalDetailSeams seams, Goal goal);
    static QCoro::Task<> runAddSubgoal(GoalDetailSeams seams, QString parentId);

    ProviderContainer &m_container;
    QString m_goalId;
    GoalDetailSeams m_seams;
    QString m_state = QStringLiteral("loading");
    QString m_failureText;
    ErrorStateViewModel *m_errorState = nullptr;
    std::optional<Goal> m_goal;
    GoalFieldTexts m_fields;
    bool m_titleFocused = false;
    bool m_descriptionFocused = false;
    QVariantMap m_values;
    QVariantMap m_panel;
    QString m_logState = QStringLiteral("hidden");
    QVariantList m_logRows;
    QVariantList m_chartPoints;
    QString m_tasksState = QStringLiteral("loading");
    QVariantMap m_tasks;
    QVariantList m_tagChips;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
