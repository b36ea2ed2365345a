#pragma once

// Makes the editor's form, built in the editor library, known to QML by type so the dialog binds to
// its properties with checked names.

#include "features/organisation/editor/area_project_editor.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct AreaProjectEditorFormForeign {
    Q_GADGET
    QML_FOREIGN(quellory::AreaProjectEditorForm)
    QML_NAMED_ELEMENT(AreaProjectEditorForm)
    QML_UNCREATABLE("Made by the caller with its request")
};

} // namespace quellory
