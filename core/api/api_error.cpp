/*
 * Turns a failed HTTP exchange into an ApiError with a sentence for the user and flags for the
 * calling code. fromHttpFailure first asks whether one of the client's own handlers caused the
 * failure, then takes the answer's body, picks the sentence by failure kind and fills in status,
 * retry and rate-limit details. Decoding failures come in through unreadableResponse instead. The
 * offline-queued case is recognised later by its message alone.
 */
#include "core/api/api_error.h"

#include "core/api/handlers/circuit_breaker.h"

#include <array>

namespace quellory {

namespace {

constexpr auto tryAgainSentence = "That did not go through. Try again.";

// Gives the answer's body as JSON, or none when there is no body or it is a JSON null, so that
// ApiError::data is not set to null. std::visit needs an overload for each alternative of
// response.data; a new one will not compile until it is handled here.
std::optional<Json> bodyOf(const Response &response)
{
    struct ToJson {
        std::optional<Json> operator()(std::monostate) const { return std::nullopt; }
        std::optional<Json> operator()(const Json &json) const
        {
            if (json.is_null())
                return std::nullopt;
            return json;
        }
        std::optional<Json> operator()(const QByteArray &bytes) const
        {
            return toJson(QString::fromUtf8(bytes));
        }
        std::optional<Json> operator()(const QString &text) const { return toJson(text); }
    };
    return std::visit(ToJson{}, response.data);
}

QString sentenceForKind(const HttpError &failure, HandlerFailure handlerFailure,
                        const std::optional<Json> &body)
{
    switch (failure.kind()) {
    case HttpErrorKind::connectTimeout:
    case HttpErrorKind::sendTimeout:
    case HttpErrorKind::receiveTimeout:
        return QStringLiteral("Connection timed out. Try again.");
    case HttpErrorKind::badCertificate:
        return QStringLiteral("An unexpected error occurred.");
    case HttpErrorKind::badResponse:
        return ApiError::messageForStatus(
            failure.response() ? std::optional(failure.statusCode()) : std::nullopt, body.value_or(Json()));
    // An open circuit arrives as a cancellation too, so the handler's verdict is checked before
    // the cancellation's own message is used.
    case HttpErrorKind::cancelled:
        if (handlerFailure == HandlerFailure::circuitOpen)
            return QStringLiteral(
                "This feature is temporarily unavailable. It should recover in about 30 seconds.");
        return failure.message().isEmpty() ? QStringLiteral("Request was cancelled.") : failure.message();
    case HttpErrorKind::connectionError:
        return QStringLiteral("Could not reach the server. Check your connection.");
    case HttpErrorKind::tooLarge:
    case HttpErrorKind::unknown:
        break;
    }
    return QStringLiteral("An unexpected error occurred.");
}

// Cancellations, bad certificates and answers with an error status do not count as network
// failures.
bool isNetworkKind(HttpErrorKind kind)
{
    return kind == HttpErrorKind::connectTimeout || kind == HttpErrorKind::sendTimeout ||
           kind == HttpErrorKind::receiveTimeout || kind == HttpErrorKind::connectionError;
}

} // namespace

// Looks at the exception carried inside the HTTP failure; a null pointer or an unrelated type
// gives none.
HandlerFailure classifyHandlerFailure(const std::exception_ptr &inner)
{
    if (!inner)
        return HandlerFailure::none;
    try {
        std::rethrow_exception(inner);
    } catch (const OfflineQueuedException &) {
        return HandlerFailure::offlineQueued;
    } catch (const CircuitOpenException &) {
        return HandlerFailure::circuitOpen;
    } catch (...) {
    }
    return HandlerFailure::none;
}

ApiError::ApiError(QString message) : message(std::move(message)) {}

ApiError ApiError::fromHttpFailure(const HttpError &failure, HandlerFailureClassifier classify)
{
    const auto handlerFailure = classify ? classify(failure.inner()) : HandlerFailure::none;
    // Returns before anything else is filled in: the message is the bare code, which
    // isOfflineQueued compares, and status, data and flags keep their defaults.
    if (handlerFailure == HandlerFailure::offlineQueued)
        return ApiError(QString::fromLatin1(offlineQueuedCode));

    const auto &response = failure.response();
    const auto body = response ? bodyOf(*response) : std::nullopt;
    ApiError error(sentenceForKind(failure, handlerFailure, body));
    if (response)
        error.statusCode = response->statusCode;
    error.isCircuitOpen = handlerFailure == HandlerFailure::circuitOpen;
    error.isNetworkFailure = isNetworkKind(failure.kind());
    if (response) {
        const auto retryValues = response->headers.values(QStringLiteral("retry-after"));
        // Several retry-after values leave retryAfter unset rather than choosing one of them.
        if (retryValues.size() == 1)
            error.retryAfter = parseRetryAfterSeconds(retryValues.front());
        // True for a 429 whose x-ratelimit-scope header is absent or blank; a 429 with scope
        // "user" gives false.
        error.isUnscopedRateLimit =
            response->statusCode == 429 && response->headers.value(QStringLiteral("x-ratelimit-scope"))
                                               .value_or(QString())
                                               .trimmed()
                                               .isEmpty();
    }
    error.data = body;
    error.isAuthRefreshTransient = failure.request().extras.flag(QStringLiteral("authRefreshTransient"));
    return error;
}

// The user sees the fixed message; `detail` travels in data, where dataText can read it. No status
// code is set.
ApiError ApiError::unreadableResponse(const QString &detail)
{
    ApiError error(QString::fromLatin1(unreadableMessage));
    error.data = toJson(detail);
    error.isUnreadableResponse = true;
    return error;
}

// A 503 whose body has the message "Back soon" shows that text, but a 500 with the same body shows
// the general server sentence. A 404 without usable text falls through to the try-again sentence.
// A missing status still lets the server's text through.
QString ApiError::messageForStatus(std::optional<int> status, const Json &body)
{
    if (status != 500) {
        if (auto serverText = serverMessageOf(body))
            return *serverText;
    }
    if (status && *status >= 500)
        return QStringLiteral("The server had a problem. Try again shortly.");
    return QString::fromLatin1(tryAgainSentence);
}

// The first non-empty string wins, in the order of the keys: an empty "message" beside an "error"
// of "Bad date" gives "Bad date". Bodies that are not objects give none.
std::optional<QString> ApiError::serverMessageOf(const Json &body)
{
    if (!body.is_object())
        return std::nullopt;
    for (const char *key : {"message", "error", "detail"}) {
        const auto found = body.find(key);
        if (found != body.end() && found->is_string() && !found->get_ref<const std::string &>().empty())
            return jsonString(*found);
    }
    return std::nullopt;
}

bool ApiError::isOfflineQueued(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &apiError) {
        // An exact match, so rewording or prefixing the message on the way would hide the queued
        // state.
        return apiError.message == QLatin1String(offlineQueuedCode);
    } catch (...) {
    }
    return false;
}

std::optional<QString> ApiError::dataText() const
{
    if (!data)
        return std::nullopt;
    // A string is returned bare; dumping it would add quotes and escapes.
    if (data->is_string())
        return jsonString(*data);
    return dumpJsonString(*data);
}

QString ApiError::toString() const
{
    const auto prefix =
        statusCode ? QStringLiteral("ApiError(%1)").arg(*statusCode) : QStringLiteral("ApiError");
    return prefix + QStringLiteral(": ") + message;
}

const char *ApiError::what() const noexcept
{
    // The bytes are kept in a member because the returned pointer must outlive this call; it holds
    // until the next what() on this object or the object's end.
    m_what = toString().toUtf8();
    return m_what.constData();
}

} // namespace quellory
