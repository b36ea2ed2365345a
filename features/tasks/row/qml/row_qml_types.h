#pragma once

// Makes the row controller, built in the row library, known to QML by type so the views bind to its
// properties with checked names.

#include "features/tasks/row/task_row_controller.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct TaskRowControllerForeign {
    Q_GADGET
    QML_FOREIGN(quellory::TaskRowController)
    QML_NAMED_ELEMENT(TaskRowController)
    QML_UNCREATABLE("Made by the list with its task")
};

} // namespace quellory
