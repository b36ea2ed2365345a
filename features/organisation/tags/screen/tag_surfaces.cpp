/*
 * Runs the tag forms as modal dialogs and hands their results back as coroutine values. Each show
 * function creates a form under the surfaces, lets runDialog() open the overlay and wait for it to
 * close, then reads the result from the form and passes the form to deleteAfterExit(). The
 * overlay's id travels in a shared int, because the form needs it before the overlay exists.
 */
#include "features/organisation/tags/screen/tag_surfaces.h"

#include "features/organisation/tags/screen/merge_tag_form.h"
#include "features/organisation/tags/screen/tag_editor_form.h"
#include "platform/ui/overlay_stack.h"
#include "ui/surfaces/surfaces.h"

namespace quellory {

namespace {

SurfaceContent contentOf(const char *component, QObject *form)
{
    return {QString::fromLatin1(component), QVariantMap{{QStringLiteral("form"), QVariant::fromValue(form)}}};
}

// Whether the overlay is still open and the topmost one.
std::function<bool()> topmost(QPointer<OverlayStack> stack, std::shared_ptr<int> overlayId)
{
    // The id is read through the shared pointer at call time, so the form sees the value
    // runDialog() writes later.
    return [stack, overlayId] { return stack && stack->topId() == *overlayId; };
}

// Opens the form in a modal dialog; the form's finished() closes it. Answers once it has closed.
template <typename Form> QCoro::Task<> runDialog(QPointer<Surfaces> surfaces, const char *component, QPointer<Form> form,
                                                 std::shared_ptr<int> overlayId)
{
    // The callers have checked surfaces and its stack; nothing suspends between their check and
    // this line.
    QPointer<OverlayStack> stack = surfaces->stack();
    SharedFuture<OverlayResult> closing = surfaces->showAppDialog(contentOf(component, form));
    // The push is synchronous: the new overlay is the topmost one now.
    *overlayId = stack->topId();
    // The form is the context object, so the connection ends with it. The id is copied so that
    // this overlay is closed even when another has come on top.
    QObject::connect(form, &Form::finished, form, [stack, id = *overlayId] {
        if (stack)
            stack->close(id);
    });
    co_await closing.task();
}

} // namespace

QCoro::Task<std::optional<Tag>> showTagEditor(QPointer<Surfaces> surfaces, ProviderContainer *container,
                                              std::optional<Tag> tag)
{
    if (!surfaces || !surfaces->stack())
        co_return std::nullopt;
    QPointer<OverlayStack> stack = surfaces->stack();
    auto overlayId = std::make_shared<int>(-1);
    QPointer<TagEditorForm> form = new TagEditorForm(*container, std::move(tag), topmost(stack, overlayId), surfaces);
    co_await runDialog<TagEditorForm>(surfaces, kTagEditorComponent, form, overlayId);
    std::optional<Tag> created;
    // The form is a child of surfaces and can be gone after the wait; the answer is then none, as
    // for a cancel.
    if (form) {
        created = form->created();
        deleteAfterExit(stack, *overlayId, form.data());
    }
    co_return created;
}

QCoro::Task<bool> showMergeTagDialog(QPointer<Surfaces> surfaces, ProviderContainer *container, Tag source)
{
    if (!surfaces || !surfaces->stack())
        co_return false;
    QPointer<OverlayStack> stack = surfaces->stack();
    auto overlayId = std::make_shared<int>(-1);
    QPointer<MergeTagForm> form = new MergeTagForm(*container, std::move(source), topmost(stack, overlayId), surfaces);
    co_await runDialog<MergeTagForm>(surfaces, kMergeTagDialogComponent, form, overlayId);
    bool merged = false;
    if (form) {
        merged = form->merged();
        deleteAfterExit(stack, *overlayId, form.data());
    }
    co_return merged;
}

} // namespace quellory
