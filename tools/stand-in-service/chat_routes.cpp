/*
 * Plays the chat side of the service: it stores conversations per account and streams scripted
 * replies as server-sent events over a raw socket. Ordinary requests go through the router, while
 * openReply takes over the socket of a message or continue request and gives the reply its own
 * timer. Each tick runs sendNext, which sends at most one queued event and asks expandNext for
 * more when the queue is used up, so tools run when their turn comes. A step needing approval
 * holds the queue until answerApproval or the deadline settles it. Conversations are written back
 * through persist, while replies, script and reports live in memory.
 */
#include "tools/stand-in-service/chat_routes.h"

#include "tools/stand-in-service/knowledge_routes.h"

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
        {QStringLiteral("get_task_versions"), QStringLiteral("task_versions")},
        {QStringLiteral("get_calendar_events"), QStringLiteral("calendar_events")},
        {QStringLiteral("get_people"), QStringLiteral("person_list")},
        {QStringLiteral("get_projects"), QStringLiteral("project_list")},
        {QStringLiteral("get_areas"), QStringLiteral("area_list")},
        {QStringLiteral("get_goals"), QStringLiteral("goal_list")},
        {QStringLiteral("get_notes"), QStringLiteral("note_list")},
        {QStringLiteral("get_weather"), QStringLiteral("weather")},
        {QStringLiteral("get_productivity_stats"), QStringLiteral("productivity_stats")},
        {QStringLiteral("save_memory"), QStringLiteral("memory_updated")},
    };
    // Tools missing from the table, search_entities among them, count as searches. runTool
    // replaces the type given here for save_memory when it creates the first item.
    return types.value(tool, QStringLiteral("entity_search"));
}

using nlohmann::ordered_json;

// The length of a reply isn't known when it starts, so the body is chunked, and each later write
// has to go through chunk() until the closing zero chunk.
const QByteArray streamHead = "HTTP/1.1 200 OK\r\n"
                              "Content-Type: text/event-stream\r\n"
                              "Cache-Control: no-cache\r\n"
                              "Transfer-Encoding: chunked\r\n"
                              "Connection: close\r\n"
                              "\r\n";

// One piece of a chunked body: its size in hexadecimal bytes, then the bytes. The 9 bytes of ":
// reply\n\n" go out as "9", the text and a line end. Empty text must not be passed, since a chunk
// of size 0 ends the body.
QByteArray chunk(const QByteArray &text)
{
    return QByteArray::number(text.size(), 16) + "\r\n" + text + "\r\n";
}

// One event on a single data line; dump() without indentation escapes line breaks inside strings,
// so the blank line can only mean the end of the event. sendNext cuts the six characters of "data:
// " off again to read the object, so the prefix and that offset must change together.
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
    // The path starts with a slash, so section 0 is empty and the identifier is section 3.
    // Decoding comes after the split, so an encoded slash inside an identifier doesn't shift the
    // sections.
    return QUrl::fromPercentEncoding(path.section(QLatin1Char('/'), 3, 3).toUtf8());
}

} // namespace

// Builds a script from the defaults and overrides just the members present in the body, so a new
// script carries nothing over from the one before. A wrong type or an unknown member throws a 422,
// and as the caller assigns the result only on success, the script in force then stays as it was.
ChatReplyScript chatReplyScriptFromJson(const ordered_json &body)
{
    if (!body.is_object())
        throw ServiceError(422, QStringLiteral("expected a JSON object"));
    const auto text = [](const ordered_json &value, const char *name) {
        if (!value.is_string())
            throw ServiceError(422, QStringLiteral("%1 must be text").arg(QLatin1String(name)));
        return QString::fromStdString(value.get<std::string>());
    };
    const auto number = [](const ordered_json &value, const char *name) {
        if (!value.is_number_integer())
            throw ServiceError(422, QStringLiteral("%1 must be a whole number").arg(QLatin1String(name)));
        return value.get<int>();
    };
    const auto flag = [](const ordered_json &value, const char *name) {
        if (!value.is_boolean())
            throw ServiceError(422, QStringLiteral("%1 must be true or false").arg(QLatin1String(name)));
        return value.get<bool>();
    };
    ChatReplyScript script;
    for (const auto &[key, value] : body.items()) {
        if (key == "deltas") {
            if (!value.is_array())
                throw ServiceError(422, QStringLiteral("deltas must be a list of text"));
            script.deltas.clear();
            for (const ordered_json &piece : value)
                script.deltas << text(piece, "deltas");
        } else if (key == "interval_ms") {
            // Negative intervals are raised to 0, which makes the timer fire as soon as the event
            // loop is free.
            script.interval = std::chrono::milliseconds(std::max(0, number(value, "interval_ms")));
        } else if (key == "steps") {
            if (!value.is_array())
                throw ServiceError(422, QStringLiteral("steps must be a list"));
            for (const ordered_json &entry : value) {
                if (!entry.is_object() || !entry.contains("tool"))
                    throw ServiceError(422, QStringLiteral("each step names its tool"));
                ChatToolStep step;
                step.tool = text(entry.at("tool"), "tool");
                if (entry.contains("arguments")) {
                    if (!entry.at("arguments").is_object())
                        throw ServiceError(422, QStringLiteral("arguments must be an object"));
                    step.arguments = entry.at("arguments");
                }
                if (entry.contains("title"))
                    step.title = text(entry.at("title"), "title");
                // A null counts as absent: the step then runs without asking the user.
                if (entry.contains("approval_seconds") && !entry.at("approval_seconds").is_null())
                    step.approvalSeconds = number(entry.at("approval_seconds"), "approval_seconds");
                script.steps.push_back(std::move(step));
            }
        } else if (key == "tool_failure") {
            script.toolFailure = text(value, "tool_failure");
        } else if (key == "error_at") {
            script.errorAt = number(value, "error_at");
        } else if (key == "error_message") {
            script.errorMessage = text(value, "error_message");
        } else if (key == "refusal_status") {
            script.refusalStatus = number(value, "refusal_status");
        } else if (key == "refusal_message") {
            script.refusalMessage = text(value, "refusal_message");
        } else if (key == "report_status") {
            script.reportStatus = number(value, "report_status");
        } else if (key == "report_with_body") {
            script.reportWithBody = flag(value, "report_with_body");
        } else if (key == "pick_by_message") {
            script.pickByMessage = flag(value, "pick_by_message");
        } else if (key == "keep_partial_on_stop") {
            script.keepPartialOnStop = flag(value, "keep_partial_on_stop");
        } else {
            // Refusing unknown members makes a misspelt name show up at once instead of leaving a
            // default in force.
            throw ServiceError(422,
                               QStringLiteral("unknown script member: %1").arg(QString::fromStdString(key)));
        }
    }
    return script;
}

QString ChatRoutes::timestamp() const
{
    // Takes the time from the token clock rather than from the system, so messages follow the same
    // clock as the tokens. userMessagesIn parses this very format, so the two must agree.
    return m_accounts.tokens().now().toUTC().toString(Qt::ISODateWithMs);
}

// Loads every account's stored conversations into memory, which the routes work on from then on.
// The members "row" and "messages" have to match what persist writes.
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

// Writes the account's whole list of conversations, in order, over the stored one. Every change to
// a session's row or messages needs a call afterwards, or it is lost when the service restarts.
void ChatRoutes::persist(const QString &userId)
{
    ordered_json stored = ordered_json::array();
    for (const Session &session : m_sessions[userId])
        stored.push_back({{"row", session.row}, {"messages", session.messages}});
    m_stored.put(userId, stored);
}

// Counts the account's own messages sent in a calendar year, by UTC date. Assistant messages and
// those whose time is missing or unreadable are left out. It searches with find because indexing
// would add an entry for an unknown account.
qint64 ChatRoutes::userMessagesIn(const QString &userId, int year) const
{
    const auto sessions = m_sessions.find(userId);
    if (sessions == m_sessions.end())
        return 0;
    qint64 count = 0;
    for (const Session &session : sessions->second) {
        for (const ordered_json &message : session.messages) {
            const QDateTime sent = QDateTime::fromString(
                QString::fromStdString(message.value("created_at", std::string())), Qt::ISODateWithMs);
            count += message.value("role", std::string()) == "user" && sent.isValid() &&
                             sent.toUTC().date().year() == year
                         ? 1
                         : 0;
        }
    }
    return count;
}

ChatRoutes::~ChatRoutes()
{
    // Open replies have timers and sockets that call back into this object, so they are ended
    // before its members go.
    closeAll();
}

// Tells the requests that openReply must answer on the socket from those the router handles.
// "/chat/sessions/x/messages" has four segments; a tool approval has five and goes to the router,
// as does a GET of the messages.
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

// Searches the caller's own conversations only, so another account's identifier gives the same 404
// as one that doesn't exist. The result refers into the stored list: use it before sessions are
// added or removed, and call persist after changing it.
ChatRoutes::Session &ChatRoutes::requireSession(const QString &userId, const QString &sessionId)
{
    for (Session &session : m_sessions[userId]) {
        if (session.row.at("id") == utf8(sessionId))
            return session;
    }
    throw ServiceError(404, QStringLiteral("conversation not found"));
}

// Builds a message row with a fresh id and the current time, but doesn't store it; the caller
// appends it to the session and persists.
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
        // Sessions are appended as they are created, so walking backwards lists the newest first.
        // A later message changes updated_at but not this order.
        const auto &sessions = m_sessions[m_accounts.requireUser(request)];
        for (auto it = sessions.rbegin(); it != sessions.rend(); ++it)
            list.push_back(it->row);
        return ServiceResponse::json({{"sessions", list}});
    });
    router.add(QStringLiteral("POST"), QStringLiteral("/chat/sessions"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        const std::string now = utf8(timestamp());
        // The title stays null until the first message gives it one in openReply.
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
                   // An unknown identifier removes nothing and still gets the 204, so a delete can
                   // be repeated.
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
                   // A scripted status stands in for a failed report, either with an error body or
                   // bare. Such a report isn't recorded in m_reports.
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
    router.add(QStringLiteral("PUT"), QStringLiteral("/test-control/chat-script"),
               [this](const ServiceRequest &request) {
                   // Replies already running keep their own copy of the script, with one
                   // exception: runTool takes the tool failure from m_script, so a new script
                   // affects that for them as well.
                   m_script = chatReplyScriptFromJson(request.json());
                   return ServiceResponse::noContent();
               });
    router.add(QStringLiteral("POST"), QStringLiteral("/chat/sessions/:id/tool-approvals/:approval"),
               [this](const ServiceRequest &request) {
                   requireSession(m_accounts.requireUser(request), request.params.value(QStringLiteral("id")));
                   m_approvalAnswers.push_back(request.json());
                   // An answer without "approved" counts as a refusal. The response is ok even if
                   // no reply is waiting under this identifier, for instance because the deadline
                   // has passed.
                   answerApproval(request.params.value(QStringLiteral("approval")),
                                  request.json().value("approved", false));
                   return ServiceResponse::json({{"ok", true}});
               });
}

// Starts a streamed reply, or returns the response the caller should send instead. An empty result
// means the stream head is already on the socket and the reply is in m_replies, so nothing else
// may be written there. All checks come before the first write, because the status can't be
// changed after the head has gone out.
std::optional<ServiceResponse> ChatRoutes::openReply(const ServiceRequest &request, QTcpSocket *socket)
{
    try {
        const QString userId = m_accounts.requireUser(request);
        const QString sessionId = sessionIdOf(request.path);
        Session &session = requireSession(userId, sessionId);
        // Refused before the message is stored, so the conversation looks as if it had never been
        // sent.
        if (m_script.refusalStatus)
            return ServiceResponse::error(*m_script.refusalStatus, m_script.refusalMessage);
        auto reply = std::make_unique<Reply>();
        reply->script = m_script;
        reply->socket = socket;
        reply->userId = userId;
        reply->sessionId = sessionId;
        // A continue request skips this block: it stores no user message, sends no message_saved
        // event and plays the steps of the script as set.
        if (request.path.endsWith(QLatin1String("/messages"))) {
            const ordered_json body = request.json();
            const QString content = body.is_object() && body.value("content", ordered_json()).is_string()
                                        ? QString::fromStdString(body.at("content").get<std::string>())
                                        : QString();
            if (content.trimmed().isEmpty())
                return ServiceResponse::error(400, QStringLiteral("content is required"));
            session.messages.push_back(message(sessionId, userId, QStringLiteral("user"), content));
            // Only the steps are replaced; the text deltas still come from the script. This works
            // on the reply's copy, so the scripted steps in m_script survive for later messages.
            if (m_script.pickByMessage)
                reply->script.steps = scriptForMessage(userId, content);
            // The first message names the conversation with its first 40 characters; later ones
            // leave the title alone.
            if (session.row.at("title").is_null())
                session.row["title"] = utf8(content.left(40));
            reply->events.push_back(sseEvent({{"type", "message_saved"}, {"id", session.messages.back().at("id")}}));
        }
        session.row["updated_at"] = utf8(timestamp());
        persist(userId);
        socket->write(streamHead);
        // A line starting with a colon is a comment in an event stream, which clients ignore. It
        // puts the first body bytes on the wire without waiting for the first tick.
        socket->write(chunk(": reply\n\n"));
        Reply *raw = reply.get();
        raw->timer = std::make_unique<QTimer>();
        raw->timer->setInterval(raw->script.interval);
        // The raw pointer stays good when the reply moves into m_replies, since only its owner
        // changes and not its address. The reply owns the timer, so the callback can't outlive
        // what it points to.
        connect(raw->timer.get(), &QTimer::timeout, this, [this, raw] { sendNext(raw); });
        // Queued, because the disconnect can be signalled from inside sendNext or closeAll, and
        // removing replies there would destroy one still in use.
        connect(socket, &QAbstractSocket::disconnected, this, &ChatRoutes::dropClosed, Qt::QueuedConnection);
        raw->timer->start();
        m_replies.push_back(std::move(reply));
        return std::nullopt;
    } catch (const ServiceError &error) {
        return error.toResponse();
    }
}

// Picks tool steps by what the message says, ignoring case when matching but keeping it in titles:
// "Add Buy milk" asks approval for a create_task titled "Buy milk". The text is trimmed first, so
// a bare "add" matches nothing. A message without a match gives no steps, and the reply is then
// just the scripted text.
std::vector<ChatToolStep> ChatRoutes::scriptForMessage(const QString &userId, const QString &message)
{
    const QString text = message.trimmed();
    const QString lower = text.toLower();
    const QString rest = text.section(QLatin1Char(' '), 1).trimmed();
    const auto step = [](const char *tool, ordered_json arguments = ordered_json::object(),
                         std::optional<int> approvalSeconds = std::nullopt, const QString &title = {}) {
        return ChatToolStep{QString::fromLatin1(tool), std::move(arguments), title, approvalSeconds};
    };
    // The task of that title, for the tools that name one.
    const auto taskArguments = [&](const QString &title) {
        ordered_json arguments{{"title", utf8(title)}};
        const ListPage page = m_entities.list(QStringLiteral("tasks"), userId, std::nullopt, 500, false);
        for (const ordered_json &row : page.items) {
            if (QString::fromStdString(row.value("title", "")).compare(title, Qt::CaseInsensitive) == 0) {
                arguments["task_id"] = row.at("id");
                break;
            }
        }
        return arguments;
    };
    // Clears a failure that an earlier message or script left unused, so that it can't hit the
    // tools of this one.
    m_script.toolFailure.reset();
    if (lower == u"create a new task" || lower.startsWith(QLatin1String("add "))) {
        const QString title = lower.startsWith(QLatin1String("add ")) ? rest : QStringLiteral("New task");
        return {step("create_task", {{"title", utf8(title)}}, 120, title)};
    }
    if (lower.startsWith(QLatin1String("done ")))
        return {step("complete_task", taskArguments(rest), 120, rest)};
    if (lower.startsWith(QLatin1String("delete ")))
        return {step("delete_task", taskArguments(rest), 120, rest)};
    if (lower.startsWith(QLatin1String("history ")))
        return {step("get_task_versions", taskArguments(rest))};
    if (lower.startsWith(QLatin1String("what's on my schedule")))
        return {step("get_tasks", {{"due", "today"}}), step("get_tasks", {{"due", "overdue"}}),
                step("get_tasks", {{"completed", "today"}}),
                step("get_calendar_events", {{"range", "today"}})};
    if (lower == u"overview")
        return {step("get_people"), step("get_projects"), step("get_areas"), step("get_goals"),
                step("get_notes")};
    if (lower.startsWith(QLatin1String("find ")))
        return {step("search_entities", {{"query", utf8(rest)}})};
    if (lower == u"weather")
        return {step("get_weather", {{"days", 8}})};
    if (lower == u"stats")
        return {step("get_productivity_stats")};
    if (lower.startsWith(QLatin1String("remember ")))
        return {step("save_memory", {{"content", utf8(rest)}})};
    if (lower == u"fail") {
        // Set on m_script, where runTool looks for it; the reply's copy of the script was made
        // before this call.
        m_script.toolFailure = QStringLiteral("The task no longer exists.");
        return {step("update_task")};
    }
    // Meant to follow a failed call: the failure was cleared above, so this update_task reports
    // success. It names no task and therefore changes none.
    if (lower.contains(QLatin1String("just failed with")))
        return {step("update_task")};
    // Names no task_id, so even an approved call deletes nothing. Left unanswered, it stays held
    // for 21 seconds: the 20 given here and the one expandNext adds.
    if (lower == u"slow")
        return {step("delete_task", {{"title", "Old task"}}, 20, QStringLiteral("Old task"))};
    if (lower == u"batch") {
        std::vector<ChatToolStep> steps;
        const ListPage page = m_entities.list(QStringLiteral("tasks"), userId, std::nullopt, 7, false);
        for (int i = 0; i < 7; ++i) {
            ordered_json arguments{{"priority", "high"}};
            // With fewer than seven tasks the remaining steps go out without an identifier. For
            // three tasks, steps 0 to 2 raise a priority and steps 3 to 6 change nothing.
            if (i < int(page.items.size()))
                arguments["task_id"] = page.items.at(std::size_t(i)).at("id");
            steps.push_back(step("update_task", std::move(arguments)));
        }
        steps.push_back(step("create_note", {{"title", "Plan for the week"}}));
        return steps;
    }
    return {};
}

namespace {

// The account's rows of a kind, as a tool lists them.
ordered_json rowsOf(EntityStore &entities, const char *kind, const QString &userId)
{
    return ordered_json(entities.list(QString::fromLatin1(kind), userId, std::nullopt, 500, false).items);
}

// Eight days of made-up weather from `today`, steady for a day.
ordered_json weatherFrom(const QDate &today)
{
    static const char *const conditions[] = {"clear", "partlyCloudy", "cloudy", "rain",
                                             "clear", "thunder",      "fog",    "partlyCloudy"};
    ordered_json days = ordered_json::array();
    for (int i = 0; i < 8; ++i) {
        const QDate day = today.addDays(i);
        days.push_back({{"date", utf8(day.toString(Qt::ISODate))},
                        {"condition", conditions[(day.dayOfYear() + i) % 8]},
                        {"max_temp", 14 + (day.dayOfYear() * 7 + i * 3) % 12},
                        {"min_temp", 6 + (day.dayOfYear() + i) % 6}});
    }
    return {{"location", "Lisbon"},
            {"unit", "celsius"},
            {"current_temp", days.at(0).at("max_temp").get<int>() - 2},
            {"current_condition", days.at(0).at("condition")},
            {"daily", days}};
}

} // namespace

// Carries out a step against the account's real rows and returns the result object the client
// sees. A step that fits no branch, such as an update without task_id, keeps the plain success
// result and touches nothing.
ordered_json ChatRoutes::runTool(const QString &userId, const ChatToolStep &step)
{
    const QString &tool = step.tool;
    // The failure is taken out as it is reported, so it hits one call and the next tool runs
    // normally. It comes before any write, which leaves the rows as they were.
    if (m_script.toolFailure)
        return {{"success", false},
                {"result_type", "error"},
                {"error", utf8(*std::exchange(m_script.toolFailure, std::nullopt))}};
    ordered_json result{{"success", true}, {"result_type", utf8(toolResultType(tool))}};
    const ordered_json &arguments = step.arguments;
    const auto taskId = [&] { return QString::fromStdString(arguments.at("task_id").get<std::string>()); };
    const auto textArgument = [&](const char *name) {
        return arguments.contains(name) && arguments.at(name).is_string()
                   ? arguments.at(name).get<std::string>()
                   : std::string();
    };
    // A write the store refuses comes back as the tool's error, as the service reports it.
    try {
        if (tool == u"create_task" && m_createTask) {
            // Tasks are created through the callback handed to the constructor, not directly in
            // the entity store as notes are. The step's title serves when the arguments have none.
            result["task"] = m_createTask(userId, {{"title", arguments.value("title", utf8(step.title))}});
        } else if (tool == u"update_task" && arguments.contains("task_id")) {
            ordered_json fields = arguments;
            // The identifier selects the row and is not one of the fields to change.
            fields.erase("task_id");
            result["task"] = m_entities.update(QStringLiteral("tasks"), userId, taskId(), fields);
        } else if (tool == u"complete_task" && arguments.contains("task_id")) {
            result["task"] = m_entities.update(QStringLiteral("tasks"), userId, taskId(),
                                               {{"completed_at", utf8(timestamp())}});
            // Comes after the update, which throws if the store refuses it, so a refused
            // completion earns no award.
            if (m_completionAward)
                m_completionAward(userId);
        } else if (tool == u"delete_task" && arguments.contains("task_id")) {
            m_entities.remove(QStringLiteral("tasks"), userId, taskId());
        } else if (tool == u"create_note") {
            result["note"] = m_entities.create(QStringLiteral("notes"), userId,
                                               {{"title", textArgument("title")}, {"content", ""}});
        } else if (tool == u"get_tasks") {
            result["tasks"] = rowsOf(m_entities, "tasks", userId);
        } else if (tool == u"get_task_versions" && arguments.contains("task_id")) {
            const ordered_json task = m_entities.get(QStringLiteral("tasks"), userId, taskId());
            // The history is made up from the current row: a single entry with its present version
            // and title, dated by its last update.
            result["versions"] = ordered_json::array({{{"id", task.at("id")},
                                                       {"version", task.value("version", 1)},
                                                       {"title", task.value("title", "")},
                                                       {"change_source", "user"},
                                                       {"created_at", task.value("updated_at", "")}}});
        } else if (tool == u"get_calendar_events") {
            result["events"] = ordered_json::array();
        } else if (tool == u"get_people") {
            result["people"] = rowsOf(m_entities, "people", userId);
        } else if (tool == u"get_projects") {
            result["projects"] = rowsOf(m_entities, "projects", userId);
        } else if (tool == u"get_areas") {
            result["areas"] = rowsOf(m_entities, "areas", userId);
        } else if (tool == u"get_goals") {
            result["goals"] = rowsOf(m_entities, "goals", userId);
        } else if (tool == u"get_notes") {
            result["notes"] = rowsOf(m_entities, "notes", userId);
        } else if (tool == u"search_entities") {
            const QString query = QString::fromStdString(textArgument("query"));
            ordered_json found = ordered_json::array();
            // Each pair holds the store's name for a kind and the type reported to the client.
            // Rows are matched by title, or by name where they have no title; an empty query finds
            // nothing rather than everything.
            for (const auto &[kind, type] :
                 {std::pair{"tasks", "task"}, std::pair{"notes", "note"}, std::pair{"people", "person"},
                  std::pair{"projects", "project"}}) {
                for (const ordered_json &row : rowsOf(m_entities, kind, userId)) {
                    const std::string name = row.value("title", row.value("name", std::string()));
                    if (!query.isEmpty() && QString::fromStdString(name).contains(query, Qt::CaseInsensitive))
                        found.push_back({{"id", row.at("id")}, {"entity_type", type}, {"title", name}});
                }
            }
            result["results"] = found;
        } else if (tool == u"get_weather") {
            // Merged into the result itself, so the weather members sit beside "success" instead
            // of under a member of their own.
            result.update(weatherFrom(m_accounts.tokens().now().toUTC().date()));
        } else if (tool == u"get_productivity_stats") {
            int completed = 0, open = 0;
            for (const ordered_json &row : rowsOf(m_entities, "tasks", userId))
                ++(row.value("completed_at", ordered_json()).is_null() ? open : completed);
            result["stats"] = {
                {"completed", completed}, {"open", open}, {"streak_days", completed > 0 ? 1 : 0}};
        } else if (tool == u"save_memory") {
            const std::string content = textArgument("content");
            std::optional<ordered_json> previous;
            // What the assistant remembers is a knowledge item: the knowledge page lists it.
            for (const ordered_json &row : rowsOf(m_entities, "knowledge_entities", userId))
                previous = row;
            if (previous) {
                ordered_json updated = m_entities.update(
                    QStringLiteral("knowledge_entities"), userId,
                    QString::fromStdString(previous->at("id").get<std::string>()), {{"content", content}});
                // Added to the answer after the store has been updated, so the client can show the
                // old text without it being saved in the row.
                updated["previous_content"] = previous->value("content", "");
                result["memory"] = updated;
            } else {
                result["result_type"] = "memory_saved";
                result["memory"] = createKnowledgeEntity(
                    m_entities, userId, m_accounts.tokens().now().toUTC().toString(Qt::ISODateWithMs),
                    {{"subject", "Note to self"}, {"content", content}});
            }
        }
    } catch (const ServiceError &error) {
        return {{"success", false}, {"result_type", "error"}, {"error", std::string(error.what())}};
    }
    return result;
}

// Settles one tool call and returns its events. With an error, such as a refused approval, the
// tool isn't run and a single result event carries the error; otherwise the tool runs right now
// and a start event precedes the result. A failure inside the tool still arrives under "result",
// with success false. Either way the call is noted in reply.toolCalls, which sendNext stores with
// the finished message.
std::vector<QByteArray> ChatRoutes::toolEvents(Reply &reply, const ChatToolStep &step,
                                               const std::string &callId, const std::optional<QString> &error)
{
    const std::string name = utf8(step.tool);
    std::vector<QByteArray> events;
    ordered_json saved{
        {"name", name}, {"result", nullptr}, {"error", nullptr}, {"permission_level", nullptr}};
    if (error) {
        saved["error"] = utf8(*error);
        events.push_back(sseEvent(
            {{"type", "tool_call_result"}, {"id", callId}, {"name", name}, {"error", utf8(*error)}}));
    } else {
        const ordered_json result = runTool(reply.userId, step);
        saved["result"] = result;
        events.push_back(sseEvent({{"type", "tool_call_start"}, {"id", callId}, {"name", name}}));
        events.push_back(
            sseEvent({{"type", "tool_call_result"}, {"id", callId}, {"name", name}, {"result", result}}));
    }
    reply.toolCalls[callId] = saved;
    return events;
}

// Queues what comes next: the events of one step, or, once the steps are used up, all the text.
// Working step by step means a tool sees the changes of those before it, including one that had to
// wait for approval.
void ChatRoutes::expandNext(Reply &reply)
{
    const ChatReplyScript &script = reply.script;
    if (reply.nextStep < script.steps.size()) {
        const ChatToolStep &step = script.steps.at(reply.nextStep++);
        const std::string callId = utf8(nextId("call_"));
        if (!step.approvalSeconds) {
            const std::vector<QByteArray> events = toolEvents(reply, step, callId, std::nullopt);
            reply.events.insert(reply.events.end(), events.begin(), events.end());
            return;
        }
        reply.toolCallId = callId;
        reply.approvalId = nextId("approval_");
        reply.heldStep = step;
        ordered_json call{{"id", callId}, {"name", utf8(step.tool)}, {"arguments", step.arguments}};
        if (!step.title.isEmpty())
            call["title"] = utf8(step.title);
        reply.events.push_back(sseEvent({{"type", "tool_approvals_required"},
                                         {"id", utf8(reply.approvalId)},
                                         {"calls", ordered_json::array({call})},
                                         {"expires_in_seconds", *step.approvalSeconds}}));
        // The hold sits just behind the approval event. If message_saved is event 0 and the
        // approval event 1, holdAt is 2, and sendNext stops when it has sent two events.
        reply.holdAt = reply.events.size();
        // Closed a moment after its deadline, as the service does.
        reply.holdUntil =
            QDeadlineTimer(std::chrono::seconds(*step.approvalSeconds) + std::chrono::seconds(1));
        return;
    }
    // Tells sendNext that nothing more will be queued. Without it, a script with no text would
    // keep its loop running forever.
    reply.textQueued = true;
    for (int i = 0; i < script.deltas.size(); ++i) {
        // The error takes the place of this piece and of all later ones: with error_at 2, pieces 0
        // and 1 are sent and then the error. An index past the last piece has no effect.
        if (script.errorAt == i) {
            reply.events.push_back(sseEvent({{"type", "error"}, {"message", utf8(script.errorMessage)}}));
            break;
        }
        reply.events.push_back(sseEvent({{"type", "content_delta"}, {"content", utf8(script.deltas.at(i))}}));
    }
}

QStringList ChatRoutes::heldApprovalIds() const
{
    QStringList ids;
    for (const auto &reply : m_replies) {
        // The largest value of the type means no hold. The second test lists an approval only once
        // its event has been sent, so the client can already know it.
        if (reply->holdAt != std::numeric_limits<std::size_t>::max() && reply->sent >= reply->holdAt)
            ids << reply->approvalId;
    }
    return ids;
}

// Settles the held call with the user's answer. An approved tool runs here at once, while its
// events go out with the following ticks.
void ChatRoutes::answerApproval(const QString &approvalId, bool approved)
{
    for (const auto &reply : m_replies) {
        // The reply keeps its approval identifier after the hold ends, so holdAt is what stops a
        // second or late answer from running the tool again.
        if (reply->approvalId != approvalId || reply->holdAt == std::numeric_limits<std::size_t>::max())
            continue;
        const std::vector<QByteArray> outcome =
            toolEvents(*reply, reply->heldStep, reply->toolCallId,
                       approved ? std::nullopt : std::optional<QString>(QStringLiteral("permission_denied")));
        // The outcome goes in at the position to be sent next, and clearing holdAt afterwards lets
        // the timer carry on from there.
        reply->events.insert(reply->events.begin() + std::ptrdiff_t(reply->holdAt), outcome.begin(), outcome.end());
        reply->holdAt = std::numeric_limits<std::size_t>::max();
    }
}

// One tick of a reply: it sends the next event, waits at a hold, or finishes. The end comes a tick
// after the last event, except that an error closes the stream in its own tick.
void ChatRoutes::sendNext(Reply *reply)
{
    if (!reply->socket || reply->socket->state() != QAbstractSocket::ConnectedState) {
        QMetaObject::invokeMethod(this, &ChatRoutes::dropClosed, Qt::QueuedConnection);
        return;
    }
    // Has to come before the loop below: at a hold all queued events have been sent, so the loop
    // would go on to the next step without an answer.
    if (reply->sent == reply->holdAt) {
        if (!reply->holdUntil.hasExpired())
            return; // waiting for the user's answer
        const std::vector<QByteArray> outcome =
            toolEvents(*reply, reply->heldStep, reply->toolCallId, QStringLiteral("approval_timeout"));
        reply->events.insert(reply->events.begin() + std::ptrdiff_t(reply->holdAt), outcome.begin(),
                             outcome.end());
        reply->holdAt = std::numeric_limits<std::size_t>::max();
    }
    while (reply->sent == reply->events.size() && !reply->textQueued)
        expandNext(*reply);
    if (reply->sent < reply->events.size()) {
        const QByteArray text = reply->events.at(reply->sent++);
        // The event is read back to learn its type, which requires everything in the queue to come
        // from sseEvent. Text is added to written only as it is sent, so a reply cut short keeps
        // just what went out.
        const ordered_json object = ordered_json::parse(text.mid(6).trimmed().toStdString());
        if (object.at("type") == "content_delta")
            reply->written += QString::fromStdString(object.at("content").get<std::string>());
        reply->socket->write(chunk(text));
        if (object.at("type") != "error")
            return;
        // One past the end skips the completion block below, so no assistant message is stored,
        // while the stream is still closed properly.
        reply->sent = reply->events.size() + 1; // an error ends the reply without completing it
    }
    if (reply->sent == reply->events.size()) {
        Session &session = requireSession(reply->userId, reply->sessionId);
        // Stored before the closing event, because message_complete carries the identifier of the
        // saved message. Without tool calls the member is null rather than an empty object.
        session.messages.push_back(message(reply->sessionId, reply->userId, QStringLiteral("assistant"),
                                           reply->written,
                                           reply->toolCalls.empty() ? ordered_json() : reply->toolCalls));
        persist(reply->userId);
        reply->socket->write(chunk(sseEvent({{"type", "message_complete"}, {"id", session.messages.back().at("id")}})));
    }
    reply->socket->write("0\r\n\r\n");
    reply->socket->disconnectFromHost();
    // A stopped timer is how dropClosed tells a finished reply from one the client cut off, so it
    // has to be stopped before that runs.
    reply->timer->stop();
    reply->socket = nullptr;
    // Not here: this runs in the reply's own timer.
    QMetaObject::invokeMethod(this, &ChatRoutes::dropClosed, Qt::QueuedConnection);
}

// Removes all replies whose connection is gone, whichever socket caused the call. One whose timer
// still runs was stopped by the client and is counted in m_stopped.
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
        if (reply->script.keepPartialOnStop && !reply->written.isEmpty()) {
            // A plain search instead of requireSession, so a conversation deleted in the meantime
            // is passed over without an error.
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

// Ends all replies without keeping their partial text or counting them as stopped. Aborting can
// signal a disconnect, but dropClosed is queued and so can't change m_replies during this loop.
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
