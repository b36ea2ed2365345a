#pragma once

// Optimistic changes of a task's repeat rule: the list shows the new rule at once; the service's answer
// replaces it, a change kept in the outbox stays, and any other failure puts the task back.

#include "core/model/tasks_notes.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace quellory {

// The task with the rule in its recurrence fields, repeating, updated at `now`.
Task withRecurrence(Task task, const SetRecurrenceRequest &rule, const DateTime &now);
// The task with no rule and all recurrence fields empty, updated at `now`. The counts stay.
Task withoutRecurrence(Task task, const DateTime &now);

// Each answers the task as the service or the kept optimistic copy leaves it; none when the task is
// found neither in the lists nor on the service. Failures are passed on after the rollback.
QCoro::Task<std::optional<Task>> setRecurrence(ProviderContainer *container, QString taskId, SetRecurrenceRequest rule);
QCoro::Task<std::optional<Task>> clearRecurrence(ProviderContainer *container, QString taskId);

} // namespace quellory
