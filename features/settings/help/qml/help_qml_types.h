#pragma once

// Makes the help pages' models known to QML by type.

#include "features/settings/help/help_pages.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct HelpCenterModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::HelpCenterModel)
    QML_NAMED_ELEMENT(HelpCenterModel)
    QML_UNCREATABLE("Made by the window for the page it shows")
};

struct HelpGuideModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::HelpGuideModel)
    QML_NAMED_ELEMENT(HelpGuideModel)
    QML_UNCREATABLE("Made by the window for the page it shows")
};

struct HelpCodeBlockModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::HelpCodeBlockModel)
    QML_NAMED_ELEMENT(HelpCodeBlockModel)
    QML_UNCREATABLE("Made by the guide page for each code block")
};

} // namespace quellory
