/*
 * Carries the assistant's traffic with the chat service: plain requests for conversations,
 * messages and approvals, and replies read as an event stream. Creating or deleting a conversation
 * changes the local cache only after the service has answered. ChatEventStream works on demand:
 * next() calls fill() until an event is queued or the stream has ended, and fill() first opens the
 * request, then reads one chunk per call. Chunks pass through the UTF-8 decoder and the framer to
 * deliver(), which queues the parsed events. A refused request is thrown by next(), while other
 * failures arrive as a last Error event.
 */
#include "features/chat/assistant/chat_repository.h"

#include "core/api/api_decode.h"
#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/model/record_json.h"
#include "core/store/collections/collection_catalog.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "features/chat/assistant/chat_events.h"
#include "platform/http/body_stream.h"
#include "platform/http/http_client.h"

#include <QStringDecoder>

namespace quellory {

namespace {

using namespace std::chrono_literals;

const QString kSessionsPath = QStringLiteral("/chat/sessions");
// Five minutes, set only on the request that opens an event stream.
constexpr auto kReplyReceiveTimeout = std::chrono::milliseconds(300s);

QString label(const char *operation)
{
    return QStringLiteral("ChatRepository.") + QString::fromLatin1(operation);
}

// The list under `key`, or the answer itself when it is a list.
const Json &listOf(const Json &answer, const char *key, const QString &name)
{
    // The result refers into the answer, so callers keep the answer in a local variable for as
    // long as they use the rows.
    if (answer.is_array())
        return answer;
    if (answer.is_object() && answer.contains(key) && answer.at(key).is_array())
        return answer.at(key);
    throw ApiError::unreadableResponse(name + QStringLiteral(": expected a list"));
}

QCoro::Task<std::vector<Json>> fetchSessionRows(std::shared_ptr<HttpClient> client, RequestContext context)
{
    RequestOptions options = context.apply(apiRequest(HttpMethod::get, kSessionsPath));
    const Json answer = co_await sendApiRequestForJson(std::move(client), std::move(options));
    const Json &rows = listOf(answer, "sessions", label("sessions"));
    // Copies the rows out, since they belong to the local answer. They stay raw JSON here; the
    // collection gets fromJson<ChatSession> separately to decode them.
    co_return std::vector<Json>(rows.begin(), rows.end());
}

QCoro::Task<std::vector<ChatMessage>> readMessages(std::shared_ptr<HttpClient> client, QString sessionId)
{
    const Json answer = co_await sendApiRequestForJson(
        std::move(client), apiRequest(HttpMethod::get, chatSessionPath(sessionId, QStringLiteral("/messages"))));
    const QString name = label("getMessages");
    co_return decodeApiList(listOf(answer, "messages", name), [](const Json &row) { return fromJson<ChatMessage>(row); },
                            name);
}

QCoro::Task<ChatSession> postSession(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache)
{
    const Json answer =
        co_await sendApiRequestForJson(std::move(client), apiRequest(HttpMethod::post, kSessionsPath, Json{{"title", nullptr}}));
    // Accepts both a row wrapped as {"session": {...}} and the bare row.
    const Json &row = answer.is_object() && answer.contains("session") ? answer.at("session") : answer;
    ChatSession session =
        decodeApiObject(row, [](const Json &object) { return fromJson<ChatSession>(object); }, label("createSession"));
    // The cache may have been destroyed during the request, hence the guarded pointer. Decoding
    // comes first, so an unreadable answer throws before anything is stored.
    if (cache)
        cache->putOne(QString::fromLatin1(kChatSessionKind), session.id, toJson(session));
    co_return session;
}

QCoro::Task<> removeSession(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, QString sessionId)
{
    // A failed request throws here, so the cached row is removed only once the service has
    // accepted the deletion.
    co_await sendApiRequest(std::move(client), apiRequest(HttpMethod::del, chatSessionPath(sessionId)));
    if (cache)
        cache->removeRow(QString::fromLatin1(kChatSessionKind), sessionId);
}

QCoro::Task<> postApproval(std::shared_ptr<HttpClient> client, QString path, Json body)
{
    co_await sendApiRequest(std::move(client), apiRequest(HttpMethod::post, std::move(path), std::move(body)));
}

} // namespace

// The refusal's body, read when it came as a stream, so its message reaches the user.
QCoro::Task<HttpError> readStreamErrorBody(HttpError failure)
{
    // A failure without a response or without a stream has nothing left to read and is returned as
    // it came.
    if (!failure.response() || !failure.response()->stream)
        co_return failure;
    const std::shared_ptr<BodyStream> stream = failure.response()->stream;
    QByteArray bytes;
    try {
        while (const auto chunk = co_await stream->next())
            bytes += *chunk;
    } catch (...) {
        // If the body breaks off, the original failure is returned, so the caller still learns of
        // the refusal rather than of the broken read.
        co_return failure;
    }
    Response response = *failure.response();
    // The stream has been read to its end, so the copy of the response carries the collected data
    // in its place: parsed JSON, or plain text when parsing fails.
    response.stream.reset();
    try {
        response.data = parseJson(bytes);
    } catch (...) {
        response.data = QString::fromUtf8(bytes);
    }
    failure.setResponse(std::move(response));
    co_return failure;
}

Json chatMessageBody(const QString &content, const std::vector<ChatMention> &mentions)
{
    Json body{{"content", content.toStdString()}};
    // Without mentions the key is left out altogether, not sent as an empty list.
    if (mentions.empty())
        return body;
    Json list = Json::array();
    for (const ChatMention &mention : mentions)
        list.push_back({{"entity_type", mention.entityType.toStdString()},
                        {"entity_id", mention.entityId.toStdString()},
                        {"display_name", mention.displayName.toStdString()}});
    body["mentions"] = std::move(list);
    return body;
}

Json toolApprovalBody(bool approved, const std::optional<QString> &remember)
{
    Json body{{"approved", approved}};
    // "remember" is sent only when a value was given; an empty optional leaves the key out.
    if (remember)
        body["remember"] = remember->toStdString();
    return body;
}

// Reads stored tool calls from an object whose keys are the call identifiers. Unlike the decoding
// of live events, it skips members of the wrong kind instead of throwing: {"c1": {"name":
// "search", "result": null}} gives a call with id "c1", name "search" and no result. An entry that
// is not an object still yields a call with just its id.
std::vector<ToolCallState> toolCallsOfMessage(const ChatMessage &message)
{
    std::vector<ToolCallState> calls;
    if (!message.toolCalls || !message.toolCalls->is_object())
        return calls;
    for (const auto &[id, entry] : message.toolCalls->items()) {
        ToolCallState call;
        call.id = QString::fromStdString(id);
        if (entry.is_object()) {
            if (entry.contains("name") && entry.at("name").is_string())
                call.name = QString::fromStdString(entry.at("name").get<std::string>());
            if (entry.contains("result") && entry.at("result").is_object())
                call.result = entry.at("result");
            if (entry.contains("error") && entry.at("error").is_string())
                call.error = QString::fromStdString(entry.at("error").get<std::string>());
            if (entry.contains("permission_level") && entry.at("permission_level").is_string())
                call.permissionLevel = QString::fromStdString(entry.at("permission_level").get<std::string>());
        }
        calls.push_back(std::move(call));
    }
    return calls;
}

// The identifier is encoded, so a slash in it cannot split the path. The suffix is appended as it
// is, so callers encode the variable parts of it themselves, as respondToToolApproval does.
QString chatSessionPath(const QString &sessionId, const QString &suffix)
{
    return kSessionsPath + QLatin1Char('/') + encodePathSegment(sessionId) + suffix;
}

// ---- ChatEventStream

ChatEventStream::ChatEventStream(std::shared_ptr<HttpClient> client, QString path, std::optional<Json> body,
                                 CancelToken cancel)
    : m_client(std::move(client)), m_path(std::move(path)), m_body(std::move(body)), m_callerToken(std::move(cancel)),
      m_decoder(std::make_unique<QStringDecoder>(QStringDecoder::Utf8))
{
    // Passes the caller's cancellation on to the stream's own source. The request and the body
    // listen to that source alone, so close() can stop them without cancelling the caller's token.
    // Nothing is sent until next() is first awaited.
    m_forward.emplace(m_callerToken.onCancel([local = m_local]() mutable { local.cancel(); }));
}

ChatEventStream::~ChatEventStream()
{
    close();
}

// Stops further reading, but events already queued stay and are still returned by next().
void ChatEventStream::close()
{
    m_ended = true;
    m_local.cancel();
}

QCoro::Task<std::optional<ChatStreamEvent>> ChatEventStream::next()
{
    // One fill() may bring no event: opening the request queues none, and a chunk can hold half a
    // block or just a comment. Await one call before starting another, because a second one that
    // runs before m_stream is set would open a second request.
    while (m_ready.empty() && !m_ended)
        co_await fill();
    // The exchange clears the refusal, so it is thrown once; the next call finds the stream ended
    // and returns nothing.
    if (m_refusal)
        std::rethrow_exception(std::exchange(m_refusal, nullptr));
    if (m_ready.empty())
        co_return std::nullopt;
    ChatStreamEvent event = m_ready.front();
    m_ready.erase(m_ready.begin());
    co_return event;
}

QCoro::Task<> ChatEventStream::open()
{
    RequestOptions options = apiRequest(HttpMethod::post, m_path, m_body);
    options.headers.set(QStringLiteral("Accept"), QStringLiteral("text/event-stream"));
    options.headers.set(QStringLiteral("Cache-Control"), QStringLiteral("no-cache"));
    options.headers.set(QStringLiteral("X-Chat-Approval-Batches"), QStringLiteral("1"));
    options.responseType = ResponseType::stream;
    options.responseKind = ResponseKind::eventStream;
    options.receiveTimeout = kReplyReceiveTimeout;
    // Uses the stream's own token, so both close() and the caller's cancellation reach the
    // request.
    options.cancelToken = m_local.token();
    const Response response = co_await m_client->request(std::move(options));
    // fill() catches this and queues it as an Error event.
    if (!response.stream)
        throw ApiError::unreadableResponse(QStringLiteral("Streaming response had no body"));
    // From here on fill() reads chunks instead of opening the request.
    m_stream = response.stream;
    // The callback holds its own shared pointer to the body, so the body is still there when a
    // cancellation comes.
    m_stopBody.emplace(m_local.token().onCancel([stream = m_stream] { stream->cancel(); }));
}

QCoro::Task<> ChatEventStream::readChunk()
{
    const std::optional<QByteArray> chunk = co_await m_stream->next();
    if (!chunk) {
        m_ended = true;
        // The body may end without a closing blank line, and the last event would be lost if the
        // framer's rest were not delivered.
        if (const QString last = m_framer.remainder(); !last.isEmpty())
            deliver(last);
        co_return;
    }
    // The decoder keeps its state between chunks, so a character split across two of them, such as
    // "é" with C3 at the end of one and A9 at the start of the next, comes out whole.
    const QString text = m_decoder->decode(*chunk);
    // Checked before the text reaches the framer, so nothing from an invalid chunk is delivered.
    if (m_decoder->hasError())
        throw std::runtime_error("the reply is not valid UTF-8");
    for (const QString &block : m_framer.push(text))
        deliver(block);
}

// Blocks that yield no event are skipped, and next() goes on reading.
void ChatEventStream::deliver(const QString &block)
{
    if (auto event = parseChatSseBlock(block))
        m_ready.push_back(std::move(*event));
}

QCoro::Task<> ChatEventStream::fill()
{
    // The exception is kept and examined after the handler, because C++ does not allow co_await
    // inside a catch block and the refusal's body still has to be read.
    std::exception_ptr failure;
    try {
        if (!m_stream)
            co_await open();
        else
            co_await readChunk();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    m_ended = true;
    // A cancellation by the caller is not reported as an error: next() simply returns no event.
    if (m_callerToken.isCancelled())
        co_return;
    std::optional<HttpError> refused;
    QString message;
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError &error) {
        // A bad response is only copied here. Its body is read below, outside the handler, to
        // obtain the service's own message.
        if (error.kind() == HttpErrorKind::badResponse)
            refused = error;
        else
            message = ApiError::fromHttpFailure(error).message;
    } catch (const ApiError &error) {
        message = error.message;
    } catch (...) {
        message = QStringLiteral("The reply did not come through. Try again.");
    }
    // A refusal goes to m_refusal, which next() throws. Other failures, such as a connection lost
    // in the middle of a reply, are queued as an Error event behind which the stream has ended.
    if (refused) {
        const HttpError withBody = co_await readStreamErrorBody(*refused);
        m_refusal = std::make_exception_ptr(ApiError::fromHttpFailure(withBody));
        co_return;
    }
    m_ready.push_back(chat_stream::Error{message});
}

// ---- ChatRepository

ChatRepository::ChatRepository(std::shared_ptr<HttpClient> client, CollectionReadContext context)
    : m_client(std::move(client)), m_cache(context.cache)
{
    // Captures the client and not the repository, so a running fetch does not depend on the
    // repository's lifetime.
    CollectionFetch fetch = [client = m_client](RequestContext request) {
        return fetchSessionRows(client, std::move(request));
    };
    // The context is moved away here; m_cache was taken from it earlier, in the initialiser list.
    m_sessions = describeCollection<ChatSession>(collectionEntry(QString::fromLatin1(kChatSessionKind)),
                                                 std::move(context), std::move(fetch), fromJson<ChatSession>);
}

QCoro::Task<std::vector<ChatMessage>> ChatRepository::getMessages(QString sessionId) const
{
    // Hands over to a free coroutine that owns its arguments, so the task never touches this
    // object after the call. The methods below for creating, deleting and approving do the same.
    return readMessages(m_client, std::move(sessionId));
}

QCoro::Task<ChatSession> ChatRepository::createSession() const
{
    return postSession(m_client, m_cache);
}

QCoro::Task<> ChatRepository::deleteSession(QString sessionId) const
{
    return removeSession(m_client, m_cache, std::move(sessionId));
}

QCoro::Task<> ChatRepository::respondToToolApproval(QString sessionId, QString approvalId, bool approved,
                                                    std::optional<QString> remember) const
{
    return postApproval(m_client,
                        chatSessionPath(sessionId, QStringLiteral("/tool-approvals/") + encodePathSegment(approvalId)),
                        toolApprovalBody(approved, remember));
}

// Only builds the stream; the message is posted when the caller first awaits next(), so a stream
// that is never read sends nothing.
std::shared_ptr<ChatEventStream> ChatRepository::sendMessage(const QString &sessionId, const QString &content,
                                                             CancelToken cancel,
                                                             const std::vector<ChatMention> &mentions) const
{
    return openEventStream(chatSessionPath(sessionId, QStringLiteral("/messages")), chatMessageBody(content, mentions),
                           std::move(cancel));
}

std::shared_ptr<ChatEventStream> ChatRepository::continueReply(const QString &sessionId, CancelToken cancel) const
{
    // Posts without a body, and the answer is read through the same kind of stream as a new
    // message.
    return openEventStream(chatSessionPath(sessionId, QStringLiteral("/continue")), std::nullopt, std::move(cancel));
}

std::shared_ptr<ChatEventStream> ChatRepository::openEventStream(QString path, std::optional<Json> body,
                                                                 CancelToken cancel) const
{
    return std::make_shared<ChatEventStream>(m_client, std::move(path), std::move(body), std::move(cancel));
}

const Provider<std::shared_ptr<ChatRepository>>
    chatRepositoryProvider(QStringLiteral("chatRepositoryProvider"), [](Ref &ref) {
        return std::make_shared<ChatRepository>(ref.watch(apiClientProvider), ref.watch(collectionReadContextProvider));
    });

const CollectionDescriptorProvider<ChatSession> chatSessionsCollection(QStringLiteral("chatSessionsCollection"),
                                                                       [](Ref &ref) {
                                                                           return ref.watch(chatRepositoryProvider)->sessions();
                                                                       });

} // namespace quellory
