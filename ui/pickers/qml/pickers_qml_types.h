#pragma once

// Makes the pickers' models, built in the pickers library, known to QML by type so the views bind
// to their properties with checked names.

#include "core/types/count_format.h"
#include "ui/pickers/month_grid.h"
#include "ui/pickers/picker_dialogs.h"
#include "ui/pickers/schedule_picker_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct MonthDatePickerModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::MonthDatePickerModel)
    QML_NAMED_ELEMENT(MonthDatePickerModel)
};

struct SchedulePickerModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::SchedulePickerModel)
    QML_NAMED_ELEMENT(SchedulePickerModel)
    QML_UNCREATABLE("Made by the window that opens the schedule picker")
};

struct TimeDialogModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::TimeDialogModel)
    QML_NAMED_ELEMENT(TimeDialogModel)
    QML_UNCREATABLE("Made by showTimeDialog")
};

// The texts of a count badge: the count as shown and as read aloud with its noun.
class CountWords : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString shown(qint64 count) { return formatThousands(count); }
    // An empty plural means the noun with an "s".
    Q_INVOKABLE static QString spoken(qint64 count, const QString &noun, const QString &plural)
    {
        return plural.isEmpty() ? formatCountNoun(count, noun) : formatCountNoun(count, noun, QStringView(plural));
    }
};

} // namespace quellory
