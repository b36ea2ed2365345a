#pragma once

#include "tools/stand-in-service/stand_in_service.h"

#include <map>
#include <utility>

namespace quellory {

class AccountStore;

// Files uploaded before the item they belong to exists:
//   GET  /attachments/limits → {"max_files_per_item", "max_file_size_bytes"}
//   POST /attachments (multipart/form-data, one part "file") → 201 {"id", "file_name", "size_bytes",
//        "content_type", "created_at"}; 400 without a file part, 413 above the size limit.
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
    };

    AccountStore &m_accounts;
    // By (user id, attachment id).
    std::map<std::pair<QString, QString>, StoredFile> m_files;
};

} // namespace quellory
