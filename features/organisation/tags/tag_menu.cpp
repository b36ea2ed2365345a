/*
 * Builds and runs the menu of a tag row, and deletes a tag with an offer to undo it.
 * showTagRowMenu looks up the tag, waits for a choice and passes it to the editor, the router or
 * deleteTagWithUndo. The container is held as a plain pointer across these waits, so it must
 * outlive them.
 */
#include "features/organisation/tags/tag_menu.h"

#include "features/organisation/public/tag_collections.h"
#include "features/organisation/public/tag_mutations.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

constexpr auto kUndoDuration = std::chrono::seconds(6);

// A separate coroutine, not a coroutine lambda, so the id lives in its own frame and does not
// depend on the toast's callback staying alive. It also drops the restored tag, as the callback
// has no use for it.
QCoro::Task<> restoreDeletedTag(ProviderContainer *container, QString id)
{
    co_await container->notifier(tagMutationsProvider).restoreTag(std::move(id));
}

} // namespace

QList<ChoiceMenuItem> tagRowMenuEntries(bool renames)
{
    QList<ChoiceMenuItem> entries;
    if (renames)
        entries.push_back({QString::fromLatin1(kTagMenuEdit), QStringLiteral("Rename…"), QString(), false, std::nullopt});
    entries.push_back({QString::fromLatin1(kTagMenuManage), QStringLiteral("Manage tags"), QString(), false, std::nullopt});
    entries.push_back({QString::fromLatin1(kTagMenuDelete), QStringLiteral("Delete"), QString(), true, std::nullopt});
    return entries;
}

QString deletedTagMessage(const QString &name)
{
    return QStringLiteral("Deleted \"") + name + QLatin1Char('"');
}

QCoro::Task<bool> deleteTagWithUndo(ProviderContainer *container, std::function<bool()> mounted, Tag tag)
{
    // Read before the wait: the toast controller lives as long as the container.
    ToastController *toasts = &container->notifier(toastControllerProvider);
    std::exception_ptr failure;
    try {
        co_await container->notifier(tagMutationsProvider).deleteTag(tag.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // An empty `mounted` counts as still shown.
        if (!mounted || mounted())
            showFailureToast(*toasts, failure);
        co_return false;
    }
    // `mounted` is not asked here: a successful delete takes the row away, and Undo must still be
    // offered then.
    toasts->showUndo(
        deletedTagMessage(tag.name), [container, id = tag.id] { return restoreDeletedTag(container, id); },
        ToastTone::destructive, kUndoDuration);
    co_return true;
}

QCoro::Task<> showTagRowMenu(ProviderContainer *container, TagMenuSeams seams, QString tagId, QRectF anchor)
{
    const std::optional<Tag> tag = container->notifier(tagsProvider).findTag(tagId);
    if (!tag || !seams.showMenu)
        co_return;
    if (seams.haptic)
        seams.haptic();
    // The same test of openEditor decides whether "Rename…" is in the menu.
    const std::optional<QString> chosen = co_await seams.showMenu(anchor, tagRowMenuEntries(bool(seams.openEditor)));
    const bool shown = !seams.mounted || seams.mounted();
    // The tag is looked up a second time because it may have left the list while the menu was
    // open.
    if (!chosen || !shown || !container->notifier(tagsProvider).findTag(tagId))
        co_return;
    if (*chosen == QLatin1String(kTagMenuEdit) && seams.openEditor) {
        co_await seams.openEditor(*tag);
    } else if (*chosen == QLatin1String(kTagMenuManage)) {
        if (seams.go)
            seams.go(QStringLiteral("/tags"));
    } else if (*chosen == QLatin1String(kTagMenuDelete)) {
        co_await deleteTagWithUndo(container, seams.mounted, *tag);
    }
}

} // namespace quellory
