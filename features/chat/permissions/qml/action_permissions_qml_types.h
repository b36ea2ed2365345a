#pragma once

// Makes the action permissions page's model known to QML by type.

#include "features/chat/public/action_permissions_page_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct ActionPermissionsPageModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ActionPermissionsPageModel)
    QML_NAMED_ELEMENT(ActionPermissionsPageModel)
    QML_UNCREATABLE("Made by the window for the page it shows")
};

} // namespace quellory
