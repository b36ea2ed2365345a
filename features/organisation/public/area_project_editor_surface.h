#pragma once

// Opens the area and project editor on the window's surfaces: a "compose" surface 400 wide titled
// after the request, whose content is the overlay component "AreaProjectEditor" (see
// qml/AreaProjectEditorSurface.qml) with the form under the content property "form".

#include "features/organisation/editor/area_project_editor.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <optional>

namespace quellory {

class Surfaces;

inline constexpr auto kAreaProjectEditorComponent = "AreaProjectEditor";
inline constexpr double kAreaProjectEditorWidth = 400;

// What the user saved, or none when they cancelled, dismissed the surface or it could not open.
// The form keeps its draft through `drafts`.
QCoro::Task<std::optional<AreaProjectEditorResult>> showAreaProjectEditor(QPointer<Surfaces> surfaces,
                                                                          AreaProjectEditorRequest request,
                                                                          AreaProjectDraftPort drafts = {});

// The opener createAreaFlow takes, over a window's surfaces and its draft store.
ShowAreaProjectEditor areaProjectEditorOpener(QPointer<Surfaces> surfaces, AreaProjectDraftPort drafts = {});

} // namespace quellory
