#include "app/window_shortcuts.h"

#include "app/shell/panel_layout_state.h"
#include "features/preferences/public/bool_preference.h"
#include "platform/log/log.h"
#include "platform/providers/provider_container.h"
#include "ui/toast/toast_controller.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace quellory {

namespace {

// The sidebar folds only where the window is wide enough to show it beside the page.
constexpr double kSidebarToggleMinWidth = 600;

// After a panel closed: the keys go back to `opener` when closing left them nowhere (on the
// window, or on no control).
void giveKeysBackAfterClose(QPointer<QQuickWindow> window, QPointer<QQuickItem> opener)
{
    if (!window)
        return;
    QTimer::singleShot(0, window, [window, opener] {
        QQuickItem *now = window->activeFocusItem();
        const bool dropped = !now || now == window->contentItem() || !now->activeFocusOnTab() || !now->isVisible();
        if (dropped && opener && opener->window() == window && opener->isVisible())
            opener->forceActiveFocus(Qt::OtherFocusReason);
    });
}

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
    // The control that had the keys when the detail panel last took something to show (the row
    // that opened it): Escape gives them back to it.
    const auto detailOpener = std::make_shared<QPointer<QQuickItem>>();
    if (panelsOf)
        QObject::connect(panelsOf.data(), &PanelLayoutState::detailContentChanged, root,
                         [detailOpener, window = QPointer<QQuickWindow>(root)] {
                             if (window)
                                 *detailOpener = window->activeFocusItem();
                         });
    actions.closePanel = [panelsOf, detailOpener, window = QPointer<QQuickWindow>(root)]() -> bool {
        PanelLayoutState *panels = panelsOf.data();
        if (!panels)
            return false;
        // Escape hides the panel for now only: the next start shows it again.
        if (panels->detailSlotWidth() > 0) {
            panels->closeDetailPanel(false);
            giveKeysBackAfterClose(window, *detailOpener);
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
