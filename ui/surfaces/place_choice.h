#pragma once

// The answer of a picker surface that names a place: its area and its project, each none when the
// model's choice left it empty.

#include "platform/ui/overlay_stack.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

namespace quellory {

struct PlaceChoice {
    std::optional<QString> areaId;
    std::optional<QString> projectId;
};

// Closes the surface `overlayId` with the place the model's `chosen(areaId, projectId)` signal names,
// and answers that place once the surface is closed (none when it closed any other way). The model
// goes with the surface.
template <typename Model>
QCoro::Task<std::optional<PlaceChoice>> awaitPlaceChoice(QPointer<OverlayStack> stack, int overlayId,
                                                        QPointer<Model> model, SharedFuture<OverlayResult> closing)
{
    QObject::connect(model, &Model::chosen, model, [stack, overlayId](const QString &areaId, const QString &projectId) {
        if (stack)
            stack->close(overlayId, QVariant(QStringList{areaId, projectId}));
    });
    const OverlayResult result = co_await closing.task();
    deleteAfterExit(stack, overlayId, model.data());
    if (!result || !result->canConvert<QStringList>())
        co_return std::nullopt;
    const QStringList ids = result->toStringList();
    if (ids.size() != 2)
        co_return std::nullopt;
    const auto idOrNone = [](const QString &id) { return id.isEmpty() ? std::nullopt : std::optional<QString>(id); };
    co_return PlaceChoice{idOrNone(ids[0]), idOrNone(ids[1])};
}

} // namespace quellory
