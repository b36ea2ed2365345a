#pragma once

#include "platform/http/request_options.h"
#include "platform/http/response.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

namespace quellory {

enum class HttpErrorKind {
    connectTimeout,
    sendTimeout,
    receiveTimeout,
    badCertificate,
    badResponse, // includes every answer with a status outside 200-299 (the response is attached)
    cancelled,
    connectionError,
    tooLarge, // the answer (or one line of a stream) passed its size cap; no response is attached
    unknown,
    other = unknown,
};

// "connectTimeout", "badResponse", ... ("unknown" for other failures).
QString kindName(HttpErrorKind kind);

// A time-out at any stage or a failed connection: the request may never have reached the server.
constexpr bool isTimeoutOrConnectionFailure(HttpErrorKind kind)
{
    return kind == HttpErrorKind::connectTimeout || kind == HttpErrorKind::sendTimeout ||
           kind == HttpErrorKind::receiveTimeout || kind == HttpErrorKind::connectionError;
}

// The one failure type of HttpClient requests.
class HttpError : public std::exception {
public:
    HttpError(HttpErrorKind kind, QString message, RequestOptions request = {},
              std::optional<Response> response = std::nullopt);

    // Wraps any exception: an HttpError stays as it is, OperationCancelled becomes `cancelled`,
    // anything else `unknown` with its text and the original kept as inner().
    static HttpError fromException(std::exception_ptr error, const RequestOptions &request);

    HttpErrorKind kind() const { return m_kind; }
    const QString &message() const { return m_message; }
    void setMessage(QString message);
    const RequestOptions &request() const { return m_request; }
    void setRequest(RequestOptions request) { m_request = std::move(request); }
    const std::optional<Response> &response() const { return m_response; }
    void setResponse(std::optional<Response> response) { m_response = std::move(response); }
    // The attached response's status, or 0.
    int statusCode() const { return m_response ? m_response->statusCode : 0; }

    // Set by a request hook's rejection that still wants the error hooks to run.
    bool runErrorHooks() const { return m_runErrorHooks; }
    void setRunErrorHooks(bool run) { m_runErrorHooks = run; }

    // The exception an `unknown` failure came from, if any.
    std::exception_ptr inner() const { return m_inner; }
    void setInner(std::exception_ptr inner) { m_inner = std::move(inner); }

    // "HttpError [badResponse]: message"
    QString toString() const;
    const char *what() const noexcept override { return m_what.constData(); }

private:
    HttpErrorKind m_kind;
    QString m_message;
    RequestOptions m_request;
    std::optional<Response> m_response;
    bool m_runErrorHooks = false;
    std::exception_ptr m_inner;
    QByteArray m_what;
};

} // namespace quellory
