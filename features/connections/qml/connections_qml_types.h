/*
 * Gives three model classes QML names through gadget structs that hold no data, so that markup can
 * name them as types and bind to their properties while C++ alone makes the objects.
 */
#pragma once

// Makes the connections panel's model, built in the connections library, known to QML by type.

#include "features/connections/connections_panel_model.h"
#include "features/connections/item_connections_section_model.h"
#include "features/connections/sheet/add_connection_sheet_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

// QML_UNCREATABLE turns an attempt to make the model in markup into an error with this text.
struct ConnectionsPanelModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ConnectionsPanelModel)
    QML_NAMED_ELEMENT(ConnectionsPanelModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct ItemConnectionsSectionModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ItemConnectionsSectionModel)
    QML_NAMED_ELEMENT(ItemConnectionsSectionModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct AddConnectionSheetModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::AddConnectionSheetModel)
    QML_NAMED_ELEMENT(AddConnectionSheetModel)
    QML_UNCREATABLE("Made by the connections panel's \"Add connection\"")
};

} // namespace quellory
