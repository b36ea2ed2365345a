#pragma once

// Files attached in the quick-add composer: uploaded at once, before the item exists, kept per draft
// key (so they survive closing and reopening the composer from the same place) and linked to the
// item when it is created.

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

// The account's attachment limits (GET "/attachments/limits").
struct AttachmentLimits {
    qint64 maxFilesPerItem = 0;
    qint64 maxFileBytes = 0;
    bool operator==(const AttachmentLimits &) const = default;
};

// None until the limits were read; a failed read keeps the last value.
class AttachmentLimitsNotifier final : public Notifier<std::optional<AttachmentLimits>> {
public:
    std::optional<AttachmentLimits> build(Ref &ref) override;
    void setLimits(const AttachmentLimits &limits);
};
extern const NotifierProvider<AttachmentLimitsNotifier> attachmentLimitsProvider;


struct ComposerAttachment {
    QString id;
    QString path; // the picked local file
    ComposerUploadStatus status = ComposerUploadStatus::uploading;
    std::optional<double> progress;     // 0..1 while uploading; none: not known
    std::optional<QString> attachment;  // the stored attachment's id once uploaded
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

// The platform's file picker: one file of any type, no filter, no start folder; none when cancelled.
using PickAttachmentFile = std::function<QCoro::Task<std::optional<QString>>()>;
extern const Provider<PickAttachmentFile> pickAttachmentFileProvider;

// The attachments chip: at the limit, the toast "A task or note can hold <n> files."; otherwise a file
// is picked and uploaded into the draft's list.
QCoro::Task<> openComposerAttachments(LiveContainer container, QString draftKey);
// A failed entry that still holds its file goes back to uploading and is sent again.
QCoro::Task<> retryComposerUpload(LiveContainer container, QString draftKey, QString entryId);

} // namespace quellory
