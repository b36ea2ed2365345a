#pragma once

// Makes the calendar screen's model known to QML by type.

#include "features/calendar/screen/calendar_screen_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct CalendarScreenModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::CalendarScreenModel)
    QML_NAMED_ELEMENT(CalendarScreenModel)
    QML_UNCREATABLE("Made by the window with its container")
};

} // namespace quellory
