#pragma once

#include "ui/pages/feature_module.h"

#include <QCoro/QCoroTask>
#include <QDate>

#include <optional>

namespace quellory {

class DetailPanelHost;

// The note page ("/notes/<id>") and the note in the side panel, the notes screen ("/notes"), the
// journal, the meeting notes and the narrow window's scratch page, with the editor's dialogs and
// sheets and the note rows' swipes and menus on other screens.
// Its panels: "note" (the note `id` in the side detail panel), "dailyNote" (today's daily note
// there), and the wide window's floating scratch pad, "scratchPadPanel" with "scratchPad" inside it.
// Its overrides bind the notes' exports to the window's save dialog and its new notes to the window.
FeatureModule notesModule();

// What the notes' pages ask of the window's side panel, daily notes, new notes and scratch page,
// over `services`' detail panel, router, scheduler and floating scratch pad.
void addNoteServices(WindowServices &services);

// Ctrl+Shift+N and the "notes/new" link: a new note filed in the project or area of the page shown.
void openNewNoteHere(const WindowServices &window);

// The daily note of `day` (none: today; today's for a later day) as a page, the journal while daily
// notes are off; today's goes into the side panel where it fits. Failures as a toast.
QCoro::Task<> openDailyNote(const WindowServices &window, std::optional<QDate> day);

// Today's daily note as the side panel shows it; none while it loads, failed or is absent.
std::optional<QString> shownDailyNoteId(const DetailPanelHost &panel);

} // namespace quellory
