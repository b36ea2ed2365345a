#pragma once

// The service's "/attachments" endpoints, and the providers through which screens read an item's
// attachments and the account's limits.

#include "features/attachments/public/attachment.h"
#include "core/items/lookups/item_lookups.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class HttpClient;
class RefreshRegistry;
struct PreparedUpload;

// Bytes sent and total bytes of an upload.
using SendProgress = std::function<void(qint64 sent, qint64 total)>;

class AttachmentRepository {
public:
    static constexpr std::chrono::seconds kUploadSendTimeout{120};

    explicit AttachmentRepository(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

    // POST "/attachments", multipart: "file", then "entity_type" and "entity_id" when given. With a
    // key, a repeat of the same upload (resent after a restart) is answered with the first one's
    // attachment instead of making a second.
    QCoro::Task<Attachment> upload(std::optional<QString> entityId, std::optional<QString> entityType,
                                   PreparedUpload file, SendProgress progress = {},
                                   std::optional<QString> idempotencyKey = std::nullopt) const;
    QCoro::Task<std::vector<Attachment>> listForEntity(QString entityType, QString entityId) const;
    // None when the service answers 400, 404 or 405 (it offers no attachments).
    QCoro::Task<std::optional<AttachmentLimits>> fetchLimits() const;
    QCoro::Task<> deleteAttachment(QString attachmentId) const;
    // GET of the download URL as stored, written to `destination`.
    QCoro::Task<> download(Attachment attachment, QString destination) const;

private:
    std::shared_ptr<HttpClient> m_client;
};

// The content type of the "file" part: the prepared MIME type parsed as a media type, else the
// type the file name's extension stands for, else none. Throws FormatError for a type that does
// not parse.
std::optional<QString> uploadContentType(const std::optional<QString> &mimeType, const QString &fileName);

extern const Provider<std::shared_ptr<AttachmentRepository>> attachmentRepositoryProvider;
// One item's attachments in the service's order, keyed by (entity type, entity id).
extern const FutureProviderFamily<std::vector<Attachment>, EntityReference> entityAttachmentsProvider;
// Read once per run; null when the service offers no attachments.
extern const FutureProvider<std::optional<AttachmentLimits>> attachmentLimitsProvider;

// The limits when they are known and not null; none while loading, after a failure or for null.
std::optional<AttachmentLimits> knownAttachmentLimits(ProviderContainer &container);

// The sync service's "attachments" group reloads every item's list.
void registerAttachmentProviders(RefreshRegistry &registry);

} // namespace quellory
