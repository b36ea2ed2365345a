#pragma once

#include "tools/stand-in-service/stand_in_service.h"

namespace quellory {

class AccountStore;

// Files uploaded before the item they belong to exists:
//   GET  /attachments/limits → {"max_files_per_item", "max_file_size_bytes"}
//   POST /attachments (multipart/form-data, one part "file") → 201 {"id", "file_name", "size_bytes",
//        "content_type", "created_at"}; 400 without a file part, 413 above the size limit.
class AttachmentRoutes final : public EndpointFamily {
public:
    static constexpr int kMaxFilesPerItem = 10;
    static constexpr qint64 kMaxFileBytes = 25 * 1024 * 1024;

    explicit AttachmentRoutes(AccountStore &accounts) : m_accounts(accounts) {}
    void registerRoutes(ServiceRouter &router) override;

private:
    AccountStore &m_accounts;
};

} // namespace quellory
