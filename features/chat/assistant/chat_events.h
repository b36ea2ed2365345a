#pragma once

// Reading the assistant's streamed reply: one event object into a ChatStreamEvent, one event block
// ("data:" lines) into an event, and the body text cut into blocks at blank lines.

#include "core/model/knowledge_chat.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quellory {

// The seconds a request for permission waits when the event names none.
inline constexpr qint64 kDefaultApprovalSeconds = 120;

// Throws for a missing "type", a member of the wrong kind, an unknown type ("Unknown event type: "),
// or a batch without calls ("tool_approvals_required has no calls").
ChatStreamEvent decodeChatStreamEvent(const Json &object);

// The event of one block, or none: comments and blocks without data yield nothing; a block whose
// data cannot be decoded is logged as "[ChatRepository] SSE parse error: ..." and yields nothing.
std::optional<ChatStreamEvent> parseChatSseBlock(const QString &block);

// Cuts decoded body text into blocks at "\n\n", keeping the rest for the next piece.
class ChatSseFramer {
public:
    QStringList push(const QString &text);
    // What is left once the body ended (a last block without its blank line), trimmed text or empty.
    QString remainder() const;

private:
    QString m_buffer;
};

} // namespace quellory
