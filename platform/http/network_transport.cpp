#include "platform/http/network_transport.h"

#include "platform/http/completion.h"
#include "platform/http/transfer_watchdog.h"
#include "platform/json/json.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSet>
#include <QSslError>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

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

QString deadlineMessage(std::chrono::milliseconds deadline)
{
    return QStringLiteral("The transfer took longer than %1 ms in all.").arg(deadline.count());
}

QString tooLargeMessage(qint64 cap)
{
    return QStringLiteral("The answer is larger than %1 bytes.").arg(cap);
}

QString lineTooLongMessage(qint64 cap)
{
    return QStringLiteral("The stream sent a line longer than %1 bytes.").arg(cap);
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
    // A keyed write sent again must be the same bytes, or the service takes it for another request
    // under a used key: the boundary comes from the key instead of chance.
    if (const auto key = options.headers.value(QStringLiteral("Idempotency-Key")); key && !key->isEmpty())
        multipart->setBoundary(
            "quellory-" +
            QCryptographicHash::hash(key->toUtf8(), QCryptographicHash::Sha256).toHex().left(40));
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

// Held around every QNetworkReply::abort(). An abort emits finished from inside itself and goes on
// using the reply after the handlers return; a handler that drops the last hold on a transport would
// delete its manager, and with it the reply, under that abort. A transport destroyed while any abort
// runs parks its manager here until the outermost abort has returned. The handlers of a reply's
// signals hold one too: Qt goes on using the reply after they return (readyRead is followed by
// downloadProgress), so a manager parked under a signal goes from the event loop instead.
class AbortGuard {
public:
    explicit AbortGuard(bool inReplySignal = false) : m_inReplySignal(inReplySignal) { ++depth(); }
    ~AbortGuard()
    {
        if (--depth() > 0)
            return;
        while (!parked().empty()) {
            auto managers = std::exchange(parked(), {});
            if (m_inReplySignal) {
                for (auto &manager : managers)
                    manager.release()->deleteLater();
            }
            managers.clear(); // deleting a manager may end more requests, and park more managers
        }
    }
    AbortGuard(const AbortGuard &) = delete;
    AbortGuard &operator=(const AbortGuard &) = delete;

    static void dispose(std::unique_ptr<QNetworkAccessManager> manager)
    {
        if (depth() > 0)
            parked().push_back(std::move(manager));
    }

private:
    bool m_inReplySignal;
    static int &depth()
    {
        static int value = 0;
        return value;
    }
    static std::vector<std::unique_ptr<QNetworkAccessManager>> &parked()
    {
        static std::vector<std::unique_ptr<QNetworkAccessManager>> managers;
        return managers;
    }
};

// One request on the wire: owns the watchdog and feeds the answer or the body stream. It lives as
// long as its reply (the reply's connections hold it). It also holds the answer to the request
// kind's limits: the size of a body read whole, the total and the line length of a stream, and
// the overall deadline.
class Exchange : public std::enable_shared_from_this<Exchange> {
public:
    Exchange(RequestOptions options, Scheduler &scheduler)
        : m_options(std::move(options)), m_limits(m_options.effectiveLimits()), m_scheduler(scheduler),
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
        if (m_limits.deadline.count() > 0) {
            m_deadline = m_scheduler.singleShot(m_limits.deadline, [weak] {
                if (auto self = weak.lock())
                    self->abort(HttpErrorKind::receiveTimeout, deadlineMessage(self->m_limits.deadline));
            });
        }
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
            m_reply = sendPayload(manager, request, m_options.method, dumpJson(json->value));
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
                const AbortGuard inSignal(true);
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
            if (self.m_options.sendProgress)
                self.m_options.sendProgress(sent, std::max<qint64>(total, 0));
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
        QObject::connect(reply, &QNetworkReply::finished, reply, [self = shared_from_this()] {
            const AbortGuard inSignal(true);
            self->onFinished();
        });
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

    // A body read whole (every answer but a streamed success) is always capped.
    qint64 wholeBodyCap() const
    {
        return m_limits.maxBodyBytes > 0 ? m_limits.maxBodyBytes
                                         : responseLimitsFor(ResponseKind::ordinary).maxBodyBytes;
    }

    // Refuses an answer that announces more than it may send, before any of it is read.
    bool announcesTooMuch()
    {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        // A HEAD answer announces the length of a body it does not send.
        if (!length.isValid() || m_options.method == HttpMethod::head)
            return false;
        const bool streamed = wantsStream() && statusCode() >= 200 && statusCode() <= 299;
        const qint64 cap = streamed ? m_limits.maxBodyBytes : wholeBodyCap();
        if (cap <= 0 || length.toLongLong() <= cap)
            return false;
        abort(HttpErrorKind::tooLarge, tooLargeMessage(cap));
        return true;
    }

    void onMetaData()
    {
        responseProgressed();
        if (announcesTooMuch())
            return;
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
        if (!m_reply || m_abortReason)
            return;
        if (!m_stream) {
            // Read whole: the reply keeps the bytes until the end, so its buffer is the count.
            if (m_reply->bytesAvailable() > wholeBodyCap())
                abort(HttpErrorKind::tooLarge, tooLargeMessage(wholeBodyCap()));
            return;
        }
        QByteArray chunk = m_reply->readAll();
        if (const auto passed = streamLimitPassed(chunk)) {
            abort(HttpErrorKind::tooLarge, *passed);
            return;
        }
        m_stream->append(std::move(chunk));
    }

    // Counts a streamed chunk against the stream's total and line caps: why it may not be passed
    // on, or nothing.
    std::optional<QString> streamLimitPassed(const QByteArray &chunk)
    {
        m_streamedBytes += chunk.size();
        if (m_limits.maxBodyBytes > 0 && m_streamedBytes > m_limits.maxBodyBytes)
            return tooLargeMessage(m_limits.maxBodyBytes);
        if (m_limits.maxLineBytes <= 0)
            return std::nullopt;
        for (const char byte : chunk) {
            if (byte == '\n' || byte == '\r')
                m_lineBytes = 0;
            else if (++m_lineBytes > m_limits.maxLineBytes)
                break;
        }
        if (m_lineBytes <= m_limits.maxLineBytes)
            return std::nullopt;
        return lineTooLongMessage(m_limits.maxLineBytes);
    }

    void onFinished()
    {
        m_watchdog.stop();
        m_cancelRegistration.reset();
        QNetworkReply *reply = m_reply;
        // Deleted once control is back in the event loop: an abort() emits finished from inside
        // itself and goes on using the reply after its handlers return, and the answer resumes its
        // awaiter right here, which may flush deferred deletes.
        QMetaObject::invokeMethod(reply, &QObject::deleteLater, Qt::QueuedConnection);
        m_deadline.cancel();
        if (m_abortReason) {
            fail(m_abortReason->kind, m_abortReason->message);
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
        QByteArray body = reply->readAll();
        if (body.size() > wholeBodyCap()) {
            fail(HttpErrorKind::tooLarge, tooLargeMessage(wholeBodyCap()));
            return;
        }
        m_answer.resolve(Received{responseHead(), std::move(body),
                                  wantsStream() ? ResponseType::json : m_options.effectiveResponseType()});
    }

    void onFinishedStream(QByteArray rest)
    {
        if (!m_stream)
            return;
        if (const auto passed = streamLimitPassed(rest)) {
            fail(HttpErrorKind::tooLarge, *passed);
            return;
        }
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

    void abort(HttpErrorKind reason) { abort(reason, timeoutMessage(reason, m_options)); }

    void abort(HttpErrorKind reason, QString message)
    {
        if (m_abortReason || !m_reply || m_reply->isFinished())
            return;
        m_abortReason = AbortReason{reason, std::move(message)};
        const AbortGuard guard;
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
    ResponseLimits m_limits;
    Scheduler &m_scheduler;
    TransferWatchdog m_watchdog;
    detail::Completion<Received> m_answer;
    QPointer<QNetworkReply> m_reply;
    QPointer<BodyStream> m_stream;
    std::shared_ptr<QIODevice> m_upload;
    CancelRegistration m_cancelRegistration;
    struct AbortReason {
        HttpErrorKind kind;
        QString message;
    };
    std::optional<AbortReason> m_abortReason;
    Timer m_deadline;
    qint64 m_streamedBytes = 0;
    qint64 m_lineBytes = 0; // bytes since the last line break of a stream
    bool m_connected = false;
    QStringList m_sslErrors;
};

} // namespace

namespace {

// The transports alive on the GUI thread, for closeAllOn.
std::vector<NetworkTransport *> &liveTransports()
{
    static std::vector<NetworkTransport *> transports;
    return transports;
}

} // namespace

NetworkTransport::NetworkTransport(Scheduler &scheduler)
    : m_scheduler(scheduler), m_manager(std::make_unique<QNetworkAccessManager>())
{
    liveTransports().push_back(this);
}

NetworkTransport::~NetworkTransport()
{
    std::erase(liveTransports(), this);
    abortRunning();
    AbortGuard::dispose(std::move(m_manager));
}

void NetworkTransport::abortRunning()
{
    // Guarded: aborting one reply finishes it at once, and its owner may delete other replies
    // of this manager on the way.
    std::vector<QPointer<QNetworkReply>> replies;
    for (auto *reply : m_manager->findChildren<QNetworkReply *>())
        replies.emplace_back(reply);
    const AbortGuard guard;
    for (const auto &reply : replies) {
        if (reply && !reply->isFinished())
            reply->abort();
    }
}

void NetworkTransport::closeAllOn(Scheduler &scheduler)
{
    // A copy: an aborted request's owner may drop its transport on the way.
    const std::vector<NetworkTransport *> transports = liveTransports();
    for (NetworkTransport *transport : transports) {
        const bool alive = std::ranges::find(liveTransports(), transport) != liveTransports().end();
        if (!alive || &transport->m_scheduler != &scheduler)
            continue;
        transport->m_closed = true;
        transport->abortRunning();
    }
}

QCoro::Task<Response> NetworkTransport::send(RequestOptions options)
{
    if (m_closed)
        throw HttpError(HttpErrorKind::cancelled, QStringLiteral("The request was dropped."), options);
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
