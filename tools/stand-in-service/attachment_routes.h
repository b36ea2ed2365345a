#pragma once

#include "tools/stand-in-service/stand_in_service.h"
#include "tools/stand-in-service/stored_documents.h"

#include <nlohmann/json.hpp>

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
//   GET  /attachments/:id/download → the uploaded bytes with their content type and an "ETag" (a hash
//        of the bytes), for the user who uploaded them; 304 without a body when "If-None-Match" names
//        that tag; 404 for anyone else. "Cache-Control" is sent when a test set it. The files are kept
//        in the service's database.
class AttachmentRoutes final : public EndpointFamily {
public:
    static constexpr int kMaxFilesPerItem = 10;
    static constexpr qint64 kMaxFileBytes = 25 * 1024 * 1024;

    AttachmentRoutes(ServiceStore &store, AccountStore &accounts);
    void registerRoutes(ServiceRouter &router) override;
    // Tests: the "Cache-Control" value of every download ("max-age=60"); empty sends none.
    void setDownloadCacheControl(QByteArray value) { m_downloadCacheControl = std::move(value); }
    // Downloads answered so far, 304s included.
    int downloads() const { return m_downloads; }

private:
    AccountStore &m_accounts;
    // By "<user id>/<attachment id>": {"content_type", "entity_type", "entity_id", "record", "order"};
    // the bytes, base64 in {"bytes"}, apart, so listing an item's files reads no file.
    StoredDocuments m_files;
    StoredDocuments m_bytes;
    qint64 m_uploads = 0;
    QByteArray m_downloadCacheControl;
    int m_downloads = 0;
};

} // namespace quellory
