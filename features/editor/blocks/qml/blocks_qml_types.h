/*
 * Registers the editor's C++ block types with QML without putting QML macros in their own headers.
 * Each struct here is a bare carrier: Q_GADGET makes moc read it, and QML_FOREIGN turns the other
 * macros onto the class it names. The structs hold no data, and no code here creates one.
 */
#pragma once

// Makes the editor's own block types, built in the blocks library, known to QML by type.

#include "features/editor/public/callout_block.h"
#include "features/editor/public/card_icon_color_sheet.h"
#include "features/editor/public/code_block.h"
#include "features/editor/public/editor_block_binding.h"
#include "features/editor/blocks/image_block.h"
#include "features/editor/blocks/inline_field_editor.h"
#include "features/editor/public/item_card_block.h"
#include "features/editor/blocks/table_block.h"
#include "features/editor/blocks/toc_block.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

// The base of the blocks shown by views of their own (cards, callouts), for their editor and key.
struct EditorBlockBindingForeign {
    // An anonymous type has no name in markup, yet its properties are known to QML, which the
    // named blocks deriving from it need.
    Q_GADGET
    QML_FOREIGN(quellory::EditorBlockBinding)
    QML_ANONYMOUS
};

struct CalloutBlockForeign {
    Q_GADGET
    QML_FOREIGN(quellory::CalloutBlock)
    QML_NAMED_ELEMENT(CalloutBlock)
};

// QML can name an uncreatable type, for a typed property say, but an attempt to instantiate it in
// markup fails with the text given here.
struct CalloutStylePickerForeign {
    Q_GADGET
    QML_FOREIGN(quellory::CalloutStylePicker)
    QML_NAMED_ELEMENT(CalloutStylePicker)
    QML_UNCREATABLE("Made by the note page for one callout")
};

struct CodeBlockForeign {
    Q_GADGET
    QML_FOREIGN(quellory::CodeBlock)
    QML_NAMED_ELEMENT(CodeBlock)
};

struct ItemCardBlockForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ItemCardBlock)
    QML_NAMED_ELEMENT(ItemCardBlock)
};

struct TableBlockForeign {
    Q_GADGET
    QML_FOREIGN(quellory::TableBlock)
    QML_NAMED_ELEMENT(TableBlock)
};

struct TableOfContentsBlockForeign {
    Q_GADGET
    QML_FOREIGN(quellory::TableOfContentsBlock)
    QML_NAMED_ELEMENT(TableOfContentsBlock)
};

struct ImageBlockForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ImageBlock)
    QML_NAMED_ELEMENT(ImageBlock)
};

struct InlineFieldEditorForeign {
    Q_GADGET
    QML_FOREIGN(quellory::InlineFieldEditor)
    QML_NAMED_ELEMENT(InlineFieldEditor)
    QML_UNCREATABLE("Made by the block it edits a field of")
};

struct CardIconColorSheetForeign {
    Q_GADGET
    QML_FOREIGN(quellory::CardIconColorSheet)
    QML_NAMED_ELEMENT(CardIconColorSheet)
    QML_UNCREATABLE("Made by the note page for one card")
};

} // namespace quellory
