#pragma once

// Makes the task editor's model and its factory, built in the editing library, known to QML by type.

#include "features/tasks/editing/task_editor_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct TaskEditorModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::TaskEditorModel)
    QML_NAMED_ELEMENT(TaskEditorModel)
    QML_UNCREATABLE("Made by TaskEditors")
};

struct TaskEditorsForeign {
    Q_GADGET
    QML_FOREIGN(quellory::TaskEditors)
    QML_NAMED_ELEMENT(TaskEditors)
    QML_UNCREATABLE("Made by the window with its container")
};

} // namespace quellory
