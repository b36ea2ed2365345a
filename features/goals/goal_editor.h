#pragma once

// The goal editor: title, description, one of the five goal types and, by type, a target value with
// a unit or a target date. It validates per type and creates the goal through GoalMutations. Text
// typed but not saved is kept as a draft (one per parent, "new" for top-level goals) for the life of
// the application.

#include "core/model/screen_state.h"
#include "features/goals/public/goal_mutations.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <functional>
#include <map>

namespace quellory {

class Surfaces;

// Held in memory only, keyed by the parent goal's identifier or "new".
extern const StateProvider<std::map<QString, GoalEditorDraft>> goalDraftsProvider;

// The target check of the edit-target dialog: "Enter a target value", "Enter a number",
// "Enter a value above 0", or none.
std::optional<QString> goalTargetValueError(const QString &text);

struct GoalEditorServices {
    ProviderContainer *container = nullptr;
    // The shared date picker between the first and last selectable day; none when dismissed.
    std::function<QCoro::Task<std::optional<QDate>>(QDate initial, QDate first, QDate last)> pickDate;
    std::function<void(std::exception_ptr failure)> showError;
};

class GoalEditorForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY changed)
    Q_PROPERTY(QString goalType READ goalType WRITE setGoalType NOTIFY changed)
    Q_PROPERTY(QString targetValue READ targetValue WRITE setTargetValue NOTIFY changed)
    Q_PROPERTY(QString unit READ unit WRITE setUnit NOTIFY changed)
    // "Pick target date" or the picked date ("Mar 5, 2025").
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    Q_PROPERTY(bool hasDate READ hasDate NOTIFY changed)
    Q_PROPERTY(QString valueError READ valueError NOTIFY changed)
    Q_PROPERTY(QString dateError READ dateError NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)
    // Each: "key", "label", "icon", "line", "valuePlaceholder", "unitPlaceholder".
    Q_PROPERTY(QVariantList typeChoices READ typeChoices CONSTANT)
    Q_PROPERTY(QString typeLine READ typeLine NOTIFY changed)
    Q_PROPERTY(bool showsTarget READ showsTarget NOTIFY changed)
    Q_PROPERTY(bool showsDate READ showsDate NOTIFY changed)

public:
    GoalEditorForm(GoalEditorServices services, std::optional<QString> parentId, QObject *parent = nullptr);
    ~GoalEditorForm() override;

    QString title() const { return m_draft.title; }
    void setTitle(const QString &text);
    QString description() const { return m_draft.description; }
    void setDescription(const QString &text);
    QString goalType() const { return m_draft.goalType; }
    void setGoalType(const QString &type);
    QString targetValue() const { return m_draft.targetValue; }
    void setTargetValue(const QString &text);
    QString unit() const { return m_draft.unit; }
    void setUnit(const QString &text);
    QString dateText() const;
    bool hasDate() const { return m_draft.targetDate.has_value(); }
    QString valueError() const { return m_valueError; }
    QString dateError() const { return m_dateError; }
    bool busy() const { return m_busy; }
    bool canSubmit() const;
    QVariantList typeChoices() const;
    QString typeLine() const;
    bool showsTarget() const;
    bool showsDate() const;

    Q_INVOKABLE void pickDate();
    Q_INVOKABLE void submit();
    Q_INVOKABLE void cancel();

    // The created goal once finished with one.
    const std::optional<Goal> &created() const { return m_created; }

signals:
    void changed();
    void finished();

private:
    static QCoro::Task<> runSubmit(QPointer<GoalEditorForm> self);
    static QCoro::Task<> runPick(QPointer<GoalEditorForm> self);
    std::optional<CreateGoalRequest> validRequest();
    QString draftKey() const;

    GoalEditorServices m_services;
    std::optional<QString> m_parentId;
    GoalEditorDraft m_draft;
    QString m_valueError;
    QString m_dateError;
    bool m_busy = false;
    std::optional<Goal> m_created;
};

// Shows the editor over the window ("GoalEditor", a dialog 520 wide); the created goal, or none.
QCoro::Task<std::optional<Goal>> openGoalEditor(QPointer<Surfaces> surfaces, GoalEditorServices services,
                                                std::optional<QString> parentId = std::nullopt);
inline constexpr auto kGoalEditorComponent = "GoalEditor";

} // namespace quellory
