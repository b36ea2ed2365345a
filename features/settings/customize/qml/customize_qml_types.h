/*
 * Registers three existing classes with QML through empty gadget structs, so the model classes
 * need no QML macros of their own. QML can name the types and use their members but cannot create
 * them.
 */
#pragma once

// Makes the customize pages' models known to QML by type.

#include "features/settings/customize/customize_pages.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

// Registering the base lets QML refer to what both pages share.
struct CustomizePageModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::CustomizePageModel)
    QML_NAMED_ELEMENT(CustomizePageModel)
    QML_UNCREATABLE("The shared part of the customize pages' models")
};

struct BottomBarSettingsModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::BottomBarSettingsModel)
    QML_NAMED_ELEMENT(BottomBarSettingsModel)
    QML_UNCREATABLE("Made by the window for the page it shows")
};

struct QuickAddSettingsModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::QuickAddSettingsModel)
    QML_NAMED_ELEMENT(QuickAddSettingsModel)
    QML_UNCREATABLE("Made by the window for the page it shows")
};

} // namespace quellory
