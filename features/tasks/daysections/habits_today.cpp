/*
 * Works out which habits are due today, decides when to refetch the habit list, and keeps the rows
 * of the collapsible group. Active habits and kept ids pass through habitsDueTodayProvider into
 * rebuild(), which recomputes the due list, the count and the rows together. User actions go the
 * other way: a method finds the habit by id and hands it to a function of the row binding, which
 * can answer through hooks that change the row's busy and folded state. The time of the last
 * refresh start sits in a provider, so it outlives a single screen.
 */
#include "features/tasks/public/habits_today.h"

#include "core/store/collections/collection_providers.h"
#include "features/habits/public/habit_rules.h"
#include "features/tasks/public/detail_seams.h"
#include "core/items/lists/task_list_providers.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"

#include <QPointer>

#include <algorithm>

namespace quellory {

namespace {

QCoro::Task<bool> refreshHabitList(ProviderContainer *container)
{
    const bool done = co_await container->notifier(habitsProvider).silentRefresh();
    co_return done;
}

// When Today last started a habit refresh; shared by every screen of the container.
using RefreshMark = std::shared_ptr<std::optional<TimePoint>>;
// The provider hands out a shared pointer, so start() changes the time in place and no watcher is
// told. The optional stays empty until the first refresh, which therefore never has to wait.
const Provider<RefreshMark> habitRefreshMarkProvider(
    QStringLiteral("habitRefreshMarkProvider"),
    [](Ref &) { return std::make_shared<std::optional<TimePoint>>(); }, KeepAlive::yes);

const QHash<int, QByteArray> kHabitRoles = {
    {TodayHabitsGroup::ValuesRole, "values"},
    {TodayHabitsGroup::BusyRole, "busy"},
    {TodayHabitsGroup::FoldedRole, "folded"},
    {TodayHabitsGroup::DailyToggleRole, "dailyToggle"},
};

} // namespace

const StateProvider<bool> habitTrackingProvider(QStringLiteral("habitTrackingProvider"),
                                                [](Ref &) { return true; });
const Provider<bool> habitsAvailableProvider(QStringLiteral("habitsAvailableProvider"),
                                             [](Ref &ref) { return ref.watch(habitTrackingProvider); });
const StateProvider<QSet<QString>> keptVisibleHabitIdsProvider(QStringLiteral("keptVisibleHabitIdsProvider"),
                                                               [](Ref &) { return QSet<QString>(); });

const Provider<DecodedList<Habit>>
    habitsDueTodayProvider(QStringLiteral("habitsDueTodayProvider"), [](Ref &ref) {
        const QSet<QString> kept = ref.watch(keptVisibleHabitIdsProvider);
        DecodedList<Habit> due;
        std::ranges::copy_if(ref.watch(activeHabitsProvider), std::back_inserter(due),
                             [&](const auto &habit) {
                                 // A habit without the expected-today flag counts as not due. Kept
                                 // ids only rescue active habits: an id absent from the active
                                 // list adds nothing.
                                 return habit->isExpectedToday.value_or(false) || kept.contains(habit->id);
                             });
        return due;
    });

// Numbers are tried before names: "57" is taken as a code point, while "-5" fails the unsigned
// parse and goes on to the name lookup.
std::optional<IconGlyph> iconGlyphForValue(const std::optional<QString> &value)
{
    if (!value || value->isEmpty())
        return std::nullopt;
    bool isNumber = false;
    const uint codePoint = value->toUInt(&isNumber);
    if (isNumber) {
        if (const auto glyph = materialIcon(int(codePoint)))
            return glyph;
        // A code point the catalogue lacks still gives a glyph, built directly in the icon font.
        return IconGlyph{kMaterialIconsFamily, char32_t(codePoint)};
    }
    // A catalogue name; the lookup falls back to the marker when the name is unknown.
    const IconGlyph unknown{};
    const IconGlyph found = iconForStoredCodePoint(value, unknown);
    return found == unknown ? std::nullopt : std::optional<IconGlyph>(found);
}

const Provider<HabitListRefresher>
    habitListRefresherProvider(QStringLiteral("habitListRefresherProvider"), [](Ref &ref) {
        // The functions capture the container rather than the Ref, so they stay callable after
        // this builder returns; the container must outlive each copy of them.
        ProviderContainer *container = &ref.container();
        return HabitListRefresher{[container] { return container->notifier(habitsProvider).isRefreshing(); },
                                  [container] { return refreshHabitList(container); }};
    });

// Fills all the keys with neutral values, so a row finds each one even when there is nothing to
// show. A habit without an icon gets empty iconText and iconFont.
QVariantMap plainHabitRowValues(const Habit &habit)
{
    const auto glyph = iconGlyphForValue(habit.icon);
    return {{QStringLiteral("title"), habit.title},
            {QStringLiteral("iconText"), glyph ? glyph->text() : QString()},
            {QStringLiteral("iconFont"), glyph ? glyph->fontFamily : QString()},
            {QStringLiteral("summary"), QString()},
            {QStringLiteral("streak"), 0},
            {QStringLiteral("streakLabel"), QString()},
            {QStringLiteral("progress"), QString()},
            {QStringLiteral("progressSpoken"), QString()},
            {QStringLiteral("pillShown"), false},
            {QStringLiteral("pillTone"), QStringLiteral("plain")},
            {QStringLiteral("fraction"), 0.0},
            {QStringLiteral("ringColor"), QString()},
            {QStringLiteral("ringComplete"), false},
            {QStringLiteral("countText"), QString()},
            {QStringLiteral("countActive"), false},
            {QStringLiteral("ringLabel"), habit.title},
            {QStringLiteral("ringName"), habit.title},
            {QStringLiteral("hasToday"), false}};
}

const Provider<TodayHabitRowBinding>
    todayHabitRowBindingProvider(QStringLiteral("todayHabitRowBindingProvider"), [](Ref &) {
        TodayHabitRowBinding binding;
        // values is the one function itemOf() calls without a check, so any replacement binding
        // must set it. The action functions are tested before each call and may stay unset.
        binding.values = plainHabitRowValues;
        return binding;
    });

TodayHabitsRefresh::TodayHabitsRefresh(ProviderContainer &container) : m_container(container)
{
    m_anchorWatch = holdSubscription(m_container.listen(
        todayAnchorProvider, [this](const std::optional<QDate> &previous, const QDate &next) {
            // Needs a known, valid earlier day: no value to Monday does nothing, Monday to Tuesday
            // starts a refresh. The minimum gap is not applied here.
            if (previous && previous->isValid() && *previous != next &&
                m_container.read(habitsAvailableProvider))
                start();
        }));
}

TodayHabitsRefresh::~TodayHabitsRefresh()
{
    m_anchorWatch.reset();
}

bool TodayHabitsRefresh::refreshOnOpen()
{
    if (!m_container.read(habitsAvailableProvider))
        return false;
    const auto refresher = m_container.read(habitListRefresherProvider);
    if (refresher.isRefreshing())
        return false;
    const auto mark = m_container.read(habitRefreshMarkProvider);
    // The comparison is strict: 12 s after the last start answers false, exactly 30 s starts
    // again. A refresh caused by a day change counts too, since start() sets the same mark.
    if (*mark && m_container.scheduler().now() - **mark < kMinimumGap)
        return false;
    start();
    return true;
}

void TodayHabitsRefresh::start()
{
    *m_container.read(habitRefreshMarkProvider) = m_container.scheduler().now();
    // The list's own guard keeps it to one at a time; a refused one answers false.
    detach(m_container.read(habitListRefresherProvider).silentRefresh(), QStringLiteral("HabitsNotifier"));
}

// The row binding is read once here, so a later change of its provider does not reach an existing
// group.
TodayHabitsGroup::TodayHabitsGroup(ProviderContainer &container, CollapseStore store, QObject *parent)
    : QObject(parent), m_container(container), m_store(std::move(store)),
      m_binding(container.read(todayHabitRowBindingProvider)), m_rows(kHabitRoles, this)
{
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(holdSubscription(m_container.listen(habitsAvailableProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(habitsDueTodayProvider, changedAny)));
    rebuild();
}

TodayHabitsGroup::~TodayHabitsGroup()
{
    // Ends the listeners, which hold a bare this, while the members that rebuild() writes to still
    // exist.
    m_watches.clear();
}

bool TodayHabitsGroup::collapsed() const
{
    return m_store.isCollapsed ? m_store.isCollapsed(collapseKey()) : m_ownCollapsed;
}

void TodayHabitsGroup::setReducedMotion(bool reduced)
{
    // hooksFor() copies this flag, so hooks already handed out keep the earlier setting.
    if (m_reducedMotion == reduced)
        return;
    m_reducedMotion = reduced;
    emit changed();
}

void TodayHabitsGroup::toggle()
{
    if (m_store.toggle)
        m_store.toggle(collapseKey());
    else
        m_ownCollapsed = !m_ownCollapsed;
    rebuild();
}

void TodayHabitsGroup::refreshCollapsed()
{
    rebuild();
}

void TodayHabitsGroup::tapRing(const QString &habitId)
{
    const auto habit = dueHabit(habitId);
    // The busy check keeps a second tap from starting another action while the binding has marked
    // the row busy.
    if (habit && m_binding.ringTap && !isBusy(habitId))
        m_binding.ringTap(*habit, hooksFor(habitId));
}

void TodayHabitsGroup::resetRing(const QString &habitId)
{
    const auto habit = dueHabit(habitId);
    if (habit && m_binding.ringLongPress && !isBusy(habitId))
        m_binding.ringLongPress(*habit);
}

void TodayHabitsGroup::openRingMenu(const QString &habitId, double x, double y)
{
    const auto habit = dueHabit(habitId);
    if (habit && m_binding.ringMenu && !isBusy(habitId))
        m_binding.ringMenu(*habit, QPointF(x, y));
}

void TodayHabitsGroup::skip(const QString &habitId)
{
    const auto habit = dueHabit(habitId);
    if (habit && m_binding.skip && habitIsDailyToggle(*habit))
        m_binding.skip(*habit);
}

void TodayHabitsGroup::open(const QString &habitId)
{
    // Looks in the rows, not the due list, so nothing opens while the group is collapsed.
    if (m_binding.open && m_rows.rowOf(habitId) >= 0)
        m_binding.open(habitId);
}

// Returns a copy, so the habit stays valid for the caller even if a rebuild replaces m_due
// meanwhile.
std::optional<Habit> TodayHabitsGroup::dueHabit(const QString &habitId) const
{
    for (const auto &habit : m_due) {
        if (habit->id == habitId)
            return *habit;
    }
    return std::nullopt;
}

HabitRowHooks TodayHabitsGroup::hooksFor(const QString &habitId)
{
    // The hooks may be called after the group is gone. The QPointer then reads null: isShown
    // answers false and the others do nothing.
    const QPointer<TodayHabitsGroup> self(this);
    HabitRowHooks hooks;
    hooks.isShown = [self, habitId] { return self && self->m_rows.rowOf(habitId) >= 0; };
    hooks.setBusy = [self, habitId](bool busy) {
        // A state is written whole, so each hook carries over the half it does not change: setting
        // busy on a folded row keeps it folded.
        if (self)
            self->setRowState(habitId, {busy, self->isFolded(habitId)});
    };
    hooks.playBurst = [self, habitId] {
        if (self)
            emit self->burst(habitId);
    };
    hooks.runExit = [self, habitId](bool forward) {
        if (self)
            self->setRowState(habitId, {self->isBusy(habitId), forward});
    };
    hooks.reducedMotion = m_reducedMotion;
    return hooks;
}

void TodayHabitsGroup::setRowState(const QString &habitId, RowState state)
{
    const auto habit = dueHabit(habitId);
    // Without a row no state is stored.
    if (!habit || m_rows.rowOf(habitId) < 0)
        return;
    // Must precede updateItem(), because itemOf() reads the state back from this map.
    m_rowStates.insert(habitId, state);
    m_rows.updateItem(itemOf(*habit));
}

KeyedItem TodayHabitsGroup::itemOf(const Habit &habit) const
{
    const RowState state = m_rowStates.value(habit.id);
    return {habit.id,
            {{ValuesRole, m_binding.values(habit)},
             {BusyRole, state.busy},
             {FoldedRole, state.folded},
             {DailyToggleRole, habitIsDailyToggle(habit)}}};
}

void TodayHabitsGroup::rebuild()
{
    m_due = m_container.read(habitsDueTodayProvider);
    m_shown = m_container.read(habitsAvailableProvider) && !m_due.empty();
    // Counts due habits even when collapsed: four due habits in a collapsed group give a count of
    // 4 and no rows.
    m_count = m_shown ? int(m_due.size()) : 0;
    std::vector<KeyedItem> items;
    if (m_shown && !collapsed()) {
        for (const auto &habit : m_due) {
            // Rows are keyed by id, so a repeated id keeps its first habit only, the same one
            // dueHabit() finds.
            if (std::ranges::any_of(items, [&](const KeyedItem &item) { return item.key == habit->id; }))
                continue;
            items.push_back(itemOf(*habit));
        }
    }
    // A row that left the list starts afresh when it comes back.
    for (auto it = m_rowStates.begin(); it != m_rowStates.end();) {
        // Collapsing leaves items empty, so it also clears the busy and folded state of each row.
        // erase() returns the next iterator, which keeps the loop valid.
        const bool listed =
            std::ranges::any_of(items, [&](const KeyedItem &item) { return item.key == it.key(); });
        it = listed ? std::next(it) : m_rowStates.erase(it);
    }
    m_rows.setItems(std::move(items));
    // Emitted last, so a reader reacting to it sees the flag, count and rows of the same rebuild.
    emit changed();
}

} // namespace quellory
