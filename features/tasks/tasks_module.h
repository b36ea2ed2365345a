#pragma once

#include "features/tasks/quick_add/quick_add_composer_state.h"
#include "ui/pages/feature_module.h"

namespace quellory {

// The day screens ("/tasks/today", "/tasks/tomorrow", "/tasks/next7days") and the place screens
// ("/tasks/inbox", "/tasks/someday", "/tasks/completed"), one page each over the Today screen.
// Its panels: "taskEditors" (a page's in-place editors), "detailTask" (the task `id` in the side
// detail panel, whose moves stay in the panel) and "floatingAddTask" (a narrow window's "Add task"
// button). Its overrides bind the composer's file picker to the window's.
FeatureModule tasksModule();

// Every opener of the window's quick-add composer (the day screens' "Add task", the palette, the
// tray and the hotkey) ends here; nothing once the window's session has ended.
void openQuickAddComposer(const WindowServices &window, QuickAddOpening opening);

} // namespace quellory
