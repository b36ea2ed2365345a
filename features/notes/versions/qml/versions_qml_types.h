#pragma once

// Makes the version history's models, built in the versions library, known to QML by type.

#include "features/notes/versions/version_history_models.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct VersionHistoryPanelModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::VersionHistoryPanelModel)
    QML_NAMED_ELEMENT(VersionHistoryPanelModel)
    QML_UNCREATABLE("Made by the version history")
};

struct VersionPreviewModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::VersionPreviewModel)
    QML_NAMED_ELEMENT(VersionPreviewModel)
    QML_UNCREATABLE("Made by the version history")
};

} // namespace quellory
