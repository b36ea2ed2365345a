#pragma once

// Makes the tags screens' models, built in the tags screen library, known to QML by type.

#include "features/organisation/tags/screen/merge_tag_form.h"
#include "features/organisation/tags/screen/tag_editor_form.h"
#include "features/organisation/tags/screen/tag_page_model.h"
#include "features/organisation/tags/screen/tags_screen_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

// The struct is never used as an object; it only carries the macros that describe the foreign
// type.
struct TagsScreenModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::TagsScreenModel)
    QML_NAMED_ELEMENT(TagsScreenModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct TagPageModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::TagPageModel)
    QML_NAMED_ELEMENT(TagPageModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct TagEditorFormForeign {
    Q_GADGET
    QML_FOREIGN(quellory::TagEditorForm)
    QML_NAMED_ELEMENT(TagEditorForm)
    QML_UNCREATABLE("Made by the tag editor's surface")
};

struct MergeTagFormForeign {
    Q_GADGET
    QML_FOREIGN(quellory::MergeTagForm)
    QML_NAMED_ELEMENT(MergeTagForm)
    QML_UNCREATABLE("Made by the merge dialog's surface")
};

} // namespace quellory
