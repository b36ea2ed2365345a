#pragma once

// Makes the attachments panel's model, built in the attachments library, known to QML by type.

#include "features/attachments/attachments_panel_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct AttachmentsPanelModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::AttachmentsPanelModel)
    QML_NAMED_ELEMENT(AttachmentsPanelModel)
    QML_UNCREATABLE("Made by the window with its container")
};

} // namespace quellory
