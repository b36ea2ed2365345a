#pragma once

#include "platform/async/cancel_token.h"
#include "platform/http/http_headers.h"
#include "platform/http/request_body.h"
#include "platform/http/request_extras.h"
#include "platform/http/response_limits.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

namespace quellory {

enum class HttpMethod { get, post, put, patch, del, head };

// "GET", "POST", ...
QString methodName(HttpMethod method);

// What the caller wants the response body turned into before any hook sees it.
enum class ResponseType {
    json, // decoded into ordered_json (an empty body reads as null)
    // A successful answer's body kept as its bytes, for a caller that reads the JSON itself; a failed
    // answer's body decoded as for json.
    jsonText,
    bytes, // the raw bytes
    plain, // UTF-8 text
    stream // delivered once the headers arrive; the body follows through Response::stream
};

// Everything about one request. Unset optional fields are filled from the client's base options when
// the request starts; a zero time-out means none.
struct RequestOptions {
    HttpMethod method = HttpMethod::get;
    QString baseUrl;
    // Resolved against baseUrl ("tasks" and "/tasks" both land under it), unless it is an absolute URL.
    // Segments from outside go through encodePathSegment first.
    QString path;
    QueryParameters query;
    HttpHeaders headers;
    RequestBody body;
    std::optional<ResponseType> responseType;
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> sendTimeout;
    std::optional<std::chrono::milliseconds> receiveTimeout;
    // Picks the size caps and the overall deadline from the table (responseLimitsFor); `limits`
    // replaces the table's entry for this one request.
    ResponseKind responseKind = ResponseKind::ordinary;
    std::optional<ResponseLimits> limits;
    CancelToken cancelToken;
    // Told the bytes of the body sent so far and their total (0 when unknown), as they go out.
    std::function<void(qint64 sent, qint64 total)> sendProgress;
    RequestExtras extras;
    // Cleared by the client once it has merged its base options, so a re-sent copy goes out as it is
    // (a header an interceptor removed stays removed).
    bool useClientDefaults = true;

    ResponseType effectiveResponseType() const { return responseType.value_or(ResponseType::json); }
    ResponseLimits effectiveLimits() const;

    // The full URL: base URL, path and query (parameters percent-encoded, '+' included). Throws
    // HttpError (unknown) when the result is not a valid URL or its path holds a "." or ".." segment,
    // which would let a path escape the base.
    QUrl url() const;

    // A copy to send again (retry, replay): headers, extras and a multipart body are copied. Throws
    // HttpError "This request body cannot be sent again." when the body is a stream.
    RequestOptions copyForResend() const;
};

// Percent-encodes one path segment: everything but unreserved characters, so '/', '?', '#', '%' and
// spaces cannot change the URL's structure; "." and ".." become "%2E" and "%2E%2E".
QString encodePathSegment(const QString &segment);

} // namespace quellory
