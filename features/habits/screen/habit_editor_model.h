#pragma once

// The habit editor ("New habit" or "Edit habit"): the form's values, its preview and summary, the
// validation messages once a save found errors, and the save through the habit mutations. The
// surface closes with the saved habit (finished()).

#include "core/model/habits_goals_calendar.h"
#include "features/habits/data/habit_editor_rules.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace quellory {

// The unsaved editor forms of this run, by habit id ("new" for a new habit); never written to disk.
extern const StateProvider<QHash<QString, HabitEditorDraft>> habitEditorDraftsProvider;

class HabitEditorModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString saveLabel READ saveLabel CONSTANT)
    Q_PROPERTY(QString templatesLabel READ templatesLabel CONSTANT)
    // The form: "title", "unit", "target", "measured", "quit", "schedule", "days" (list of 1..7),
    // "period", "times", "interval", "afterCompletion", "sameDayOk", "color" and "icon" (empty for none).
    Q_PROPERTY(QVariantMap values READ values NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QString previewTitle READ previewTitle NOTIFY changed)
    Q_PROPERTY(QString previewLetter READ previewLetter NOTIFY changed)
    // The chosen icon's glyph and font; empty without an icon (the letter shows instead).
    Q_PROPERTY(QString previewIconText READ previewIconText NOTIFY changed)
    Q_PROPERTY(QString previewIconFont READ previewIconFont NOTIFY changed)
    Q_PROPERTY(QString previewColor READ previewColor NOTIFY changed)
    Q_PROPERTY(QString targetHint READ targetHint NOTIFY changed)
    // "Yes / No" and "Amount" for a habit to build, "Avoid" and "Limit" for one to quit.
    Q_PROPERTY(QStringList typeLabels READ typeLabels NOTIFY changed)
    // Shown only once a save found errors; empty for none.
    Q_PROPERTY(QString nameError READ nameError NOTIFY changed)
    Q_PROPERTY(QString targetError READ targetError NOTIFY changed)
    Q_PROPERTY(QString daysError READ daysError NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // Maps of "name", "iconText", "iconFont" and "color".
    Q_PROPERTY(QVariantList templates READ templates CONSTANT)
    // Maps of "color" (empty for "No color"), "label" and "selected".
    Q_PROPERTY(QVariantList swatches READ swatches NOTIFY changed)

public:
    // `shown` answers whether the editor is still shown and its surface the topmost one.
    HabitEditorModel(ProviderContainer &container, std::optional<Habit> habit, std::function<bool()> shown,
                     QObject *parent = nullptr);

    QString heading() const;
    QString saveLabel() const;
    QString templatesLabel() const;
    QVariantMap values() const;
    QString summary() const { return habitEditorSummary(m_form); }
    QString previewTitle() const;
    QString previewLetter() const;
    QString previewColor() const;
    QString previewIconText() const;
    QString previewIconFont() const;
    QString targetHint() const;
    QStringList typeLabels() const;
    QString nameError() const;
    QString targetError() const;
    QString daysError() const;
    bool busy() const { return m_busy; }
    QVariantList templates() const;
    QVariantList swatches() const;

    // One form value by its key in `values`.
    Q_INVOKABLE void setValue(const QString &key, const QVariant &value);
    Q_INVOKABLE void toggleDay(int day);
    Q_INVOKABLE void applyTemplate(int index);
    Q_INVOKABLE void submit();
    Q_INVOKABLE void cancel();

    const HabitEditorDraft &form() const { return m_form; }
    // After the editor has gone without a save: the form is kept as the draft, or the draft dropped
    // when the form is back at its opening values.
    void keepDraft();
    const std::optional<Habit> &saved() const { return m_saved; }

signals:
    void changed();
    void finished();

private:
    static QCoro::Task<> runSave(QPointer<HabitEditorModel> self, ProviderContainer *container,
                                 std::optional<Habit> editing, HabitEditorDraft form);

    ProviderContainer &m_container;
    std::optional<Habit> m_habit;
    std::function<bool()> m_shown;
    QString m_draftKey;
    HabitEditorDraft m_form;
    HabitEditorDraft m_opening;
    bool m_showErrors = false;
    bool m_busy = false;
    std::optional<Habit> m_saved;
};

} // namespace quellory
