#pragma once

// How a partial change of a task is checked, applied locally and sent.

#include "core/model/tasks_notes.h"
#include "features/tasks/public/task_json.h"
#include "core/time/user_time_zone.h"
#include "platform/json/json.h"

#include <QDate>

#include <optional>

namespace quellory {

std::optional<ContentTooLongError> validateUpdateTaskRequest(const UpdateTaskRequest &request);

// The task as it will be after the change. A clear flag wins over a value given with it; the start
// date and sort order of a request are carried but not applied.
Task applyTaskPatch(const UpdateTaskRequest &request, const Task &task, const DateTime &now);

// The body of the PUT of a task. A later write of a key replaces the earlier one (a section given
// with a new project replaces the null that leaving the old project writes). A date-only due date
// goes as the UTC midnight of its calendar date so every zone reads back the same day.
Json updateTaskPatchJson(const UpdateTaskRequest &request, const UserTimeZoneSetting &zone);

// The plain form: each key only when its value is set and its clear flag is not.
Json updateTaskRequestJson(const UpdateTaskRequest &request);

// The base copy the outbox keeps of an edited task, for telling which fields a later edit touched.
Json queuedBaseJson(const Task &task);

// The change that moves a task's due date to a picked calendar day. A date-only (or undated) task
// stays date-only, on that day whatever the device's zone; a timed task keeps its time of day as
// the user sees it.
UpdateTaskRequest dueDateMovedTo(const Task &task, const QDate &day, const UserTimeZoneSetting &zone);

} // namespace quellory
