#pragma once

// Makes the router's page stack known to QML by type, so the root page binds to its rows and
// transitions with checked names.

#include "platform/ui/page_stack.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct PageStackForeign {
    Q_GADGET
    QML_FOREIGN(quellory::PageStack)
    QML_NAMED_ELEMENT(PageStack)
    QML_UNCREATABLE("Made by the window over its root container's router")
};

} // namespace quellory
