/*
 * Registers view models that C++ code owns, so QML can name their types and use their properties
 * and invokables but cannot create them. Each struct is only a carrier for the registration
 * macros, which keeps QML headers out of the model classes themselves.
 */
#pragma once

// Makes the goals screen's, the editor's and the celebration's models known to QML by type.

#include "features/goals/goal_editor.h"
#include "features/goals/screen/goal_celebration_host.h"
#include "features/goals/screen/goal_detail_model.h"
#include "features/goals/screen/goal_dialogs.h"
#include "features/goals/public/goals_screen_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct GoalsScreenModelForeign {
    // Lets moc see the struct: without it the QML macros below register nothing.
    Q_GADGET
    QML_FOREIGN(quellory::GoalsScreenModel)
    QML_NAMED_ELEMENT(GoalsScreenModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct GoalEditorFormForeign {
    Q_GADGET
    QML_FOREIGN(quellory::GoalEditorForm)
    QML_NAMED_ELEMENT(GoalEditorForm)
    QML_UNCREATABLE("Made by openGoalEditor")
};

struct GoalCelebrationHostModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::GoalCelebrationHostModel)
    QML_NAMED_ELEMENT(GoalCelebrationHostModel)
    QML_UNCREATABLE("Made by the window with its container")
};

// The host hands this type out through its card property, so QML needs it registered beside the
// host. A new card replaces the old one for each celebration, so QML should bind through the host
// rather than keep a card.
struct GoalCelebrationStateForeign {
    Q_GADGET
    QML_FOREIGN(quellory::GoalCelebrationState)
    QML_NAMED_ELEMENT(GoalCelebrationState)
    QML_UNCREATABLE("Made by the celebration host")
};

struct GoalDetailModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::GoalDetailModel)
    QML_NAMED_ELEMENT(GoalDetailModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct GoalValueDialogFormForeign {
    Q_GADGET
    QML_FOREIGN(quellory::GoalValueDialogForm)
    QML_NAMED_ELEMENT(GoalValueDialogForm)
    QML_UNCREATABLE("Made by showGoalValueDialog")
};

struct CoverImageDialogFormForeign {
    Q_GADGET
    QML_FOREIGN(quellory::CoverImageDialogForm)
    QML_NAMED_ELEMENT(CoverImageDialogForm)
    QML_UNCREATABLE("Made by showCoverImageDialog")
};

} // namespace quellory
