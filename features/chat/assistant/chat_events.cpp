/*
 * Turns the body text of a streamed reply into typed events in three stages. ChatSseFramer holds
 * text until a blank line closes it and hands out whole blocks, parseChatSseBlock joins the data
 * lines of a block and parses them as JSON, and decodeChatStreamEvent picks the event by its
 * "type". The small readers above them throw on a member of the wrong kind. parseChatSseBlock
 * catches those throws, so a bad block costs its own event and the blocks after it are still read.
 */
#include "features/chat/assistant/chat_events.h"

#include "platform/json/json.h"
#include "platform/log/log.h"

#include <cmath>
#include <stdexcept>

namespace quellory {

namespace {

using namespace chat_stream;

// Builds messages such as "id" must be text, with the key in quotes; parseChatSseBlock writes them
// to the log.
[[noreturn]] void typeFailure(const char *key, const char *expected)
{
    throw std::runtime_error(std::string("\"") + key + "\" must be " + expected);
}

// Absent and null members both come back as a null pointer, so the readers below need one test for
// "not given". The pointer points into the object passed in and must not outlive it.
const Json *member(const Json &object, const char *key)
{
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

// Missing, null and non-text values throw; an empty text passes.
QString requiredText(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value || !value->is_string())
        typeFailure(key, "text");
    return QString::fromStdString(value->get<std::string>());
}

std::optional<QString> optionalText(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value)
        return std::nullopt;
    // A value of the wrong kind throws instead of counting as absent, so a malformed event is not
    // taken for one that left the member out.
    if (!value->is_string())
        typeFailure(key, "text or null");
    return QString::fromStdString(value->get<std::string>());
}

std::optional<Json> optionalObject(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_object())
        typeFailure(key, "an object or null");
    return *value;
}

std::optional<double> optionalNumber(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number())
        typeFailure(key, "a number or null");
    return value->get<double>();
}

qint64 wholeNumber(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value)
        return 0;
    // A number written with a fraction is refused even when it is whole: 3 passes, 3.0 throws.
    // Absent or null gives 0.
    if (!value->is_number_integer())
        typeFailure(key, "a whole number or null");
    return value->get<qint64>();
}

ToolApprovalCall approvalCall(const Json &object)
{
    if (!object.is_object())
        throw std::runtime_error("an approval call must be an object");
    return ToolApprovalCall{requiredText(object, "id"), requiredText(object, "name"), optionalText(object, "title"),
                            optionalObject(object, "arguments")};
}

// Fractions are cut towards zero, so 90.9 becomes 90. Without a value, or with null, the default
// of 120 applies.
qint64 expirySeconds(const Json &object)
{
    const auto seconds = optionalNumber(object, "expires_in_seconds");
    return seconds ? static_cast<qint64>(std::trunc(*seconds)) : kDefaultApprovalSeconds;
}

ToolApprovalsRequired approvalBatch(const Json &object)
{
    ToolApprovalsRequired event{requiredText(object, "id"), expirySeconds(object), {}};
    const Json *calls = member(object, "calls");
    if (calls && !calls->is_array())
        typeFailure("calls", "a list or null");
    // A null "calls" counts as missing here, because member() has already turned it into a null
    // pointer. An empty list fails the same way, so a decoded batch has at least one call.
    if (!calls || calls->empty())
        throw std::runtime_error("tool_approvals_required has no calls");
    // One malformed call throws out of the loop, and the whole batch is then dropped, not just
    // that call.
    for (const Json &call : *calls)
        event.calls.push_back(std::make_shared<const ToolApprovalCall>(approvalCall(call)));
    return event;
}

} // namespace

ChatStreamEvent decodeChatStreamEvent(const Json &object)
{
    const QString type = requiredText(object, "type");
    if (type == QLatin1String("message_saved"))
        return MessageSaved{requiredText(object, "id")};
    if (type == QLatin1String("tool_call_start"))
        return ToolCallStart{requiredText(object, "id"), requiredText(object, "name")};
    if (type == QLatin1String("tool_approval_required")) {
        // A single request becomes a batch of one, so a consumer handles the same event type for
        // both wire forms. The one object is read twice: its "id" names both the batch and the
        // call in it.
        ToolApprovalsRequired event{requiredText(object, "id"), expirySeconds(object), {}};
        event.calls.push_back(std::make_shared<const ToolApprovalCall>(approvalCall(object)));
        return event;
    }
    if (type == QLatin1String("tool_approvals_required"))
        return approvalBatch(object);
    if (type == QLatin1String("tool_call_result"))
        return ToolCallResult{requiredText(object, "id"), optionalText(object, "name"), optionalObject(object, "result"),
                              optionalText(object, "error"), optionalText(object, "permission_level")};
    if (type == QLatin1String("tool_limit_reached"))
        return ToolLimitReached{wholeNumber(object, "rounds_used"), wholeNumber(object, "max_rounds")};
    if (type == QLatin1String("fair_use_throttled"))
        return FairUseThrottled{};
    if (type == QLatin1String("content_delta"))
        return ContentDelta{requiredText(object, "content")};
    if (type == QLatin1String("message_complete"))
        return MessageComplete{requiredText(object, "id")};
    if (type == QLatin1String("error"))
        return Error{requiredText(object, "message")};
    if (type == QLatin1String("session_info"))
        return SessionInfo{requiredText(object, "session_id")};
    // Name and slug are required, while a missing confidence is read as 0.0.
    if (type == QLatin1String("persona_detected"))
        return PersonaDetected{requiredText(object, "name"), requiredText(object, "slug"),
                               optionalNumber(object, "confidence").value_or(0.0)};
    throw std::runtime_error(("Unknown event type: " + type).toStdString());
}

std::optional<ChatStreamEvent> parseChatSseBlock(const QString &block)
{
    if (block.trimmed().isEmpty())
        return std::nullopt;
    QStringList contributions;
    for (const QString &line : block.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char(':')))
            continue;
        // The prefix with the space has to be tested first, since the shorter one matches it too.
        // One space at most is dropped: "data: {}" and "data:{}" both give "{}". Lines with other
        // field names add nothing.
        if (line.startsWith(QLatin1String("data: ")))
            contributions.append(line.mid(6));
        else if (line.startsWith(QLatin1String("data:")))
            contributions.append(line.mid(5));
    }
    // Data lines are joined with a newline, so a JSON object spread over several of them is parsed
    // as one text.
    const QString data = contributions.join(QLatin1Char('\n'));
    if (contributions.isEmpty() || data.isEmpty())
        return std::nullopt;
    try {
        const Json object = parseJson(data.toStdString());
        if (!object.is_object())
            throw std::runtime_error("the event is not a JSON object");
        // Decoding stays inside the try, so an unknown type or a wrong member ends up in the log
        // just like broken JSON.
        return decodeChatStreamEvent(object);
    } catch (const std::exception &failure) {
        logLine(QStringLiteral("[ChatRepository] SSE parse error: ") + QString::fromUtf8(failure.what()) +
                QStringLiteral("\nData: ") + data);
        return std::nullopt;
    }
}

// Searches the whole buffer, not just the new piece, so a blank line whose two newlines arrive in
// different pieces is still found. With "a" held back, pushing "b\n\nc" returns "ab" and keeps
// "c".
QStringList ChatSseFramer::push(const QString &text)
{
    m_buffer += text;
    QStringList blocks;
    qsizetype separator = m_buffer.indexOf(QLatin1String("\n\n"));
    while (separator >= 0) {
        blocks.append(m_buffer.left(separator));
        m_buffer.remove(0, separator + 2);
        separator = m_buffer.indexOf(QLatin1String("\n\n"));
    }
    return blocks;
}

// Leaves the buffer as it is, so a second call returns the same text. Whitespace alone counts as
// nothing left.
QString ChatSseFramer::remainder() const
{
    return m_buffer.trimmed().isEmpty() ? QString() : m_buffer;
}

} // namespace quellory
