#pragma once

// What the habit screens watch beside the habit list (habitsProvider), the active list
// (activeHabitsProvider) and today's completed count (completedTodayCountProvider): the archived list,
// one habit by id, each habit's day history and the last streak milestone.

#include "core/model/habits_goals_calendar.h"
#include "core/store/collections/collection_descriptor.h"
#include "platform/providers/providers.h"

#include <QDate>

#include <optional>

namespace quellory {

// Days of history a habit's strip fetches, counted back from today.
inline constexpr int kHabitHistoryDays = 181;

// The archived habits, newest archive time first.
extern const Provider<DecodedList<Habit>> archivedHabitsProvider;
// The habit with that id in the loaded list; none while absent or not loaded.
extern const ProviderFamily<std::optional<Habit>, QString> habitDetailProvider;

// habitDetailProvider when it has the habit; else the service's copy, none when it answers 404.
extern const FutureProviderFamily<std::optional<Habit>, QString> habitDetailFallbackProvider;

// Days of check-in records the log fetches, counted back from today.
inline constexpr int kHabitCheckinDays = 90;
// A habit's check-in records (skips included), newest first, from kHabitCheckinDays before today to
// today; fetched again when the day rolls over.
class HabitCheckinsNotifier final : public Notifier<AsyncValue<RecordList<HabitCheckin>>> {
public:
    explicit HabitCheckinsNotifier(QString habitId) : m_habitId(std::move(habitId)) {}
    AsyncValue<RecordList<HabitCheckin>> build(Ref &ref) override;

    struct Removed {
        std::shared_ptr<const HabitCheckin> record;
        qsizetype index = 0;
    };
    // Takes the first record of that id out of the loaded list; none while it is not listed.
    std::optional<Removed> removeRecord(const QString &checkinId);
    // Puts a record back at `index` (clamped to the list); nothing while no list is loaded or one
    // of its id is listed.
    void reinsertRecord(std::shared_ptr<const HabitCheckin> record, qsizetype index);

private:
    static QCoro::Task<> load(HabitCheckinsNotifier *self, ProviderAliveToken alive, QString habitId,
                              QDate today, ProviderContainer *container);

    QString m_habitId;
};
extern const NotifierProviderFamily<HabitCheckinsNotifier, QString> habitCheckinsProvider;

// A habit's day totals, from kHabitHistoryDays before today to today; fetched again when the day
// rolls over.
class HabitHistoryNotifier final : public Notifier<AsyncValue<RecordList<HabitDaySummary>>> {
public:
    explicit HabitHistoryNotifier(QString habitId) : m_habitId(std::move(habitId)) {}
    AsyncValue<RecordList<HabitDaySummary>> build(Ref &ref) override;

    // The summary of `day` replaced (or appended when the day is not listed); nothing while no list
    // is loaded.
    void upsertDay(const QDate &day, double total, bool complete);

private:
    static QCoro::Task<> load(HabitHistoryNotifier *self, ProviderAliveToken alive, QString habitId,
                              QDate today, ProviderContainer *container);

    QString m_habitId;
};
extern const NotifierProviderFamily<HabitHistoryNotifier, QString> habitHistoryProvider;

// A check-in for `day` shown in the loaded history at once: that day's total grows by `amount` and
// counts as complete once it reaches the target (the amount target of a measured habit, else 1).
void applyHistoryCheckin(ProviderContainer &container, const Habit &habit, const QDate &day, double amount);

// A habit's reminder times as the service keeps them, in "remind_at" order once changed here. Every
// change is copied into the habit in habitsProvider, which the reminder scheduler follows.
class HabitRemindersNotifier final : public Notifier<AsyncValue<RecordList<HabitReminder>>> {
public:
    explicit HabitRemindersNotifier(QString habitId) : m_habitId(std::move(habitId)) {}
    AsyncValue<RecordList<HabitReminder>> build(Ref &ref) override;

    // Adds the time ("08:00:00"); a failure, a queued one too, leaves the list and is raised.
    QCoro::Task<> add(QString remindAt);
    // Takes the reminder out at once; on any failure (a queued one too) the list is fetched again
    // and the failure raised.
    QCoro::Task<> remove(QString reminderId);
    // The habit in the loaded list takes `reminders`; nothing while it is not listed.
    void syncIntoHabit(const RecordList<HabitReminder> &reminders);

private:
    static QCoro::Task<> load(HabitRemindersNotifier *self, ProviderAliveToken alive, QString habitId,
                              ProviderContainer *container);
    void publish(RecordList<HabitReminder> reminders);

    QString m_habitId;
};
extern const NotifierProviderFamily<HabitRemindersNotifier, QString> habitRemindersProvider;

struct StreakMilestoneEvent {
    QString habitId;
    QString title;
    QString periodWord;
    qint64 milestone = 0;

    friend bool operator==(const StreakMilestoneEvent &, const StreakMilestoneEvent &) = default;
};
// The last milestone announced; none at first.
extern const StateProvider<std::optional<StreakMilestoneEvent>> streakMilestoneProvider;
// Posts the milestone the streak crossed from `before` to `after`, if any.
void announceStreakMilestone(ProviderContainer &container, const Habit &before, const Habit &after);

} // namespace quellory
