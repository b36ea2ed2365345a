#pragma once

// Makes the statistics page's model, built in the statistics screen library, known to QML by type.

#include "features/statistics/screen/activity_card_model.h"
#include "features/statistics/screen/statistics_screen_model.h"
#include "features/statistics/screen/year_in_review_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct StatisticsScreenModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::StatisticsScreenModel)
    QML_NAMED_ELEMENT(StatisticsScreenModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct ActivityCardModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ActivityCardModel)
    QML_NAMED_ELEMENT(ActivityCardModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct YearInReviewScreenModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::YearInReviewScreenModel)
    QML_NAMED_ELEMENT(YearInReviewScreenModel)
    QML_UNCREATABLE("Made by the window with its container")
};

} // namespace quellory
