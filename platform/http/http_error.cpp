/*
 * Builds the failure value that requests report and turns arbitrary exceptions into it. The text
 * for what() is composed whenever the message is set, from the kind's name and the message, so
 * reading it later needs no work.
 */
#include "platform/http/http_error.h"

namespace quellory {

QString kindName(HttpErrorKind kind)
{
    switch (kind) {
    case HttpErrorKind::connectTimeout:
        return QStringLiteral("connectTimeout");
    case HttpErrorKind::sendTimeout:
        return QStringLiteral("sendTimeout");
    case HttpErrorKind::receiveTimeout:
        return QStringLiteral("receiveTimeout");
    case HttpErrorKind::badCertificate:
        return QStringLiteral("badCertificate");
    case HttpErrorKind::badResponse:
        return QStringLiteral("badResponse");
    case HttpErrorKind::cancelled:
        return QStringLiteral("cancelled");
    case HttpErrorKind::connectionError:
        return QStringLiteral("connectionError");
    case HttpErrorKind::tooLarge:
        return QStringLiteral("tooLarge");
    // Breaks to the shared return, which also covers values outside the enumeration. `other` has
    // the same value, so a case of its own would not compile.
    case HttpErrorKind::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

HttpError::HttpError(HttpErrorKind kind, QString message, RequestOptions request,
                     std::optional<Response> response)
    : m_kind(kind), m_request(std::move(request)), m_response(std::move(response))
{
    // Goes through setMessage so that m_what is filled too; m_kind must be initialized by then
    // because the text includes it.
    setMessage(std::move(message));
}

HttpError HttpError::fromException(std::exception_ptr error, const RequestOptions &request)
{
    try {
        // The pointer must not be null. HttpError derives from std::exception, so its handler has
        // to come before the general one.
        std::rethrow_exception(error);
    } catch (const HttpError &httpError) {
        return httpError;
    } catch (const OperationCancelled &) {
        return HttpError(HttpErrorKind::cancelled, QStringLiteral("The request was cancelled."), request);
    } catch (const std::exception &other) {
        HttpError wrapped(HttpErrorKind::unknown, QString::fromUtf8(other.what()), request);
        wrapped.setInner(error);
        return wrapped;
    } catch (...) {
        HttpError wrapped(HttpErrorKind::unknown, QStringLiteral("Unknown failure."), request);
        wrapped.setInner(error);
        return wrapped;
    }
}

void HttpError::setMessage(QString message)
{
    m_message = std::move(message);
    // Stored as a member because what() returns a pointer into it, which stays valid until the
    // message changes or the error is destroyed.
    m_what = toString().toUtf8();
}

QString HttpError::toString() const
{
    // Both values are substituted in one pass, so a "%1" inside the message stays as it is.
    return QStringLiteral("HttpError [%1]: %2").arg(kindName(m_kind), m_message);
}

} // namespace quellory
