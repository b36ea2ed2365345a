#pragma once

// Makes the composer's state, built in the quick-add library, known to QML by type.

#include "features/tasks/public/floating_add_task.h"
#include "features/tasks/quick_add/quick_add_composer_state.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct QuickAddComposerStateForeign {
    Q_GADGET
    QML_FOREIGN(quellory::QuickAddComposerState)
    QML_NAMED_ELEMENT(QuickAddComposerState)
    QML_UNCREATABLE("Made by the window with the place it opens for")
};

struct FloatingAddTaskModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::FloatingAddTaskModel)
    QML_NAMED_ELEMENT(FloatingAddTaskModel)
    QML_UNCREATABLE("Made by the window")
};

} // namespace quellory
