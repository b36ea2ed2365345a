#pragma once

// What a tool call of a reply came to, read from the call alone: its state, why the assistant was
// kept from running it, the sentence of a failure, and the one line that sums up its result. The
// result-type table says where a result's payload sits and which card shows one of its items.

#include "core/model/knowledge_chat.h"
#include "core/types/enums.h"
#include "platform/json/json.h"

#include <QString>

#include <optional>

namespace quellory {

// ToolCallStatus: running, success, failed or declined (core/types/enums.h).
struct ResultTypeTraits {
    enum class Shape { list, single, figures, versions, confirmation };
    enum class Card { task, note, person, project, area, event, goal, memory, reference, weather };

    Shape shape = Shape::confirmation;
    // The key holding the payload; none means the whole result.
    const char *payloadKey = nullptr;
    std::optional<Card> card;
    const char *itemNoun = nullptr;
    const char *itemPluralNoun = nullptr;
    // The kind given to reference items that carry none of their own.
    const char *referenceKind = nullptr;
    const char *summaryLabel = nullptr;
};

// How results of an exact "result_type" read; none for an absent or unlisted type.
const ResultTypeTraits *resultTypeTraitsFor(const std::optional<QString> &resultType);
// The result's "result_type" when it is text.
std::optional<QString> resultTypeOf(const std::optional<Json> &result);

// The call's error, else the result's non-blank "error", else "Operation failed" for "success" false.
std::optional<QString> toolCallError(const ToolCallState &call);
// Kept from running: refused, out of time, or off in the privacy settings.
bool isSkippedToolCall(const ToolCallState &call);
ToolCallStatus toolCallStatus(const ToolCallState &call);
bool toolCallSucceeded(const ToolCallState &call);
QString toolSkipReasonText(const ToolCallState &call);
// The sentence of a failed call's error panel: the result's own sentence, never a code.
QString toolErrorText(const ToolCallState &call);
QString toolResultSummary(const std::optional<Json> &result);
// "12 tasks found", "3 overdue tasks found", "No tasks found".
QString resultCountText(const Json &result, const ResultTypeTraits &traits);
// "task", "tasks", "contacts", "result".
QString resultItemNoun(const ResultTypeTraits &traits, qint64 count);
bool toolResultHasDetails(const std::optional<Json> &result);
// The payload of a `single` result: the whole result, or the object under the payload key.
std::optional<Json> resultPayload(const Json &result, const ResultTypeTraits &traits);
// The value under the payload key (the whole result without one); null when absent.
Json resultPayloadValue(const Json &result, const ResultTypeTraits &traits);
// Whether a listed item has what its card needs: a reference item needs a non-blank "title" or "name".
bool resultItemCanShow(const Json &item, const ResultTypeTraits &traits);

// "is_overdue" -> "Overdue", "avg_tasks_per_day" -> "Average tasks per day".
QString humanizeKey(const QString &key);
// The text of a JSON string, trimmed, when it is a string and not blank.
std::optional<QString> nonBlankText(const Json &object, const char *key);

} // namespace quellory
