#pragma once

#include "tools/stand-in-service/stand_in_service.h"
#include "tools/stand-in-service/stored_documents.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAbstractSocket;
class QTcpSocket;

namespace quellory {

class AccountStore;
class EntityStore;

// One tool call of a scripted reply: it runs against the account's data, after asking to be allowed
// when `approvalSeconds` is set (the reply then holds until the answer is posted: allowed, it runs;
// refused, its result is the error "permission_denied"; unanswered, "approval_timeout").
struct ChatToolStep {
    QString tool;
    nlohmann::ordered_json arguments = nlohmann::ordered_json::object();
    QString title;
    std::optional<int> approvalSeconds;
};

// How the stand-in assistant answers the next messages: its tool calls in order, then a few text
// pieces a short while apart, and the faults a test may ask for.
struct ChatReplyScript {
    QStringList deltas{QStringLiteral("Here is"), QStringLiteral(" a short"), QStringLiteral(" answer.")};
    std::chrono::milliseconds interval{120};
    std::vector<ChatToolStep> steps;
    // The next tool run fails with {"success": false, "error": toolFailure}; the run after succeeds.
    std::optional<QString> toolFailure;
    // An error event in place of the text piece at this index.
    std::optional<int> errorAt;
    QString errorMessage = QStringLiteral("The assistant ran into a problem.");
    // Refuses the send with this status and {"error": refusalMessage} instead of streaming.
    std::optional<int> refusalStatus;
    QString refusalMessage = QStringLiteral("AI is turned off in your settings.");
    // POST /chat/messages/:id/report answers this status instead of 204, with {"error"} when
    // `reportWithBody` is set, else with no body (a service that cannot take reports yet).
    std::optional<int> reportStatus;
    bool reportWithBody = false;
    // The message picks the steps (the program run by scripts/run), as `scriptForMessage` reads it.
    bool pickByMessage = false;
    // Keeps the text written so far as the assistant's message when the client stops the reply.
    bool keepPartialOnStop = true;
};

// The script a test sets with PUT /test-control/chat-script: {"deltas", "interval_ms", "steps": [{"tool",
// "arguments", "title", "approval_seconds"}], "tool_failure", "error_at", "error_message",
// "refusal_status", "refusal_message", "report_status", "report_with_body", "pick_by_message",
// "keep_partial_on_stop"}; members left out keep their defaults. Throws ServiceError 422 for a
// body of the wrong shape.
ChatReplyScript chatReplyScriptFromJson(const nlohmann::ordered_json &body);

// The assistant's conversations of each account, kept in the service's database. A script's tools
// run against the account's data as the requesting device: "create_task" stores a task (as POST
// /tasks would), "update_task", "complete_task" and "delete_task" change the one named by "task_id",
// "create_note" stores a note, the "get_" and "search_" tools read. A call waiting to be allowed
// that nobody answers in its seconds ends with the error "approval_timeout". Saved replies keep
// their calls under "tool_calls".
//   GET    /chat/sessions                     → {"sessions": [...]}, newest first
//   POST   /chat/sessions {"title": null}     → {"session": {...}}
//   DELETE /chat/sessions/:id                 → 204
//   GET    /chat/sessions/:id/messages        → {"messages": [...]}; 404 for an unknown conversation
//   POST   /chat/sessions/:id/tool-approvals/:approval {"approved", "remember"?} → {"ok": true}
//   POST   /chat/messages/:id/report {"reason", "note"?} → 204
//   POST   /chat/sessions/:id/messages {"content", "mentions"?} and POST /chat/sessions/:id/continue:
//          the reply as server-sent events on the same response ("message_saved" for a message, the
//          script's tool call, "content_delta" pieces, "message_complete"), written on the request's
//          socket as a chunked body, like the realtime stream.
//   PUT    /test-control/chat-script          → 204; the script of the next replies
class ChatRoutes final : public QObject, public EndpointFamily {
    Q_OBJECT
public:
    // Stores a new task row for a user, with the defaults POST /tasks fills in.
    using TaskWriter =
        std::function<nlohmann::ordered_json(const QString &userId, const nlohmann::ordered_json &fields)>;

    ChatRoutes(ServiceStore &store, AccountStore &accounts, EntityStore &entities, TaskWriter createTask);
    ~ChatRoutes() override;

    void registerRoutes(ServiceRouter &router) override;
    static bool isStreamRequest(const ServiceRequest &request);
    // Starts the reply on the socket, or answers why not.
    std::optional<ServiceResponse> openReply(const ServiceRequest &request, QTcpSocket *socket);

    // Called for each task the assistant completes, as a completion by the user would award it.
    void setCompletionAward(std::function<void(const QString &userId)> award) { m_completionAward = std::move(award); }

    ChatReplyScript &script() { return m_script; }
    // How many messages the user sent in the year (UTC), over all conversations.
    qint64 userMessagesIn(const QString &userId, int year) const;
    // Test checks: the approvals answered, as their request bodies, and the replies cut short.
    const std::vector<nlohmann::ordered_json> &approvalAnswers() const { return m_approvalAnswers; }
    int stoppedReplies() const { return m_stopped; }
    // The reports received, as {"message_id", "body"}.
    const std::vector<nlohmann::ordered_json> &reports() const { return m_reports; }
    int openReplies() const { return static_cast<int>(m_replies.size()); }
    // The requests for permission replies hold for now.
    QStringList heldApprovalIds() const;
    // Ends every reply as if the connection dropped.
    void closeAll();

private:
    struct Session {
        nlohmann::ordered_json row;
        std::vector<nlohmann::ordered_json> messages;
    };
    struct Reply {
        QPointer<QAbstractSocket> socket;
        QString userId;
        QString sessionId;
        std::vector<QByteArray> events;
        std::size_t sent = 0;
        QString written;
        std::unique_ptr<QTimer> timer;
        // The script as the reply began; its steps up to `nextStep` are queued as events, and then
        // its text pieces.
        ChatReplyScript script;
        std::size_t nextStep = 0;
        bool textQueued = false;
        // A call waiting to be allowed: the reply holds at `holdAt` until the answer comes.
        QString approvalId;
        std::string toolCallId;
        ChatToolStep heldStep;
        std::size_t holdAt = std::numeric_limits<std::size_t>::max();
        QDeadlineTimer holdUntil;
        // The calls run so far, as the saved reply keeps them.
        nlohmann::ordered_json toolCalls = nlohmann::ordered_json::object();
    };

    Session &requireSession(const QString &userId, const QString &sessionId);
    nlohmann::ordered_json message(const QString &sessionId, const QString &userId, const QString &role,
                                   const QString &content, const nlohmann::ordered_json &toolCalls = nullptr);
    // Writes the account's conversations through to the database.
    void persist(const QString &userId);
    static QString nextId(const char *prefix);
    QString timestamp() const;
    void sendNext(Reply *reply);
    // The posted answer to an approval a reply holds for: the call runs or is refused, and it goes on.
    void answerApproval(const QString &approvalId, bool approved);
    // The start and result events of a step's tool, run for the reply's user (or refused with `error`).
    std::vector<QByteArray> toolEvents(Reply &reply, const ChatToolStep &step, const std::string &callId,
                                       const std::optional<QString> &error);
    nlohmann::ordered_json runTool(const QString &userId, const ChatToolStep &step);
    // Queues the next step's events (a call that asks first holds the reply), or else the text.
    void expandNext(Reply &reply);
    // With pickByMessage, the steps the user's message asks for.
    std::vector<ChatToolStep> scriptForMessage(const QString &userId, const QString &message);
    void dropClosed();

    AccountStore &m_accounts;
    EntityStore &m_entities;
    TaskWriter m_createTask;
    std::function<void(const QString &userId)> m_completionAward;
    StoredDocuments m_stored; // by user: [{"row", "messages"}], oldest first
    ChatReplyScript m_script;
    std::map<QString, std::vector<Session>> m_sessions; // by user, newest last
    std::vector<std::unique_ptr<Reply>> m_replies;
    std::vector<nlohmann::ordered_json> m_approvalAnswers;
    std::vector<nlohmann::ordered_json> m_reports;
    int m_stopped = 0;
};

} // namespace quellory
