#include "app/window_shortcuts.h"

#include "app/shell/panel_layout_state.h"
#include "features/preferences/bool_preference.h"
#include "platform/log/log.h"
#include "platform/providers/provider_container.h"
#include "ui/toast/toast_controller.h"

#include <QQuickWindow>

namespace quellory {

namespace {

// The sidebar folds only where the window is wide enough to show it beside the page.
constexpr double kSidebarToggleMinWidth = 600;

} // namespace

void toggleAiPanelIfEnabled(ProviderContainer *providers, PanelLayoutState *panels)
{
    if (!providers || providers->isDisposed() || !panels)
        return;
    if (!providers->read(aiEnabledProvider)) {
        showToast(providers->notifier(toastControllerProvider),
                  QStringLiteral("The AI assistant is off. Turn it on in Settings."), ToastTone::info);
        return;
    }
    if (!panels->aiPanelBuilt()) {
        logLine(QStringLiteral("[Shell] no assistant panel in this window yet"));
        return;
    }
    panels->toggleAiPanel();
}

std::unique_ptr<AppShortcutLayer> installWindowShortcuts(QQuickWindow *root, AppShortcutActions actions,
                                                         QPointer<PanelLayoutState> panelsOf)
{
    actions.toggleSidebar = [panelsOf, window = QPointer<QQuickWindow>(root)] {
        if (panelsOf && window && window->width() >= kSidebarToggleMinWidth)
            panelsOf->toggleSidebarCollapsed();
    };
    actions.toggleDetailPanel = [panelsOf]() -> bool {
        PanelLayoutState *panels = panelsOf.data();
        if (!panels || !panels->detailPanelBuilt() || panels->focusMode())
            return false;
        if (panels->detailVisible())
            panels->closeDetailPanel(true);
        else
            panels->prepareForDetail();
        return true;
    };
    actions.closePanel = [panelsOf]() -> bool {
        PanelLayoutState *panels = panelsOf.data();
        if (!panels)
            return false;
        // Escape hides the panel for now only: the next start shows it again.
        if (panels->detailSlotWidth() > 0) {
            panels->closeDetailPanel(false);
            return true;
        }
        if (panels->aiPanelBuilt() && panels->aiOpen()) {
            panels->closeAiPanel();
            return true;
        }
        return false;
    };
    return std::make_unique<AppShortcutLayer>(root, std::move(actions));
}

} // namespace quellory
