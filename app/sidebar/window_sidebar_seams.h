#pragma once

#include "app/shell/qml/sidebar_collection_sections.h"
#include "app/shell/qml/sidebar_model.h"
#include "platform/router/navigator.h"

#include <QPointer>

#include <functional>

namespace quellory {

class ProviderContainer;
class Surfaces;

// What the sidebar's actions reach of their window.
struct SidebarWindow {
    QPointer<Surfaces> surfaces;
    // The window's container while it lives and is not disposed; asked again after every wait.
    std::function<ProviderContainer *()> live;
    Navigator navigator;
    std::function<void()> openPalette;
    std::function<void()> confirmSignOut;
};

// The sidebar's and drawer's actions: favourites (removed with Undo), areas, projects and their
// menus, sections and nodes folded, drops, the palette and sign-out.
SidebarSeams windowSidebarSeams(const SidebarWindow &window);

// The sidebar's filter and tag sections: their routes, "Create filter", the filter drop (a refusal
// shows as a toast while the list goes back) and the tag rows' menu.
SidebarCollectionSeams windowSidebarCollectionSeams(const SidebarWindow &window);

} // namespace quellory
