#pragma once

// Opens the schedule picker panel on the window's surfaces: a "pick" surface 320 wide and at most
// 560 high at the anchor, whose content is the overlay component "SchedulePicker" (see
// qml/SchedulePickerSurface.qml) with the panel's model under the content property "model".

#include "ui/pickers/schedule_picker_model.h"
#include "ui/surfaces/surface_presentation.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>

namespace quellory {

class Surfaces;

inline constexpr auto kSchedulePickerComponent = "SchedulePicker";
inline constexpr double kSchedulePickerWidth = 320;
inline constexpr double kSchedulePickerMaxHeight = 560;

// Reports every change through `report` and completes when the surface closes (by "Close",
// "Clear", Escape or a click outside); closing never reports.
QCoro::Task<> showSchedulePicker(QPointer<Surfaces> surfaces, std::optional<AnchorRect> anchor,
                                 ScheduleInputs inputs, std::function<void(const ScheduleSelection &)> report,
                                 ScheduleState::DefaultReminders defaultReminders);

} // namespace quellory
