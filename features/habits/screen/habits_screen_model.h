#pragma once

// The page of "/habits": today's progress, "Add a habit", and the active habits in their manual
// order, each with its check-in ring; rows are dragged into a new order.

#include "core/model/habits_goals_calendar.h"
#include "core/store/collections/collection_descriptor.h"
#include "features/tasks/public/today_habit_row.h"
#include "platform/providers/providers.h"
#include "ui/surfaces/surfaces.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class KeyedListModel;

// What the habit screens ask of the window.
struct HabitScreenSeams {
    // Pushes a route ("/habits/<id>").
    std::function<void(const QString &route)> push;
    // The habit editor for a new habit (none) or an existing one; answers the saved habit.
    std::function<QCoro::Task<std::optional<Habit>>(std::optional<Habit> habit)> openEditor;
    // A choice menu at a point of the window; answers the chosen entry's value.
    std::function<QCoro::Task<std::optional<QString>>(QPointF at, QList<ChoiceMenuItem> entries)> showMenu;
};

class HabitsScreenModel : public QObject {
    Q_OBJECT
    // "loading", "error" or "data".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    // Habits done today out of the active ones; both -1 without active habits.
    Q_PROPERTY(int progressDone READ progressDone NOTIFY changed)
    Q_PROPERTY(int progressTotal READ progressTotal NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    // Rows keyed by habit id; each row's "values" is habitViewValues.
    Q_PROPERTY(QObject *rows READ rows CONSTANT)
    // label() answers "addHabit", "emptyTitle", "emptyMessage", "emptyAction", "reorder", "retry".

public:
    enum Role { ValuesRole = Qt::UserRole + 1 };

    HabitsScreenModel(ProviderContainer &container, HabitScreenSeams seams, QObject *parent = nullptr);
    ~HabitsScreenModel() override;

    QString state() const { return m_state; }
    static QString title() { return QStringLiteral("Habits"); }
    int progressDone() const { return m_progressDone; }
    int progressTotal() const { return m_progressTotal; }
    QString errorText() const { return m_error; }
    bool empty() const { return m_empty; }
    QObject *rows() const;
    Q_INVOKABLE QString label(const QString &key) const;

    Q_INVOKABLE void addHabit();
    // The ring's tap: undoes today when done, else checks in one unit.
    Q_INVOKABLE void tapRing(const QString &habitId);
    // The ring's long press or "Reset today": only with a value today.
    Q_INVOKABLE void resetToday(const QString &habitId);
    // The ring's right click at a window point: "Reset today" when there is a value today.
    Q_INVOKABLE void openRingMenu(const QString &habitId, double x, double y);
    Q_INVOKABLE void open(const QString &habitId);
    Q_INVOKABLE void retry();
    // A drag ended: `to` counts positions before the dragged row was taken out.
    Q_INVOKABLE void moveHabit(int from, int to);

    QStringList rowIds() const;

signals:
    void changed();
    // A streak milestone of that habit was announced: its chip pulses.
    void streakMilestone(const QString &habitId);

private:
    void rebuild();
    std::optional<Habit> activeHabit(const QString &habitId) const;

    ProviderContainer &m_container;
    HabitScreenSeams m_seams;
    QString m_state = QStringLiteral("loading");
    int m_progressDone = -1;
    int m_progressTotal = -1;
    QString m_error;
    bool m_empty = false;
    DecodedList<Habit> m_active;
    std::unique_ptr<KeyedListModel> m_rows;
    std::vector<std::shared_ptr<void>> m_watches;
};

// The completion sound with its haptic pulse (a tap that completes the day).
void playHabitCompletion(ProviderContainer &container);
// The ring's tap, long press and right-click menu as the habit screens run them. A tap that checks
// in on a Today row runs that row's completion sequence.
void tapHabitRing(ProviderContainer &container, const Habit &habit,
                  std::optional<HabitRowHooks> row = std::nullopt);
void resetHabitToday(ProviderContainer &container, const Habit &habit);
void openHabitRingMenu(ProviderContainer &container, const HabitScreenSeams &seams, const Habit &habit,
                       QPointF at);

// The Today rows' part of the habit screens: their values, ring, skip with Undo, and their page
// through `push`.
TodayHabitRowBinding todayHabitRowBinding(ProviderContainer *container, HabitScreenSeams seams);

} // namespace quellory
