// The window's keyboard layer and its shortcuts sheet, over this window's router, panels, theme and
// toasts.
#include "app/host/window_theme_mode.h"
#include "app/window_context.h"

#include "app/app_shortcuts.h"
#include "app/desktop/hotkeys/hotkey_bindings.h"
#include "app/desktop/hotkeys/quick_add_trigger.h"
#include "app/palette/qml/shortcuts_sheet_model.h"
#include "app/palette/shortcuts_sheet.h"
#include "app/shell/panel_layout_state.h"
#include "app/window_surfaces.h"
#include "features/preferences/bool_preference.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "platform/providers/held_subscription.h"
#include "platform/router/router.h"
#include "platform/ui/overlay_stack.h"
#include "ui/theme/theme.h"
#include "ui/toast/toast_controller.h"

#include <QQuickWindow>

namespace quellory {

namespace {

// The sidebar folds only where the window is wide enough to show it beside the page.
constexpr double kSidebarToggleMinWidth = 600;

// Waits for the sheet's overlay to close, then frees its model. Both parameters are taken by value
// so the coroutine frame keeps them across the suspension. The weak pointer covers a model that
// was destroyed before the overlay reported its close.
QCoro::Task<> releaseSheetWhenClosed(SharedFuture<OverlayResult> closed, QPointer<QObject> model)
{
    co_await closed;
    if (model)
        model->deleteLater();
}

} // namespace

void WindowContext::toggleAiPanelIfEnabled()
{
    // The disposal test has to come before the first read of a provider, and the panels are tested
    // here because both later steps use them.
    if (!m_providers || m_providers->isDisposed() || !m_panels)
        return;
    if (!m_providers->read(aiEnabledProvider)) {
        showToast(m_providers->notifier(toastControllerProvider),
                  QStringLiteral("The AI assistant is off. Turn it on in Settings."), ToastTone::info);
        return;
    }
    // The setting can be on while this window has no assistant panel. That case is only logged,
    // whereas the switched-off setting above is told to the user.
    if (!m_panels->aiPanelBuilt()) {
        logLine(QStringLiteral("[Shell] no assistant panel in this window yet"));
        return;
    }
    m_panels->toggleAiPanel();
}

bool WindowContext::showKeyboardShortcuts()
{
    if (!palettesAvailable())
        return false;
    ProviderContainer *providers = m_providers.get();
    const QPointer<PanelLayoutState> panels = m_panels.get();
    // Decided once per opening: without quick capture the two global hotkeys are left out of the
    // inputs, even when a binding changes later and refreshes the sheet.
    const bool globalShortcuts = m_shell.quickCapture != nullptr;
    // Handed over as a callable rather than a finished list, so the sections can be computed again
    // from the current bindings and panel state.
    auto readSections = [providers, panels, globalShortcuts] {
        ShortcutSheetInputs inputs;
        if (globalShortcuts) {
            inputs.scratchPadCaps = hotkeyKeyCaps(providers->read(scratchPadBindingProvider));
            inputs.createTaskCaps = hotkeyKeyCaps(providers->read(createTaskBindingProvider));
        }
        inputs.detailPanel = panels && panels->detailPanelBuilt();
        return shortcutSheetModel(shortcutSheetSections(inputs));
    };
    QPointer<OverlayStack> overlays = m_overlays.get();
    // The model needs its close callback before the overlay exists, so both share this box. It
    // holds 0 until the dialog is shown and its real id is written below.
    auto overlayId = std::make_shared<int>(0);
    auto *model = new ShortcutsSheetModel(std::move(readSections), [overlays, overlayId] {
        if (overlays)
            overlays->close(*overlayId);
    });
    // The listeners hold the model weakly, so a binding that changes after the sheet is gone does
    // nothing.
    const QPointer<ShortcutsSheetModel> live(model);
    const auto refresh = [live](const auto &, const auto &) {
        if (live)
            live->refresh();
    };
    model->hold(holdSubscription(providers->listen(scratchPadBindingProvider, refresh)));
    model->hold(holdSubscription(providers->listen(createTaskBindingProvider, refresh)));
    const QVariantMap content{{QStringLiteral("model"), QVariant::fromValue<QObject *>(model)},
                              {QStringLiteral("theme"), QVariant::fromValue<QObject *>(m_theme.get())}};
    // The id is read straight after showing, with no suspension in between, while the new sheet is
    // still the top overlay. Opening another overlay between the two statements would make the
    // sheet's close callback act on the wrong one.
    auto closed = showAppDialogIn(m_surfaces.get(), QStringLiteral("ShortcutsSheet"), content);
    *overlayId = m_overlays->topId();
    detach(releaseSheetWhenClosed(std::move(closed), QPointer<QObject>(model)),
           QStringLiteral("WindowContext.shortcutsSheet"));
    return true;
}

void WindowContext::installAppShortcuts(QQuickWindow *root)
{
    // The actions below reach the window through this weak pointer and test it on each call, so a
    // key handled after the window is gone has no effect.
    const QPointer<WindowContext> self(this);
    const auto live = [self] { return self && self->m_providers && !self->m_providers->isDisposed(); };
    AppShortcutActions actions;
    actions.active = [self] { return self && self->shellShown(); };
    actions.overlayOpen = [self] { return self && self->m_overlays && self->m_overlays->count() > 0; };
    actions.quickFind = [self] {
        if (self)
            self->showQuickFind();
    };
    actions.createTask = [self, live] {
        if (!live())
            return;
        // Without a router the location is an empty string, so the composer still opens, with
        // whatever defaults that yields.
        Router *current = self->router();
        self->openQuickAddComposer(quickAddDefaultsForRoute(current ? current->location() : QString()));
    };
    actions.createNote = [self] {
        if (self)
            self->openNewNoteHere();
    };
    actions.goTo = navigator().goer();
    // Any mode other than dark switches to dark, so the first press in a mode that is neither
    // light nor dark gives dark and the next gives light.
    actions.toggleDarkMode = [self] {
        if (self)
            self->m_themeMode->store(self->m_themeMode->mode() == ThemeMode::dark ? ThemeMode::light
                                                                                  : ThemeMode::dark,
                                     self->liveProviders()());
    };
    actions.toggleSidebar = [self, window = QPointer<QQuickWindow>(root)] {
        // The limit is inclusive: at a width of 600 the sidebar toggles, at 599 the key does
        // nothing.
        if (self && self->m_panels && window && window->width() >= kSidebarToggleMinWidth)
            self->m_panels->toggleSidebarCollapsed();
    };
    // Returns false when there is no built detail panel or focus mode is on, and true once it has
    // acted. It passes true when closing, unlike closePanel below, which hides the panel only for
    // now.
    actions.toggleDetailPanel = [self]() -> bool {
        PanelLayoutState *panels = self ? self->m_panels.get() : nullptr;
        if (!panels || !panels->detailPanelBuilt() || panels->focusMode())
            return false;
        if (panels->detailVisible())
            panels->closeDetailPanel(true);
        else
            panels->prepareForDetail();
        return true;
    };
    actions.toggleAiPanel = [self] {
        if (self)
            self->toggleAiPanelIfEnabled();
    };
    actions.showShortcutsSheet = [self] {
        if (self)
            self->showKeyboardShortcuts();
    };
    // Closes at most one panel per call, the detail panel before the assistant. With both open,
    // the first call closes the detail panel, the second the assistant, and a third returns false.
    actions.closePanel = [self]() -> bool {
        PanelLayoutState *panels = self ? self->m_panels.get() : nullptr;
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
    // The new layer is built before the assignment destroys an earlier one, so on a repeated call
    // both exist for a moment.
    m_shortcuts = std::make_unique<AppShortcutLayer>(root, std::move(actions));
}

} // namespace quellory
