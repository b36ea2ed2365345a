#pragma once

// Makes the resize drag and the board's column rules known to QML.

#include "ui/layout/panel_resize.h"
#include "ui/layout/snapping_columns.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct PanelResizeDragForeign {
    Q_GADGET
    QML_FOREIGN(quellory::PanelResizeDrag)
    QML_NAMED_ELEMENT(PanelResizeDrag)
};

struct SnappingColumnsRulesForeign {
    Q_GADGET
    QML_FOREIGN(quellory::SnappingColumnsRules)
    QML_NAMED_ELEMENT(SnappingColumnsRules)
};

} // namespace quellory
