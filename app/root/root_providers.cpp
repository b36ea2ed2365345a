/*
 * Defines two values for the root view: a badge count that follows todayCountProvider, and a tray
 * switch that starts on and is kept alive.
 */
#include "app/root/root_providers.h"

#include "features/tasks/public/task_count_providers.h"

namespace quellory {

const Provider<int> appBadgeCountProvider(QStringLiteral("appBadgeCountProvider"),
                                          [](Ref &ref) { return ref.watch(todayCountProvider); });

const StateProvider<bool> systemTrayEnabledProvider(QStringLiteral("systemTrayEnabledProvider"),
                                                    [](Ref &) { return true; }, KeepAlive::yes);

} // namespace quellory
