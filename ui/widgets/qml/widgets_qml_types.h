/*
 * Registers C++ classes with QML through empty carrier structs. Q_GADGET gives the struct the
 * meta-object that registration reads, QML_FOREIGN points it at a class declared elsewhere, and
 * QML_NAMED_ELEMENT sets the name QML uses. QML can name an uncreatable type for a property, but
 * declaring an instance fails with the given message, so the objects have to come from C++.
 */
#pragma once

// Makes the view models of the shared views known to QML by type, so the views bind to their
// properties with checked names.

#include "ui/errors/error_state_view_model.h"
#include "ui/widgets/archive_list_page.h"
#include "ui/widgets/cooldown_retry.h"
#include "ui/widgets/count_segmented_switch.h"
#include "ui/widgets/empty_state_view.h"
#include "ui/widgets/notice_banner.h"
#include "ui/widgets/skeleton_loader.h"
#include "ui/widgets/small_widgets.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

// The QML name differs from the C++ one; QML files depend only on the name given here.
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

struct SwitchRowModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::SwitchRowModel)
    QML_NAMED_ELEMENT(SwitchRowModel)
    QML_UNCREATABLE("Made by the page that shows the switch")
};

// WidgetStyle::addItemBadge casts its row argument to this same class.
struct AddItemRowModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::AddItemRowModel)
    QML_NAMED_ELEMENT(AddItemRowModel)
    QML_UNCREATABLE("Made by the list that ends with the add row")
};

// The constructor needs a Scheduler reference, which QML has no way to pass.
struct SkeletonLoaderModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::SkeletonLoader)
    QML_NAMED_ELEMENT(SkeletonLoaderModel)
    QML_UNCREATABLE("Made by the screen that waits for its data")
};

// The one type here without QML_UNCREATABLE: QML may declare it itself, provided the class can be
// default-constructed.
struct CooldownRetryControllerForeign {
    Q_GADGET
    QML_FOREIGN(quellory::CooldownRetryController)
    QML_NAMED_ELEMENT(CooldownRetryController)
};

struct CountSegmentedSwitchModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::CountSegmentedSwitchModel)
    QML_NAMED_ELEMENT(CountSegmentedSwitchViewModel)
    QML_UNCREATABLE("Made by the area or project page that shows the switch")
};

struct NoticeBannerModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::NoticeBannerModel)
    QML_NAMED_ELEMENT(NoticeBannerViewModel)
    QML_UNCREATABLE("Made by the preferences that hold the service's notice")
};

struct ArchiveListPageModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ArchiveListPageModel)
    QML_NAMED_ELEMENT(ArchiveListPageViewModel)
    QML_UNCREATABLE("Made by the archived page that lists its items")
};

// One object stands for one row, beside the single model of the page above.
struct ArchiveItemRowControllerForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ArchiveItemRowController)
    QML_NAMED_ELEMENT(ArchiveItemRowViewModel)
    QML_UNCREATABLE("Made by the archived page for each of its items")
};

} // namespace quellory
