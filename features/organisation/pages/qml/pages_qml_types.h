#pragma once

// Makes the area page's model, built in the organisation pages library, known to QML by type.

#include "features/organisation/pages/area_screen_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct AreaScreenModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::AreaScreenModel)
    QML_NAMED_ELEMENT(AreaScreenModel)
    QML_UNCREATABLE("Made by the window with its container")
};

} // namespace quellory
