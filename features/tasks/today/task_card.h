#pragma once

// What a board card offers beside its row behaviour: its menu (complete or reopen, open, priority,
// then a move to another section of the task's project).

#include "features/tasks/public/task_action_context.h"
#include "ui/actions/task_list_dialogs.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quellory {

// The menu's values; a section move is kCardMoveToSectionPrefix + the section's id.
inline constexpr auto kCardMoveUnsectioned = "move_unsectioned";
inline constexpr auto kCardMoveToSectionPrefix = "move_";

// The card menu in order. `standingSection` is the section of the column the card stands in (none on
// a day board); `sections` are the task's project's sections in their order.
std::vector<ChoiceMenuOption> cardMenuOptions(const Task &task, const std::optional<QString> &standingSection,
                                              const std::vector<Section> &sections);

// What the menu's entries need of the card; `shown` answers whether it is still on screen.
struct CardMenuHooks {
    std::function<void()> toggleCompletion;
    std::function<void()> open;
    std::function<bool()> shown;
};

// Shows the card menu at the context's anchor and runs the chosen entry (nothing when dismissed).
QCoro::Task<> runCardMenu(TaskActionContext context, Task task, std::optional<QString> standingSection,
                          CardMenuHooks hooks);

} // namespace quellory
