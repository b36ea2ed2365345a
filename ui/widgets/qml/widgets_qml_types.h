#pragma once

// Makes the view models of the shared views known to QML by type, so the views bind to their
// properties with checked names.

#include "ui/errors/error_state_view_model.h"
#include "ui/widgets/cooldown_retry.h"
#include "ui/widgets/empty_state_view.h"
#include "ui/widgets/skeleton_loader.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct EmptyStateModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::EmptyStateView)
    QML_NAMED_ELEMENT(EmptyStateModel)
    QML_UNCREATABLE("Made by the screen that shows the empty state")
};

struct ErrorStateModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ErrorStateViewModel)
    QML_NAMED_ELEMENT(ErrorStateModel)
    QML_UNCREATABLE("Made by the screen that shows the failure")
};

struct SkeletonLoaderModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::SkeletonLoader)
    QML_NAMED_ELEMENT(SkeletonLoaderModel)
    QML_UNCREATABLE("Made by the screen that waits for its data")
};

struct CooldownRetryControllerForeign {
    Q_GADGET
    QML_FOREIGN(quellory::CooldownRetryController)
    QML_NAMED_ELEMENT(CooldownRetryController)
};

} // namespace quellory
