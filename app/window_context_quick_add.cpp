// The quick-add composer of the window: every opener (the day screens' "Add task", the palette, the
// tray and the hotkey) ends here.
#include "app/window_context.h"

#include "app/desktop/hotkeys/quick_add_trigger.h"
#include "features/tasks/quick_add/composer_attachments.h"
#include "features/tasks/quick_add/file_pick_dialog.h"
#include "features/tasks/quick_add/floating_add_task.h"
#include "features/tasks/quick_add/quick_add_surface.h"
#include "platform/async/detach.h"
#include "platform/router/router.h"
#include "platform/ui/overlay_stack.h"
#include "ui/surfaces/surfaces.h"
#include "ui/theme/theme.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace quellory {

// Gathers what the composer needs from the window (container, route pusher, palette) and opens it
// as a detached task. The floating button takes the same path: its callback works out the defaults
// from the route shown at that moment and calls openQuickAddComposer(). Both the opening and the
// making of the button's model stop when the container is missing or disposed. The file-picker
// override stands apart and lends the container a way to choose attachments.
void WindowContext::openQuickAddComposer(const QuickAddDefaults &defaults)
{
    if (!m_providers || m_providers->isDisposed())
        return;
    QuickAddComposerServices services;
    services.container = m_providers.get();
    services.pushRoute = navigator().pusher();
    services.palette = paletteSourceOf(m_theme.get());
    QuickAddOpening opening;
    opening.areaId = defaults.areaId;
    opening.projectId = defaults.projectId;
    opening.date = defaults.dueDate;
    opening.sectionId = defaults.sectionId;
    // The surfaces go in as a QPointer, which turns null when they are destroyed, because the
    // detached task may still run after this call has returned.
    detach(quellory::openQuickAddComposer(QPointer<Surfaces>(qobject_cast<Surfaces *>(m_surfaces.get())),
                                          std::move(services), std::move(opening)),
           QStringLiteral("QuickAddComposer"));
}

std::vector<Override> WindowContext::quickAddOverrides()
{
    // A picker lent by the shell wins; the dialog below is only the fallback.
    if (m_shell.pickFile)
        return {pickAttachmentFileProvider.overrideWithValue(PickAttachmentFile(m_shell.pickFile))};
    const QPointer<WindowContext> self(this);
    return {pickAttachmentFileProvider.overrideWithValue(PickAttachmentFile([self]() {
        // Checked when a file is picked, not when the override is built: with the window or its
        // engine gone, the dialog gets null pointers.
        if (!self || !self->m_engine)
            return pickFileWithDialog({}, {});
        return pickFileWithDialog(QPointer<QQmlEngine>(self->m_engine.get()),
                                  QPointer<QQuickWindow>(self->window()));
    }))};
}

QObject *WindowContext::createFloatingAddTaskModel(QObject *button)
{
    if (!m_providers || m_providers->isDisposed())
        return nullptr;
    const QPointer<WindowContext> self(this);
    auto *model = new FloatingAddTaskModel(
        *m_providers,
        [self] {
            if (!self)
                return;
            Router *current = self->router();
            self->openQuickAddComposer(quickAddDefaultsForRoute(current ? current->location() : QString()));
        },
        button);
    // Every open surface asks the button to hide.
    if (OverlayStack *overlays = m_overlays.get()) {
        ProviderContainer *providers = m_providers.get();
        const auto publish = [overlays, providers] {
            if (!providers->isDisposed())
                providers->notifier(blockingOverlayCountProvider).set(overlays->count());
        };
        // The model is the context object, so Qt drops the connection when the model is destroyed.
        connect(overlays, &OverlayStack::countChanged, model, publish);
        // countChanged reports later changes only; this first call counts the surfaces that are
        // already open.
        publish();
    }
    return model;
}

} // namespace quellory
