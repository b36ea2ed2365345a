#pragma once

// The saved-filter editor's services over a window's surfaces: places from the location picker, tags
// from the tag picker, tag names from the listed tags. Shared by the sidebar's filters and the notes
// screen.

#include "features/filters/filter_editor_form.h"

#include <QPointer>

namespace quellory {

class Surfaces;

FilterEditorServices filterEditorServices(QPointer<Surfaces> surfaces, ProviderContainer *providers);

} // namespace quellory
