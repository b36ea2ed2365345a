#pragma once

// Makes the window's Theme known to QML by type, under one name for every module.

#include "ui/theme/theme.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct WindowThemeForeign {
    Q_GADGET
    QML_FOREIGN(quellory::Theme)
    QML_NAMED_ELEMENT(WindowTheme)
    QML_UNCREATABLE("Each window makes its own theme")
};

} // namespace quellory
