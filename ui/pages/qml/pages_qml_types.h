#pragma once

// Makes the page host and the page shell, built in the pages library, known to QML by type.

#include "ui/pages/page_host.h"
#include "ui/pages/page_shell.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct PageHostForeign {
    Q_GADGET
    QML_FOREIGN(quellory::PageHost)
    QML_NAMED_ELEMENT(PageHost)
    QML_UNCREATABLE("Made by the window for each page")
};

struct PageShellForeign {
    Q_GADGET
    QML_FOREIGN(quellory::PageShell)
    QML_NAMED_ELEMENT(PageShell)
    QML_UNCREATABLE("One per window, made by the window")
};

} // namespace quellory
