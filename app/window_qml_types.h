#pragma once

// Makes the router's page stack, the window's palettes and its shell known to QML by type, so the root page
// binds to their rows, transitions and calls with checked names.

#include "app/host/window_pages.h"
#include "app/host/window_shell.h"
#include "app/palette/window_palettes.h"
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

struct WindowPalettesForeign {
    Q_GADGET
    QML_FOREIGN(quellory::WindowPalettes)
    QML_NAMED_ELEMENT(WindowPalettes)
    QML_UNCREATABLE("each window's palettes are made by its context")
};

struct WindowPagesForeign {
    Q_GADGET
    QML_FOREIGN(quellory::WindowPages)
    QML_NAMED_ELEMENT(WindowPages)
    QML_UNCREATABLE("each window's pages are made by its context")
};

struct WindowShellForeign {
    Q_GADGET
    QML_FOREIGN(quellory::WindowShell)
    QML_NAMED_ELEMENT(WindowShell)
    QML_UNCREATABLE("each window's shell is made by its context")
};

} // namespace quellory
