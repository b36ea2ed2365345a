#pragma once

// The reply the assistant is writing now, one per window: its text, tool calls, a request for
// permission, the tool-step pause, the eco notice and its failure, and the life of a reply (send,
// stop, continue, retry a failed tool call, answer a request for permission).

#include "features/chat/assistant/chat_conversations.h"
#include "platform/async/scheduler.h"
#include "core/time/date_time.h"

#include <functional>
#include <map>
#include <optional>

namespace quellory {

struct PendingToolApproval {
    QString id;
    RecordList<ToolApprovalCall> calls;
    DateTime expiresAt;
    bool isResponding = false;

    bool operator==(const PendingToolApproval &other) const;
    // Whether one of its calls has this identifier.
    bool holdsCall(const QString &callId) const;
};

struct ChatState {
    bool isStreaming = false;
    std::optional<QString> sessionId;
    bool wasStopped = false;
    QString streamingContent;
    std::vector<ToolCallState> toolCalls;
    std::optional<PendingToolApproval> pendingApproval;
    std::optional<QString> error;
    bool aiDisabled = false;
    std::optional<qint64> toolLimitRounds;
    bool fairUseThrottled = false;

    bool operator==(const ChatState &) const = default;

    // Not streaming, no request pending, and the message when one is given.
    ChatState stoppedWithError(std::optional<QString> message = std::nullopt) const;
    // A fresh state keeping only the conversation, the tool-step pause and the eco notice.
    ChatState idleAfter() const;
    // No error and not switched off.
    ChatState withoutError() const;
};

inline const QString kAiOffServiceMessage = QStringLiteral("AI is turned off in your settings.");

// Whether `failure` is the service's refusal because the user's switch is off (403 with its words).
bool isAiDisabledError(const std::exception_ptr &failure);
// The sentence asking the assistant to retry a failed tool call.
QString retryToolCallText(const QString &toolName, const std::optional<QString> &error);

// How long a reply may go without an event before it times out: the idle limit, counted from the
// deadline of an approval still waiting for the user's answer.
Duration replyIdleLimit(const ChatState &state, const DateTime &now);

// Opens a reply's event stream over the repository and the reply's token.
using ChatStreamFactory =
    std::function<std::shared_ptr<ChatEventStream>(const ChatRepository &repository, CancelToken cancel)>;

class ChatStreamNotifier final : public Notifier<ChatState> {
public:
    // The idle limit of a reply: no event for this long and it times out.
    static constexpr Duration kIdleLimit = std::chrono::seconds(180);

    ChatState build(Ref &ref) override;

    void send(const QString &sessionId, ChatStreamFactory factory, std::optional<QString> userText = std::nullopt);
    // A new message with its mentions: the usual reply.
    void sendMessage(const QString &sessionId, const QString &text, const std::vector<ChatMention> &mentions = {});
    // Asks the assistant to go on after its tool-step pause.
    void continueReply(const QString &sessionId);
    void stop(const QString &sessionId);
    void retryFailedToolCall(const QString &sessionId, const QString &toolName, const std::optional<QString> &error);
    void respondToApproval(const QString &approvalId, bool approved, std::optional<QString> remember = std::nullopt);
    // The panel notice's Dismiss: the error goes; answers whether it was the switched-off refusal.
    bool dismissError();

    // The effects of one event and of a reply's end, public so the reply loop and tests share them.
    void handleEvent(const ChatStreamEvent &event, const QString &sessionId);
    void handleReplyError(const std::exception_ptr &failure);
    void markConnectionLost();
    void showAiOff();

private:
    struct Reply;
    static QCoro::Task<> runReply(ChatStreamNotifier *self, ProviderAliveToken alive, std::shared_ptr<Reply> reply);
    static QCoro::Task<> findKeptReply(ChatStreamNotifier *self, ProviderAliveToken alive, QString sessionId,
                                       std::uint64_t stopped, std::size_t countBefore);
    static QCoro::Task<> sendApproval(ChatStreamNotifier *self, ProviderAliveToken alive, QString sessionId,
                                      PendingToolApproval approval, bool approved, std::optional<QString> remember);
    void applyToolCallResult(const chat_stream::ToolCallResult &event);
    // A successful write by a tool: the lists it touched refresh.
    void refreshAfterToolResult(const chat_stream::ToolCallResult &event);
    void completeAssistantMessage(const QString &sessionId, const QString &messageId);
    void giveUserMessageItsId(const QString &sessionId, const QString &id);
    void addOptimisticUserMessage(const QString &sessionId, const QString &text);
    // Whether that reply is the one running now (not stopped, no newer one started).
    bool isCurrent(std::uint64_t reply) const;
    DateTime now() const;

    std::optional<QString> m_tempUserMessageId;
    std::optional<CancelSource> m_cancel;
    std::uint64_t m_reply = 0; // counts the replies started, so a late effect can tell it is stale
    std::map<QString, QString> m_approvalToolNames;
};
extern const NotifierProvider<ChatStreamNotifier> chatStreamProvider;

} // namespace quellory
