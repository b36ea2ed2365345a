#pragma once

// The saved filters' flows over a window's surfaces: the editor's pickers, a filter's actions menu
// and the unsaved filter tried out at "/filters/unsaved". Shared by the sidebar, the saved filter's
// page and the notes screen.

#include "features/filters/filter_editor_form.h"
#include "platform/router/navigator.h"

#include <QPointer>
#include <QRectF>

#include <functional>

namespace quellory {

class Surfaces;

// Places are picked in the location picker's pick-many mode, tags in the tag picker.
FilterEditorServices filterEditorServices(QPointer<Surfaces> surfaces, ProviderContainer *providers);

// The saved filter's actions menu (edit, delete) at an anchor; `afterDelete` runs once it is gone.
// `live` answers the window's container while it lives (asked again after every wait).
void openFilterActionsMenu(QPointer<Surfaces> surfaces, const std::function<ProviderContainer *()> &live,
                           const QString &filterId, QRectF anchor, std::function<void()> afterDelete);

// The unsaved filter tried out at "/filters/unsaved", starting in the editor.
void openUnsavedFilterFlow(QPointer<Surfaces> surfaces, const std::function<ProviderContainer *()> &live,
                           const Navigator &navigator, bool focusName);

} // namespace quellory
