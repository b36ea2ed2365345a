#pragma once

#include <QtGlobal>

#include <chrono>

namespace quellory {

// What a response is, for how much of it the client accepts and for how long.
enum class ResponseKind {
    ordinary,    // an API answer: one record, a short list, an acknowledgement
    feedPage,    // one page of the change feed or of a collection, rows included
    attachment,  // a file or an image
    eventStream, // a long-lived stream of server-sent events
    dataExport,  // the whole account as one archive, streamed into a file
    dataImport,  // the answer to an uploaded export file, after the service has read it all
};

// Zero means no limit.
struct ResponseLimits {
    // The whole body. A body read whole is never unbounded: a kind without a total (a stream) reads
    // an unsuccessful answer's body with the ordinary cap.
    qint64 maxBodyBytes = 0;
    // Streams: the longest line. A line that does not end within it fails the stream, so one that
    // never ends cannot grow a buffer without bound.
    qint64 maxLineBytes = 0;
    // From the start of the request to the last byte, however steadily the bytes arrive: a server
    // trickling one byte a second would otherwise reset the idle time-out for ever.
    std::chrono::milliseconds deadline{0};

    bool operator==(const ResponseLimits &) const = default;
};

// The one table of limits per kind.
ResponseLimits responseLimitsFor(ResponseKind kind);

} // namespace quellory
