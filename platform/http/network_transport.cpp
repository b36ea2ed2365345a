#include "platform/http/network_transport.h"

#include "platform/http/completion.h"
#include "platform/http/transfer_watchdog.h"
#include "platform/json/json.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSet>
#include <QSslError>

#include <optional>

namespace quellory {

namespace {

HttpErrorKind kindForNetworkError(QNetworkReply::NetworkError error, bool connected)
{
    switch (error) {
    case QNetworkReply::OperationCanceledError:
        return HttpErrorKind::cancelled;
    case QNetworkReply::TimeoutError:
        return connected ? HttpErrorKind::receiveTimeout : HttpErrorKind::connectTimeout;
    case QNetworkReply::SslHandshakeFailedError:
        return HttpErrorKind::badCertificate;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return HttpErrorKind::connectionError;
    default:
        return HttpErrorKind::unknown;
    }
}

QString timeoutMessage(HttpErrorKind kind, const RequestOptions &options)
{
    const auto ms = [](std::optional<std::chrono::milliseconds> timeout) {
        return QString::number(timeout.value_or(std::chrono::milliseconds(0)).count());
    };
    switch (kind) {
    case HttpErrorKind::connectTimeout:
        return QStringLiteral("The connection took longer than %1 ms.").arg(ms(options.connectTimeout));
    case HttpErrorKind::sendTimeout:
        return QStringLiteral("Sending the request took longer than %1 ms.").arg(ms(options.sendTimeout));
    case HttpErrorKind::receiveTimeout:
        return QStringLiteral("The answer took longer than %1 ms.").arg(ms(options.receiveTimeout));
    default:
        return QStringLiteral("The request was cancelled.");
    }
}

QString quotedParameter(QString value)
{
    value.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

QString contentTypeFor(const RequestBody &body)
{
    if (std::holds_alternative<JsonBody>(body))
        return QStringLiteral("application/json; charset=utf-8");
    if (const auto *raw = std::get_if<RawBody>(&body))
        return raw->contentType;
    if (const auto *stream = std::get_if<StreamBody>(&body))
        return stream->contentType();
    return {};
}

QNetworkRequest buildRequest(const RequestOptions &options)
{
    QNetworkRequest request(options.url());
    // Qt's default would follow a redirect to another host and hand it our credentials.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    const bool multipart = std::holds_alternative<MultipartForm>(options.body);
    QSet<QString> written;
    for (const auto &[name, value] : options.headers) {
        const QString key = name.toLower();
        if (written.contains(key) || (multipart && key == QLatin1String("content-type")))
            continue;
        written.insert(key);
        request.setRawHeader(name.toUtf8(), options.headers.values(name).join(QLatin1String(", ")).toUtf8());
    }
    if (const QString type = contentTypeFor(options.body);
        !type.isEmpty() && !written.contains("content-type"))
        request.setHeader(QNetworkRequest::ContentTypeHeader, type);
    if (const auto *stream = std::get_if<StreamBody>(&options.body); stream && stream->length())
        request.setHeader(QNetworkRequest::ContentLengthHeader, *stream->length());
    return request;
}

// Throws HttpError when a file cannot be opened.
std::unique_ptr<QHttpMultiPart> buildMultipart(const MultipartForm &form, const RequestOptions &options)
{
    auto multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const auto &field : form.fields()) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=%1").arg(quotedParameter(field.name)));
        part.setBody(field.value.toUtf8());
        multipart->append(part);
    }
    for (const auto &file : form.files()) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=%1; filename=%2")
                           .arg(quotedParameter(file.fieldName), quotedParameter(file.fileName)));
        part.setHeader(QNetworkRequest::ContentTypeHeader, file.contentType);
        if (file.bytes) {
            part.setBody(*file.bytes);
        } else {
            auto *device = new QFile(file.path, multipart.get());
            if (!device->open(QIODevice::ReadOnly)) {
                throw HttpError(
                    HttpErrorKind::unknown,
                    QStringLiteral("Cannot read the file %1: %2").arg(file.path, device->errorString()),
                    options);
            }
            part.setBodyDevice(device);
        }
        multipart->append(part);
    }
    return multipart;
}

template <typename Payload>
QNetworkReply *sendPayload(QNetworkAccessManager &manager, const QNetworkRequest &request, HttpMethod method,
                           Payload payload)
{
    switch (method) {
    case HttpMethod::post:
        return manager.post(request, payload);
    case HttpMethod::put:
        return manager.put(request, payload);
    default:
        return manager.sendCustomRequest(request, methodName(method).toLatin1(), payload);
    }
}

QNetworkReply *sendWithoutBody(QNetworkAccessManager &manager, const QNetworkRequest &request,
                               HttpMethod method)
{
    switch (method) {
    case HttpMethod::get:
        return manager.get(request);
    case HttpMethod::head:
        return manager.head(request);
    case HttpMethod::del:
        return manager.deleteResource(request);
    default:
        return sendPayload(manager, request, method, QByteArray());
    }
}

// What an exchange hands to its request: the response, with the body still to decode unless the
// body is streamed. Decoding waits for the request's own coroutine, so a large body can be parsed
// off the event loop.
struct Received {
    Response response;
    std::optional<QByteArray> body;
    ResponseType decodeAs = ResponseType::json;
};

// One request on the wire: owns the watchdog and feeds the answer or the body stream. It lives as
// long as its reply (the reply's connections hold it).
class Exchange : public std::enable_shared_from_this<Exchange> {
public:
    Exchange(RequestOptions options, Scheduler &scheduler)
        : m_options(std::move(options)),
          m_watchdog(scheduler,
                     {m_options.connectTimeout.value_or(std::chrono::milliseconds(0)),
                      m_options.sendTimeout.value_or(std::chrono::milliseconds(0)),
                      m_options.receiveTimeout.value_or(std::chrono::milliseconds(0))},
                     [this](HttpErrorKind kind) { abort(kind); })
    {
    }

    ~Exchange()
    {
        m_answer.reject(std::make_exception_ptr(
            HttpError(HttpErrorKind::cancelled, QStringLiteral("The request was dropped."), m_options)));
    }

    detail::Completion<Received> answer() const { return m_answer; }

    void start(QNetworkAccessManager &manager)
    {
        if (m_options.cancelToken.isCancelled()) {
            fail(HttpErrorKind::cancelled, timeoutMessage(HttpErrorKind::cancelled, m_options));
            return;
        }
        try {
            issue(manager);
        } catch (...) {
            m_answer.reject(std::current_exception());
            return;
        }
        connectReply();
        m_watchdog.start(!std::holds_alternative<NoBody>(m_options.body));
        std::weak_ptr<Exchange> weak = weak_from_this();
        m_cancelRegistration = m_options.cancelToken.onCancel([weak] {
            if (auto self = weak.lock())
                self->abort(HttpErrorKind::cancelled);
        });
    }

private:
    void issue(QNetworkAccessManager &manager)
    {
        const QNetworkRequest request = buildRequest(m_options);
        if (const auto *form = std::get_if<MultipartForm>(&m_options.body)) {
            auto multipart = buildMultipart(*form, m_options);
            m_reply = sendPayload(manager, request, m_options.method, multipart.get());
            multipart.release()->setParent(m_reply);
        } else if (const auto *stream = std::get_if<StreamBody>(&m_options.body)) {
            m_upload = stream->device();
            m_reply = sendPayload(manager, request, m_options.method, m_upload.get());
        } else if (const auto *json = std::get_if<JsonBody>(&m_options.body)) {
            m_reply = sendPayload(manager, request, m_options.method,
                                  dumpJson(json->value));
        } else if (const auto *raw = std::get_if<RawBody>(&m_options.body)) {
            m_reply = sendPayload(manager, request, m_options.method, raw->bytes);
        } else {
            m_reply = sendWithoutBody(manager, request, m_options.method);
        }
    }

    void connectReply()
    {
        QNetworkReply *reply = m_reply;
        std::weak_ptr<Exchange> weak = weak_from_this();
        const auto on = [&](auto signal, auto handler) {
            QObject::connect(reply, signal, reply, [weak, handler](auto... args) {
                if (auto self = weak.lock())
                    handler(*self, args...);
            });
        };
        on(&QNetworkReply::requestSent, [](Exchange &self) {
            self.m_connected = true;
            self.m_watchdog.requestSent();
        });
        on(&QNetworkReply::encrypted, [](Exchange &self) { self.connectionProgressed(); });
        on(&QNetworkReply::uploadProgress, [](Exchange &self, qint64 sent, qint64 total) {
            if (sent <= 0)
                return;
            self.m_connected = true;
            self.m_watchdog.uploadProgressed(sent, total);
        });
        on(&QNetworkReply::metaDataChanged, [](Exchange &self) { self.onMetaData(); });
        on(&QNetworkReply::downloadProgress, [](Exchange &self, qint64 received, qint64) {
            if (received > 0)
                self.responseProgressed();
        });
        on(&QNetworkReply::readyRead, [](Exchange &self) { self.onReadyRead(); });
        on(&QNetworkReply::sslErrors, [](Exchange &self, const QList<QSslError> &errors) {
            for (const auto &error : errors)
                self.m_sslErrors.append(error.errorString());
        });
        // The finished handler holds the exchange until the reply is done.
        QObject::connect(reply, &QNetworkReply::finished, reply,
                         [self = shared_from_this()] { self->onFinished(); });
    }

    void connectionProgressed()
    {
        m_connected = true;
        m_watchdog.connectionProgressed();
    }

    void responseProgressed()
    {
        connectionProgressed();
        m_watchdog.responseProgressed();
    }

    int statusCode() const
    {
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return status.isValid() ? status.toInt() : 0;
    }

    Response responseHead() const
    {
        Response response;
        response.statusCode = statusCode();
        response.statusMessage =
            QString::fromUtf8(m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
        for (const auto &[name, value] : m_reply->rawHeaderPairs())
            response.headers.add(QString::fromUtf8(name), QString::fromUtf8(value));
        response.request = m_options;
        return response;
    }

    bool wantsStream() const { return m_options.effectiveResponseType() == ResponseType::stream; }

    void onMetaData()
    {
        responseProgressed();
        const int status = statusCode();
        // Redirects in progress and failed answers are read whole.
        if (!wantsStream() || m_answer.isDone() || status < 200 || status > 299)
            return;
        deliverStream(responseHead());
    }

    void deliverStream(Response response)
    {
        response.stream = std::make_shared<BodyStream>();
        m_stream = response.stream.get();
        std::weak_ptr<Exchange> weak = weak_from_this();
        response.stream->setAbortHandler([weak] {
            if (auto self = weak.lock()) {
                self->m_stream = nullptr;
                self->abort(HttpErrorKind::cancelled);
            }
        });
        m_answer.resolve(Received{std::move(response), std::nullopt});
    }

    void onReadyRead()
    {
        responseProgressed();
        if (m_stream && m_reply)
            m_stream->append(m_reply->readAll());
    }

    void onFinished()
    {
        m_watchdog.stop();
        m_cancelRegistration.reset();
        QNetworkReply *reply = m_reply;
        reply->deleteLater();
        if (m_abortReason) {
            fail(*m_abortReason, timeoutMessage(*m_abortReason, m_options));
            return;
        }
        const auto error = reply->error();
        const int status = statusCode();
        const bool answered =
            status != 0 && (error == QNetworkReply::NoError || status < 200 || status > 299);
        if (!answered) {
            failWithNetworkError(error, reply->errorString());
            return;
        }
        if (m_answer.isDone()) {
            onFinishedStream(reply->readAll());
            return;
        }
        if (wantsStream() && status >= 200 && status <= 299) {
            // Headers and body arrived together: hand over a stream that is already complete.
            deliverStream(responseHead());
            onFinishedStream(reply->readAll());
            return;
        }
        m_answer.resolve(Received{responseHead(), reply->readAll(),
                                  wantsStream() ? ResponseType::json : m_options.effectiveResponseType()});
    }

    void onFinishedStream(QByteArray rest)
    {
        if (!m_stream)
            return;
        m_stream->append(std::move(rest));
        if (m_stream)
            m_stream->finish();
    }

    void failWithNetworkError(QNetworkReply::NetworkError error, const QString &text)
    {
        if (!m_sslErrors.isEmpty()) {
            fail(HttpErrorKind::badCertificate, m_sslErrors.join(QLatin1String("; ")));
            return;
        }
        fail(kindForNetworkError(error, m_connected), text);
    }

    void abort(HttpErrorKind reason)
    {
        if (m_abortReason || !m_reply || m_reply->isFinished())
            return;
        m_abortReason = reason;
        m_reply->abort(); // emits finished at once
    }

    void fail(HttpErrorKind kind, const QString &message)
    {
        auto error = std::make_exception_ptr(HttpError(kind, message, m_options));
        if (!m_answer.isDone())
            m_answer.reject(error);
        else if (m_stream)
            m_stream->fail(error);
    }

    RequestOptions m_options;
    TransferWatchdog m_watchdog;
    detail::Completion<Received> m_answer;
    QPointer<QNetworkReply> m_reply;
    QPointer<BodyStream> m_stream;
    std::shared_ptr<QIODevice> m_upload;
    CancelRegistration m_cancelRegistration;
    std::optional<HttpErrorKind> m_abortReason;
    bool m_connected = false;
    QStringList m_sslErrors;
};

} // namespace

NetworkTransport::NetworkTransport(Scheduler &scheduler)
    : m_scheduler(scheduler), m_manager(std::make_unique<QNetworkAccessManager>())
{
}

NetworkTransport::~NetworkTransport()
{
    for (auto *reply : m_manager->findChildren<QNetworkReply *>()) {
        if (!reply->isFinished())
            reply->abort();
    }
}

QCoro::Task<Response> NetworkTransport::send(RequestOptions options)
{
    detail::Completion<Received> answer;
    {
        auto exchange = std::make_shared<Exchange>(std::move(options), m_scheduler);
        answer = exchange->answer();
        exchange->start(*m_manager);
    }
    Received received = co_await answer;
    if (!received.body)
        co_return std::move(received.response);
    co_return co_await decodeResponse(std::move(received.response), std::move(*received.body),
                                      received.decodeAs);
}

} // namespace quellory
