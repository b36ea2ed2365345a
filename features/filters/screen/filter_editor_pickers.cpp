#include "features/filters/screen/filter_editor_pickers.h"

#include "features/filters/filter_editor_form.h"
#include "features/organisation/tags/tag_collections.h"
#include "features/tasks/pickers/picker_surfaces.h"
#include "platform/async/detach.h"
#include "ui/surfaces/surfaces.h"

namespace quellory {

namespace {

// The tags the sidebar lists; none while they are not read.
std::vector<Tag> listedTags(ProviderContainer *providers)
{
    return tagValues(providers->read(tagsProvider));
}

// The name of a listed tag; none for one the list does not hold (deleted, or not read yet).
std::optional<QString> listedTagName(ProviderContainer *providers, const QString &tagId)
{
    for (const Tag &tag : listedTags(providers)) {
        if (tag.id == tagId)
            return tag.name;
    }
    return std::nullopt;
}

} // namespace

// Places are picked in the location picker's pick-many mode, tags in the tag picker.
FilterEditorServices filterEditorServices(QPointer<Surfaces> surfaces, ProviderContainer *providers)
{
    FilterEditorServices services;
    services.container = providers;
    services.pickLocation = [surfaces, providers](FilterEditorForm *form) {
        const QPointer<FilterEditorForm> editing(form);
        const auto apply = [editing](QStringList areaIds, QStringList projectIds) {
            if (editing)
                editing->setLocation(areaIds, projectIds);
        };
        detach(showLocationPickerForSelection(surfaces, providers, std::nullopt, form->chosenAreaIds(),
                                              form->chosenProjectIds(), apply),
               QStringLiteral("FilterEditor.pickLocation"));
    };
    // The tag picker, which can also make a tag from its search text.
    services.pickTags = [surfaces, providers](FilterEditorForm *form) {
        const QPointer<FilterEditorForm> editing(form);
        const auto apply = [editing](QStringList tagIds) {
            if (editing)
                editing->setTags(tagIds);
        };
        detach(showTagPickerForIds(surfaces, providers, std::nullopt, form->chosenTagIds(), apply),
               QStringLiteral("FilterEditor.pickTag"));
    };
    services.tagName = [providers](const QString &tagId) { return listedTagName(providers, tagId); };
    return services;
}

} // namespace quellory
