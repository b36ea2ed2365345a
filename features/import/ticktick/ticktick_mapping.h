#pragma once

// Turns the rows of a TickTick export into an import plan: folders become areas, lists projects,
// kanban columns sections, note rows notes, every other row a task, checklist items subtasks; every
// place where the export says something the service cannot hold exactly adds a notice.

#include <QList>

namespace quellory {

struct ImportPlan;
struct TickTickRow;

// Throws DateTimeParseError when a date cell that is read does not hold a date.
ImportPlan mapTickTickRows(const QList<TickTickRow> &rows);

} // namespace quellory
