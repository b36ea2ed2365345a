/*
 * Shows the attachments sheet for one item and holds its panel model while the sheet is open. The
 * coroutine creates the model, hands it to the surface, waits for the sheet's result and then
 * passes the model on for deletion.
 */
#include "features/attachments/public/attachments_sheet.h"

#include "features/attachments/attachments_panel_model.h"
#include "platform/ui/overlay_stack.h"
#include "ui/surfaces/surfaces.h"

namespace quellory {

QCoro::Task<> showAttachmentsSheetOn(QPointer<Surfaces> surfaces, ProviderContainer *providers, QString entityType,
                                     QString entityId, bool editable)
{
    if (!surfaces || !surfaces->stack())
        co_return;
    QPointer<OverlayStack> stack = surfaces->stack();
    QPointer<AttachmentsPanelModel> model =
        new AttachmentsPanelModel(*providers, std::move(entityType), std::move(entityId), surfaces.data(), surfaces.data());
    // The sheet's QML is the notes' one; it shows any item's panel model.
    SharedFuture<OverlayResult> closing =
        surfaces->showSurface({QStringLiteral("NoteAttachmentsSheet"),
                               QVariantMap{{QStringLiteral("model"), QVariant::fromValue<QObject *>(model)},
                                           {QStringLiteral("editable"), editable}}},
                              SurfaceIntent::read);
    // Read before the first suspension, while the sheet just shown is on top; after the wait
    // another overlay may be there.
    const int overlayId = stack->topId();
    co_await closing.task();
    if (model)
        deleteAfterExit(stack, overlayId, model.data());
}

} // namespace quellory
