#pragma once

#include "platform/http/body_stream.h"
#include "platform/http/http_headers.h"
#include "platform/http/request_extras.h"
#include "platform/http/request_options.h"
#include "platform/json/json.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <variant>

namespace quellory {

// The decoded body: JSON, bytes or text as the request's response type asked (nothing for streams).
using ResponseData = std::variant<std::monostate, Json, QByteArray, QString>;

struct Response {
    int statusCode = 0;
    QString statusMessage;
    HttpHeaders headers;
    ResponseData data;
    // The request this answers, as it was sent.
    RequestOptions request;
    // Set by interceptors ("idempotencyApplied", "rateLimitGateAnswer", ...).
    RequestExtras extras;
    // Set for ResponseType::stream; shared by every copy of the response.
    std::shared_ptr<BodyStream> stream;

    bool isSuccess() const { return statusCode >= 200 && statusCode <= 299; }
    // The JSON data, or a null value when the data is not JSON.
    const Json &json() const;
    // The data as bytes (text and JSON as UTF-8).
    QByteArray bytes() const;
    // The data as text (bytes read as UTF-8, JSON dumped).
    QString text() const;
};

// Turns a received body into `response.data` for `type` (a stream response keeps no data). JSON is
// read strictly (parseJson: a number past a double's range is not JSON). A body that should be JSON
// but is not: a successful answer fails with HttpError (badResponse) carrying the
// response with the body as text; a failed answer just keeps the text.
void decodeResponseBody(Response &response, const QByteArray &body, ResponseType type);

// JSON bodies of this many bytes or more are parsed on a worker thread: a large page would
// otherwise stall the event loop for milliseconds. Smaller ones are not worth the hand-off.
inline constexpr qsizetype kBackgroundJsonBytes = 64 * 1024;

// decodeResponseBody, resuming on the calling thread. A request cancelled while its body was
// parsed on a worker fails as cancelled.
QCoro::Task<Response> decodeResponse(Response response, QByteArray body, ResponseType type);

} // namespace quellory
