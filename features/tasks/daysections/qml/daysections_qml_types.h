/*
 * Registers model classes with QML from outside, through structs that hold nothing but macros:
 * QML_FOREIGN points the registration at the real class, so that class's own header needs no QML
 * element macros, and QML_UNCREATABLE lets QML use the name as a type while refusing to create
 * one.
 */
#pragma once

// Makes the day-section models, built in the daysections library, known to QML by type.

#include "features/tasks/daysections/today_sections_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct TodaySectionsModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::TodaySectionsModel)
    QML_NAMED_ELEMENT(TodaySectionsModel)
    QML_UNCREATABLE("Made by the Today screen with its container")
};

struct LookingBackBarModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::LookingBackBarModel)
    QML_NAMED_ELEMENT(LookingBackBarModel)
    QML_UNCREATABLE("Made by the Today sections")
};

struct TodayNoteCardModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::TodayNoteCardModel)
    QML_NAMED_ELEMENT(TodayNoteCardModel)
    QML_UNCREATABLE("Made by the screen that shows today's note")
};

// The QML name carries a Model suffix that the C++ class lacks.
struct DayEventsSectionModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::DayEventsSection)
    QML_NAMED_ELEMENT(DayEventsSectionModel)
    QML_UNCREATABLE("Made by the Today screen with its container")
};

struct TodayHabitsGroupModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::TodayHabitsGroup)
    QML_NAMED_ELEMENT(TodayHabitsGroupModel)
    QML_UNCREATABLE("Made by the Today screen with its container")
};

} // namespace quellory
