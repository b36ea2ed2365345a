#pragma once

// Makes the weather models, built in the weather library, known to QML by type.

#include "features/tasks/public/weather_view_models.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct WeatherLabelModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::WeatherLabelModel)
    QML_NAMED_ELEMENT(WeatherLabelModel)
    QML_UNCREATABLE("Made by the window for a header or a day")
};

struct WeatherSettingsModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::WeatherSettingsModel)
    QML_NAMED_ELEMENT(WeatherSettingsModel)
    QML_UNCREATABLE("Made by the window for the settings page")
};

} // namespace quellory
