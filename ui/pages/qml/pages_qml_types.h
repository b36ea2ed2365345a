#pragma once

// Makes the page host, built in the pages library, known to QML by type.

#include "ui/pages/page_host.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct PageHostForeign {
    Q_GADGET
    QML_FOREIGN(quellory::PageHost)
    QML_NAMED_ELEMENT(PageHost)
    QML_UNCREATABLE("Made by the window for each page")
};

} // namespace quellory
