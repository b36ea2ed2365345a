#pragma once

#include "ui/pages/feature_module.h"

namespace quellory {

// The note page ("/notes/<id>") and the note in the side panel, the notes screen ("/notes"), the
// journal, the meeting notes and the narrow window's scratch page, with the editor's dialogs and
// sheets and the note rows' swipes and menus on other screens.
FeatureModule notesModule();

} // namespace quellory
