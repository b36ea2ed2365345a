/*
 * Prints an edit conflict by its version and compiles the records' generated functions.
 */
#include "core/model/tasks_notes.h"

namespace quellory {

QString TaskEditConflict::toString() const
{
    return QStringLiteral("TaskEditConflict(version ") + QString::number(serverTask.version) +
           QLatin1Char(')');
}

QUELLORY_TASKS_NOTES_RECORDS(QUELLORY_INSTANTIATE_RECORD)

} // namespace quellory
