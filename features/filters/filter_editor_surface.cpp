/*
 * Shows the saved-filter editor as an overlay, waits for it to close and turns its result into
 * navigation. openFilterEditor creates the form, puts it on the overlay stack and returns the
 * form's outcome. openUnsavedFilterEditor opens an editor through its seams; the result and
 * whether the unsaved page is current decide if it calls onDone, changes route or drops the
 * new-filter draft.
 */
#include "features/filters/public/filter_editor_surface.h"
#include "platform/ui/overlay_stack.h"
#include "platform/router/route_location.h"

#include "ui/surfaces/surfaces.h"

namespace quellory {

namespace {

SurfaceContent editorContent(FilterEditorForm *form)
{
    return {QString::fromLatin1(kSavedFilterEditorComponent),
            QVariantMap{{QStringLiteral("form"), QVariant::fromValue(static_cast<QObject *>(form))}}};
}

} // namespace

QString filterRoutePath(const QString &id)
{
    return itemRoutePath(u"/filters", id);
}

QCoro::Task<std::optional<FilterEditorResult>> openFilterEditor(QPointer<Surfaces> surfaces,
                                                                FilterEditorServices services,
                                                                std::optional<PinnedFilter> filter,
                                                                FilterEditorScope scope, bool focusName,
                                                                bool editingUnsaved)
{
    if (!surfaces || !surfaces->stack())
        co_return std::nullopt;
    QPointer<OverlayStack> stack = surfaces->stack();
    // Owned by surfaces, so the form can be gone after the wait; the QPointer is null then and the
    // result stays empty.
    QPointer<FilterEditorForm> form = new FilterEditorForm(std::move(services), std::move(filter), scope,
                                                           focusName, editingUnsaved, surfaces);
    AnchoredSurfaceOptions options;
    options.title = form->title();
    options.width = kSavedFilterEditorWidth;
    options.dialogMaxWidth = kSavedFilterEditorWidth;
    SharedFuture<OverlayResult> closing =
        surfaces->showAnchoredSurface(editorContent(form), SurfaceIntent::compose, std::move(options));
    // The push is synchronous: the new overlay is the topmost one now.
    const int overlayId = stack->topId();
    // The remembered id still names this overlay when another has been opened above it. With the
    // form as context, the connection ends with the form.
    QObject::connect(form, &FilterEditorForm::finished, form, [stack, overlayId] {
        if (stack)
            stack->close(overlayId);
    });
    co_await closing.task();
    std::optional<FilterEditorResult> outcome;
    if (form) {
        // Read before the form is handed over for deletion.
        outcome = form->outcome();
        deleteAfterExit(stack, overlayId, form.data());
    }
    co_return outcome;
}

QCoro::Task<> openUnsavedFilterEditor(UnsavedFilterFlowSeams seams, std::function<void()> onDone,
                                      bool focusName)
{
    if (!seams.openEditor)
        co_return;
    // Both flags are taken before the wait, because the route and the draft can change while the
    // editor is open.
    const bool onUnsavedPage = seams.currentLocation && seams.currentLocation() == kUnsavedFilterRoute;
    const bool hasDraft =
        seams.container && seams.container->read(filterDraftsProvider).contains(std::nullopt);
    QCoro::Task<std::optional<FilterEditorResult>> editing =
        seams.openEditor(focusName, onUnsavedPage && hasDraft);
    const std::optional<FilterEditorResult> result = co_await std::move(editing);
    if (!result)
        co_return;
    if (const auto *saved = std::get_if<FilterSaved>(&*result)) {
        // Saved from another page: no navigation and no onDone, only the draft goes.
        if (!onUnsavedPage) {
            if (seams.container)
                removeNewFilterDraft(*seams.container);
            co_return;
        }
        if (onDone)
            onDone();
        // Leaving the unsaved page discards its draft.
        if (seams.go)
            seams.go(filterRoutePath(saved->filter.id));
        // The page's keeper discards the draft on leaving too; a page that does not watch it yet
        // must not keep the saved filter's draft around.
        if (seams.container)
            removeNewFilterDraft(*seams.container);
        co_return;
    }
    // For an outcome other than a save the draft is kept here, since the unsaved page may still
    // need it.
    if (onDone)
        onDone();
    if (!onUnsavedPage && seams.push)
        seams.push(kUnsavedFilterRoute);
}

} // namespace quellory
