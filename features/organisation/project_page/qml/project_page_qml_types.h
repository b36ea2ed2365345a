#pragma once

// Makes the project page's model, built in the project page library, known to QML by type.

#include "features/organisation/project_page/drag_pointer_follower.h"
#include "features/organisation/project_page/project_page_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct ProjectPageModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ProjectPageModel)
    QML_NAMED_ELEMENT(ProjectPageModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct DragPointerFollowerForeign {
    Q_GADGET
    QML_FOREIGN(quellory::DragPointerFollower)
    QML_NAMED_ELEMENT(DragPointerFollower)
    QML_UNCREATABLE("Made by its page model")
};

} // namespace quellory
