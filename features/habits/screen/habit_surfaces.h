#pragma once

// The habit editor on the window's surfaces: a compose surface whose content is the overlay
// component "HabitEditor" (see qml/) with its model under the content property "form"; and the
// sheet in which an amount is logged ("HabitLogSheet").

#include "core/model/habits_goals_calendar.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

namespace quellory {

class Surfaces;

inline constexpr auto kHabitEditorComponent = "HabitEditor";
inline constexpr auto kHabitLogSheetComponent = "HabitLogSheet";

// The saved habit; none when the editor was closed without saving.
QCoro::Task<std::optional<Habit>> openHabitEditor(QPointer<Surfaces> surfaces, ProviderContainer *container,
                                                  std::optional<Habit> habit);

// The log sheet titled `title` ("Log glasses") with `unit` beside its field: the text it was closed
// with by "Log" or Return, none when it was cancelled or dismissed.
QCoro::Task<std::optional<QString>> askHabitAmount(QPointer<Surfaces> surfaces, QString title, QString unit);

} // namespace quellory
