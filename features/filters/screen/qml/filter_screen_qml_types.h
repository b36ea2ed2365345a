#pragma once

// Makes the saved-filter page's model, built in the filters screen library, known to QML by type.

#include "features/filters/screen/saved_filter_screen_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct SavedFilterScreenModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::SavedFilterScreenModel)
    QML_NAMED_ELEMENT(SavedFilterScreenModel)
    QML_UNCREATABLE("Made by the window with its container")
};

} // namespace quellory
