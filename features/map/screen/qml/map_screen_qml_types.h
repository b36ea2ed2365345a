#pragma once

// Makes the map screen's model, built in the map screen library, known to QML by type.

#include "features/map/screen/connections_graph_screen_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct ConnectionsGraphScreenModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ConnectionsGraphScreenModel)
    QML_NAMED_ELEMENT(ConnectionsGraphScreenModel)
    QML_UNCREATABLE("Made by the window with its container")
};

} // namespace quellory
