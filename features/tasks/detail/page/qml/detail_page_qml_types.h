#pragma once

// Makes the task page's model, built in the detail page library, known to QML by type.

#include "features/tasks/detail/page/subtasks_panel_model.h"
#include "features/tasks/detail/page/task_detail_page_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct TaskDetailPageModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::TaskDetailPageModel)
    QML_NAMED_ELEMENT(TaskDetailPageModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct SubtasksPanelModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::SubtasksPanelModel)
    QML_NAMED_ELEMENT(SubtasksPanelModel)
    QML_UNCREATABLE("Made by the task page's model")
};

} // namespace quellory
