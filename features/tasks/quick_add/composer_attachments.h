#pragma once

// Files attached in the quick-add composer: uploaded at once, before the item exists, kept per draft
// key (so they survive closing and reopening the composer from the same place) and linked to the
// item when it is created.

#include "features/attachments/public/attachment.h"
#include "features/attachments/public/attachment_picker.h"
#include "features/tasks/quick_add/quick_add_create.h"
#include "core/types/enums.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace quellory {

struct ComposerAttachment {
    QString id;
    QString path; // the picked local file
    ComposerUploadStatus status = ComposerUploadStatus::uploading;
    std::optional<double> progress;     // 0..1 while uploading; none: not known
    std::optional<Attachment> attachment; // the stored attachment once uploaded
    std::optional<QString> error;       // the user message of a failed upload
    bool retryable = false;

    // The last segment of the path after the final "/", or the whole path.
    QString displayName() const;
    bool operator==(const ComposerAttachment &) const = default;
};

// Draft key → the draft's entries in the order they were picked.
using ComposerAttachments = std::map<QString, std::vector<ComposerAttachment>>;
extern const StateProvider<ComposerAttachments> composerAttachmentsProvider;

std::vector<ComposerAttachment> composerAttachmentsOf(ProviderContainer &container, const QString &draftKey);
// Any entry not uploaded yet (uploading or failed).
bool hasPendingUploads(const std::vector<ComposerAttachment> &entries);
// The distinct stored ids of the uploaded entries, in entry order; none when there are none.
std::optional<QStringList> uploadedAttachmentIds(const std::vector<ComposerAttachment> &entries);
void removeComposerAttachment(ProviderContainer &container, const QString &draftKey, const QString &entryId);
// Drops the entries whose stored attachment is among `ids` (they now belong to the created item).
void dropAttachedEntries(ProviderContainer &container, const QString &draftKey, const QStringList &ids);

// The attachments chip: at the account's per-item limit (entries of every state count), the toast
// "A task or note can hold <n> files."; otherwise a file is picked, checked by type and size, and
// uploaded into the draft's list without an item. A refused file fails without "Retry".
QCoro::Task<> openComposerAttachments(LiveContainer container, QString draftKey);
// A failed entry that may be retried goes back to uploading and is checked and sent again.
QCoro::Task<> retryComposerUpload(LiveContainer container, QString draftKey, QString entryId);

} // namespace quellory
