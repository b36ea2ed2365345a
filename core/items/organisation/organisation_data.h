#pragma once

// The organisation data other features read: the areas with their project trees and each project's
// sections. The area tree (area_tree.h) fills the first through organisationOverrides().

#include "core/model/organisation.h"
#include "core/store/collections/collection_descriptor.h"
#include "platform/providers/providers.h"

#include <QString>

namespace quellory {

using AreaWithProjectsList = DecodedList<AreaWithProjects>;
using SectionList = DecodedList<Section>;

// The areas with their project trees; an empty list until the area tree is wired in.
extern const Provider<AsyncValue<AreaWithProjectsList>> areasWithProjectsProvider;
// The journal's area: the first system area in list order; none while the areas have no list, or
// when no area is a system one.
extern const Provider<std::optional<QString>> journalAreaIdProvider;
// True until the areas first have a list (still loading, or failed before one came); a later reload
// or failure that keeps the list leaves it false. The journal waits on its loading list meanwhile.
extern const Provider<bool> journalAreaPendingProvider;
// A project's sections; an empty list until the sections are fetched by their owner.
extern const ProviderFamily<AsyncValue<SectionList>, QString> projectSectionsProvider;

// The pages of an area and of a project ("/areas/" or "/projects/" and the identifier, kept whole
// whatever it holds), the same wherever the application opens one.
QString areaRoutePath(const QString &areaId);
QString projectRoutePath(const QString &projectId);

} // namespace quellory
