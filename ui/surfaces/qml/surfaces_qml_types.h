#pragma once

// Makes the window's overlay stack and its surfaces known to QML by type, so the host and the root
// page bind to their properties with checked names.

#include "platform/ui/overlay_stack.h"
#include "ui/surfaces/surfaces.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct OverlayStackForeign {
    Q_GADGET
    QML_FOREIGN(quellory::OverlayStack)
    QML_NAMED_ELEMENT(OverlayStack)
    QML_UNCREATABLE("One per window, made with its context")
};

struct SurfacesForeign {
    Q_GADGET
    QML_FOREIGN(quellory::Surfaces)
    QML_NAMED_ELEMENT(Surfaces)
    QML_UNCREATABLE("One per window, over its overlay stack")
};

} // namespace quellory
