/*
 * Feeds the habits screen and carries out its ring taps, menus and reordering. Provider changes
 * lead to rebuild(), which reads the habits again, refills the keyed rows and emits changed().
 * User actions go the other way: the habit is looked up in m_active by its id and a detached
 * action is started, so the rows change only with the next rebuild(). The free functions hold the
 * ring's rules, which todayHabitRowBinding() also offers to rows outside this model.
 */
#include "features/habits/screen/habits_screen_model.h"

#include "core/api/error_presentation.h"
#include "core/store/collections/collection_providers.h"
#include "features/habits/public/habit_mutations.h"
#include "features/habits/data/habit_progress.h"
#include "features/habits/public/habit_providers.h"
#include "features/habits/public/habit_rules.h"
#include "features/habits/screen/habit_view_values.h"
#include "features/tasks/public/detail_seams.h"
#include "features/tasks/public/task_count_providers.h"
#include "core/items/lists/task_list_providers.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"
#include "platform/ui/keyed_list_model.h"
#include "ui/audio/audio_providers.h"
#include "ui/theme/material_icons.h"

namespace quellory {

namespace {

// The seams are taken by value so that the callback lives in the coroutine while the editor is
// open, even if the screen model goes away. std::nullopt asks for a new habit.
QCoro::Task<> openEditor(HabitScreenSeams seams)
{
    if (seams.openEditor)
        co_await seams.openEditor(std::nullopt);
}

} // namespace

void playHabitCompletion(ProviderContainer &container)
{
    if (const auto audio = container.read(audioServiceProvider))
        completionFeedback(container.read(hapticsProvider), *audio);
}

// Decides everything from the habit as it was before the tap. Undoing today comes before the row
// hooks, so a row's own ring tap runs only when the tap does not undo; without hooks the plain
// check-in is used.
void tapHabitRing(ProviderContainer &container, const Habit &habit, std::optional<HabitRowHooks> row)
{
    if (habitTapCompletes(habit))
        playHabitCompletion(container);
    if (habitTapUndoesToday(habit))
        detach(resetTodayAction(&container, habit), QStringLiteral("resetTodayAction"));
    else if (row)
        detach(habitRowRingTap(&container, habit, std::move(*row)), QStringLiteral("habitRowRingTap"));
    else
        detach(checkInAction(&container, habit), QStringLiteral("checkInAction"));
}

void resetHabitToday(ProviderContainer &container, const Habit &habit)
{
    if (habitHasTodayValue(habit))
        detach(resetTodayAction(&container, habit), QStringLiteral("resetTodayAction"));
}

namespace {

constexpr int kResetIcon = 0xF00E9; // restart_alt

QCoro::Task<> runRingMenu(ProviderContainer *container, HabitScreenSeams seams, Habit habit, QPointF at)
{
    // Taken before the menu suspends the coroutine, because the container pointer may no longer be
    // valid when the user chooses. A dismissed menu gives no value and resets nothing.
    const ProviderAliveToken alive = container->notifier(habitMutationsProvider).aliveToken();
    ChoiceMenuItem reset;
    reset.value = QStringLiteral("reset");
    reset.label = QStringLiteral("Reset today");
    reset.icon = materialIconText(kResetIcon);
    const std::optional<QString> chosen = co_await seams.showMenu(at, {reset});
    if (chosen == u"reset" && alive.isAlive())
        resetHabitToday(*container, habit);
}

} // namespace

void openHabitRingMenu(ProviderContainer &container, const HabitScreenSeams &seams, const Habit &habit,
                       QPointF at)
{
    // runRingMenu() calls showMenu without a test of its own, so the check has to stay here.
    if (habitHasTodayValue(habit) && seams.showMenu)
        detach(runRingMenu(&container, seams, habit, at), QStringLiteral("HabitCheckinRing.menu"));
}

// The callbacks keep the plain container pointer, so the container must outlive the binding; the
// seams are copied.
TodayHabitRowBinding todayHabitRowBinding(ProviderContainer *container, HabitScreenSeams seams)
{
    TodayHabitRowBinding binding;
    binding.values = habitViewValues;
    binding.ringTap = [container](const Habit &habit, HabitRowHooks row) {
        tapHabitRing(*container, habit, std::move(row));
    };
    binding.ringLongPress = [container](const Habit &habit) { resetHabitToday(*container, habit); };
    binding.ringMenu = [container, seams](const Habit &habit, QPointF at) {
        openHabitRingMenu(*container, seams, habit, at);
    };
    binding.skip = [container](const Habit &habit) { skipTodayWithUndo(container, habit); };
    binding.open = [push = seams.push](const QString &habitId) {
        if (push)
            push(QStringLiteral("/habits/") + habitId);
    };
    return binding;
}

HabitsScreenModel::HabitsScreenModel(ProviderContainer &container, HabitScreenSeams seams, QObject *parent)
    : QObject(parent), m_container(container), m_seams(std::move(seams)),
      m_rows(std::make_unique<KeyedListModel>(QHash<int, QByteArray>{{ValuesRole, "values"}}))
{
    // The parent does not lead to a second delete: the owning member goes first and takes itself
    // off the parent's list of children.
    m_rows->setParent(this);
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(holdSubscription(m_container.listen(habitsProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(activeHabitsProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(
        streakMilestoneProvider, [this](const auto &, const std::optional<StreakMilestoneEvent> &event) {
            if (event)
                emit streakMilestone(event->habitId);
        })));
    // A new day brings new figures for every habit.
    m_watches.push_back(holdSubscription(m_container.listen(
        todayAnchorProvider, [this](const std::optional<QDate> &previous, const QDate &next) {
            // Refreshes only on a real change of date; the first value, with no valid previous
            // day, is skipped.
            if (previous && previous->isValid() && *previous != next)
                detach(m_container.notifier(habitsProvider).silentRefresh(),
                       QStringLiteral("HabitsNotifier"));
        })));
    rebuild();
}

HabitsScreenModel::~HabitsScreenModel()
{
    // Ends the subscriptions first, so that no callback can reach rebuild() while the other
    // members are being destroyed.
    m_watches.clear();
}

QObject *HabitsScreenModel::rows() const
{
    return m_rows.get();
}

QString HabitsScreenModel::label(const QString &key) const
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("addHabit"), QStringLiteral("Add a habit")},
        {QStringLiteral("emptyTitle"), QStringLiteral("No habits yet")},
        {QStringLiteral("emptyMessage"), QStringLiteral("Small routines, repeated daily, become streaks.")},
        {QStringLiteral("emptyAction"), QStringLiteral("Add habit")},
        {QStringLiteral("reorder"), QStringLiteral("Reorder habit")},
        {QStringLiteral("retry"), QStringLiteral("Retry")},
    };
    return labels.value(key);
}

void HabitsScreenModel::rebuild()
{
    const auto state = m_container.read(habitsProvider);
    m_active = m_container.read(activeHabitsProvider);
    // A value wins over an error: when a refresh fails but habits are still held, the state stays
    // "data" and m_error stays empty.
    if (state.hasValue())
        m_state = QStringLiteral("data");
    else if (state.hasError())
        m_state = QStringLiteral("error");
    else
        m_state = QStringLiteral("loading");
    m_error = state.hasError() && !state.hasValue() ? toUserFacingError(state.error()).message : QString();
    const int done = m_container.read(completedTodayCountProvider);
    // -1 stands for no progress to show, as opposed to 0 done of some habits.
    m_progressDone = m_active.empty() ? -1 : done;
    m_progressTotal = m_active.empty() ? -1 : static_cast<int>(m_active.size());
    m_empty = m_active.empty();
    std::vector<KeyedItem> items;
    for (const auto &habit : m_active)
        items.push_back(KeyedItem{habit->id, {{ValuesRole, habitViewValues(*habit)}}});
    m_rows->setItems(std::move(items));
    emit changed();
}

// Returns a copy, since rebuild() may replace m_active while an action still works with the habit.
// An id that is no longer active gives none, and the callers then do nothing.
std::optional<Habit> HabitsScreenModel::activeHabit(const QString &habitId) const
{
    for (const auto &habit : m_active) {
        if (habit->id == habitId)
            return *habit;
    }
    return std::nullopt;
}

void HabitsScreenModel::addHabit()
{
    detach(openEditor(m_seams), QStringLiteral("openHabitEditor"));
}

void HabitsScreenModel::tapRing(const QString &habitId)
{
    if (const auto habit = activeHabit(habitId))
        tapHabitRing(m_container, *habit);
}

void HabitsScreenModel::resetToday(const QString &habitId)
{
    if (const auto habit = activeHabit(habitId))
        resetHabitToday(m_container, *habit);
}

void HabitsScreenModel::openRingMenu(const QString &habitId, double x, double y)
{
    if (const auto habit = activeHabit(habitId))
        openHabitRingMenu(m_container, m_seams, *habit, QPointF(x, y));
}

void HabitsScreenModel::open(const QString &habitId)
{
    if (m_seams.push)
        m_seams.push(QStringLiteral("/habits/") + habitId);
}

void HabitsScreenModel::retry()
{
    m_container.invalidate(habitsProvider);
}

void HabitsScreenModel::moveHabit(int from, int to)
{
    // The target is a gap counted before the row is taken out, so moving down shifts it by one.
    // With A, B, C, D, moving 0 to 2 becomes 0 to 1 and gives B, A, C, D; moving 0 to 4 becomes 0
    // to 3 and puts A last. Moving 1 to 2 becomes 1 to 1 and is dropped.
    if (from < to)
        --to;
    if (from == to || from < 0 || from >= int(m_active.size()) || to < 0 || to >= int(m_active.size()))
        return;
    QStringList ids;
    for (const auto &habit : m_active)
        ids << habit->id;
    ids.move(from, to);
    detach(reorderHabitsAction(&m_container, std::move(ids)), QStringLiteral("reorderHabitsAction"));
}

QStringList HabitsScreenModel::rowIds() const
{
    QStringList ids;
    for (const auto &item : m_rows->items())
        ids << item.key;
    return ids;
}

} // namespace quellory
