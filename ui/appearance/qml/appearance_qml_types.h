#pragma once

// Makes the colour row's and the icon picker's models known to QML; each picker makes its own.

#include "ui/appearance/color_field_model.h"
#include "ui/appearance/icon_picker_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct ColorFieldModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ColorFieldModel)
    QML_NAMED_ELEMENT(ColorFieldModel)
};

struct IconPickerModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::IconPickerModel)
    QML_NAMED_ELEMENT(IconPickerModel)
};

} // namespace quellory
