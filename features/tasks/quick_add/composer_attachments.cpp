/*
 * Keeps the files picked for a draft in one map held by a provider, and carries each of them
 * through checking, upload, failure and retry. Opening a pick appends an entry and then runs the
 * upload coroutine on it; a retry resets the failed entry and runs the same coroutine again.
 * Entries are found by draft key and entry id, never by position, because the list can change
 * while a coroutine is suspended. Every change copies the map, edits the copy and sets it back.
 * After each await the container is fetched again from the live handle, since it may have gone in
 * the meantime.
 */
#include "features/tasks/quick_add/composer_attachments.h"

#include "core/api/api_error.h"
#include "features/attachments/public/attachment_repository.h"
#include "features/attachments/public/attachment_upload.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/api/error_presentation.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "platform/async/detach.h"
#include "platform/http/http_client.h"
#include "platform/http/response_limits.h"
#include "platform/providers/seams.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <QUuid>

namespace quellory {

namespace {

// Applies the change to a copy of the whole map and sets it back without suspending in between, so
// no coroutine can interleave its own update. An id that is no longer listed changes no entry.
// Indexing adds an empty list for an unknown draft key, which readers treat like a missing one.
void updateEntry(ProviderContainer &container, const QString &draftKey, const QString &entryId,
                 const std::function<void(ComposerAttachment &)> &change)
{
    auto &state = container.notifier(composerAttachmentsProvider);
    ComposerAttachments next = state.get();
    for (ComposerAttachment &entry : next[draftKey])
        if (entry.id == entryId)
            change(entry);
    state.set(std::move(next));
}

// Returns a copy, so the caller can go on using it across an await while the stored list changes.
std::optional<ComposerAttachment> entryOf(ProviderContainer &container, const QString &draftKey,
                                          const QString &entryId)
{
    for (const ComposerAttachment &entry : composerAttachmentsOf(container, draftKey))
        if (entry.id == entryId)
            return entry;
    return std::nullopt;
}

// Clearing the stored attachment here, as the retry does too, keeps the rule that only uploaded
// entries carry one; uploadedAttachmentIds and dropAttachedEntries test just that field and not
// the status.
void markFailed(ProviderContainer &container, const QString &draftKey, const QString &entryId,
                const std::exception_ptr &failure, bool retryable)
{
    const QString message = toUserFacingError(failure).message;
    updateEntry(container, draftKey, entryId, [message, retryable](ComposerAttachment &changed) {
        changed.status = ComposerUploadStatus::failed;
        changed.progress.reset();
        changed.attachment.reset();
        changed.error = message;
        changed.retryable = retryable;
    });
}

// Checks and sends the entry's file; the entry ends uploaded or failed. Updates for an entry that
// was removed meanwhile find nothing to change.
QCoro::Task<> uploadEntry(LiveContainer live, QString draftKey, QString entryId)
{
    ProviderContainer *container = live.get();
    if (!container)
        co_return;
    const std::optional<ComposerAttachment> entry = entryOf(*container, draftKey, entryId);
    if (!entry)
        co_return;
    PreparedUpload prepared;
    try {
        // The checks run before anything is sent, and an exception from them is how a file is
        // refused. Sending the same file again would meet the same checks, so the entry is marked
        // as not retryable.
        const PickedFile file = PickedFile::fromPath(entry->path);
        checkAttachmentType(file, knownAttachmentLimits(*container));
        prepared = checkAttachmentSize(file);
    } catch (...) {
        markFailed(*container, draftKey, entryId, std::current_exception(), false);
        co_return;
    }
    // The callback owns copies of its keys and asks for the container on every call, so it holds
    // no raw pointer that could outlive the container.
    const UploadProgress progress = [live, draftKey, entryId](std::optional<double> fraction) {
        if (ProviderContainer *still = live.get())
            updateEntry(*still, draftKey, entryId, [fraction](ComposerAttachment &changed) {
                changed.status = ComposerUploadStatus::uploading;
                changed.progress = fraction;
            });
    };
    try {
        const Attachment uploaded = co_await container->read(attachmentProvider)->upload(
            std::move(prepared), std::nullopt, std::nullopt, progress);
        container = live.get();
        if (!container)
            co_return;
        // Status and stored attachment change in a single update, so no reader sees an uploaded
        // entry without its attachment.
        updateEntry(*container, draftKey, entryId, [uploaded](ComposerAttachment &changed) {
            changed.status = ComposerUploadStatus::uploaded;
            changed.progress.reset();
            changed.attachment = uploaded;
            changed.error.reset();
            changed.retryable = false;
        });
    } catch (...) {
        // The failure may arrive after a suspension, so the earlier pointer cannot be reused.
        // Unlike a refused file, a failed upload may be retried.
        if ((container = live.get()))
            markFailed(*container, draftKey, entryId, std::current_exception(), true);
    }
}

} // namespace

QString ComposerAttachment::displayName() const
{
    // For "a/b.txt" the slash is at 1 and the name is "b.txt"; a path ending in "/" gives an empty
    // name.
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

const StateProvider<ComposerAttachments>
    composerAttachmentsProvider(QStringLiteral("composerAttachmentsProvider"),
                                [](Ref &) { return ComposerAttachments(); }, KeepAlive::yes);


std::vector<ComposerAttachment> composerAttachmentsOf(ProviderContainer &container, const QString &draftKey)
{
    const ComposerAttachments all = container.read(composerAttachmentsProvider);
    // Looks the key up instead of indexing, so an unknown draft reads as an empty list.
    const auto found = all.find(draftKey);
    return found == all.end() ? std::vector<ComposerAttachment>() : found->second;
}

// False for an empty list. A failed entry counts as pending until it is retried successfully or
// removed.
bool hasPendingUploads(const std::vector<ComposerAttachment> &entries)
{
    return std::any_of(entries.begin(), entries.end(), [](const ComposerAttachment &entry) {
        return entry.status != ComposerUploadStatus::uploaded;
    });
}

std::optional<QStringList> uploadedAttachmentIds(const std::vector<ComposerAttachment> &entries)
{
    // Stored ids a, a, b give a, b.
    QStringList ids;
    for (const ComposerAttachment &entry : entries)
        if (entry.attachment && !ids.contains(entry.attachment->id))
            ids.append(entry.attachment->id);
    return ids.isEmpty() ? std::nullopt : std::optional<QStringList>(ids);
}

// An upload still running for the entry is not stopped here; its later updates simply match no id.
void removeComposerAttachment(ProviderContainer &container, const QString &draftKey, const QString &entryId)
{
    auto &state = container.notifier(composerAttachmentsProvider);
    ComposerAttachments next = state.get();
    std::erase_if(next[draftKey], [&entryId](const ComposerAttachment &entry) { return entry.id == entryId; });
    state.set(std::move(next));
}

void dropAttachedEntries(ProviderContainer &container, const QString &draftKey, const QStringList &ids)
{
    auto &state = container.notifier(composerAttachmentsProvider);
    ComposerAttachments next = state.get();
    // Entries still uploading or failed have no stored attachment and stay in the draft.
    std::erase_if(next[draftKey], [&ids](const ComposerAttachment &entry) {
        return entry.attachment && ids.contains(entry.attachment->id);
    });
    state.set(std::move(next));
}

QCoro::Task<> openComposerAttachments(LiveContainer live, QString draftKey)
{
    ProviderContainer *container = live.get();
    if (!container)
        co_return;
    const std::optional<AttachmentLimits> limits = knownAttachmentLimits(*container);
    // With a limit of 10, nine entries still open the picker and ten show the toast. When the
    // limits are not known, this check is skipped.
    if (limits && qint64(composerAttachmentsOf(*container, draftKey).size()) >= limits->maxPerEntity) {
        showErrorToast(container->notifier(toastControllerProvider),
                       QStringLiteral("A task or note can hold %1 files.").arg(limits->maxPerEntity));
        co_return;
    }
    // The picker is kept in this coroutine's frame, so it stays alive while it is awaited.
    const auto pick = container->read(pickAttachmentFileProvider);
    std::optional<QString> path;
    try {
        path = co_await pick();
    } catch (...) {
        if (ProviderContainer *still = live.get())
            showFailureToast(still->notifier(toastControllerProvider), std::current_exception());
        co_return;
    }
    container = live.get();
    // A cancelled pick ends quietly, without a toast or an entry.
    if (!path || path->isEmpty() || !container)
        co_return;
    ComposerAttachment entry;
    // A fresh id per pick lets the same file be listed twice and each entry be updated separately.
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.path = *path;
    auto &state = container->notifier(composerAttachmentsProvider);
    ComposerAttachments next = state.get();
    // The entry must be in the stored list before uploadEntry starts, because that looks it up by
    // id and returns at once when it finds none.
    next[draftKey].push_back(entry);
    state.set(std::move(next));
    co_await uploadEntry(live, draftKey, entry.id);
}

QCoro::Task<> retryComposerUpload(LiveContainer live, QString draftKey, QString entryId)
{
    ProviderContainer *container = live.get();
    if (!container)
        co_return;
    const std::optional<ComposerAttachment> entry = entryOf(*container, draftKey, entryId);
    if (!entry || !entry->retryable || entry->path.isEmpty())
        co_return;
    // Clearing the retryable flag before the first suspension makes a second retry of the same
    // entry return early while this one runs.
    updateEntry(*container, draftKey, entryId, [](ComposerAttachment &changed) {
        changed.status = ComposerUploadStatus::uploading;
        changed.progress.reset();
        changed.attachment.reset();
        changed.error.reset();
        changed.retryable = false;
    });
    co_await uploadEntry(live, draftKey, entryId);
}

} // namespace quellory
