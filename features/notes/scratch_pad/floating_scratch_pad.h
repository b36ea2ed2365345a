#pragma once

// The wide window's floating scratch pad as the notes module offers it: the panel with its saved
// place ("scratchPadPanel") and the pad's view model inside it ("scratchPad"), and the hand-off from
// the narrow window's scratch page to the panel.

#include "features/notes/scratch_pad/scratch_pad_model.h"
#include "platform/providers/providers.h"
#include "ui/pages/feature_module.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace quellory {

class ScratchPadPosition;

// The floating panel's saved place, for one container; read from the device's preferences on its
// first use.
extern const Provider<std::shared_ptr<ScratchPadPosition>> scratchPadPositionProvider;

// The panel's place and size (a ScratchPadPanelModel); the scrim's tap lets the panel go.
QObject *makeScratchPadPanelModel(const PanelRequest &request);
// The pad inside the panel (a ScratchPadModel): closing it lets the panel go, saving it as a note
// asks where the note goes, and a window that opens other windows offers the pop-out.
QObject *makeFloatingScratchPadModel(const PanelRequest &request);

using NoteDestinationChooser = decltype(ScratchPadSeams::chooseDestination);
// The "Save note" dialog on the window's surfaces, for the pad's page and its floating panel.
NoteDestinationChooser noteDestinationChooser(const WindowServices &window);
// The same dialog drawn inside the pad (ScratchPadModel::saveNoteForm), for the pad's own window,
// which has no surfaces of its own.
QCoro::Task<std::optional<SaveAsNoteRequest>> chooseNoteDestinationInPad(std::function<ProviderContainer *()> live,
                                                                         QPointer<ScratchPadModel> pad,
                                                                         SaveAsNotePrefill prefill);

// The scratch page of a window that has become wide gives way to the floating panel: the page goes
// back (to Today when nothing is behind it) and the panel is asked for.
void handScratchPageToPanel(const WindowServices &window);

} // namespace quellory
