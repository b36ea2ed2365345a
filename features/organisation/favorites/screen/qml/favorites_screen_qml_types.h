#pragma once

// Makes the favourites page's model, built in the favourites screen library, known to QML by type.

#include "features/organisation/favorites/screen/favorites_screen_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct FavoritesScreenModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::FavoritesScreenModel)
    QML_NAMED_ELEMENT(FavoritesScreenModel)
    QML_UNCREATABLE("Made by the window with its container")
};

} // namespace quellory
