#pragma once

// The habits Today shows: whether habit tracking is on, which habits are due today, the Habits group
// of the Today list, and the habit refresh Today runs when it opens and when the day changes.

#include "core/model/habits_goals_calendar.h"
#include "core/store/collections/collection_descriptor.h"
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
// due habit keyed by its id. Shown only while habits are available and one is due.
class TodayHabitsGroup : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(bool collapsed READ collapsed NOTIFY changed)
    Q_PROPERTY(QString collapseKey READ collapseKey CONSTANT)
    Q_PROPERTY(QObject *rows READ rowModel CONSTANT)

public:
    static constexpr const char *kCollapseKey = "today_habits_collapsed";
    enum Role {
        TitleRole = KeyedListModel::KeyRole + 1,
        IconTextRole,
        IconFontRole,
        CheckedRole,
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

    Q_INVOKABLE void toggle();
    // Re-reads the collapsed flag (after the store changed elsewhere).
    void refreshCollapsed();
    Q_INVOKABLE void checkIn(const QString &habitId);

signals:
    void changed();

private:
    void rebuild();

    ProviderContainer &m_container;
    CollapseStore m_store;
    bool m_ownCollapsed = false;
    bool m_shown = false;
    int m_count = 0;
    KeyedListModel m_rows;
    std::vector<std::shared_ptr<void>> m_watches;
};

// Checks a habit in for today. Seam: the habit mutations bind it; unbound it does nothing.
using HabitCheckIn = std::function<void(const QString &habitId)>;
extern const Provider<HabitCheckIn> habitCheckInProvider;

} // namespace quellory
