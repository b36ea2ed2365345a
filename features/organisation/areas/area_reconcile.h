#pragma once

// Carries local changes of the flat project list into the area tree, so the two never disagree between
// two events: changed projects are updated in place or moved to where they now belong (nowhere when
// archived or when their area or parent is not in the tree), removed ones leave the tree.

#include "core/model/organisation.h"
#include "core/items/organisation/organisation_data.h"

#include <QStringList>

namespace quellory {

// The tree after `changed` (in list order) and `removedIds`; `projects` is the whole new list, whose
// active sub-projects a project takes along when it comes into the tree from nowhere.
AreaWithProjectsList reconcileAreaTree(const AreaWithProjectsList &tree, const DecodedList<Project> &projects,
                                       const DecodedList<Project> &changed, const QStringList &removedIds);

// The projects of `next` that differ from (or are missing in) `previous`, and the ids `next` lacks.
struct ProjectListDelta {
    DecodedList<Project> changed;
    QStringList removedIds;
};
ProjectListDelta projectListDelta(const DecodedList<Project> &previous, const DecodedList<Project> &next);

} // namespace quellory
