#include "features/attachments/public/attachment.h"

#include "core/model/record_json.h"

#include <cmath>

namespace quellory {

Attachment readAttachment(const Json &json)
{
    if (!json.is_object())
        return fromJson<Attachment>(json);
    Json whole = json;
    for (const char *key : {"size_bytes", "width", "height"}) {
        const auto value = whole.find(key);
        if (value != whole.end() && value->is_number_float() && std::isfinite(value->get<double>()) &&
            std::abs(value->get<double>()) < 9.0e18)
            *value = qint64(std::trunc(value->get<double>()));
    }
    return fromJson<Attachment>(whole);
}

Json attachmentJson(const Attachment &attachment)
{
    return toJson(attachment);
}

AttachmentLimits readAttachmentLimits(const Json &json)
{
    AttachmentLimits limits = fromJson<AttachmentLimits>(json);
    const auto ttl = json.find("unclaimed_ttl_hours");
    if (ttl == json.end() || !ttl->is_number_integer())
        throw RecordReadError("AttachmentLimits: unclaimed_ttl_hours is not an integer");
    return limits;
}

} // namespace quellory
