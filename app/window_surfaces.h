#pragma once

// The window's surfaces object, kept behind two functions: its header and the window context's
// headers cannot share a translation unit (both declare the surface enums).

#include "platform/ui/overlay_stack.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace quellory {

class Theme;

// The surfaces over `stack`, sized and timed by `theme`.
std::unique_ptr<QObject> createWindowSurfaces(OverlayStack *stack, Theme *theme);
// `showAppDialog` of `surfaces` (made by createWindowSurfaces): `component` with `content` as its
// content properties, dismissed by a click outside.
SharedFuture<OverlayResult> showAppDialogIn(QObject *surfaces, const QString &component, QVariantMap content);

} // namespace quellory
