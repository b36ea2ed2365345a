#pragma once

// Shows the quick-add composer on the window's surfaces: a "compose" surface (a dialog on a wide
// window, a sheet on a narrow one) whose content is the overlay component "QuickAddComposer"
// (qml/QuickAddComposerSurface.qml) with the state under the property "composer".

#include "features/tasks/quick_add/quick_add_composer_state.h"

#include <QCoro/QCoroTask>
#include <QPointer>

namespace quellory {

class Surfaces;

inline constexpr auto kQuickAddComposerComponent = "QuickAddComposer";
inline constexpr double kQuickAddComposerWidth = 560;

// Whether a composer is open in this window.
extern const StateProvider<bool> quickAddComposerOpenProvider;

// Shows one composer and completes when it closes: true when it created its item. A call while a
// composer is open does nothing and answers false.
QCoro::Task<bool> openQuickAddComposer(QPointer<Surfaces> surfaces, QuickAddComposerServices services,
                                       QuickAddOpening opening);

} // namespace quellory
