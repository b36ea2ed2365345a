/*
 * Connects the filter editor, the saved-filter menu and the unsaved-filter flow to a window's
 * surfaces and provider container. Both entry points first ask `live` for the container and do
 * nothing when there is none. They then wrap it in callbacks, with filterEditorServices supplying
 * the editor's pickers and tag names to both, and hand the resulting task to detach. The callbacks
 * can run after the function that made them has returned, so they capture by value.
 */
#include "features/filters/public/filter_flows.h"

#include "features/filters/public/filter_editor_surface.h"
#include "features/filters/filter_menu.h"
#include "features/organisation/public/tag_collections.h"
#include "features/tasks/public/pinned_filters_notifier.h"
#include "features/tasks/public/picker_surfaces.h"
#include "platform/async/detach.h"
#include "platform/router/router.h"
#include "ui/surfaces/surfaces.h"

namespace quellory {

namespace {

// Drops the editor's result, which the menu has no use for, to give the plain task that
// FilterMenuSeams::EditFilter asks for. The parameters are taken by value so that they live in the
// coroutine while the editor is open.
QCoro::Task<> editSavedFilter(QPointer<Surfaces> surfaces, FilterEditorServices services, PinnedFilter filter)
{
    co_await openFilterEditor(surfaces, std::move(services), std::move(filter));
}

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

// Returns a copy, so the caller's filter does not change with the list. A state with an error
// counts as holding no filter here, even if it still carries a value.
std::optional<PinnedFilter> pinnedFilterById(ProviderContainer &providers, const QString &filterId)
{
    const AsyncValue<PinnedFilterList> state = providers.read(pinnedFiltersProvider);
    if (state.hasError() || !state.hasValue())
        return std::nullopt;
    for (const auto &filter : state.value()) {
        if (filter && filter->id == filterId)
            return *filter;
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
        // The picker can answer after the editor has closed, so the answer goes through a
        // QPointer, which turns null with the form. The plain pointer is read only to start the
        // picker.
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
    // The name is looked up at the time of the call, so a renamed tag shows its new name once the
    // list holds it.
    services.tagName = [providers](const QString &tagId) { return listedTagName(providers, tagId); };
    return services;
}

// The saved filter's actions menu (edit, delete) at an anchor, over the window's surfaces.
void openFilterActionsMenu(QPointer<Surfaces> surfaces, const std::function<ProviderContainer *()> &live,
                           const QString &filterId, QRectF anchor, std::function<void()> afterDelete)
{
    ProviderContainer *providers = live();
    const std::optional<PinnedFilter> filter =
        providers ? pinnedFilterById(*providers, filterId) : std::nullopt;
    // No menu opens when the container is missing, the list is unread or failed, or the id is not
    // in it.
    if (!filter)
        return;
    FilterEditorServices editor = filterEditorServices(surfaces, providers);
    // The last callback asks `live` again after a wait, since the container found above may be
    // gone by the time the user has chosen.
    FilterMenuSeams menu = windowFilterMenuSeams(
        surfaces,
        [surfaces, editor](PinnedFilter edited) {
            return editSavedFilter(surfaces, editor, std::move(edited));
        },
        [live] { return live() != nullptr; });
    detach(showFilterActionsMenu(*providers, std::move(menu), *filter, anchor, std::move(afterDelete)),
           QStringLiteral("Sidebar.filterMenu"));
}

// The unsaved filter tried out at "/filters/unsaved", starting in the editor.
void openUnsavedFilterFlow(QPointer<Surfaces> surfaces, const std::function<ProviderContainer *()> &live,
                           const Navigator &navigator, bool focusName)
{
    ProviderContainer *providers = live();
    if (!providers)
        return;
    UnsavedFilterFlowSeams flow;
    flow.container = providers;
    // The router is looked up when the location is asked for, not now; without one the answer is
    // an empty string.
    flow.currentLocation = [navigator] {
        Router *current = navigator.router();
        return current ? current->location() : QString();
    };
    flow.go = navigator.goer();
    flow.push = navigator.pusher();
    // The services are built once and kept in the callback, since the editor may be opened after
    // this function has returned. Passing no filter tells the editor that there is no saved one to
    // start from.
    flow.openEditor = [surfaces, services = filterEditorServices(surfaces, providers)](bool focus,
                                                                                       bool editing) {
        return openFilterEditor(surfaces, services, std::nullopt, FilterEditorScope::all, focus, editing);
    };
    detach(openUnsavedFilterEditor(std::move(flow), {}, focusName), QStringLiteral("FilterEditor"));
}

} // namespace quellory
