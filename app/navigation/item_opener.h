#pragma once

// Opening an item known only by its kind and identifier. Tasks and notes open in the side detail
// panel when the panel can dock beside the page, every other item (and a task or note that does
// not fit) opens as a page pushed on the router, so Back returns.

#include "platform/providers/providers.h"
#include "ui/pages/detail_panel_host.h"

#include <QString>

#include <memory>

namespace quellory {

class Router;

// The window's detail panel. Default none: items then always open as pages.
extern const Provider<std::shared_ptr<DetailPanelHost>> detailPanelHostProvider;

enum class OpenedIn { panel, page, nothing };

// Explicit requests: the panel makes room, then shows the note or task, whether or not it docks.
void openInDetailPanel(DetailPanelHost &panel, const QString &noteId);
void showInDetailPanel(DetailPanelHost &panel, const QString &taskId);

// A connected item chosen in the task detail: a note or a task into the panel (explicitly, so room
// is made). False for another kind or an identifier that is not safe as it is.
bool openConnectedItem(DetailPanelHost &panel, const QString &kind, const QString &identifier);

// The note in the panel when it can dock, else its page pushed. Nothing for an empty id.
OpenedIn openNoteFromLink(DetailPanelHost *panel, Router &router, const QString &noteId);
// Any kind: a task or a note as above, another item's page pushed, nothing for a kind without a
// page or an identifier that would open another page than the item's own.
OpenedIn openItem(DetailPanelHost *panel, Router &router, const QString &kind, const QString &identifier);

// The same through the window's container (its router and detail panel).
OpenedIn openNoteFromLink(ProviderContainer &container, const QString &noteId);
OpenedIn openItem(ProviderContainer &container, const QString &kind, const QString &identifier);

} // namespace quellory
