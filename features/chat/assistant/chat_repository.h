#pragma once

// The assistant chat's gateway to the service: the conversation list (stored under "chat_session"),
// a conversation's messages (never stored), creating and deleting conversations, answering a request
// for permission, and the streamed replies. Transport failures become ApiError.

#include "core/model/knowledge_chat.h"
#include "features/chat/assistant/chat_events.h"
#include "core/store/collections/cache_backed_notifier.h"
#include "platform/async/cancel_token.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QPointer>

class QStringDecoder;

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class EntityCache;
class HttpClient;
class HttpError;
class BodyStream;

inline constexpr auto kChatSessionKind = "chat_session";

// An item the user mentioned in the composer; it travels with the message.
struct ChatMention {
    QString entityType;
    QString entityId;
    QString displayName;

    bool operator==(const ChatMention &) const = default;
};

// {"content"} plus "mentions" when there are any.
Json chatMessageBody(const QString &content, const std::vector<ChatMention> &mentions);
// {"approved"} plus "remember" when given.
Json toolApprovalBody(bool approved, const std::optional<QString> &remember);
// The calls of a stored "tool_calls" map, each complete; an entry without "name" is "unknown".
std::vector<ToolCallState> toolCallsOfMessage(const ChatMessage &message);

// One streamed reply, read lazily: the request goes out on the first next(). Blocks that cannot be
// read are skipped; a transport failure ends the stream with one error event; a refusal (a bad
// status) is thrown from next() as the ApiError built from the answer's body; a cancelled token ends
// it quietly.
class ChatEventStream {
public:
    ChatEventStream(std::shared_ptr<HttpClient> client, QString path, std::optional<Json> body, CancelToken cancel);
    ~ChatEventStream();
    ChatEventStream(const ChatEventStream &) = delete;
    ChatEventStream &operator=(const ChatEventStream &) = delete;

    // The next event; none once the stream ended.
    QCoro::Task<std::optional<ChatStreamEvent>> next();
    // The listener gives up: the request or the body read is cancelled.
    void close();

private:
    QCoro::Task<> fill();
    QCoro::Task<> open();
    QCoro::Task<> readChunk();
    void deliver(const QString &block);

    std::shared_ptr<HttpClient> m_client;
    QString m_path;
    std::optional<Json> m_body;
    CancelToken m_callerToken;
    CancelSource m_local;
    std::optional<CancelRegistration> m_forward;
    std::optional<CancelRegistration> m_stopBody;
    std::shared_ptr<BodyStream> m_stream;
    std::unique_ptr<QStringDecoder> m_decoder;
    ChatSseFramer m_framer;
    std::vector<ChatStreamEvent> m_ready;
    bool m_ended = false;
    std::exception_ptr m_refusal;
};

class ChatRepository {
public:
    ChatRepository(std::shared_ptr<HttpClient> client, CollectionReadContext context);

    // "ChatRepository.sessions": every conversation, stored under "chat_session".
    const std::shared_ptr<const CollectionDescriptor<ChatSession>> &sessions() const { return m_sessions; }

    QCoro::Task<std::vector<ChatMessage>> getMessages(QString sessionId) const;
    QCoro::Task<ChatSession> createSession() const;
    QCoro::Task<> deleteSession(QString sessionId) const;
    QCoro::Task<> respondToToolApproval(QString sessionId, QString approvalId, bool approved,
                                        std::optional<QString> remember) const;

    std::shared_ptr<ChatEventStream> sendMessage(const QString &sessionId, const QString &content, CancelToken cancel,
                                                 const std::vector<ChatMention> &mentions = {}) const;
    std::shared_ptr<ChatEventStream> continueReply(const QString &sessionId, CancelToken cancel) const;
    std::shared_ptr<ChatEventStream> openEventStream(QString path, std::optional<Json> body, CancelToken cancel) const;

private:
    std::shared_ptr<HttpClient> m_client;
    QPointer<EntityCache> m_cache;
    std::shared_ptr<const CollectionDescriptor<ChatSession>> m_sessions;
};

// A refused reply's failure with its streamed body read (JSON, or the text when it is not JSON), so
// the service's message reaches the user; the failure as it came when there is nothing to read.
QCoro::Task<HttpError> readStreamErrorBody(HttpError failure);

// "/chat/sessions/<id><suffix>", the identifier percent-encoded.
QString chatSessionPath(const QString &sessionId, const QString &suffix = {});

extern const Provider<std::shared_ptr<ChatRepository>> chatRepositoryProvider;
extern const CollectionDescriptorProvider<ChatSession> chatSessionsCollection;

} // namespace quellory
