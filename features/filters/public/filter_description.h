#pragma once

// The one-line description of saved-filter criteria that the editor's preview and the filter's page
// header show, e.g. "Tasks, 2 areas, High or Medium priority, This week".

#include "core/model/organisation.h"

#include <QString>

namespace quellory {

// "No filters" when the criteria name nothing.
QString describeFilterCriteria(const FilterCriteria &criteria);

// The label of a due-date preset ("This week") and of a completion status ("Open and completed").
QString dueDatePresetLabel(DueDatePreset preset);
QString completionStatusLabel(CompletionStatus status);

} // namespace quellory
