#pragma once

// Makes the habit screens' models, built in the habits screen library, known to QML by type.

#include "features/habits/screen/habit_detail_model.h"
#include "features/habits/screen/habit_editor_model.h"
#include "features/habits/screen/habits_screen_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct HabitsScreenModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::HabitsScreenModel)
    QML_NAMED_ELEMENT(HabitsScreenModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct HabitDetailModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::HabitDetailModel)
    QML_NAMED_ELEMENT(HabitDetailModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct HabitEditorModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::HabitEditorModel)
    QML_NAMED_ELEMENT(HabitEditorModel)
    QML_UNCREATABLE("Made by the habit editor's surface")
};

} // namespace quellory
