#pragma once

// The goal page's two small dialogs: the goal value dialog (one number field and an optional text
// field; "Edit target" and "Update progress") and the cover image dialog (one address field). Each
// form decides what its dialog answers; the QML only draws it.

#include "core/model/habits_goals_calendar.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace quellory {

class Surfaces;

struct GoalValueField {
    QString label;
    QString initialText;
    QString suffix;
};

struct GoalValueDialogConfig {
    QString title;
    QString confirmLabel;
    GoalValueField first;
    // A message for the first field's text, or none when it is accepted.
    std::function<std::optional<QString>(const QString &)> validator;
    std::optional<GoalValueField> second;
};

// The first field read as a number; the second field trimmed, none when empty or not shown.
struct GoalValueAnswer {
    double value = 0;
    std::optional<QString> text;

    bool operator==(const GoalValueAnswer &) const = default;
};

// "Edit target": the target without grouping, and the unit field unless the goal is a percentage.
GoalValueDialogConfig editTargetDialogConfig(const Goal &goal);
// "Update progress": the current value, the unit as suffix, and an optional note.
GoalValueDialogConfig updateProgressDialogConfig(const Goal &goal);

class GoalValueDialogForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString confirmLabel READ confirmLabel CONSTANT)
    Q_PROPERTY(QString firstLabel READ firstLabel CONSTANT)
    Q_PROPERTY(QString firstInitialText READ firstInitialText CONSTANT)
    Q_PROPERTY(QString firstSuffix READ firstSuffix CONSTANT)
    Q_PROPERTY(bool hasSecond READ hasSecond CONSTANT)
    Q_PROPERTY(QString secondLabel READ secondLabel CONSTANT)
    Q_PROPERTY(QString secondInitialText READ secondInitialText CONSTANT)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    explicit GoalValueDialogForm(GoalValueDialogConfig config, QObject *parent = nullptr);

    QString title() const { return m_config.title; }
    QString confirmLabel() const { return m_config.confirmLabel; }
    QString firstLabel() const { return m_config.first.label; }
    QString firstInitialText() const { return m_config.first.initialText; }
    QString firstSuffix() const { return m_config.first.suffix; }
    bool hasSecond() const { return m_config.second.has_value(); }
    QString secondLabel() const { return m_config.second ? m_config.second->label : QString(); }
    QString secondInitialText() const { return m_config.second ? m_config.second->initialText : QString(); }
    QString error() const { return m_error; }

    // Shows the validator's message and stays open, or finishes with the answer.
    Q_INVOKABLE void submit(const QString &first, const QString &second);
    Q_INVOKABLE void clearError();
    Q_INVOKABLE void cancel();

    const std::optional<GoalValueAnswer> &answer() const { return m_answer; }

signals:
    void errorChanged();
    void finished();

private:
    GoalValueDialogConfig m_config;
    QString m_error;
    std::optional<GoalValueAnswer> m_answer;
};

class CoverImageDialogForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString initialText READ initialText CONSTANT)
    // "Remove" is offered only when the goal has an address.
    Q_PROPERTY(bool showsRemove READ showsRemove CONSTANT)

public:
    explicit CoverImageDialogForm(std::optional<QString> current, QObject *parent = nullptr);

    QString initialText() const { return m_current.value_or(QString()); }
    bool showsRemove() const { return m_current && !m_current->isEmpty(); }

    // The field's text without surrounding blanks; empty text removes the cover.
    Q_INVOKABLE void save(const QString &text);
    Q_INVOKABLE void remove();
    Q_INVOKABLE void cancel();

    // The new address, empty text to remove the image, none when cancelled.
    const std::optional<QString> &answer() const { return m_answer; }

signals:
    void finished();

private:
    std::optional<QString> m_current;
    std::optional<QString> m_answer;
};

inline constexpr auto kGoalValueDialogComponent = "GoalValueDialog";
inline constexpr auto kCoverImageDialogComponent = "CoverImageDialog";

QCoro::Task<std::optional<GoalValueAnswer>> showGoalValueDialog(QPointer<Surfaces> surfaces,
                                                                GoalValueDialogConfig config);
QCoro::Task<std::optional<QString>> showCoverImageDialog(QPointer<Surfaces> surfaces,
                                                         std::optional<QString> current);

} // namespace quellory
