#pragma once

// Makes the map screen's model, built in the map screen library, known to QML by type.

#include "features/map/screen/connections_graph_screen_model.h"
#include "features/map/screen/connections_page_model.h"
#include "features/map/screen/connections_settings.h"
#include "features/map/screen/graph_item_finder.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct ConnectionsGraphScreenModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ConnectionsGraphScreenModel)
    QML_NAMED_ELEMENT(ConnectionsGraphScreenModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct ConnectionsPageModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ConnectionsPageModel)
    QML_NAMED_ELEMENT(ConnectionsPageModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct FoundConnectionsModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::FoundConnectionsModel)
    QML_NAMED_ELEMENT(FoundConnectionsModel)
    QML_UNCREATABLE("Made by its page")
};

struct GraphItemFinderModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::GraphItemFinderModel)
    QML_NAMED_ELEMENT(GraphItemFinderModel)
    QML_UNCREATABLE("Made by the finder's opening")
};

struct ConnectionsSettingsModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ConnectionsSettingsModel)
    QML_NAMED_ELEMENT(ConnectionsSettingsModel)
    QML_UNCREATABLE("Made by the settings' opening")
};

struct MapStartModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::MapStartModel)
    QML_NAMED_ELEMENT(MapStartModel)
    QML_UNCREATABLE("Made by its page")
};

} // namespace quellory
