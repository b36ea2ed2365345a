#pragma once

// Makes the archived-items page model known to QML by type.

#include "features/settings/archived/archived_page_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct ArchivedPageModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ArchivedPageModel)
    QML_NAMED_ELEMENT(ArchivedPageViewModel)
    QML_UNCREATABLE("Made by the window for the page it shows")
};

} // namespace quellory
