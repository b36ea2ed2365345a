/*
 * Builds the rows for the place and tag menus of the filter editor and writes the picked row back
 * to the form. Both pickers follow the same path: build rows from what is not chosen yet, show one
 * menu, wait, then add the picked id to the form's current choice. A row's key is the only thing
 * that comes back from the menu, so it has to identify the place or tag by itself.
 */
#include "features/filters/filter_location_picker.h"

#include "features/filters/filter_editor_form.h"
#include "features/organisation/public/area_tree.h"
#include "platform/providers/provider_container.h"
#include "ui/theme/material_icons.h"
#include "core/items/organisation/organisation_data.h"

#include <algorithm>

namespace quellory {
namespace {

// Areas and projects share one menu, so the prefix tells which kind of id a picked key holds. The
// same constants build the key and take it apart.
const QString kAreaPrefix = QStringLiteral("area:");
const QString kProjectPrefix = QStringLiteral("project:");

ChoiceMenuItem placeItem(const QString &prefix, const QString &id, const QString &label, const QString &icon,
                         const std::optional<QString> &color)
{
    return ChoiceMenuItem{prefix + id, label, icon, false, color};
}

// A chosen project loses its own row but its sub-projects are still offered. With nothing chosen,
// project p1 "Garden" with sub-project s1 "Beds" gives "project:p1" indented by four spaces and
// "project:s1" by eight.
void addProjects(QList<ChoiceMenuItem> &items, const RecordList<ProjectWithSubprojects> &projects,
                 const QStringList &chosen)
{
    // Projects and sub-projects stand under their area, indented by their depth.
    const QString indent = QStringLiteral("    ");
    for (const auto &project : projects) {
        if (!chosen.contains(project->id))
            items.push_back(placeItem(kProjectPrefix, project->id, indent + project->name, QString(), std::nullopt));
        for (const auto &sub : project->subprojects) {
            if (!chosen.contains(sub->id))
                items.push_back(placeItem(kProjectPrefix, sub->id, indent + indent + sub->name, QString(), std::nullopt));
        }
    }
}

} // namespace

QList<ChoiceMenuItem> locationPickerItems(const AreaWithProjectsList &areas, const QStringList &chosenAreaIds,
                                          const QStringList &chosenProjectIds)
{
    QList<ChoiceMenuItem> items;
    for (const auto &area : areas) {
        // Skipping here leaves out the system area's projects as well.
        if (area->isSystem)
            continue;
        if (!chosenAreaIds.contains(area->id))
            items.push_back(placeItem(kAreaPrefix, area->id, area->name, iconForStoredCodePoint(area->icon).text(),
                                      area->color));
        // Runs for a chosen area too, so its projects stay available although the area's own row
        // is gone.
        addProjects(items, area->projects, chosenProjectIds);
    }
    return items;
}

QCoro::Task<> pickFilterLocation(QPointer<Surfaces> surfaces, QPointer<FilterEditorForm> form)
{
    if (!surfaces || !form || !form->container())
        co_return;
    const auto tree = form->container()->read(areasWithProjectsProvider);
    const AreaWithProjectsList *areas = tree.valueOrNull();
    if (!areas)
        co_return;
    QList<ChoiceMenuItem> items = locationPickerItems(*areas, form->chosenAreaIds(), form->chosenProjectIds());
    if (items.isEmpty())
        co_return;
    const std::optional<QString> picked =
        co_await surfaces->showChoiceMenu(std::nullopt, std::move(items), std::nullopt, QStringLiteral("Add a place"));
    // The form may have been destroyed while the menu was open, so it is checked again before use.
    if (!picked || !form)
        co_return;
    // Read again after the wait, so changes made to the form while the menu was open are kept.
    QStringList areaIds = form->chosenAreaIds();
    QStringList projectIds = form->chosenProjectIds();
    // "area:a1" has a five-character prefix, so mid(5) leaves "a1".
    if (picked->startsWith(kAreaPrefix))
        areaIds.push_back(picked->mid(kAreaPrefix.size()));
    else if (picked->startsWith(kProjectPrefix))
        projectIds.push_back(picked->mid(kProjectPrefix.size()));
    form->setLocation(areaIds, projectIds);
}

QList<ChoiceMenuItem> tagPickerItems(std::vector<Tag> tags, const QStringList &chosenTagIds)
{
    // The list is taken by value because it is filtered and sorted in place.
    std::erase_if(tags, [&](const Tag &tag) { return chosenTagIds.contains(tag.id); });
    // The sort is stable, so names that differ only in case, such as "home" and "Home", keep the
    // order they came in.
    std::ranges::stable_sort(tags, [](const Tag &a, const Tag &b) { return a.name.toLower() < b.name.toLower(); });
    QList<ChoiceMenuItem> items;
    for (const Tag &tag : tags)
        items.push_back(ChoiceMenuItem{tag.id, tag.name, materialIconText(0xF353), false, tag.color});
    return items;
}

QCoro::Task<> pickFilterTag(QPointer<Surfaces> surfaces, QPointer<FilterEditorForm> form, std::vector<Tag> tags)
{
    if (!surfaces || !form)
        co_return;
    QList<ChoiceMenuItem> items = tagPickerItems(std::move(tags), form->chosenTagIds());
    if (items.isEmpty())
        co_return;
    const std::optional<QString> picked =
        co_await surfaces->showChoiceMenu(std::nullopt, std::move(items), std::nullopt, QStringLiteral("Tags"));
    if (!picked || !form)
        co_return;
    // A tag row's key is the bare id, so it joins the list without any prefix to strip.
    QStringList tagIds = form->chosenTagIds();
    tagIds.push_back(*picked);
    form->setTags(tagIds);
}

} // namespace quellory
