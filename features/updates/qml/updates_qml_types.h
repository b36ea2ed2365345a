#pragma once

// Makes the update overlay's model known to QML by type.

#include "features/updates/update_banner.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct UpdateOverlayModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::UpdateOverlayModel)
    QML_NAMED_ELEMENT(UpdateOverlayModel)
    QML_UNCREATABLE("Made by the window with its container")
};

} // namespace quellory
