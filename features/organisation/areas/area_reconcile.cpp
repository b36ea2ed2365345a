/*
 * Replays differences of the flat project list on the area tree without fetching anything.
 * projectListDelta compares two lists by id and gives the changed projects and the removed ids;
 * reconcileAreaTree takes the removed ids out first and then works through the changed projects
 * one at a time. For each it compares where the project should stand with where it stands, and
 * either rewrites the entry in place or takes it out and inserts it at its new place. The edits
 * collect in one TreeEdit, so a later project is placed in the tree as the earlier ones left it.
 */
#include "features/organisation/areas/area_reconcile.h"

#include "core/model/record_json.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>

namespace quellory {

namespace {

using ProjectNode = std::shared_ptr<const ProjectWithSubprojects>;
using ProjectRef = std::shared_ptr<const Project>;

// Where a project stands in the tree: its area and, for a sub-project, its parent.
struct Place {
    QString areaId;
    std::optional<QString> parentId;
    // Equality of both fields is what separates an update in place from a move in
    // reconcileAreaTree.
    bool operator==(const Place &) const = default;
};

// The tree as mutable copies, made only for the areas a change touches.
class TreeEdit {
public:
    // Copying the list copies shared pointers to const areas, so the caller's tree never changes;
    // an edit swaps in a new pointer.
    explicit TreeEdit(const AreaWithProjectsList &tree) : m_areas(tree) {}

    AreaWithProjectsList result() const { return m_areas; }

    // Searches both levels. A project found at the top level answers without a parent, a
    // sub-project with the id of the node that lists it; the first match wins.
    std::optional<Place> find(const QString &projectId) const
    {
        for (const auto &area : m_areas) {
            for (const auto &node : area->projects) {
                if (node->id == projectId)
                    return Place{area->id, std::nullopt};
                for (const auto &sub : node->subprojects) {
                    if (sub->id == projectId)
                        return Place{area->id, node->id};
                }
            }
        }
        return std::nullopt;
    }

    bool hasArea(const QString &areaId) const
    {
        return std::ranges::any_of(m_areas, [&](const auto &area) { return area->id == areaId; });
    }

    // The area under which `projectId` is a top-level project.
    std::optional<QString> areaOfTopLevel(const QString &projectId) const
    {
        for (const auto &area : m_areas) {
            for (const auto &node : area->projects) {
                if (node->id == projectId)
                    return area->id;
            }
        }
        return std::nullopt;
    }

    // Points into the tree being edited, so it must be used before the next edit replaces or drops
    // that node.
    const ProjectWithSubprojects *topLevel(const QString &projectId) const
    {
        for (const auto &area : m_areas) {
            for (const auto &node : area->projects) {
                if (node->id == projectId)
                    return node.get();
            }
        }
        return nullptr;
    }

    // A top-level entry goes with its sub-projects; a sub-project entry leaves its parent's list.
    void remove(const QString &projectId)
    {
        for (auto &area : m_areas) {
            // Checked before copying, so that an area without the project keeps its old pointer.
            const bool touches = std::ranges::any_of(area->projects, [&](const ProjectNode &node) {
                return node->id == projectId || std::ranges::any_of(node->subprojects, [&](const ProjectRef &sub) {
                           return sub->id == projectId;
                       });
            });
            if (!touches)
                continue;
            AreaWithProjects changed = *area;
            changed.projects.removeIf([&](const ProjectNode &node) { return node->id == projectId; });
            for (auto &node : changed.projects) {
                if (std::ranges::any_of(node->subprojects, [&](const ProjectRef &sub) { return sub->id == projectId; })) {
                    // Nodes are const behind their pointers, so dropping one sub-project means
                    // copying the parent and replacing its pointer.
                    ProjectWithSubprojects parent = *node;
                    parent.subprojects.removeIf([&](const ProjectRef &sub) { return sub->id == projectId; });
                    node = std::make_shared<const ProjectWithSubprojects>(std::move(parent));
                }
            }
            area = std::make_shared<const AreaWithProjects>(std::move(changed));
        }
    }

    // Hands `edit` a copy of the area and stores the result; an unknown id leaves the tree as it
    // is and `edit` is not called.
    void editArea(const QString &areaId, const std::function<void(AreaWithProjects &)> &edit)
    {
        for (auto &area : m_areas) {
            if (area->id != areaId)
                continue;
            AreaWithProjects changed = *area;
            edit(changed);
            area = std::make_shared<const AreaWithProjects>(std::move(changed));
            return;
        }
    }

private:
    AreaWithProjectsList m_areas;
};

// Inserted before the first entry whose sort order is greater, else at the end.
template <typename List, typename Entry> void insertBySortOrder(List &list, Entry entry)
{
    // Equal sort orders keep arrival order: a 3 put into 1, 3, 5 lands before the 5, after the
    // existing 3.
    const auto at = std::ranges::find_if(list, [&](const auto &existing) { return existing->sortOrder > entry->sortOrder; });
    list.insert(at, std::move(entry));
}

// Sub-projects stay empty because a flat Project knows only its own parent; the caller fills them
// in.
ProjectWithSubprojects nodeOf(const Project &project)
{
    ProjectWithSubprojects node;
    node.id = project.id;
    node.name = project.name;
    node.color = project.color;
    node.areaId = project.areaId;
    node.parentProjectId = project.parentProjectId;
    node.sortOrder = project.sortOrder;
    node.defaultTab = project.defaultTab;
    return node;
}

// Active children grouped by parent, each group by sort order, then creation time.
QHash<QString, DecodedList<Project>> activeChildrenByParent(const DecodedList<Project> &projects)
{
    QHash<QString, DecodedList<Project>> children;
    for (const auto &project : projects) {
        // Archived children are left out here because a parent coming into the tree takes this
        // group over unfiltered.
        if (project->parentProjectId && !project->archivedAt)
            children[*project->parentProjectId].push_back(project);
    }
    for (auto &group : children) {
        // Children alike in sort order and creation time stay in list order, as the sort is
        // stable.
        std::ranges::stable_sort(group, [](const ProjectRef &a, const ProjectRef &b) {
            return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->createdAt.microsecondsSinceEpoch() < b->createdAt.microsecondsSinceEpoch();
        });
    }
    return children;
}

// The answer depends on the tree at this moment. None means the project has no place: it is
// archived, its area is missing or unknown, or its parent is not a top-level entry.
std::optional<Place> targetOf(const TreeEdit &tree, const Project &project)
{
    if (project.archivedAt)
        return std::nullopt;
    if (!project.parentProjectId) {
        if (project.areaId && tree.hasArea(*project.areaId))
            return Place{*project.areaId, std::nullopt};
        return std::nullopt;
    }
    // A sub-project follows its parent's area, whatever its own area says.
    if (const auto area = tree.areaOfTopLevel(*project.parentProjectId))
        return Place{*area, project.parentProjectId};
    return std::nullopt;
}

} // namespace

AreaWithProjectsList reconcileAreaTree(const AreaWithProjectsList &tree, const DecodedList<Project> &projects,
                                       const DecodedList<Project> &changed, const QStringList &removedIds)
{
    TreeEdit edit(tree);
    for (const QString &id : removedIds)
        edit.remove(id);
    // Built at the first project that needs it, since grouping walks the whole list and in-place
    // updates and moves do not use it.
    std::optional<QHash<QString, DecodedList<Project>>> children;
    for (const auto &project : changed) {
        // List order may put a child before a parent that is still outside the tree. The child
        // then has no target and is skipped, and the parent brings it along later. With the parent
        // first, the child is already in place and is merely updated.
        const std::optional<Place> target = targetOf(edit, *project);
        const std::optional<Place> current = edit.find(project->id);
        // Same place: the entry is rewritten where it stands, so its position among its siblings
        // does not change here.
        if (target && current && *target == *current) {
            edit.editArea(target->areaId, [&](AreaWithProjects &area) {
                for (auto &node : area.projects) {
                    if (!target->parentId && node->id == project->id) {
                        ProjectWithSubprojects rebuilt = nodeOf(*project);
                        // The rebuilt node starts without sub-projects; without this line a rename
                        // would empty the project.
                        rebuilt.subprojects = node->subprojects;
                        node = std::make_shared<const ProjectWithSubprojects>(std::move(rebuilt));
                    } else if (target->parentId && node->id == *target->parentId) {
                        ProjectWithSubprojects parent = *node;
                        for (auto &sub : parent.subprojects) {
                            if (sub->id == project->id)
                                sub = project;
                        }
                        node = std::make_shared<const ProjectWithSubprojects>(std::move(parent));
                    }
                }
            });
            continue;
        }
        // Sub-projects that travel with a top-level project. A former sub-project brings none, so
        // the list stays empty for it.
        RecordList<Project> carried;
        if (!current) {
            if (!children)
                children = activeChildrenByParent(projects);
            const DecodedList<Project> own = children->value(project->id);
            carried = RecordList<Project>(own.begin(), own.end());
        } else if (!current->parentId) {
            // Must be copied before the removal below, which drops the node together with its
            // sub-projects.
            if (const ProjectWithSubprojects *node = edit.topLevel(project->id))
                carried = node->subprojects;
        }
        if (current)
            edit.remove(project->id);
        // A project without a target has left the tree by now and is not inserted again.
        if (!target)
            continue;
        edit.editArea(target->areaId, [&](AreaWithProjects &area) {
            if (!target->parentId) {
                ProjectWithSubprojects node = nodeOf(*project);
                node.subprojects = carried;
                insertBySortOrder(area.projects, std::make_shared<const ProjectWithSubprojects>(std::move(node)));
                return;
            }
            for (auto &node : area.projects) {
                if (node->id != *target->parentId)
                    continue;
                ProjectWithSubprojects parent = *node;
                // A sub-project is stored as the flat project itself, so `carried` plays no part
                // here.
                insertBySortOrder(parent.subprojects, project);
                node = std::make_shared<const ProjectWithSubprojects>(std::move(parent));
            }
        });
    }
    return edit.result();
}

// An edited project counts as changed, and so does one `previous` did not hold. If `previous`
// repeats an id, its last entry is the one compared.
ProjectListDelta projectListDelta(const DecodedList<Project> &previous, const DecodedList<Project> &next)
{
    QHash<QString, ProjectRef> before;
    for (const auto &project : previous)
        before.insert(project->id, project);
    ProjectListDelta delta;
    QSet<QString> present;
    for (const auto &project : next) {
        present.insert(project->id);
        // A missing id gives a null pointer, which marks the project as new. For known ids the
        // pointers are compared first, sparing the field comparison when both lists share the
        // record.
        const ProjectRef old = before.value(project->id);
        if (!old || !(old == project || *old == *project))
            delta.changed.push_back(project);
    }
    for (const auto &project : previous) {
        // The second test keeps an id that `previous` repeats from being listed twice.
        if (!present.contains(project->id) && !delta.removedIds.contains(project->id))
            delta.removedIds << project->id;
    }
    return delta;
}

} // namespace quellory
