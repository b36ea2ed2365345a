#pragma once

// The window's keyboard layer over what the window gives it: its actions, and its panels, which the
// layer folds, shows and closes itself.

#include "app/app_shortcuts.h"

#include <QPointer>

#include <memory>

class QQuickWindow;

namespace quellory {

class PanelLayoutState;
class ProviderContainer;

// The layer watching `root`'s key presses with the window's `actions`; the panel keys (the sidebar's
// fold, the detail panel, Escape's close) act on `panels` and replace any of `actions`.
std::unique_ptr<AppShortcutLayer> installWindowShortcuts(QQuickWindow *root, AppShortcutActions actions,
                                                         QPointer<PanelLayoutState> panels);

// The info toast while the assistant is switched off, else the assistant panel opens or closes
// (only a log line while the window has no assistant panel). Nothing without a live container.
void toggleAiPanelIfEnabled(ProviderContainer *providers, PanelLayoutState *panels);

} // namespace quellory
