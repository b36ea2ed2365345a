#pragma once

#include "features/notes/scratch_pad/scratch_pad_model.h"

namespace quellory {

// The scratch pad as a window shows it (its page or its floating panel): it asks for the focus when
// the hotkey or the tray brings it up, and reads another device's edit with the sync cycle that
// pulls it. Owned by `owner`.
ScratchPadModel *makeWindowScratchPad(ProviderContainer &providers, ScratchPadHost host,
                                      ScratchPadSeams seams, QObject *owner);

// The window's menus over `surfaces`, for the pad's right-click menu.
EditorChromeSeams::ShowMenu scratchPadMenus(QPointer<Surfaces> surfaces, QPointer<Theme> theme);

} // namespace quellory
