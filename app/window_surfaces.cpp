/*
 * Builds the window's Surfaces object, hands it out as a plain QObject, and casts that pointer
 * back, unchecked, to open dialogs on it.
 */
#include "app/window_surfaces.h"

#include "ui/surfaces/surfaces.h"

namespace quellory {

std::unique_ptr<QObject> createWindowSurfaces(OverlayStack *stack, Theme *theme)
{
    return std::make_unique<Surfaces>(stack, theme);
}

SharedFuture<OverlayResult> showAppDialogIn(QObject *surfaces, const QString &component, QVariantMap content)
{
    return static_cast<Surfaces *>(surfaces)->showAppDialog(SurfaceContent{component, std::move(content)});
}

} // namespace quellory
