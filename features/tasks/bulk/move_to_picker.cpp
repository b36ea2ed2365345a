/*
 * Builds the rows of the "Move to" picker, keeps them in a model that follows
 * destinationAreasProvider, and shows that model in an anchored surface until a place is chosen or
 * the surface closes. The view knows rows by index only; choose turns an index back into area and
 * project ids. moveToPickerOverride puts this picker behind pickMoveDestinationProvider.
 */
#include "features/tasks/bulk/move_to_picker.h"

#include "core/items/lookups/item_lookups.h"
#include "platform/providers/held_subscription.h"
#include "platform/ui/overlay_stack.h"
#include "ui/surfaces/place_choice.h"
#include "ui/surfaces/surfaces.h"

namespace quellory {

namespace {

constexpr double kMoveToWidth = 320;

} // namespace

std::vector<MoveToRow> moveToRows(const AreaWithProjectsList &areas)
{
    std::vector<MoveToRow> rows;
    // Added whatever the areas are, so the list is never empty; the clamps to size - 1 below
    // depend on that. Its destination has neither area nor project.
    rows.push_back({QStringLiteral("Inbox"), QStringLiteral("inbox"), 0, {}});
    for (const auto &area : withoutSystemAreas(areas)) {
        if (!area)
            continue;
        rows.push_back({area->name, QStringLiteral("area"), 0, {area->id, std::nullopt}});
        for (const auto &project : area->projects) {
            if (!project)
                continue;
            rows.push_back({project->name, QStringLiteral("project"), 1, {area->id, project->id}});
            // A subproject is a destination under its own id, without its parent's: area Home,
            // project Garden and subproject Beds give depths 0, 1 and 2, and Beds answers Home's
            // id with its own.
            for (const auto &sub : project->subprojects) {
                if (sub)
                    rows.push_back({sub->name, QStringLiteral("project"), 2, {area->id, sub->id}});
            }
        }
    }
    return rows;
}

MoveToPickerModel::MoveToPickerModel(ProviderContainer &container, QObject *parent)
    : QObject(parent), m_container(container)
{
    // Listening starts before the first rebuild, so no change can slip in between.
    m_watch = holdSubscription(
        m_container.listen(destinationAreasProvider, [this](const auto &, const auto &) { rebuild(); }));
    rebuild();
}

MoveToPickerModel::~MoveToPickerModel() = default;

void MoveToPickerModel::rebuild()
{
    const auto areas = m_container.read(destinationAreasProvider);
    // While the areas are loading or failed, only the Inbox row is offered.
    m_rows = moveToRows(areas.hasValue() ? areas.value() : AreaWithProjectsList());
    // The highlight is kept by position, not by destination. If it stood at 5 and three rows
    // remain, it moves to 2.
    m_current = std::clamp(m_current, 0, int(m_rows.size()) - 1);
    emit changed();
}

QVariantList MoveToPickerModel::rows() const
{
    QVariantList list;
    for (const MoveToRow &row : m_rows)
        list << QVariantMap{{QStringLiteral("label"), row.label},
                            {QStringLiteral("kind"), row.kind},
                            {QStringLiteral("depth"), row.depth}};
    return list;
}

void MoveToPickerModel::setCurrentIndex(int index)
{
    index = std::clamp(index, 0, int(m_rows.size()) - 1);
    if (index == m_current)
        return;
    m_current = index;
    emit changed();
}

void MoveToPickerModel::moveHighlight(int step)
{
    const int count = int(m_rows.size());
    // Wraps at both ends. The remainder keeps the sign in C++, hence the added count: with four
    // rows, step -1 from row 0 gives -1, then 3.
    if (count > 0)
        setCurrentIndex(((m_current + step) % count + count) % count);
}

void MoveToPickerModel::choose(int index)
{
    // An index outside the rows is ignored and not clamped, since clamping would choose a place
    // nobody pointed at.
    if (index < 0 || index >= int(m_rows.size()))
        return;
    const MoveDestination &destination = m_rows[std::size_t(index)].destination;
    // A missing id travels as an empty string, so Inbox is sent as two empty strings.
    emit chosen(destination.areaId.value_or(QString()), destination.projectId.value_or(QString()));
}

QCoro::Task<std::optional<MoveDestination>> showMoveToPicker(QPointer<Surfaces> surfaces,
                                                             ProviderContainer *container, MenuAnchor anchor)
{
    if (!surfaces || !surfaces->stack())
        co_return std::nullopt;
    QPointer<OverlayStack> stack = surfaces->stack();
    // The model is a QObject child of surfaces and is destroyed with it; the QPointer then turns
    // null during the wait instead of dangling.
    QPointer<MoveToPickerModel> model = new MoveToPickerModel(*container, surfaces);
    AnchoredSurfaceOptions options;
    options.title = QStringLiteral("Move to");
    options.width = kMoveToWidth;
    if (anchor)
        options.anchor = *anchor;
    SharedFuture<OverlayResult> closing = surfaces->showAnchoredSurface(
        {QString::fromLatin1(kMoveToPickerComponent), QVariantMap{{QStringLiteral("model"), QVariant::fromValue(model.data())}}},
        SurfaceIntent::pick, options);
    const auto place = co_await awaitPlaceChoice(stack, stack->topId(), model, closing);
    if (!place)
        co_return std::nullopt;
    co_return MoveDestination{place->areaId, place->projectId};
}

Override moveToPickerOverride(QPointer<Surfaces> surfaces)
{
    return pickMoveDestinationProvider.overrideWith([surfaces](Ref &ref) {
        // The returned function outlives this call, so it keeps the container's address and not
        // the ref parameter.
        ProviderContainer *container = &ref.container();
        return PickMoveDestination([surfaces, container](MenuAnchor anchor, std::set<QString>) {
            return showMoveToPicker(surfaces, container, anchor);
        });
    });
}

} // namespace quellory
