#include "app/sidebar/nav_providers.h"

#include "core/store/collections/collection_providers.h"
#include "features/sidebar/public/sidebar_config.h"
#include "features/sidebar/public/sidebar_config_notifier.h"
#include "features/tasks/public/task_count_providers.h"
#include "platform/providers/providers.h"

#include <algorithm>

namespace quellory {

const Provider<std::vector<NavDestinationId>> visibleViewOrderProvider(
    QStringLiteral("visibleViewOrderProvider"), [](Ref &ref) {
        const auto unavailable = ref.watch(unavailableDestinationsProvider);
        std::vector<NavDestinationId> order = visibleViewOrder();
        std::erase_if(order, [&unavailable](NavDestinationId id) {
            return std::find(unavailable.begin(), unavailable.end(), id) != unavailable.end();
        });
        return order;
    });

const Provider<std::vector<NavDestinationId>> shownViewOrderProvider(
    QStringLiteral("shownViewOrderProvider"), [](Ref &ref) {
        const SidebarConfig config = ref.watch(sidebarConfigProvider);
        return shownViewOrder(ref.watch(visibleViewOrderProvider),
                              [&config](SidebarItem item) { return isSidebarItemVisible(config, item); });
    });

const Provider<NavCounts> navCountsProvider(QStringLiteral("navCountsProvider"), [](Ref &ref) {
    return NavCounts{ref.watch(todayCountProvider),    ref.watch(overdueCountProvider),
                     ref.watch(inboxCountProvider),    ref.watch(tomorrowCountProvider),
                     ref.watch(next7DaysCountProvider), ref.watch(notesCountProvider),
                     ref.watch(peopleCountProvider)};
});

const Provider<std::map<QString, int>>
    areaOwnTaskCountsProvider(QStringLiteral("areaOwnTaskCountsProvider"), [](Ref &ref) {
        return countOpenTopLevelTasks(
            ref, [](const Task &task) -> const auto & { return task.areaId; });
    });

} // namespace quellory
