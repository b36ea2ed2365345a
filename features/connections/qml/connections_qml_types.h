#pragma once

// Makes the connections panel's model, built in the connections library, known to QML by type.

#include "features/connections/connections_panel_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct ConnectionsPanelModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ConnectionsPanelModel)
    QML_NAMED_ELEMENT(ConnectionsPanelModel)
    QML_UNCREATABLE("Made by the window with its container")
};

} // namespace quellory
