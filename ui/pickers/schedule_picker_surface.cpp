/*
 * Opens the schedule picker and keeps its model alive for as long as the panel is shown. The
 * state's callbacks are gathered into ports, the model built on them goes to the surface as its
 * content, and the coroutine then waits for the overlay to close before handing the model to
 * deleteAfterExit.
 */
#include "ui/pickers/schedule_picker_surface.h"
#include "platform/ui/overlay_stack.h"

#include "ui/pickers/picker_dialogs.h"
#include "ui/surfaces/surfaces.h"

namespace quellory {

QCoro::Task<> showSchedulePicker(QPointer<Surfaces> surfaces, std::optional<AnchorRect> anchor,
                                 ScheduleInputs inputs, std::function<void(const ScheduleSelection &)> report,
                                 ScheduleState::DefaultReminders defaultReminders)
{
    if (!surfaces || !surfaces->stack())
        co_return;
    QPointer<OverlayStack> stack = surfaces->stack();
    // The close port is built before the overlay exists, so it shares this cell and reads the id
    // at call time, after the push has filled it in.
    auto overlayId = std::make_shared<int>(0);
    SchedulePickerPorts ports;
    ports.report = std::move(report);
    ports.defaultReminders = std::move(defaultReminders);
    ports.pickTime = [surfaces](QTime initial) { return showTimeDialog(surfaces, initial); };
    ports.pickDate = [surfaces](DateDialogRange range) { return showDateDialog(surfaces, range); };
    ports.close = [stack, overlayId] {
        if (stack)
            stack->close(*overlayId);
    };
    QPointer<SchedulePickerModel> model = new SchedulePickerModel(inputs, std::move(ports), surfaces);
    SurfaceOptions options;
    options.width = kSchedulePickerWidth;
    options.maxHeight = kSchedulePickerMaxHeight;
    options.anchor = anchor;
    SharedFuture<OverlayResult> closing = surfaces->showSurface(
        SurfaceContent{QString::fromLatin1(kSchedulePickerComponent),
                       QVariantMap{{QStringLiteral("model"), QVariant::fromValue(static_cast<QObject *>(model.data()))}}},
        SurfaceIntent::pick, options);
    // The push is synchronous: the new overlay is the topmost one now.
    *overlayId = stack->topId();
    co_await closing.task();
    deleteAfterExit(stack, *overlayId, model.data());
}

} // namespace quellory
