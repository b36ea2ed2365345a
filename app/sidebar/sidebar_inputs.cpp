#include "app/sidebar/sidebar_inputs.h"

namespace quellory {

namespace {

SidebarProject sidebarProject(const ProjectWithSubprojects &project)
{
    SidebarProject converted{.id = project.id, .name = project.name, .color = project.color};
    for (const auto &sub : project.subprojects) {
        if (sub)
            converted.subprojects.push_back({.id = sub->id, .name = sub->name, .color = sub->color});
    }
    return converted;
}

SidebarArea sidebarArea(const AreaWithProjects &area)
{
    SidebarArea converted{
        .id = area.id, .name = area.name, .color = area.color, .icon = area.icon, .isSystem = area.isSystem};
    for (const auto &project : area.projects) {
        if (project)
            converted.projects.push_back(sidebarProject(*project));
    }
    return converted;
}

} // namespace

SidebarAreaTree sidebarAreaTree(const AsyncValue<SharedAreaList> &state)
{
    return state.when(
        [](const SharedAreaList &areas) {
            SidebarAreaTree tree{.state = SidebarAreaTree::State::ready};
            for (const auto &area : areas) {
                if (area)
                    tree.areas.push_back(sidebarArea(*area));
            }
            return tree;
        },
        [](const std::exception_ptr &failure, const QString &message) {
            return SidebarAreaTree{.state = SidebarAreaTree::State::error, .error = message, .failure = failure};
        },
        [] { return SidebarAreaTree{.state = SidebarAreaTree::State::loading}; });
}

std::vector<SidebarSavedFilter> sidebarSavedFilters(const AsyncValue<SharedPinnedFilterList> &state)
{
    std::vector<SidebarSavedFilter> filters;
    if (state.hasError() || !state.hasValue())
        return filters;
    for (const auto &filter : state.value()) {
        if (filter)
            filters.push_back({.id = filter->id, .name = filter->name, .color = filter->color});
    }
    return filters;
}

} // namespace quellory
