/*
 * Decodes a received body into the response's data and converts that data to JSON, bytes or text
 * on demand. decodeResponse handles small bodies and non-JSON types in place through
 * decodeResponseBody, and hands large JSON bodies to a worker. Both JSON routes end in
 * settleJsonBody, so a malformed body is treated alike whatever its size.
 */
#include "platform/http/response.h"

#include "platform/http/http_error.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <optional>

namespace quellory {

const Json &Response::json() const
{
    // Static because a reference is returned: it has to outlive the call.
    static const Json null;
    const auto *value = std::get_if<Json>(&data);
    return value ? *value : null;
}

QByteArray Response::bytes() const
{
    if (const auto *raw = std::get_if<QByteArray>(&data))
        return *raw;
    // JSON takes the route through text(), so it is dumped first; a response without data gives an
    // empty array.
    return text().toUtf8();
}

QString Response::text() const
{
    if (const auto *text = std::get_if<QString>(&data))
        return *text;
    if (const auto *raw = std::get_if<QByteArray>(&data))
        return QString::fromUtf8(*raw);
    if (const auto *value = std::get_if<Json>(&data))
        return dumpJsonString(*value);
    return {};
}

namespace {

// The parsed body, or nothing when it is not JSON. An empty body reads as a null value.
using ParsedJson = std::optional<Json>;

ParsedJson parseJsonBody(const QByteArray &body)
{
    // Whitespace alone counts as empty. The result is an optional holding a null value, which
    // differs from the nullopt that settleJsonBody takes as a parse failure.
    if (body.trimmed().isEmpty())
        return Json();
    try {
        return parseJson(body);
    } catch (const JsonParseError &) {
        return std::nullopt;
    }
}

void settleJsonBody(Response &response, const QByteArray &body, ParsedJson parsed)
{
    if (parsed) {
        response.data = std::move(*parsed);
        return;
    }
    // The text is stored before the throw so that the response inside the error already carries
    // it.
    response.data = QString::fromUtf8(body);
    if (response.isSuccess()) {
        throw HttpError(HttpErrorKind::badResponse, QStringLiteral("The response body is not valid JSON."),
                        response.request, response);
    }
}

// Not a coroutine: g++ 12 mishandles lambdas built inside a coroutine frame. The result is handed
// back through a pointer because awaiting a QFuture copies its result, a whole JSON tree here.
QFuture<std::shared_ptr<ParsedJson>> parseOnWorker(QByteArray body)
{
    // The lambda owns its byte array, so the worker does not depend on the caller's variable.
    return QtConcurrent::run(
        [body = std::move(body)] { return std::make_shared<ParsedJson>(parseJsonBody(body)); });
}

[[noreturn]] void throwCancelled(const RequestOptions &request)
{
    throw HttpError(HttpErrorKind::cancelled, QStringLiteral("The request was cancelled."), request);
}

} // namespace

void decodeResponseBody(Response &response, const QByteArray &body, ResponseType type)
{
    switch (type) {
    case ResponseType::stream:
        response.data = std::monostate{};
        return;
    case ResponseType::bytes:
        response.data = body;
        return;
    case ResponseType::plain:
        response.data = QString::fromUtf8(body);
        return;
    case ResponseType::jsonText:
        // A successful body is kept unparsed, so malformed JSON raises no error here; a failed
        // answer goes on to the JSON parsing below.
        if (response.isSuccess()) {
            response.data = body;
            return;
        }
        break;
    case ResponseType::json:
        break;
    }
    settleJsonBody(response, body, parseJsonBody(body));
}

QCoro::Task<Response> decodeResponse(Response response, QByteArray body, ResponseType type)
{
    // A JSON body of 65535 bytes is parsed here, one of 65536 on the worker. jsonText stays on
    // this path at any size.
    if (type != ResponseType::json || body.size() < kBackgroundJsonBytes) {
        decodeResponseBody(response, body, type);
        co_return response;
    }
    const std::shared_ptr<ParsedJson> parsed = co_await parseOnWorker(body);
    // Checked before settling, so a cancelled request reports the cancellation even when its body
    // is also bad JSON.
    if (response.request.cancelToken.isCancelled())
        throwCancelled(response.request);
    settleJsonBody(response, body, std::move(*parsed));
    co_return response;
}

} // namespace quellory
