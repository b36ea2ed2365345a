#include "tools/stand-in-service/chat_routes.h"

#include "tools/stand-in-service/access_tokens.h"
#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/service_router.h"

#include <QHash>
#include <QTcpSocket>

namespace quellory {

namespace {

// The result type a tool's successful answer carries, as the service names them.
QString toolResultType(const QString &tool)
{
    static const QHash<QString, QString> types{
        {QStringLiteral("create_task"), QStringLiteral("task_created")},
        {QStringLiteral("update_task"), QStringLiteral("task_updated")},
        {QStringLiteral("complete_task"), QStringLiteral("task_completed")},
        {QStringLiteral("delete_task"), QStringLiteral("task_deleted")},
        {QStringLiteral("create_note"), QStringLiteral("note_created")},
        {QStringLiteral("get_tasks"), QStringLiteral("task_list")},
    };
    return types.value(tool, QStringLiteral("entity_search"));
}

using nlohmann::ordered_json;

const QByteArray streamHead = "HTTP/1.1 200 OK\r\n"
                              "Content-Type: text/event-stream\r\n"
                              "Cache-Control: no-cache\r\n"
                              "Transfer-Encoding: chunked\r\n"
                              "Connection: close\r\n"
                              "\r\n";

QByteArray chunk(const QByteArray &text)
{
    return QByteArray::number(text.size(), 16) + "\r\n" + text + "\r\n";
}

QByteArray sseEvent(const ordered_json &object)
{
    return "data: " + QByteArray::fromStdString(object.dump()) + "\n\n";
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// "/chat/sessions/<id>/messages" or ".../continue": the identifier, percent-decoded.
QString sessionIdOf(const QString &path)
{
    return QUrl::fromPercentEncoding(path.section(QLatin1Char('/'), 3, 3).toUtf8());
}

} // namespace

QString ChatRoutes::timestamp() const
{
    return m_accounts.tokens().now().toUTC().toString(Qt::ISODateWithMs);
}

ChatRoutes::ChatRoutes(ServiceStore &store, AccountStore &accounts, EntityStore &entities,
                       TaskWriter createTask)
    : m_accounts(accounts), m_entities(entities), m_createTask(std::move(createTask)),
      m_stored(store, QStringLiteral("chat-sessions"))
{
    for (const auto &[userId, stored] : m_stored.all()) {
        auto &sessions = m_sessions[userId];
        for (const ordered_json &session : stored)
            sessions.push_back({session.at("row"), session.at("messages").get<std::vector<ordered_json>>()});
    }
}

void ChatRoutes::persist(const QString &userId)
{
    ordered_json stored = ordered_json::array();
    for (const Session &session : m_sessions[userId])
        stored.push_back({{"row", session.row}, {"messages", session.messages}});
    m_stored.put(userId, stored);
}

ChatRoutes::~ChatRoutes()
{
    closeAll();
}

bool ChatRoutes::isStreamRequest(const ServiceRequest &request)
{
    if (request.method != QLatin1String("POST") || !request.path.startsWith(QLatin1String("/chat/sessions/")))
        return false;
    const QStringList segments = request.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return segments.size() == 4 &&
           (segments.at(3) == QLatin1String("messages") || segments.at(3) == QLatin1String("continue"));
}

QString ChatRoutes::nextId(const char *prefix)
{
    // Random, so ids stay unique across restarts of the service.
    return QString::fromLatin1(prefix) + randomToken(12);
}

ChatRoutes::Session &ChatRoutes::requireSession(const QString &userId, const QString &sessionId)
{
    for (Session &session : m_sessions[userId]) {
        if (session.row.at("id") == utf8(sessionId))
            return session;
    }
    throw ServiceError(404, QStringLiteral("conversation not found"));
}

ordered_json ChatRoutes::message(const QString &sessionId, const QString &userId, const QString &role,
                                 const QString &content, const ordered_json &toolCalls)
{
    return {{"id", utf8(nextId("msg_"))},     {"session_id", utf8(sessionId)}, {"user_id", utf8(userId)},
            {"role", utf8(role)},             {"content", utf8(content)},      {"tool_calls", toolCalls},
            {"tool_call_id", nullptr},        {"created_at", utf8(timestamp())}};
}

void ChatRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/chat/sessions"), [this](const ServiceRequest &request) {
        ordered_json list = ordered_json::array();
        const auto &sessions = m_sessions[m_accounts.requireUser(request)];
        for (auto it = sessions.rbegin(); it != sessions.rend(); ++it)
            list.push_back(it->row);
        return ServiceResponse::json({{"sessions", list}});
    });
    router.add(QStringLiteral("POST"), QStringLiteral("/chat/sessions"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        const std::string now = utf8(timestamp());
        Session session{{{"id", utf8(nextId("chat_"))},
                         {"user_id", utf8(userId)},
                         {"title", nullptr},
                         {"created_at", now},
                         {"updated_at", now}},
                        {}};
        m_sessions[userId].push_back(session);
        persist(userId);
        return ServiceResponse::json({{"session", session.row}}, 201);
    });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/chat/sessions/:id"),
               [this](const ServiceRequest &request) {
                   const QString userId = m_accounts.requireUser(request);
                   const std::string id = utf8(request.params.value(QStringLiteral("id")));
                   std::erase_if(m_sessions[userId],
                                 [&](const Session &session) { return session.row.at("id") == id; });
                   persist(userId);
                   return ServiceResponse::noContent();
               });
    router.add(QStringLiteral("GET"), QStringLiteral("/chat/sessions/:id/messages"),
               [this](const ServiceRequest &request) {
                   const Session &session =
                       requireSession(m_accounts.requireUser(request), request.params.value(QStringLiteral("id")));
                   ordered_json list(session.messages);
                   return ServiceResponse::json({{"messages", list.is_null() ? ordered_json::array() : list}});
               });
    router.add(QStringLiteral("POST"), QStringLiteral("/chat/messages/:id/report"),
               [this](const ServiceRequest &request) {
                   m_accounts.requireUser(request);
                   if (m_script.reportStatus) {
                       if (m_script.reportWithBody)
                           return ServiceResponse::error(*m_script.reportStatus,
                                                         QStringLiteral("message not found"));
                       ServiceResponse bare = ServiceResponse::noContent();
                       bare.status = *m_script.reportStatus;
                       return bare;
                   }
                   m_reports.push_back({{"message_id", utf8(request.params.value(QStringLiteral("id")))},
                                        {"body", request.json()}});
                   return ServiceResponse::noContent();
               });
    router.add(QStringLiteral("POST"), QStringLiteral("/chat/sessions/:id/tool-approvals/:approval"),
               [this](const ServiceRequest &request) {
                   requireSession(m_accounts.requireUser(request), request.params.value(QStringLiteral("id")));
                   m_approvalAnswers.push_back(request.json());
                   answerApproval(request.params.value(QStringLiteral("approval")),
                                  request.json().value("approved", false));
                   return ServiceResponse::json({{"ok", true}});
               });
}

std::optional<ServiceResponse> ChatRoutes::openReply(const ServiceRequest &request, QTcpSocket *socket)
{
    try {
        const QString userId = m_accounts.requireUser(request);
        const QString sessionId = sessionIdOf(request.path);
        Session &session = requireSession(userId, sessionId);
        if (m_script.refusalStatus)
            return ServiceResponse::error(*m_script.refusalStatus, m_script.refusalMessage);
        auto reply = std::make_unique<Reply>();
        reply->socket = socket;
        reply->userId = userId;
        reply->sessionId = sessionId;
        if (request.path.endsWith(QLatin1String("/messages"))) {
            const ordered_json body = request.json();
            const QString content = body.is_object() && body.value("content", ordered_json()).is_string()
                                        ? QString::fromStdString(body.at("content").get<std::string>())
                                        : QString();
            if (content.trimmed().isEmpty())
                return ServiceResponse::error(400, QStringLiteral("content is required"));
            session.messages.push_back(message(sessionId, userId, QStringLiteral("user"), content));
            if (m_script.pickByMessage)
                pickScript(userId, content);
            if (session.row.at("title").is_null())
                session.row["title"] = utf8(content.left(40));
            reply->events.push_back(sseEvent({{"type", "message_saved"}, {"id", session.messages.back().at("id")}}));
        }
        session.row["updated_at"] = utf8(timestamp());
        persist(userId);
        if (m_script.toolName && m_script.approvalSeconds) {
            reply->toolCallId = utf8(nextId("call_"));
            reply->approvalId = nextId("approval_");
            ordered_json call{{"id", reply->toolCallId},
                              {"name", utf8(*m_script.toolName)},
                              {"arguments", m_script.toolArguments}};
            if (!m_script.toolTitle.isEmpty())
                call["title"] = utf8(m_script.toolTitle);
            reply->events.push_back(sseEvent({{"type", "tool_approvals_required"},
                                              {"id", utf8(reply->approvalId)},
                                              {"calls", ordered_json::array({call})},
                                              {"expires_in_seconds", *m_script.approvalSeconds}}));
            reply->holdAt = reply->events.size();
            // Closed a moment after its deadline, as the service does.
            reply->holdUntil =
                QDeadlineTimer(std::chrono::seconds(*m_script.approvalSeconds) + std::chrono::seconds(1));
        } else if (m_script.toolName) {
            const std::vector<QByteArray> events = toolEvents(*reply, utf8(nextId("call_")), std::nullopt);
            reply->events.insert(reply->events.end(), events.begin(), events.end());
        }
        for (int i = 0; i < m_script.deltas.size(); ++i) {
            if (m_script.errorAt == i) {
                reply->events.push_back(sseEvent({{"type", "error"}, {"message", utf8(m_script.errorMessage)}}));
                break;
            }
            reply->events.push_back(sseEvent({{"type", "content_delta"}, {"content", utf8(m_script.deltas.at(i))}}));
        }
        socket->write(streamHead);
        socket->write(chunk(": reply\n\n"));
        Reply *raw = reply.get();
        raw->timer = std::make_unique<QTimer>();
        raw->timer->setInterval(m_script.interval);
        connect(raw->timer.get(), &QTimer::timeout, this, [this, raw] { sendNext(raw); });
        connect(socket, &QAbstractSocket::disconnected, this, &ChatRoutes::dropClosed, Qt::QueuedConnection);
        raw->timer->start();
        m_replies.push_back(std::move(reply));
        return std::nullopt;
    } catch (const ServiceError &error) {
        return error.toResponse();
    }
}

void ChatRoutes::pickScript(const QString &userId, const QString &message)
{
    const QString text = message.trimmed();
    const QString lower = text.toLower();
    const QString rest = text.section(QLatin1Char(' '), 1).trimmed();
    const auto use = [&](const char *tool, std::optional<int> seconds, const QString &title) {
        m_script.toolName = QString::fromLatin1(tool);
        m_script.approvalSeconds = seconds;
        m_script.toolTitle = title;
        m_script.toolArguments = {{"title", utf8(title)}};
    };
    // The task of that title, for the tools that name one.
    const auto taskTitled = [&](const QString &title) -> std::optional<std::string> {
        const ListPage page = m_entities.list(QStringLiteral("tasks"), userId, std::nullopt, 500, false);
        for (const ordered_json &row : page.items) {
            if (QString::fromStdString(row.value("title", "")).compare(title, Qt::CaseInsensitive) == 0)
                return row.at("id").get<std::string>();
        }
        return std::nullopt;
    };
    m_script.toolName.reset();
    m_script.approvalSeconds.reset();
    m_script.toolFailure.reset();
    if (lower == u"create a new task" || lower.startsWith(QLatin1String("add "))) {
        use("create_task", 120, lower.startsWith(QLatin1String("add ")) ? rest : QStringLiteral("New task"));
    } else if (lower.startsWith(QLatin1String("done ")) || lower.startsWith(QLatin1String("delete "))) {
        use(lower.startsWith(QLatin1String("done ")) ? "complete_task" : "delete_task", 120, rest);
        if (const auto id = taskTitled(rest))
            m_script.toolArguments["task_id"] = *id;
    } else if (lower.startsWith(QLatin1String("what's on my schedule"))) {
        use("get_tasks", std::nullopt, QString());
    } else if (lower == u"fail") {
        use("update_task", std::nullopt, QString());
        m_script.toolFailure = QStringLiteral("The task no longer exists.");
    } else if (lower.contains(QLatin1String("just failed with"))) {
        use("update_task", std::nullopt, QString());
    } else if (lower == u"slow") {
        use("delete_task", 20, QStringLiteral("Old task"));
    }
}

ordered_json ChatRoutes::runTool(const QString &userId)
{
    const QString tool = *m_script.toolName;
    if (m_script.toolFailure)
        return {{"success", false},
                {"result_type", "error"},
                {"error", utf8(*std::exchange(m_script.toolFailure, std::nullopt))}};
    ordered_json result{{"success", true}, {"result_type", utf8(toolResultType(tool))}};
    const ordered_json &arguments = m_script.toolArguments;
    // A write the store refuses comes back as the tool's error, as the service reports it.
    try {
        if (tool == u"create_task" && m_createTask) {
            result["task"] =
                m_createTask(userId, {{"title", arguments.value("title", utf8(m_script.toolTitle))}});
        } else if (tool == u"complete_task" && arguments.contains("task_id")) {
            const QString id = QString::fromStdString(arguments.at("task_id").get<std::string>());
            result["task"] =
                m_entities.update(QStringLiteral("tasks"), userId, id, {{"completed_at", utf8(timestamp())}});
        } else if (tool == u"delete_task" && arguments.contains("task_id")) {
            m_entities.remove(QStringLiteral("tasks"), userId,
                              QString::fromStdString(arguments.at("task_id").get<std::string>()));
        } else if (tool == u"get_tasks") {
            const ListPage page = m_entities.list(QStringLiteral("tasks"), userId, std::nullopt, 500, false);
            result["tasks"] = page.items;
        }
    } catch (const ServiceError &error) {
        return {{"success", false}, {"result_type", "error"}, {"error", std::string(error.what())}};
    }
    return result;
}

std::vector<QByteArray> ChatRoutes::toolEvents(Reply &reply, const std::string &callId,
                                               const std::optional<QString> &error)
{
    const std::string name = utf8(*m_script.toolName);
    std::vector<QByteArray> events;
    ordered_json saved{
        {"name", name}, {"result", nullptr}, {"error", nullptr}, {"permission_level", nullptr}};
    if (error) {
        saved["error"] = utf8(*error);
        events.push_back(sseEvent(
            {{"type", "tool_call_result"}, {"id", callId}, {"name", name}, {"error", utf8(*error)}}));
    } else {
        const ordered_json result = runTool(reply.userId);
        saved["result"] = result;
        events.push_back(sseEvent({{"type", "tool_call_start"}, {"id", callId}, {"name", name}}));
        events.push_back(
            sseEvent({{"type", "tool_call_result"}, {"id", callId}, {"name", name}, {"result", result}}));
    }
    reply.toolCalls[callId] = saved;
    return events;
}

void ChatRoutes::answerApproval(const QString &approvalId, bool approved)
{
    for (const auto &reply : m_replies) {
        if (reply->approvalId != approvalId || reply->holdAt == std::numeric_limits<std::size_t>::max())
            continue;
        const std::vector<QByteArray> outcome =
            toolEvents(*reply, reply->toolCallId,
                       approved ? std::nullopt : std::optional<QString>(QStringLiteral("permission_denied")));
        reply->events.insert(reply->events.begin() + std::ptrdiff_t(reply->holdAt), outcome.begin(), outcome.end());
        reply->holdAt = std::numeric_limits<std::size_t>::max();
    }
}

void ChatRoutes::sendNext(Reply *reply)
{
    if (!reply->socket || reply->socket->state() != QAbstractSocket::ConnectedState) {
        QMetaObject::invokeMethod(this, &ChatRoutes::dropClosed, Qt::QueuedConnection);
        return;
    }
    if (reply->sent == reply->holdAt) {
        if (!reply->holdUntil.hasExpired())
            return; // waiting for the user's answer
        const std::vector<QByteArray> outcome =
            toolEvents(*reply, reply->toolCallId, QStringLiteral("approval_timeout"));
        reply->events.insert(reply->events.begin() + std::ptrdiff_t(reply->holdAt), outcome.begin(),
                             outcome.end());
        reply->holdAt = std::numeric_limits<std::size_t>::max();
    }
    if (reply->sent < reply->events.size()) {
        const QByteArray text = reply->events.at(reply->sent++);
        const ordered_json object = ordered_json::parse(text.mid(6).trimmed().toStdString());
        if (object.at("type") == "content_delta")
            reply->written += QString::fromStdString(object.at("content").get<std::string>());
        reply->socket->write(chunk(text));
        if (object.at("type") != "error")
            return;
        reply->sent = reply->events.size() + 1; // an error ends the reply without completing it
    }
    if (reply->sent == reply->events.size()) {
        Session &session = requireSession(reply->userId, reply->sessionId);
        session.messages.push_back(message(reply->sessionId, reply->userId, QStringLiteral("assistant"),
                                           reply->written,
                                           reply->toolCalls.empty() ? ordered_json() : reply->toolCalls));
        persist(reply->userId);
        reply->socket->write(chunk(sseEvent({{"type", "message_complete"}, {"id", session.messages.back().at("id")}})));
    }
    reply->socket->write("0\r\n\r\n");
    reply->socket->disconnectFromHost();
    reply->timer->stop();
    reply->socket = nullptr;
    // Not here: this runs in the reply's own timer.
    QMetaObject::invokeMethod(this, &ChatRoutes::dropClosed, Qt::QueuedConnection);
}

void ChatRoutes::dropClosed()
{
    std::erase_if(m_replies, [this](const std::unique_ptr<Reply> &reply) {
        const bool open = reply->socket && reply->socket->state() == QAbstractSocket::ConnectedState;
        if (open)
            return false;
        if (!reply->timer->isActive())
            return true; // finished
        // Cut short by the client: the text so far is kept, as the service does.
        reply->timer->stop();
        ++m_stopped;
        if (m_script.keepPartialOnStop && !reply->written.isEmpty()) {
            for (Session &session : m_sessions[reply->userId]) {
                if (session.row.at("id") == utf8(reply->sessionId))
                    session.messages.push_back(
                        message(reply->sessionId, reply->userId, QStringLiteral("assistant"), reply->written));
            }
            persist(reply->userId);
        }
        return true;
    });
}

void ChatRoutes::closeAll()
{
    for (const auto &reply : m_replies) {
        reply->timer->stop();
        if (reply->socket)
            reply->socket->abort();
    }
    m_replies.clear();
}

} // namespace quellory
