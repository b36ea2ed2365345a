#pragma once

// Every change of a habit: each shows its result at once in habitsProvider, sends one request and
// adopts the service's habit, keeps the local change when the request waits in the outbox (or the
// check-in's answer did not read, since the service applied it), and puts the previous copy back
// when the request fails for good, raising the failure. The actions below add the toasts.

#include "core/model/habits_goals_calendar.h"
#include "features/tasks/public/today_habit_row.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QStringList>
#include <QTime>

#include <functional>

#include <optional>

namespace quellory {

class HabitMutations final : public Notifier<std::monostate> {
public:
    std::monostate build(Ref &ref) override;

    // A date other than today goes to checkInForDay. A once-per-day habit already checked in today
    // sends nothing and answers none, as does a habit the list does not hold.
    QCoro::Task<std::optional<Habit>> checkIn(QString id, std::optional<QDate> date = std::nullopt,
                                              std::optional<double> amount = std::nullopt);
    // Shown in that day's history at once; the list waits for the service's habit.
    QCoro::Task<std::optional<Habit>> checkInForDay(QString id, QDate date,
                                                    std::optional<double> amount = std::nullopt);
    QCoro::Task<std::optional<Habit>> skipToday(QString id);
    QCoro::Task<std::optional<Habit>> clearToday(QString id);
    // The record leaves the log at once and comes back at its place when the service refuses.
    QCoro::Task<std::optional<Habit>> undoCheckin(QString id, QString checkinId);
    QCoro::Task<> setArchived(QString id, bool archived);
    QCoro::Task<> archive(QString id) { return setArchived(std::move(id), true); }
    QCoro::Task<> restore(QString id) { return setArchived(std::move(id), false); }
    QCoro::Task<> deleteHabit(QString id);
    // The request's id is chosen here; answers the service's habit, or the local one while queued.
    QCoro::Task<Habit> create(CreateHabitRequest request);
    // None when the list does not hold the habit. A conflict (409) shows the service's current copy.
    QCoro::Task<std::optional<Habit>> update(QString id, UpdateHabitRequest request);
    // The habits take sort orders 0, 1, ... in that order at once; a refusal puts the list back.
    QCoro::Task<> reorder(QStringList ids);
    // Clears a day before today: shown as empty in the history at once; a failure fetches it again.
    QCoro::Task<std::optional<Habit>> clearDay(QString id, QDate date);
};
extern const NotifierProvider<HabitMutations> habitMutationsProvider;

// The habit a create shows before the service answers: sort order 999, version 1, due today.
Habit localHabitOfCreate(const CreateHabitRequest &request, const DateTime &now);
// The copy an update shows before the service answers.
Habit habitWithUpdate(const Habit &habit, const UpdateHabitRequest &request, const DateTime &now);

// The actions the screens call; failures other than a queued write become toasts with Retry.
QCoro::Task<> checkInAction(ProviderContainer *container, Habit habit,
                            std::optional<double> amount = std::nullopt,
                            std::optional<QDate> date = std::nullopt);
QCoro::Task<> resetTodayAction(ProviderContainer *container, Habit habit);
// Starts the skip without waiting and shows "Skipped <title>" with Undo.
void skipTodayWithUndo(ProviderContainer *container, Habit habit);
// "Couldn't undo that check-in" with Retry on a refusal.
QCoro::Task<> undoCheckinAction(ProviderContainer *container, Habit habit, QString checkinId);
// Asks for a time (from 09:00) and adds it; "Couldn't add that reminder" with Retry on a refusal,
// nothing when the request waits in the outbox. Once added, notification permission is asked for.
using HabitTimePicker = std::function<QCoro::Task<std::optional<QTime>>(QTime initial)>;
QCoro::Task<> addHabitReminderAction(ProviderContainer *container, QString habitId, HabitTimePicker pick);
// "Couldn't remove the <time> reminder" with Retry on a refusal.
QCoro::Task<> removeHabitReminderAction(ProviderContainer *container, QString habitId, QString reminderId,
                                        QString timeText);
// True when archived; the toast's Undo restores it.
QCoro::Task<bool> archiveHabitAction(ProviderContainer *container, Habit habit);
QCoro::Task<> restoreHabitAction(ProviderContainer *container, Habit habit);
QCoro::Task<bool> deleteHabitAction(ProviderContainer *container, Habit habit);
// "Couldn't save the new order" with Retry on a refusal.
QCoro::Task<> reorderHabitsAction(ProviderContainer *container, QStringList ids);
// The check-in of a due-today row. One that completes the day (without reduced motion) keeps the row
// busy and listed, plays its burst and folds it away 320 ms later. Once folded and answered, the row
// leaves the list, or unfolds and takes taps again when the habit is still expected today. Any other
// check-in is a plain checkInAction.
QCoro::Task<> habitRowRingTap(ProviderContainer *container, Habit habit, HabitRowHooks row);
// Today goes to resetTodayAction; another day is cleared in its history.
QCoro::Task<> clearDayAction(ProviderContainer *container, Habit habit, QDate date);

} // namespace quellory
