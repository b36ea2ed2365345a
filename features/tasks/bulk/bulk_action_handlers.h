#pragma once

// What each entry of the selection bar does with the selected task ids: the per-task operation, the
// summary the user sees and the undo it offers.

#include "features/tasks/public/bulk_task_actions.h"
#include "ui/actions/task_list_dialogs.h"
#include "ui/theme/app_palette.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <set>
#include <vector>

namespace quellory {

// Where the bar's actions run: the window's container, the anchor of their menus and the palette.
struct BulkActionContext {
    ProviderContainer *container = nullptr;
    MenuAnchor anchor;
    const AppPalette *palette = &AppPalette::light();
};

// "High", "Medium", "Low" in the palette's priority colours, then "Clear priority" ("none") unless
// `current` is none.
std::vector<ChoiceMenuOption> priorityMenuOptions(const AppPalette &palette, TaskPriority current);
// The "Priority" choice menu; none when dismissed.
QCoro::Task<std::optional<TaskPriority>> pickPriority(BulkActionContext context, TaskPriority current);
// The calendar picker opened on today; none when dismissed.
QCoro::Task<std::optional<QDate>> pickDueDate(BulkActionContext context);

// The open subtasks of the selected tasks that are not selected themselves, after asking whether to
// complete them: empty without asking when there are none or for "parentOnly"; none when cancelled.
QCoro::Task<std::optional<std::vector<QString>>> askSubtasksToComplete(BulkActionContext context,
                                                                       std::vector<QString> selection);

QCoro::Task<> bulkCompleteAction(BulkActionContext context, BulkSelection selection);
QCoro::Task<> bulkReopenAction(BulkActionContext context, BulkSelection selection);
QCoro::Task<> bulkDeleteAction(BulkActionContext context, BulkSelection selection);
QCoro::Task<> bulkSetDueDateAction(BulkActionContext context, BulkSelection selection);
QCoro::Task<> bulkSetPriorityAction(BulkActionContext context, BulkSelection selection);
QCoro::Task<> bulkMoveAction(BulkActionContext context, BulkSelection selection);

// Reopens the succeeded ids of a bulk completion: the selected tasks first, then the subtasks; a
// recurring task is stepped back instead. Throws the bulk failure message when any failed.
QCoro::Task<> undoBulkComplete(ProviderContainer *container, std::vector<QString> succeeded,
                               std::set<QString> subtasks, std::set<QString> recurring);
// Restores every id at once; each failure shows its own toast, so this never fails.
QCoro::Task<> restoreAll(ProviderContainer *container, std::vector<QString> succeeded);

// The view key whose selection a reopen clears.
inline constexpr auto kCompletedSelectionKey = "completed";

} // namespace quellory
