#pragma once

// The controls of a task's attributes wherever a task is shown: section, location, priority, deadline,
// goal, tags and version history. Each asks through its picker and sends one task update; an action
// whose screen went away while its picker was open ends quietly.

#include "features/tasks/public/task_action_context.h"
#include "ui/actions/task_action_seams.h"

#include <QColor>
#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

// Nothing when the section is the task's own; none moves the task out of any section.
QCoro::Task<> moveTaskToSection(ProviderContainer *container, Task task, std::optional<QString> sectionId);

QCoro::Task<> pickTaskLocation(TaskActionContext context, Task task);
// Nothing when the location is the task's own. A failure is shown through ErrorSnackbar::guard.
QCoro::Task<> applyTaskLocation(TaskActionContext context, Task task, TaskLocation location);

QCoro::Task<> pickTaskPriority(TaskActionContext context, Task task);
// None (a pick that names no priority) changes nothing.
QCoro::Task<> applyPickedPriority(ProviderContainer *container, QString taskId, std::optional<TaskPriority> picked);

QCoro::Task<> pickTaskDeadline(TaskActionContext context, Task task);

// "No goal" (empty name) first, then one row per goal with its title, the goal icon and its colour.
std::vector<ChoiceMenuOption> goalMenuOptions(const std::vector<Goal> &goals);
QCoro::Task<> pickTaskGoal(TaskActionContext context, Task task);

// The task's "Tags" picker at the context's anchor (the pointer).
QCoro::Task<> openTaskTagPicker(TaskActionContext context, Task task);
// Creates a new tag first; a tag the task already has changes nothing.
QCoro::Task<> addTagToTask(TaskActionContext context, Task task, TagPick pick);

// Saves the panel's pending edit, shows the history and rebuilds the panel when a version was
// restored and the panel is still shown.
QCoro::Task<> openTaskVersionHistory(ProviderContainer *container, std::weak_ptr<TaskDetailPanelState> panel,
                                     Task task);
// True when a version was restored; false when the sheet was dismissed.
QCoro::Task<bool> showVersionHistorySheet(ProviderContainer *container, QString id, TaggableEntityType kind);

} // namespace quellory
