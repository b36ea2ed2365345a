#pragma once

// Makes the note page's and the notes screen's models, built in the notes library, known to QML by type.

#include "features/notes/editor/editor_slash_menu.h"
#include "features/notes/editor/link_edit.h"
#include "features/notes/journal/daily_note_panel.h"
#include "features/notes/public/note_list_drag.h"
#include "features/notes/list/note_list_screens.h"
#include "features/notes/public/notes_screen_model.h"
#include "features/notes/page/note_page_model.h"
#include "features/notes/scratch_pad/save_note_form.h"
#include "features/notes/scratch_pad/scratch_pad_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct NotePageModelForeign {
    // moc takes up a struct's class info only when it carries a macro such as this one; without it
    // the registration lines below would have no effect.
    Q_GADGET
    QML_FOREIGN(quellory::NotePageModel)
    QML_NAMED_ELEMENT(NotePageModel)
    QML_UNCREATABLE("Made by the window with its container")
};

// NotesScreenModel hands this type out through its `drag` property but only forward-declares it,
// so its header is included separately here.
struct NoteListDragControllerForeign {
    Q_GADGET
    QML_FOREIGN(quellory::NoteListDragController)
    QML_NAMED_ELEMENT(NoteListDragController)
    QML_UNCREATABLE("Made by the notes screen")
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

// The constructor needs the proposed title, and the code that shows the form also waits for its
// answer, so an instance declared in QML would have nobody reading its result.
struct SaveNoteFormForeign {
    Q_GADGET
    QML_FOREIGN(quellory::SaveNoteForm)
    QML_NAMED_ELEMENT(SaveNoteForm)
    QML_UNCREATABLE("Made by the scratch pad's save-as-note step")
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

} // namespace quellory
