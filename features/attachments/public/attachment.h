#pragma once

// An attached file as the service keeps it, and the limits the service puts on attachments. The
// local store keeps none of them: they are read from the service when a screen needs them.

#include "core/model/organisation.h"
#include "core/model/record.h"
#include "platform/json/json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quellory {

// The record of an attached file is `Attachment` (core/model/organisation.h): "original_filename" is
// the name every screen shows, "download_url" a path under the service base URL or an absolute URL.

// A required key missing or of the wrong kind throws RecordReadError; "size_bytes", "width" and
// "height" sent with a fraction are truncated to whole numbers.
Attachment readAttachment(const Json &json);
Json attachmentJson(const Attachment &attachment);

struct AttachmentLimits {
    // How many attachments one task or note may hold.
    qint64 maxPerEntity = 0;
    // Extensions without the dot, compared exactly with a file's lower-cased extension.
    QStringList allowedExtensions;

    static constexpr std::string_view typeName = "AttachmentLimits";
    static constexpr auto fields = FieldTable{
        field("maxPerEntity", &AttachmentLimits::maxPerEntity),
        field("allowedExtensions", &AttachmentLimits::allowedExtensions),
    };
};

// Also requires "unclaimed_ttl_hours" to be an integer (it is not kept).
AttachmentLimits readAttachmentLimits(const Json &json);

} // namespace quellory
