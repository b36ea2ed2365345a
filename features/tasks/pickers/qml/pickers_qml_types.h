#pragma once

// Makes the task pickers' models, built in the pickers library, known to QML by type so the views
// bind to their properties with checked names.

#include "features/tasks/public/inline_trigger_controller.h"
#include "features/tasks/pickers/location_picker_model.h"
#include "features/tasks/public/mention_search.h"
#include "features/tasks/pickers/tag_picker_model.h"
#include "features/tasks/pickers/trigger_popup_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct PickerListModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::PickerListModel)
    QML_NAMED_ELEMENT(PickerListModel)
    QML_UNCREATABLE("The base of the picker lists")
};

struct TagPickerModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::TagPickerModel)
    QML_NAMED_ELEMENT(TagPickerModel)
    QML_UNCREATABLE("Made by the window that opens the tag picker")
};

struct LocationPickerModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::LocationPickerModel)
    QML_NAMED_ELEMENT(LocationPickerModel)
    QML_UNCREATABLE("Made by the window that opens the location picker")
};

struct TriggerPopupModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::TriggerPopupModel)
    QML_NAMED_ELEMENT(TriggerPopupModel)
    QML_UNCREATABLE("Made by the inline trigger controller")
};

struct PriorityPickerModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::PriorityPickerModel)
    QML_NAMED_ELEMENT(PriorityPickerModel)
    QML_UNCREATABLE("Made by the inline trigger controller")
};

struct MentionPopupModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::MentionPopupModel)
    QML_NAMED_ELEMENT(MentionPopupModel)
    QML_UNCREATABLE("Made by the inline trigger controller")
};

struct InlineTriggerControllerForeign {
    Q_GADGET
    QML_FOREIGN(quellory::InlineTriggerController)
    QML_NAMED_ELEMENT(InlineTriggerController)
    QML_UNCREATABLE("Made by the window for each title field")
};

} // namespace quellory
