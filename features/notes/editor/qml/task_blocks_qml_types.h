#pragma once

// Makes the task cards of an editor, built in the notes library, known to QML by type.

#include "features/notes/public/embedded_task_card.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct EmbeddedTaskCardForeign {
    Q_GADGET
    QML_FOREIGN(quellory::EmbeddedTaskCard)
    QML_NAMED_ELEMENT(EmbeddedTaskCard)
};

struct EmbeddedTaskCardsForeign {
    Q_GADGET
    QML_FOREIGN(quellory::EmbeddedTaskCards)
    QML_NAMED_ELEMENT(EmbeddedTaskCards)
    QML_UNCREATABLE("Made by the editor's host")
};

} // namespace quellory
