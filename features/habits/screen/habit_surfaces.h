#pragma once

// The habit editor on the window's surfaces: a compose surface whose content is the overlay
// component "HabitEditor" (see qml/) with its model under the content property "form".

#include "core/model/habits_goals_calendar.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <optional>

namespace quellory {

class Surfaces;

inline constexpr auto kHabitEditorComponent = "HabitEditor";

// The saved habit; none when the editor was closed without saving.
QCoro::Task<std::optional<Habit>> openHabitEditor(QPointer<Surfaces> surfaces, ProviderContainer *container,
                                                  std::optional<Habit> habit);

} // namespace quellory
