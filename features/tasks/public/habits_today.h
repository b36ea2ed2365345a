#pragma once

// The habits Today shows: whether habit tracking is on, which habits are due today, the Habits group
// of the Today list, and the habit refresh Today runs when it opens and when the day changes.

#include "core/model/habits_goals_calendar.h"
#include "core/store/collections/collection_descriptor.h"
#include "features/tasks/public/today_habit_row.h"
#include "platform/async/scheduler.h"
#include "platform/providers/providers.h"
#include "platform/ui/keyed_list_model.h"
#include "ui/theme/material_icons.h"

#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

namespace quellory {

// The user's habit-tracking switch. Seam: on until the preferences bind it.
extern const StateProvider<bool> habitTrackingProvider;
// Whether habits are shown: the habit-tracking switch.
extern const Provider<bool> habitsAvailableProvider;
// Habits kept in the due list while their completion plays.
extern const StateProvider<QSet<QString>> keptVisibleHabitIdsProvider;
// The active habits expected today, plus those kept visible, ascending by sort order.
extern const Provider<DecodedList<Habit>> habitsDueTodayProvider;

// The glyph of a stored icon value: a known icon name, else a decimal code point in the icon font;
// none otherwise.
std::optional<IconGlyph> iconGlyphForValue(const std::optional<QString> &value);

// The habit list's quiet refetch as Today uses it. Defaults to habitsProvider's guarded silent refresh.
struct HabitListRefresher {
    std::function<bool()> isRefreshing;
    std::function<QCoro::Task<bool>()> silentRefresh;
};
extern const Provider<HabitListRefresher> habitListRefresherProvider;

// Today's habit refreshes: on open unless one runs or the last started under 30 s ago; on a day
// change (a known previous day that differs) one silent refresh. Both only while habits are available.
class TodayHabitsRefresh {
public:
    static constexpr Duration kMinimumGap = std::chrono::seconds(30);

    explicit TodayHabitsRefresh(ProviderContainer &container);
    ~TodayHabitsRefresh();
    TodayHabitsRefresh(const TodayHabitsRefresh &) = delete;
    TodayHabitsRefresh &operator=(const TodayHabitsRefresh &) = delete;

    // Right after the screen opens. Answers whether a refresh was started.
    bool refreshOnOpen();

private:
    void start();

    ProviderContainer &m_container;
    std::shared_ptr<void> m_anchorWatch;
};

// The Habits group of the Today list: header "Habits" with the number due, collapsible, one row per
// due habit keyed by its id. Shown only while habits are available and one is due. Each row keeps a
// busy flag while its completion sequence runs (its ring does nothing then) and whether it is folded
// out of the list.
class TodayHabitsGroup : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(bool collapsed READ collapsed NOTIFY changed)
    Q_PROPERTY(QString collapseKey READ collapseKey CONSTANT)
    Q_PROPERTY(QObject *rows READ rowModel CONSTANT)
    // Whether the rows' ring, skip and page are there (the habits feature bound them).
    Q_PROPERTY(bool actionable READ actionable CONSTANT)
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY changed)
    Q_PROPERTY(QString skipLabel READ skipLabel CONSTANT)
    Q_PROPERTY(int foldDuration READ foldDuration CONSTANT)

public:
    static constexpr const char *kCollapseKey = "today_habits_collapsed";
    enum Role {
        // The row's view values.
        ValuesRole = KeyedListModel::KeyRole + 1,
        BusyRole,
        // Folded out of the list (the exit run forward).
        FoldedRole,
        // A daily toggle: its long press and "Skip" swipe skip today.
        DailyToggleRole,
    };
    // Reads and flips the collapsed flag of a group key (the Today screen's collapsed groups).
    struct CollapseStore {
        std::function<bool(const QString &key)> isCollapsed;
        std::function<void(const QString &key)> toggle;
    };

    // Without a store the flag lives in the group.
    explicit TodayHabitsGroup(ProviderContainer &container, CollapseStore store = {},
                              QObject *parent = nullptr);
    ~TodayHabitsGroup() override;

    bool shown() const { return m_shown; }
    QString title() const { return QStringLiteral("Habits"); }
    int count() const { return m_count; }
    bool collapsed() const;
    QString collapseKey() const { return QString::fromLatin1(kCollapseKey); }
    KeyedListModel *rows() { return &m_rows; }
    QObject *rowModel() { return &m_rows; }
    bool actionable() const { return m_binding.bound(); }
    bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool reduced);
    static QString skipLabel() { return QStringLiteral("Skip"); }
    static int foldDuration() { return int(kHabitRowFoldDuration.count()); }

    Q_INVOKABLE void toggle();
    // Re-reads the collapsed flag (after the store changed elsewhere).
    void refreshCollapsed();
    // The ring's tap runs the completion sequence, its reset the habit's reset; neither while busy.
    Q_INVOKABLE void tapRing(const QString &habitId);
    Q_INVOKABLE void resetRing(const QString &habitId);
    Q_INVOKABLE void openRingMenu(const QString &habitId, double x, double y);
    // A daily toggle's long press or "Skip" swipe.
    Q_INVOKABLE void skip(const QString &habitId);
    Q_INVOKABLE void open(const QString &habitId);

    bool isBusy(const QString &habitId) const { return m_rowStates.value(habitId).busy; }
    bool isFolded(const QString &habitId) const { return m_rowStates.value(habitId).folded; }

signals:
    void changed();
    // The row of that habit plays its burst.
    void burst(const QString &habitId);

private:
    struct RowState {
        bool busy = false;
        bool folded = false;
    };

    void rebuild();
    std::optional<Habit> dueHabit(const QString &habitId) const;
    HabitRowHooks hooksFor(const QString &habitId);
    void setRowState(const QString &habitId, RowState state);
    KeyedItem itemOf(const Habit &habit) const;

    ProviderContainer &m_container;
    CollapseStore m_store;
    TodayHabitRowBinding m_binding;
    bool m_ownCollapsed = false;
    bool m_shown = false;
    bool m_reducedMotion = false;
    int m_count = 0;
    DecodedList<Habit> m_due;
    QHash<QString, RowState> m_rowStates;
    KeyedListModel m_rows;
    std::vector<std::shared_ptr<void>> m_watches;
};

// What the habits feature does for the Today rows. Seam: the window binds the habit mutations and
// the router; unbound the rows show their habit without a ring action, skip or page.
extern const Provider<TodayHabitRowBinding> todayHabitRowBindingProvider;
// The values of a row while nothing binds them: icon and title, nothing done.
QVariantMap plainHabitRowValues(const Habit &habit);

} // namespace quellory
