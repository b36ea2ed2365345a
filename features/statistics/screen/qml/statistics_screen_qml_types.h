#pragma once

// Makes the statistics page's model, built in the statistics screen library, known to QML by type.

#include "features/statistics/screen/statistics_screen_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct StatisticsScreenModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::StatisticsScreenModel)
    QML_NAMED_ELEMENT(StatisticsScreenModel)
    QML_UNCREATABLE("Made by the window with its container")
};

} // namespace quellory
