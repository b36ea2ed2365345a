#include "features/tasks/public/picker_surfaces.h"

#include "features/organisation/public/project_ranking.h"
#include "features/organisation/public/entity_tags_cache.h"
#include "features/organisation/public/tag_mutations.h"
#include "features/tasks/pickers/location_picker_model.h"
#include "features/tasks/pickers/tag_picker_model.h"
#include "platform/ui/overlay_stack.h"
#include "ui/surfaces/place_choice.h"
#include "ui/surfaces/surfaces.h"

namespace quellory {

namespace {

constexpr double kTagPickerWidth = 296;
constexpr double kTagPickerMaxHeight = 420;
constexpr double kLocationPickerWidth = 280;
constexpr double kLocationPickerMaxHeight = 400;

SurfaceContent contentOf(const char *component, QObject *model)
{
    return {QString::fromLatin1(component), QVariantMap{{QStringLiteral("model"), QVariant::fromValue(model)}}};
}

AnchoredSurfaceOptions pickerOptions(const QString &title, MenuAnchor anchor, double width, double maxHeight)
{
    AnchoredSurfaceOptions options;
    options.title = title;
    options.width = width;
    options.maxHeight = maxHeight;
    options.anchor = anchor;
    return options;
}

} // namespace

namespace {

QCoro::Task<> doneAt(std::function<void(QStringList)> onChange, QStringList tagIds)
{
    onChange(std::move(tagIds));
    co_return;
}

// The picker with `selected` ticked, saving through `save`, until its surface closes.
QCoro::Task<> runTagPicker(QPointer<Surfaces> surfaces, ProviderContainer *container, MenuAnchor anchor,
                           QStringList selected, std::function<QCoro::Task<>(QStringList)> save)
{
    if (!surfaces || !surfaces->stack())
        co_return;
    QPointer<OverlayStack> stack = surfaces->stack();
    auto overlayId = std::make_shared<int>(-1);
    TagPickerModel::Ports ports;
    ports.save = std::move(save);
    ports.create = [container](CreateTagRequest request) {
        return container->notifier(tagMutationsProvider).createTag(std::move(request), true);
    };
    ports.shown = [stack, overlayId] { return stack && stack->isTopmost(*overlayId); };
    QPointer<TagPickerModel> model = new TagPickerModel(*container, std::move(selected), std::move(ports), surfaces);
    SharedFuture<OverlayResult> closing =
        surfaces->showAnchoredSurface(contentOf(kTagPickerComponent, model), SurfaceIntent::pick,
                                      pickerOptions(QStringLiteral("Tags"), anchor, kTagPickerWidth, kTagPickerMaxHeight));
    // The push is synchronous: the new overlay is the topmost one now.
    *overlayId = stack->topId();
    co_await closing.task();
    deleteAfterExit(stack, *overlayId, model.data());
}

} // namespace

QCoro::Task<> showTagPickerSurface(QPointer<Surfaces> surfaces, ProviderContainer *container, MenuAnchor anchor,
                                   QString entityId, TaggableEntityType kind)
{
    const QStringList selected = container->read(cachedEntityTagIdsProvider(TaggedEntity{kind, entityId}));
    co_await runTagPicker(surfaces, container, anchor, selected, [container, kind, entityId](QStringList tagIds) {
        return container->read(setEntityTagsProvider)(kind, entityId, std::move(tagIds));
    });
}

QCoro::Task<> showTagPickerForIds(QPointer<Surfaces> surfaces, ProviderContainer *container, MenuAnchor anchor,
                                  QStringList tagIds, std::function<void(QStringList)> onChange)
{
    co_await runTagPicker(surfaces, container, anchor, std::move(tagIds),
                          [onChange](QStringList ids) { return doneAt(onChange, std::move(ids)); });
}

QCoro::Task<std::optional<TaskLocation>> showLocationPickerSurface(QPointer<Surfaces> surfaces,
                                                                   ProviderContainer *container, MenuAnchor anchor,
                                                                   TaskLocation current, QString taskId)
{
    if (!surfaces || !surfaces->stack())
        co_return std::nullopt;
    QPointer<OverlayStack> stack = surfaces->stack();
    // An item already filed in a project is not ranked.
    std::optional<ProjectRankingRequest> ranking;
    if (!current.projectId && !taskId.isEmpty())
        ranking = ProjectRankingRequest{QStringLiteral("task"), taskId};
    QPointer<LocationPickerModel> model = new LocationPickerModel(*container, current, ranking, surfaces);
    SharedFuture<OverlayResult> closing =
        surfaces->showAnchoredSurface(contentOf(kLocationPickerComponent, model), SurfaceIntent::pick,
                                      pickerOptions(QStringLiteral("Location"), anchor, kLocationPickerWidth, kLocationPickerMaxHeight));
    const auto place = co_await awaitPlaceChoice(stack, stack->topId(), model, closing);
    if (!place)
        co_return std::nullopt;
    co_return TaskLocation{place->areaId, place->projectId};
}

QCoro::Task<> showLocationPickerForSelection(QPointer<Surfaces> surfaces, ProviderContainer *container,
                                             MenuAnchor anchor, QStringList areaIds, QStringList projectIds,
                                             std::function<void(QStringList areaIds, QStringList projectIds)> onChange)
{
    if (!surfaces || !surfaces->stack())
        co_return;
    QPointer<OverlayStack> stack = surfaces->stack();
    const auto report = [onChange](const AreaProjectSelection &selection) {
        onChange(selection.areaIds, selection.projectIds);
    };
    QPointer<LocationPickerModel> model = new LocationPickerModel(
        *container, AreaProjectSelection{std::move(areaIds), std::move(projectIds)}, report, surfaces);
    SharedFuture<OverlayResult> closing = surfaces->showAnchoredSurface(
        contentOf(kLocationPickerComponent, model), SurfaceIntent::pick,
        pickerOptions(QStringLiteral("Areas and projects"), anchor, kLocationPickerWidth, kLocationPickerMaxHeight));
    const int overlayId = stack->topId();
    co_await closing.task();
    deleteAfterExit(stack, overlayId, model.data());
}

std::vector<Override> pickerSurfaceOverrides(QPointer<Surfaces> surfaces)
{
    std::vector<Override> overrides;
    overrides.push_back(showTagPickerProvider.overrideWith([surfaces](Ref &ref) {
        ProviderContainer *container = &ref.container();
        return ShowTagPicker([surfaces, container](MenuAnchor anchor, QString entityId, TaggableEntityType kind) {
            return showTagPickerSurface(surfaces, container, anchor, std::move(entityId), kind);
        });
    }));
    overrides.push_back(showLocationPickerProvider.overrideWith([surfaces](Ref &ref) {
        ProviderContainer *container = &ref.container();
        return ShowLocationPicker([surfaces, container](MenuAnchor anchor, TaskLocation current, QString taskId) {
            return showLocationPickerSurface(surfaces, container, anchor, std::move(current), std::move(taskId));
        });
    }));
    return overrides;
}

} // namespace quellory
