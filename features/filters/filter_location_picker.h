#pragma once

// The "Where" and "Tags" pickers of the saved-filter editor: choice menus of the user's areas and their
// projects (sub-projects included), or of the tags, not chosen yet; the one picked joins the form's.

#include "core/model/organisation.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "ui/surfaces/surfaces.h"
#include "core/items/organisation/organisation_data.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>

#include <vector>

namespace quellory {

class FilterEditorForm;

// One row per area that is not a system area, then its projects and sub-projects indented under
// it ("area:<id>", "project:<id>"); places already chosen are left out.
QList<ChoiceMenuItem> locationPickerItems(const AreaWithProjectsList &areas, const QStringList &chosenAreaIds,
                                          const QStringList &chosenProjectIds);

// Shows the picker over `surfaces` and adds the picked place to `form`.
QCoro::Task<> pickFilterLocation(QPointer<Surfaces> surfaces, QPointer<FilterEditorForm> form);

// The "Tags" picker: one row per tag not chosen yet, by name without regard to case, in its colour.
QList<ChoiceMenuItem> tagPickerItems(std::vector<Tag> tags, const QStringList &chosenTagIds);

// Shows the tag picker ("Tags") over `surfaces` and adds the picked tag to `form`.
QCoro::Task<> pickFilterTag(QPointer<Surfaces> surfaces, QPointer<FilterEditorForm> form, std::vector<Tag> tags);

} // namespace quellory
