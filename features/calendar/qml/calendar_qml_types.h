#pragma once

// Makes the calendar settings model known to QML by type.

#include "features/calendar/public/calendar_settings_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct CalendarSettingsModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::CalendarSettingsModel)
    QML_NAMED_ELEMENT(CalendarSettingsModel)
    QML_UNCREATABLE("Made by the window with its container")
};

} // namespace quellory
