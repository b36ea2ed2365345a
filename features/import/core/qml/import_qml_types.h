#pragma once

// Makes the import page's model, built in the import core library, known to QML by type.

#include "features/import/core/import_screen_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct ImportScreenModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ImportScreenModel)
    QML_NAMED_ELEMENT(ImportScreenModel)
    QML_UNCREATABLE("Made by the window with its container")
};

} // namespace quellory
