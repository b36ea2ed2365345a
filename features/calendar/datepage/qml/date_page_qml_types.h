#pragma once

// Makes the date page's model known to QML by type.

#include "features/calendar/datepage/date_page.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct DatePageModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::DatePageModel)
    QML_NAMED_ELEMENT(DatePageModel)
    QML_UNCREATABLE("Made by the window for the route's date")
};

} // namespace quellory
