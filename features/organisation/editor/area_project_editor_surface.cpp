/*
 * Shows the area or project editor on a window's surfaces and hands its outcome back as an
 * awaitable optional. Each call builds a form, shows a surface bound to it, then suspends until
 * that surface closes, whatever closed it. The outcome is read from the form, so the form has to
 * outlast the overlay's closing. Window, stack and form are held weakly, because they can go while
 * the coroutine waits.
 */
#include "features/organisation/public/area_project_editor_surface.h"
#include "platform/ui/overlay_stack.h"

#include "ui/surfaces/surfaces.h"

namespace quellory {

namespace {

const QString kFormProperty = QStringLiteral("form");

SurfaceContent editorContent(AreaProjectEditorForm *form)
{
    return {QString::fromLatin1(kAreaProjectEditorComponent),
            QVariantMap{{kFormProperty, QVariant::fromValue(static_cast<QObject *>(form))}}};
}

AnchoredSurfaceOptions editorOptions(const AreaProjectEditorRequest &request)
{
    AnchoredSurfaceOptions options;
    options.title = editorTitle(request);
    options.width = kAreaProjectEditorWidth;
    options.dialogMaxWidth = kAreaProjectEditorWidth;
    return options;
}

} // namespace

QCoro::Task<std::optional<AreaProjectEditorResult>> showAreaProjectEditor(QPointer<Surfaces> surfaces,
                                                                          AreaProjectEditorRequest request,
                                                                          AreaProjectDraftPort drafts)
{
    if (!surfaces || !surfaces->stack())
        co_return std::nullopt;
    QPointer<OverlayStack> stack = surfaces->stack();
    // The surfaces object is the form's parent, so a window torn down during the wait takes the
    // form with it; the null check after the wait covers that.
    QPointer<AreaProjectEditorForm> form = new AreaProjectEditorForm(request, std::move(drafts), surfaces);
    SurfaceContent content = editorContent(form);
    AnchoredSurfaceOptions options = editorOptions(request);
    SharedFuture<OverlayResult> closing =
        surfaces->showAnchoredSurface(std::move(content), SurfaceIntent::compose, std::move(options));
    // The push is synchronous: the new overlay is the topmost one now.
    const int overlayId = stack->topId();
    // The id is captured by value so that finishing closes this overlay even when another was
    // pushed above it.
    QObject::connect(form, &AreaProjectEditorForm::finished, form, [stack, overlayId] {
        if (stack)
            stack->close(overlayId);
    });
    co_await closing.task();
    // Escape, the barrier or the close button end the surface without the form finishing.
    std::optional<AreaProjectEditorResult> outcome;
    if (form) {
        outcome = form->outcome();
        deleteAfterExit(stack, overlayId, form.data());
    }
    co_return outcome;
}

ShowAreaProjectEditor areaProjectEditorOpener(QPointer<Surfaces> surfaces, AreaProjectDraftPort drafts)
{
    // Each call copies the captured port, so one opener can be used repeatedly.
    return [surfaces, drafts](AreaProjectEditorRequest request) {
        return showAreaProjectEditor(surfaces, std::move(request), drafts);
    };
}

} // namespace quellory
