#pragma once

// The version history on a window's surfaces: the panel of a note's or a task's saved versions,
// the preview of one of them and the "Restore version?" question, with the restored item handed to
// the window's lists and open editors.

#include "core/types/enums.h"
#include "platform/providers/provider_container.h"
#include "ui/pages/window_services.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <vector>

namespace quellory {

class Surfaces;

inline constexpr auto kVersionHistoryPanelComponent = "VersionHistoryPanel";
inline constexpr auto kVersionPreviewComponent = "VersionPreviewSheet";

// True when a version was restored (callers reload the item then), false when the panel was closed.
QCoro::Task<bool> showVersionHistory(QPointer<Surfaces> surfaces, std::function<ProviderContainer *()> live,
                                     Scheduler *scheduler, VersionEntityType kind, QString id);

// The "Restore version?" dialog: true only for Restore.
QCoro::Task<bool> confirmVersionRestore(QPointer<Surfaces> surfaces);

// Binds the version history of the note and task screens to the window's surfaces.
std::vector<Override> versionHistoryOverrides(const WindowServices &window);

} // namespace quellory
