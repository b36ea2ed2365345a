/*
 * Registers existing C++ classes with QML through stateless foreign structs, so the classes
 * themselves carry no QML registration macros for their names here.
 */
#pragma once

// Makes the one editor composition and its "@" menu, built in the editor view and mentions
// libraries, known to QML by type.

#include "core/input/editor_scrollbar_thumb_recognizer.h"
#include "features/editor/public/mention_menu.h"
#include "features/editor/public/editor_finder.h"
#include "features/editor/view/editor_scrollbar.h"
#include "features/editor/public/unified_editor_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

// The constructor needs a view and a scheduler by reference, which QML cannot supply, so QML just
// gets to use instances made in C++.
struct UnifiedEditorModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::UnifiedEditorModel)
    QML_NAMED_ELEMENT(UnifiedEditorModel)
    QML_UNCREATABLE("Made by the host of the editor with its view")
};

struct EditorMentionMenuForeign {
    Q_GADGET
    QML_FOREIGN(quellory::EditorMentionMenu)
    QML_NAMED_ELEMENT(EditorMentionMenu)
    QML_UNCREATABLE("Made by the editor's composition with its view")
};

struct EditorFinderForeign {
    Q_GADGET
    QML_FOREIGN(quellory::EditorFinder)
    QML_NAMED_ELEMENT(EditorFinder)
    QML_UNCREATABLE("Made by the editor's composition with its view")
};

// Creatable from QML, because its constructor needs at most a parent; the view is set afterwards
// through the editor property.
struct EditorScrollbarForeign {
    Q_GADGET
    QML_FOREIGN(quellory::EditorScrollbar)
    QML_NAMED_ELEMENT(EditorScrollbar)
};

struct EditorScrollbarThumbRecognizerForeign {
    Q_GADGET
    QML_FOREIGN(quellory::EditorScrollbarThumbRecognizer)
    QML_NAMED_ELEMENT(EditorScrollbarThumbRecognizer)
};

} // namespace quellory
