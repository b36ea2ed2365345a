#pragma once

// The "Where" picker of the saved-filter editor: a choice menu of the user's areas and their projects
// (sub-projects included) that are not chosen yet; the one picked joins the form's places.

#include "core/model/organisation.h"
#include "features/tasks/auxiliary/auxiliary_seams.h"
#include "ui/surfaces/surfaces.h"
#include "features/organisation/areas/organisation_data.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>

namespace quellory {

class FilterEditorForm;

// One row per area that is not a system area, then its projects and sub-projects indented under
// it ("area:<id>", "project:<id>"); places already chosen are left out.
QList<ChoiceMenuItem> locationPickerItems(const AreaWithProjectsList &areas, const QStringList &chosenAreaIds,
                                          const QStringList &chosenProjectIds);

// Shows the picker over `surfaces` and adds the picked place to `form`.
QCoro::Task<> pickFilterLocation(QPointer<Surfaces> surfaces, QPointer<FilterEditorForm> form);

} // namespace quellory
