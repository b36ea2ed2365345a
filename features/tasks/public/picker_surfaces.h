#pragma once

// The tag and location pickers on the window's surfaces: anchored "pick" surfaces titled "Tags" and
// "Location", whose content is the overlay component "TagPicker" or "LocationPicker" (qml/) with
// its model under the content property "model".

#include "core/types/enums.h"
#include "ui/actions/task_action_seams.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>

namespace quellory {

class Surfaces;

inline constexpr auto kTagPickerComponent = "TagPicker";
inline constexpr auto kLocationPickerComponent = "LocationPicker";

// Opens the item's tags; each change is saved through setEntityTagsProvider. Completes when the
// surface closes.
QCoro::Task<> showTagPickerSurface(QPointer<Surfaces> surfaces, ProviderContainer *container, MenuAnchor anchor,
                                   QString entityId, TaggableEntityType kind);

// The tag picker over a list of identifiers (a saved filter's, the composer's): each new list goes
// to `onChange`. Completes when the surface closes.
QCoro::Task<> showTagPickerForIds(QPointer<Surfaces> surfaces, ProviderContainer *container, MenuAnchor anchor,
                                  QStringList tagIds, std::function<void(QStringList)> onChange);

// The chosen location, none when dismissed. A task outside any project gets the service's project
// ranking while it comes quickly.
QCoro::Task<std::optional<TaskLocation>> showLocationPickerSurface(QPointer<Surfaces> surfaces,
                                                                   ProviderContainer *container, MenuAnchor anchor,
                                                                   TaskLocation current, QString taskId);

// "Areas and projects" (a saved filter's places): rows are ticked and unticked, each new selection
// goes to `onChange`. Completes when the surface closes.
QCoro::Task<> showLocationPickerForSelection(QPointer<Surfaces> surfaces, ProviderContainer *container,
                                             MenuAnchor anchor, QStringList areaIds, QStringList projectIds,
                                             std::function<void(QStringList areaIds, QStringList projectIds)> onChange);

// The window's bindings of showTagPickerProvider and showLocationPickerProvider over these.
std::vector<Override> pickerSurfaceOverrides(QPointer<Surfaces> surfaces);

} // namespace quellory
