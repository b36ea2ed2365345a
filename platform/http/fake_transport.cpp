/*
 * Answers HTTP requests from a script instead of a network and records each one. send() picks an
 * answer, prepares the response or error from it, reports upload progress, waits if the answer is
 * held, and only then delivers. Held requests queue in m_held until releaseNext() or releaseAll()
 * lets them go or their cancel token rejects them.
 */
#include "platform/http/fake_transport.h"

#include <algorithm>

namespace quellory {

namespace {

// The bytes a body carries: a JSON text, raw bytes, or a form's fields and in-memory files.
qint64 payloadLength(const RequestBody &body)
{
    if (const auto *json = std::get_if<JsonBody>(&body))
        return qint64(json->value.dump().size());
    if (const auto *raw = std::get_if<RawBody>(&body))
        return raw->bytes.size();
    qint64 length = 0;
    // Counts only field values and file contents, not the boundaries and part headers of an
    // encoded form. A file without in-memory bytes adds 0, and so does a request with no body.
    if (const auto *form = std::get_if<MultipartForm>(&body)) {
        for (const auto &field : form->fields())
            length += field.value.toUtf8().size();
        for (const auto &file : form->files())
            length += file.bytes ? file.bytes->size() : 0;
    }
    return length;
}

QString normalisedPath(const QString &path)
{
    // Drops the query and one leading slash, so "/notes?page=2" and "notes" name the same route.
    // Scripts therefore cannot tell requests apart by query; a handler can, since it gets the full
    // options.
    QString result = path.section(QLatin1Char('?'), 0, 0);
    return result.startsWith(QLatin1Char('/')) ? result.mid(1) : result;
}

bool sameRoute(HttpMethod method, const QString &path, HttpMethod otherMethod, const QString &otherPath)
{
    return method == otherMethod && normalisedPath(path) == normalisedPath(otherPath);
}

} // namespace

FakeTransport::Answer FakeTransport::Answer::json(nlohmann::ordered_json body, int status)
{
    Answer answer;
    answer.status = status;
    answer.headers.set(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    answer.body = std::move(body);
    return answer;
}

FakeTransport::Answer FakeTransport::Answer::bytes(QByteArray body, QString contentType, int status)
{
    Answer answer;
    answer.status = status;
    answer.headers.set(QStringLiteral("Content-Type"), std::move(contentType));
    answer.body = std::move(body);
    return answer;
}

FakeTransport::Answer FakeTransport::Answer::empty(int status)
{
    Answer answer;
    answer.status = status;
    return answer;
}

FakeTransport::Answer FakeTransport::Answer::fail(HttpErrorKind kind, QString message)
{
    Answer answer;
    answer.failure = kind;
    answer.failureMessage =
        message.isEmpty() ? QStringLiteral("Scripted %1 failure.").arg(kindName(kind)) : message;
    return answer;
}

FakeTransport::Answer FakeTransport::Answer::stream(int status)
{
    Answer answer;
    answer.status = status;
    answer.streamed = true;
    return answer;
}

// Callable only on a temporary or a moved answer, which suits chaining after a factory, as in
// Answer::json(body).held().
FakeTransport::Answer FakeTransport::Answer::held() &&
{
    hold = true;
    return std::move(*this);
}

void FakeTransport::on(HttpMethod method, const QString &path, Answer answer)
{
    // Scripting a route again replaces its standing answer, so there is at most one for each
    // method and path.
    std::erase_if(m_standing, [&](const Scripted &scripted) {
        return sameRoute(scripted.method, scripted.path, method, path);
    });
    m_standing.push_back({method, path, std::move(answer)});
}

void FakeTransport::once(HttpMethod method, const QString &path, Answer answer)
{
    // Unlike standing answers these pile up: several for one route are used up in the order they
    // were added.
    m_once.push_back({method, path, std::move(answer)});
}

void FakeTransport::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

std::size_t FakeTransport::requestCount(HttpMethod method, const QString &path) const
{
    // Counts the requests already cancelled when sent as well, since send() records before it
    // checks the token.
    return std::count_if(m_requests.begin(), m_requests.end(), [&](const RequestOptions &request) {
        return sameRoute(request.method, request.path, method, path);
    });
}

FakeTransport::Answer FakeTransport::answerFor(const RequestOptions &options)
{
    const auto matches = [&](const Scripted &scripted) {
        return sameRoute(scripted.method, scripted.path, options.method, options.path);
    };
    // One-time answers come first, then standing ones, then the handler. With both once() and on()
    // set for a route, the first request gets the one-time answer and later ones the standing
    // answer.
    if (auto it = std::find_if(m_once.begin(), m_once.end(), matches); it != m_once.end()) {
        Answer answer = std::move(it->answer);
        m_once.erase(it);
        return answer;
    }
    // Returned as a copy, so the standing answer remains for the next request.
    if (auto it = std::find_if(m_standing.begin(), m_standing.end(), matches); it != m_standing.end())
        return it->answer;
    if (m_handler)
        return m_handler(options);
    return Answer::fail(HttpErrorKind::unknown, QStringLiteral("FakeTransport has no answer for %1 %2")
                                                    .arg(methodName(options.method), options.path));
}

std::variant<FakeTransport::Prepared, HttpError> FakeTransport::prepare(const Answer &answer,
                                                                        const RequestOptions &options)
{
    // A scripted failure takes precedence over any status, headers or body in the same answer.
    if (answer.failure)
        return HttpError(*answer.failure, answer.failureMessage, options);
    Prepared prepared;
    Response &response = prepared.response;
    response.statusCode = answer.status;
    response.headers = answer.headers;
    response.request = options;
    if (answer.streamed) {
        response.stream = std::make_shared<BodyStream>();
        // The response and m_streams refer to the same stream, so chunks appended to the recorded
        // one reach the consumer. The prepared body stays empty.
        m_streams.push_back(response.stream);
        return prepared;
    }
    if (const auto *json = std::get_if<nlohmann::ordered_json>(&answer.body))
        prepared.body = QByteArray::fromStdString(json->dump());
    else if (const auto *bytes = std::get_if<QByteArray>(&answer.body))
        prepared.body = *bytes;
    return prepared;
}

detail::Completion<bool> FakeTransport::hold(const RequestOptions &options, CancelRegistration &registration)
{
    // An id identifies the entry at cancellation, since its position shifts as earlier requests
    // are released.
    const auto id = m_nextHeldId++;
    m_held.push_back({id, {}});
    // Copies of a completion share one result, so settling the queued copy or the captured one
    // wakes the same waiting send().
    auto release = m_held.back().release;
    registration = options.cancelToken.onCancel([this, id, release, options]() mutable {
        // The entry leaves the queue before the rejection, because reject() resumes the waiting
        // coroutine at once and a later releaseNext() should find only requests still waiting.
        std::erase_if(m_held, [id](const Held &held) { return held.id == id; });
        release.reject(std::make_exception_ptr(
            HttpError(HttpErrorKind::cancelled, QStringLiteral("The request was cancelled."), options)));
    });
    return release;
}

QCoro::Task<Response> FakeTransport::send(RequestOptions options)
{
    // Recorded before the cancellation check, while an already cancelled request uses up no
    // one-time answer.
    m_requests.push_back(options);
    if (options.cancelToken.isCancelled())
        throw HttpError(HttpErrorKind::cancelled, QStringLiteral("The request was cancelled."), options);
    const Answer answer = answerFor(options);
    // Settled before any hold: changing the script while a request waits does not alter its
    // answer, and a streamed answer's stream already exists in m_streams.
    auto prepared = prepare(answer, options);
    // The body goes out in two halves.
    if (options.sendProgress) {
        // The half is rounded down, so 5 bytes report 2 of 5 and then 5 of 5; an empty body
        // reports 0 of 0 twice.
        const qint64 length = payloadLength(options.body);
        options.sendProgress(length / 2, length);
        options.sendProgress(length, length);
    }
    if (answer.hold) {
        CancelRegistration registration;
        auto release = hold(options, registration);
        // Continues on release and throws the cancelled error on rejection. A scripted failure
        // waits here too, as it is thrown only below.
        co_await release;
    }
    if (auto *error = std::get_if<HttpError>(&prepared))
        throw std::move(*error);
    Prepared &ready = std::get<Prepared>(prepared);
    // A streamed response goes out undecoded, since its chunks arrive later through the stream.
    if (ready.response.stream)
        co_return std::move(ready.response);
    co_return co_await decodeResponse(std::move(ready.response), std::move(ready.body),
                                      options.effectiveResponseType());
}

bool FakeTransport::releaseNext()
{
    if (m_held.empty())
        return false;
    // Copied and removed from the queue before it is resolved, because resolve() runs the waiting
    // coroutine on this stack and that code may hold or release further requests.
    auto release = m_held.front().release;
    m_held.pop_front();
    release.resolve(true);
    return true;
}

void FakeTransport::releaseAll()
{
    // Checks the queue afresh each time, so requests that become held while others are released
    // are let go as well.
    while (releaseNext()) {
    }
}

} // namespace quellory
