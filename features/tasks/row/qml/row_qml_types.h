#pragma once

// Makes the row's controllers, built in the row library, known to QML by type so the views bind to
// their properties with checked names.

#include "features/tasks/row/completion_controls.h"
#include "features/tasks/public/swipe_tracker.h"
#include "features/tasks/public/task_row_controller.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct TaskRowControllerForeign {
    Q_GADGET
    QML_FOREIGN(quellory::TaskRowController)
    QML_NAMED_ELEMENT(TaskRowController)
    QML_UNCREATABLE("Made by the list with its task")
};

struct MarkCompleteControllerForeign {
    Q_GADGET
    QML_FOREIGN(quellory::MarkCompleteController)
    QML_NAMED_ELEMENT(MarkCompleteController)
};

struct SwipeTrackerForeign {
    Q_GADGET
    QML_FOREIGN(quellory::SwipeTracker)
    QML_NAMED_ELEMENT(SwipeTracker)
};

} // namespace quellory
