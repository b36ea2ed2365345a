#pragma once

// Makes the editor's form, built in the filters library, known to QML by type so the editor binds to
// its properties with checked names.

#include "features/filters/filter_editor_form.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct FilterEditorFormForeign {
    Q_GADGET
    QML_FOREIGN(quellory::FilterEditorForm)
    QML_NAMED_ELEMENT(FilterEditorForm)
    QML_UNCREATABLE("Made by the caller with the filter it edits")
};

} // namespace quellory
