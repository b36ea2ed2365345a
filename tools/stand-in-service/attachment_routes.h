#pragma once

#include "tools/stand-in-service/stand_in_service.h"

#include <nlohmann/json.hpp>

#include <map>
#include <utility>

namespace quellory {

using Json = nlohmann::ordered_json;
class AccountStore;

// Attached files of tasks and notes, and files uploaded before the item they belong to exists:
//   GET  /attachments/limits → {"max_per_entity", "allowed_extensions", "unclaimed_ttl_hours"}
//   POST /attachments (multipart/form-data: "file", optional "entity_type" and "entity_id") → 201 the
//        attachment {"id", "filename", "original_filename", "mime_type", "size_bytes", "width",
//        "height" (pixels of an image, else null), "created_at", "download_url"}; 400 without a file
//        part, 413 above the size limit.
//   GET  /attachments/entity/:type/:id → the item's attachments, oldest first.
//   DELETE /attachments/:id → 204; 404 when it is not the user's.
//   GET  /attachments/:id/download → the uploaded bytes with their content type, for the user who
//        uploaded them; 404 for anyone else. The files live as long as the service.
class AttachmentRoutes final : public EndpointFamily {
public:
    static constexpr int kMaxFilesPerItem = 10;
    static constexpr qint64 kMaxFileBytes = 25 * 1024 * 1024;

    explicit AttachmentRoutes(AccountStore &accounts) : m_accounts(accounts) {}
    void registerRoutes(ServiceRouter &router) override;

private:
    struct StoredFile {
        QByteArray contentType;
        QByteArray bytes;
        QString entityType;
        QString entityId;
        Json record;
        qint64 order = 0;
    };

    AccountStore &m_accounts;
    // By (user id, attachment id).
    std::map<std::pair<QString, QString>, StoredFile> m_files;
    qint64 m_uploads = 0;
};

} // namespace quellory
