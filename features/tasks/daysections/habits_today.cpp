#include "features/tasks/daysections/habits_today.h"

#include "core/store/collections/collection_providers.h"
#include "features/tasks/detail/detail_seams.h"
#include "features/tasks/lists/task_list_providers.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"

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
const Provider<RefreshMark> habitRefreshMarkProvider(
    QStringLiteral("habitRefreshMarkProvider"),
    [](Ref &) { return std::make_shared<std::optional<TimePoint>>(); }, KeepAlive::yes);

const QHash<int, QByteArray> kHabitRoles = {
    {TodayHabitsGroup::TitleRole, "title"},
    {TodayHabitsGroup::IconTextRole, "iconText"},
    {TodayHabitsGroup::IconFontRole, "iconFont"},
    {TodayHabitsGroup::CheckedRole, "checked"},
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
                                 return habit->isExpectedToday.value_or(false) || kept.contains(habit->id);
                             });
        return due;
    });

std::optional<IconGlyph> iconGlyphForValue(const std::optional<QString> &value)
{
    if (!value || value->isEmpty())
        return std::nullopt;
    bool isNumber = false;
    const uint codePoint = value->toUInt(&isNumber);
    if (isNumber) {
        if (const auto glyph = materialIcon(int(codePoint)))
            return glyph;
        return IconGlyph{kMaterialIconsFamily, char32_t(codePoint)};
    }
    // A catalogue name; the lookup falls back to the marker when the name is unknown.
    const IconGlyph unknown{};
    const IconGlyph found = iconForStoredCodePoint(value, unknown);
    return found == unknown ? std::nullopt : std::optional<IconGlyph>(found);
}

const Provider<HabitListRefresher>
    habitListRefresherProvider(QStringLiteral("habitListRefresherProvider"), [](Ref &ref) {
        ProviderContainer *container = &ref.container();
        return HabitListRefresher{[container] { return container->notifier(habitsProvider).isRefreshing(); },
                                  [container] { return refreshHabitList(container); }};
    });

const Provider<HabitCheckIn> habitCheckInProvider(QStringLiteral("habitCheckInProvider"),
                                                  [](Ref &) { return HabitCheckIn([](const QString &) {}); });

TodayHabitsRefresh::TodayHabitsRefresh(ProviderContainer &container) : m_container(container)
{
    m_anchorWatch = holdSubscription(m_container.listen(
        todayAnchorProvider, [this](const std::optional<QDate> &previous, const QDate &next) {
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

TodayHabitsGroup::TodayHabitsGroup(ProviderContainer &container, CollapseStore store, QObject *parent)
    : QObject(parent), m_container(container), m_store(std::move(store)), m_rows(kHabitRoles)
{
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(holdSubscription(m_container.listen(habitsAvailableProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(habitsDueTodayProvider, changedAny)));
    rebuild();
}

TodayHabitsGroup::~TodayHabitsGroup()
{
    m_watches.clear();
}

bool TodayHabitsGroup::collapsed() const
{
    return m_store.isCollapsed ? m_store.isCollapsed(collapseKey()) : m_ownCollapsed;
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

void TodayHabitsGroup::checkIn(const QString &habitId)
{
    m_container.read(habitCheckInProvider)(habitId);
}

void TodayHabitsGroup::rebuild()
{
    const auto due = m_container.read(habitsDueTodayProvider);
    m_shown = m_container.read(habitsAvailableProvider) && !due.empty();
    m_count = m_shown ? int(due.size()) : 0;
    std::vector<KeyedItem> items;
    if (m_shown && !collapsed()) {
        for (const auto &habit : due) {
            if (std::ranges::any_of(items, [&](const KeyedItem &item) { return item.key == habit->id; }))
                continue;
            const auto glyph = iconGlyphForValue(habit->icon);
            items.push_back({habit->id,
                             {{TitleRole, habit->title},
                              {IconTextRole, glyph ? glyph->text() : QString()},
                              {IconFontRole, glyph ? glyph->fontFamily : QString()},
                              {CheckedRole, habit->periodComplete.value_or(false)}}});
        }
    }
    m_rows.setItems(std::move(items));
    emit changed();
}

} // namespace quellory
