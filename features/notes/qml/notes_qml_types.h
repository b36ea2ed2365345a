#pragma once

// Makes the note page's and the notes screen's models, built in the notes library, known to QML by type.

#include "features/notes/callout_block.h"
#include "features/notes/card_icon_color_sheet.h"
#include "features/notes/code_block.h"
#include "features/notes/daily_note_panel.h"
#include "features/notes/editor_block_binding.h"
#include "features/notes/editor_slash_menu.h"
#include "features/notes/image_block.h"
#include "features/notes/inline_field_editor.h"
#include "features/notes/item_card_block.h"
#include "features/notes/link_edit.h"
#include "features/notes/note_finder.h"
#include "features/notes/note_list_screens.h"
#include "features/notes/note_page_model.h"
#include "features/notes/notes_screen_model.h"
#include "features/notes/scratch_pad_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct NotePageModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::NotePageModel)
    QML_NAMED_ELEMENT(NotePageModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct NoteFinderForeign {
    Q_GADGET
    QML_FOREIGN(quellory::NoteFinder)
    QML_NAMED_ELEMENT(NoteFinder)
    QML_UNCREATABLE("Made by the note page with its editor")
};

struct EditorSlashMenuForeign {
    Q_GADGET
    QML_FOREIGN(quellory::EditorSlashMenu)
    QML_NAMED_ELEMENT(EditorSlashMenu)
    QML_UNCREATABLE("Made by the note page with its editor")
};

struct DailyNotePanelModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::DailyNotePanelModel)
    QML_NAMED_ELEMENT(DailyNotePanelModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct LinkEditFormForeign {
    Q_GADGET
    QML_FOREIGN(quellory::LinkEditForm)
    QML_NAMED_ELEMENT(LinkEditForm)
    QML_UNCREATABLE("Made by the link dialog's host")
};

struct NoteListScreenBaseForeign {
    Q_GADGET
    QML_FOREIGN(quellory::NoteListScreenBase)
    QML_NAMED_ELEMENT(NoteListScreenBase)
    QML_UNCREATABLE("The shared part of the note list screens")
};

struct JournalScreenModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::JournalScreenModel)
    QML_NAMED_ELEMENT(JournalScreenModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct MeetingNotesScreenModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::MeetingNotesScreenModel)
    QML_NAMED_ELEMENT(MeetingNotesScreenModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct NotesScreenModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::NotesScreenModel)
    QML_NAMED_ELEMENT(NotesScreenModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct ScratchPadModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ScratchPadModel)
    QML_NAMED_ELEMENT(ScratchPadModel)
    QML_UNCREATABLE("Made by the window with its container")
};

// The base of the blocks shown by views of their own (cards, callouts), for their editor and key.
struct EditorBlockBindingForeign {
    Q_GADGET
    QML_FOREIGN(quellory::EditorBlockBinding)
    QML_ANONYMOUS
};

struct CalloutBlockForeign {
    Q_GADGET
    QML_FOREIGN(quellory::CalloutBlock)
    QML_NAMED_ELEMENT(CalloutBlock)
};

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
