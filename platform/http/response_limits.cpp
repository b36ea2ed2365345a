#include "platform/http/response_limits.h"

namespace quellory {

namespace {

constexpr qint64 kMiB = 1024 * 1024;

} // namespace

ResponseLimits responseLimitsFor(ResponseKind kind)
{
    using std::chrono::minutes;
    using std::chrono::seconds;
    switch (kind) {
    case ResponseKind::ordinary:
        // The largest ordinary answers (a full list of filters or areas) stay well under a megabyte.
        return {8 * kMiB, 0, seconds(60)};
    case ResponseKind::feedPage:
        // A page holds at most a few hundred rows with their bodies: about a quarter of a megabyte,
        // a few megabytes for rows with long notes.
        return {64 * kMiB, 0, minutes(3)};
    case ResponseKind::attachment:
        return {100 * kMiB, 0, minutes(15)};
    case ResponseKind::dataExport:
        // Written to disk as it arrives, so no cap; an account with many attachments is large.
        return {0, 0, std::chrono::hours(3)};
    case ResponseKind::dataImport:
        // The service answers with counts and warnings only once the upload is in.
        return {8 * kMiB, 0, std::chrono::hours(3)};
    case ResponseKind::eventStream:
        // Open for hours; each event is a small JSON object. The event cutter drops an event past
        // the same size.
        return {0, 1 * kMiB, std::chrono::milliseconds(0)};
    }
    return responseLimitsFor(ResponseKind::ordinary);
}

} // namespace quellory
