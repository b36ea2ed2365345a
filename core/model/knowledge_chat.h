/*
 * Defines plain value structs whose static field tables drive the generic record code. Each struct
 * pairs its members with a typeName and a FieldTable that maps a text key to a member pointer, so
 * a member left out of the table is unseen by code that works from it. Chat events follow the same
 * pattern in their own namespace and are gathered in one std::variant. The macro at the end lists
 * the records: expanded here it declares their functions, and expanded in the .cpp file it
 * compiles them. A new record therefore needs its struct, its table and an entry in that macro.
 */
#pragma once

// Records of what the assistant knows about the user, the Looking Back memories and the
// assistant chat with the events of its streamed replies.

#include "core/model/record.h"
#include "core/model/record_json.h"
#include "core/types/enums.h"

#include <QString>

#include <optional>
#include <string_view>
#include <tuple>
#include <variant>

namespace quellory {

// ---- Knowledge

struct KnowledgeEntity {
    QString id;
    QString userId;
    KnowledgeCategory category = KnowledgeCategory::personal;
    QString entityType;
    QString subject;
    QString content;
    Json attributes = Json::object(); // map from text to any value
    // The table repeats this 1 in orDefault. Change both together, or a record built in code and
    // one read without the key will carry different versions.
    qint64 schemaVersion = 1;
    double confidence = 0;
    qint64 mentionCount = 0;
    bool isActive = false;
    DateTime createdAt;
    DateTime updatedAt;
    DateTime lastAccessedAt;
    bool isPinned = false;
    // The struct does not link this to isPinned, so a record can be pinned and still have no time
    // here.
    std::optional<DateTime> pinnedAt;

    static constexpr std::string_view typeName = "KnowledgeEntity";
    // The table has to stay below the members. The initializer of a static member sees only what
    // the class has declared above it, so moving it up would stop the member pointers from
    // compiling.
    static constexpr auto fields = FieldTable{
        field("id", &KnowledgeEntity::id),
        field("userId", &KnowledgeEntity::userId),
        field("category", &KnowledgeEntity::category),
        field("entityType", &KnowledgeEntity::entityType),
        field("subject", &KnowledgeEntity::subject),
        field("content", &KnowledgeEntity::content),
        field("attributes", &KnowledgeEntity::attributes).orDefault(),
        field("schemaVersion", &KnowledgeEntity::schemaVersion).orDefault(1),
        field("confidence", &KnowledgeEntity::confidence),
        field("mentionCount", &KnowledgeEntity::mentionCount),
        field("isActive", &KnowledgeEntity::isActive),
        field("createdAt", &KnowledgeEntity::createdAt),
        field("updatedAt", &KnowledgeEntity::updatedAt),
        field("lastAccessedAt", &KnowledgeEntity::lastAccessedAt),
        field("isPinned", &KnowledgeEntity::isPinned).orDefault(false),
        field("pinnedAt", &KnowledgeEntity::pinnedAt),
    };
};

// A proposed change to review.
struct KnowledgePatch {
    QString id;
    QString userId;
    // Optional, so a patch tied to no entity is distinct from one that carries an empty
    // identifier.
    std::optional<QString> entityId;
    QString operation;
    // Starts as an empty object, like attributes in KnowledgeEntity, but its table entry has no
    // orDefault.
    Json proposedContent = Json::object(); // map from text to any value
    QString description;
    double confidence = 0;
    // A patch built in code starts as pending with an empty reviewedAt. The two are separate
    // fields, so code that changes the status has to set the time itself.
    PatchStatus status = PatchStatus::pending;
    DateTime createdAt;
    std::optional<DateTime> reviewedAt;

    static constexpr std::string_view typeName = "KnowledgePatch";
    static constexpr auto fields = FieldTable{
        field("id", &KnowledgePatch::id),
        field("userId", &KnowledgePatch::userId),
        field("entityId", &KnowledgePatch::entityId),
        field("operation", &KnowledgePatch::operation),
        field("proposedContent", &KnowledgePatch::proposedContent),
        field("description", &KnowledgePatch::description),
        field("confidence", &KnowledgePatch::confidence),
        field("status", &KnowledgePatch::status),
        field("createdAt", &KnowledgePatch::createdAt),
        field("reviewedAt", &KnowledgePatch::reviewedAt),
    };
};

struct PatchStatsResponse {
    qint64 pendingCount = 0;

    static constexpr std::string_view typeName = "PatchStatsResponse";
    static constexpr auto fields = FieldTable{
        field("pendingCount", &PatchStatsResponse::pendingCount),
    };
};

struct CoreFact {
    // Plain text here, where KnowledgeEntity uses the KnowledgeCategory enum, so a word outside
    // that enum can be held unchanged.
    QString category;
    QString content;
    QString entityId;

    static constexpr std::string_view typeName = "CoreFact";
    static constexpr auto fields = FieldTable{
        field("category", &CoreFact::category),
        field("content", &CoreFact::content),
        field("entityId", &CoreFact::entityId),
    };
};

struct ProfileSummaryResponse {
    QString summary;
    // No orDefault in the table, unlike the memory lists further down.
    RecordList<CoreFact> coreFacts;

    static constexpr std::string_view typeName = "ProfileSummaryResponse";
    static constexpr auto fields = FieldTable{
        field("summary", &ProfileSummaryResponse::summary),
        field("coreFacts", &ProfileSummaryResponse::coreFacts),
    };
};

// ---- Looking Back memories

struct MemorySourceItem {
    // Type and identifier together name the source. SuppressedItem carries the same pair, so match
    // a source against hidden items on both fields, not on the identifier alone.
    QString entityType;
    QString entityId;
    QString title;
    QString snippet;
    DateTime occurredAt;
    // Optional, so a missing distance stays distinct from a distance of 0. Memory has the same two
    // fields for the memory as a whole.
    std::optional<qint64> yearsAgo;
    std::optional<qint64> monthsAgo;

    static constexpr std::string_view typeName = "MemorySourceItem";
    static constexpr auto fields = FieldTable{
        field("entityType", &MemorySourceItem::entityType), field("entityId", &MemorySourceItem::entityId),
        field("title", &MemorySourceItem::title),           field("snippet", &MemorySourceItem::snippet),
        field("occurredAt", &MemorySourceItem::occurredAt), field("yearsAgo", &MemorySourceItem::yearsAgo),
        field("monthsAgo", &MemorySourceItem::monthsAgo),
    };
};

struct MemoryFeedback {
    // The positive value is only the starting value of a record built in code; the table gives no
    // fallback for it. Absent feedback is expressed by the empty optional in Memory, not by this
    // value.
    MemoryFeedbackValue value = MemoryFeedbackValue::positive;
    std::optional<MemoryFeedbackReason> reason;

    static constexpr std::string_view typeName = "MemoryFeedback";
    static constexpr auto fields = FieldTable{
        field("value", &MemoryFeedback::value),
        field("reason", &MemoryFeedback::reason),
    };
};

// A tier word outside the list reads as monthsAgo.
struct Memory {
    QString id;
    // Held as text, not as a DateTime, so no time zone conversion can move it to a neighbouring
    // day.
    QString localDate; // the day as the service sends it
    // The same value stands in the table's orDefault, so a newly built memory and one read with
    // the fallback agree.
    MemoryTier tier = MemoryTier::monthsAgo;
    std::optional<qint64> yearsAgo;
    std::optional<qint64> monthsAgo;
    QString headline;
    QString body;
    QString tone;
    // Held by value, so a memory has exactly one hero, while the list after it may be empty. A
    // memory drawn from three sources would hold one here and two in the list.
    MemorySourceItem hero;
    RecordList<MemorySourceItem> more;
    // Empty means no feedback. Test the optional before reading the value, since a default
    // MemoryFeedback would count as positive.
    std::optional<MemoryFeedback> feedback;

    static constexpr std::string_view typeName = "Memory";
    static constexpr auto fields = FieldTable{
        field("id", &Memory::id),
        field("localDate", &Memory::localDate),
        field("tier", &Memory::tier).orDefault(MemoryTier::monthsAgo),
        field("yearsAgo", &Memory::yearsAgo),
        field("monthsAgo", &Memory::monthsAgo),
        field("headline", &Memory::headline),
        field("body", &Memory::body),
        field("tone", &Memory::tone),
        field("hero", &Memory::hero),
        field("more", &Memory::more).orDefault(),
        field("feedback", &Memory::feedback),
    };
};

struct TodayMemoryResponse {
    // An empty optional is a valid response that carries no memory, so callers have to handle it
    // apart from a failed request.
    std::optional<Memory> memory;

    static constexpr std::string_view typeName = "TodayMemoryResponse";
    static constexpr auto fields = FieldTable{
        field("memory", &TodayMemoryResponse::memory),
    };
};

struct MemoryHistoryResponse {
    RecordList<Memory> memories;
    // Empty when the response carries no cursor, which is not the same as a cursor of empty text.
    std::optional<QString> nextCursor;

    static constexpr std::string_view typeName = "MemoryHistoryResponse";
    static constexpr auto fields = FieldTable{
        field("memories", &MemoryHistoryResponse::memories).orDefault(),
        field("nextCursor", &MemoryHistoryResponse::nextCursor),
    };
};

// The history screen's state.
struct MemoriesHistoryState {
    // Items and cursor have the same types as in MemoryHistoryResponse, so both can be taken over
    // from a page without conversion.
    RecordList<Memory> items;
    std::optional<QString> nextCursor;
    // Listed in the table like the other fields, so two states with equal items and cursor still
    // differ while only one of them is loading.
    bool loadingMore = false;

    static constexpr std::string_view typeName = "MemoriesHistoryState";
    static constexpr auto fields = FieldTable{
        field("items", &MemoriesHistoryState::items),
        field("nextCursor", &MemoriesHistoryState::nextCursor),
        field("loadingMore", &MemoriesHistoryState::loadingMore),
    };
};

// An item hidden from memories.
struct SuppressedItem {
    QString entityType;
    QString entityId;
    // May be missing; the pair above is enough to identify the item, so display code needs another
    // text to fall back on.
    std::optional<QString> title;

    static constexpr std::string_view typeName = "SuppressedItem";
    static constexpr auto fields = FieldTable{
        field("entityType", &SuppressedItem::entityType),
        field("entityId", &SuppressedItem::entityId),
        field("title", &SuppressedItem::title),
    };
};

// A day hidden from memories.
struct HiddenDate {
    // There is no year, so month 12 with day 25 stands for that day in any year. Both count from
    // 1, which makes the default 1 January, a real date where zeros would not be. The struct does
    // not check ranges, so a day such as 31 in month 2 can be stored.
    qint64 month = 1;
    qint64 day = 1;

    static constexpr std::string_view typeName = "HiddenDate";
    static constexpr auto fields = FieldTable{
        field("month", &HiddenDate::month),
        field("day", &HiddenDate::day),
    };
};

// ---- Assistant chat

struct ChatSession {
    QString id;
    QString userId;
    // A session can exist without a title, so lists of sessions have to cope with an empty
    // optional.
    std::optional<QString> title;
    DateTime createdAt;
    DateTime updatedAt;

    static constexpr std::string_view typeName = "ChatSession";
    static constexpr auto fields = FieldTable{
        field("id", &ChatSession::id),
        field("userId", &ChatSession::userId),
        field("title", &ChatSession::title),
        field("createdAt", &ChatSession::createdAt),
        field("updatedAt", &ChatSession::updatedAt),
    };
};

struct ChatMessage {
    QString id;
    QString sessionId;
    QString userId;
    ChatRole role = ChatRole::user;
    QString content;
    std::optional<Json> toolCalls; // the tool calls of an assistant message by call identifier
    // Ties a message to one tool call, using the same kind of identifier that keys toolCalls. Both
    // fields are optional, since ordinary text messages need neither.
    std::optional<QString> toolCallId;
    DateTime createdAt;

    static constexpr std::string_view typeName = "ChatMessage";
    static constexpr auto fields = FieldTable{
        field("id", &ChatMessage::id),
        field("sessionId", &ChatMessage::sessionId),
        field("userId", &ChatMessage::userId),
        field("role", &ChatMessage::role),
        field("content", &ChatMessage::content),
        field("toolCalls", &ChatMessage::toolCalls),
        field("toolCallId", &ChatMessage::toolCallId),
        field("createdAt", &ChatMessage::createdAt),
    };
};

// One tool call shown in a reply. Calls read from a stored message are complete, and named
// "unknown" when the message gives no name.
struct ToolCallState {
    QString id; // the call identifier
    // The fallback word is written here and again in the table, and the two have to stay equal.
    QString name = QStringLiteral("unknown");
    // True suits calls read from stored messages. A state built from a ToolCallStart event has to
    // set this to false, or the call would show as finished before its ToolCallResult arrives.
    bool isComplete = true;
    // Result and error are independent optionals. Both can be empty even on a complete call, so do
    // not infer completion from either of them; use isComplete.
    std::optional<Json> result;
    std::optional<QString> error;
    std::optional<QString> permissionLevel;

    static constexpr std::string_view typeName = "ToolCallState";
    static constexpr auto fields = FieldTable{
        field("id", &ToolCallState::id),
        field("name", &ToolCallState::name).orDefault("unknown"),
        field("isComplete", &ToolCallState::isComplete).orDefault(true),
        field("result", &ToolCallState::result),
        field("error", &ToolCallState::error),
        field("permissionLevel", &ToolCallState::permissionLevel),
    };
};

// A tool call that waits for the user's approval.
struct ToolApprovalCall {
    // Identifies this single call, while the id in ToolApprovalsRequired belongs to the event that
    // carries the whole list.
    QString id;
    QString name;
    std::optional<QString> title;
    std::optional<Json> arguments;

    static constexpr std::string_view typeName = "ToolApprovalCall";
    static constexpr auto fields = FieldTable{
        field("id", &ToolApprovalCall::id),
        field("name", &ToolApprovalCall::name),
        field("title", &ToolApprovalCall::title),
        field("arguments", &ToolApprovalCall::arguments),
    };
};

// ---- Events of one streamed reply: a closed union. Each variant prints as
// "ChatStreamEvent.<variant>(...)" and differs from every other variant even with equal fields.
// Reading the stream (event "type" words, the single-call approval form) belongs to the chat.

namespace chat_stream {

// The record operations, found by argument-dependent lookup for the variants of this namespace.
using quellory::operator==;
using quellory::qHash;

// The first alternative of ChatStreamEvent, so a default-constructed event holds a MessageSaved
// with an empty id. Reordering the variant would change that default as well as the alternative
// indexes.
struct MessageSaved {
    QString id;

    static constexpr std::string_view typeName = "ChatStreamEvent.messageSaved";
    static constexpr auto fields = FieldTable{field("id", &MessageSaved::id)};
};

// Opens a tool call. The later ToolCallResult is matched to it by id, since the same tool name can
// occur in several calls of one reply.
struct ToolCallStart {
    QString id;
    QString name;

    static constexpr std::string_view typeName = "ChatStreamEvent.toolCallStart";
    static constexpr auto fields =
        FieldTable{field("id", &ToolCallStart::id), field("name", &ToolCallStart::name)};
};

struct ToolApprovalsRequired {
    QString id;
    // A duration, not a point in time, so a countdown has to remember when the event arrived.
    // Without the key the default of 120 applies, which gives two minutes; the table repeats that
    // number.
    qint64 expiresInSeconds = 120;
    // The type does not enforce this, as a default-constructed event has an empty list. Code that
    // builds the event has to add at least one call, and the single-call form becomes a list of
    // one.
    RecordList<ToolApprovalCall> calls; // never empty

    static constexpr std::string_view typeName = "ChatStreamEvent.toolApprovalsRequired";
    static constexpr auto fields = FieldTable{
        field("id", &ToolApprovalsRequired::id),
        field("expiresInSeconds", &ToolApprovalsRequired::expiresInSeconds).orDefault(120),
        field("calls", &ToolApprovalsRequired::calls),
    };
};

struct ToolCallResult {
    QString id;
    // May be missing, in which case the name given by the ToolCallStart with the same id remains
    // the one to show.
    std::optional<QString> name;
    std::optional<Json> result;
    std::optional<QString> error;
    std::optional<QString> permissionLevel;

    static constexpr std::string_view typeName = "ChatStreamEvent.toolCallResult";
    static constexpr auto fields = FieldTable{
        field("id", &ToolCallResult::id),
        field("name", &ToolCallResult::name),
        field("result", &ToolCallResult::result),
        field("error", &ToolCallResult::error),
        field("permissionLevel", &ToolCallResult::permissionLevel),
    };
};

struct ToolLimitReached {
    // Both counts fall back to 0 when their keys are missing, so an event without them reads as 0
    // of 0. Text or a ratio made from them has to allow for a maximum of zero.
    qint64 roundsUsed = 0;
    qint64 maxRounds = 0;

    static constexpr std::string_view typeName = "ChatStreamEvent.toolLimitReached";
    static constexpr auto fields = FieldTable{
        field("roundsUsed", &ToolLimitReached::roundsUsed).orDefault(0),
        field("maxRounds", &ToolLimitReached::maxRounds).orDefault(0),
    };
};

struct FairUseThrottled {
    static constexpr std::string_view typeName = "ChatStreamEvent.fairUseThrottled";
    // An empty table: the event carries no data, its type is the whole message, and any two of
    // them compare equal.
    static constexpr auto fields = FieldTable{};
};

struct ContentDelta {
    // A piece of the reply's text, not the whole text so far. Pieces have to be appended in order
    // of arrival, because the event has no position to sort by.
    QString content;

    static constexpr std::string_view typeName = "ChatStreamEvent.contentDelta";
    static constexpr auto fields = FieldTable{field("content", &ContentDelta::content)};
};

struct MessageComplete {
    QString id;

    static constexpr std::string_view typeName = "ChatStreamEvent.messageComplete";
    static constexpr auto fields = FieldTable{field("id", &MessageComplete::id)};
};

// The namespace keeps this short name apart from other names in quellory, so code outside has to
// write chat_stream::Error.
struct Error {
    QString message;

    static constexpr std::string_view typeName = "ChatStreamEvent.error";
    static constexpr auto fields = FieldTable{field("message", &Error::message)};
};

struct SessionInfo {
    QString sessionId;

    // This text is what gets printed and is independent of the struct's name, so renaming the
    // struct leaves the printed form unchanged.
    static constexpr std::string_view typeName = "ChatStreamEvent.sessionInfo";
    static constexpr auto fields = FieldTable{field("sessionId", &SessionInfo::sessionId)};
};

struct PersonaDetected {
    QString name;
    QString slug;
    // Falls back to 0 when the key is missing, so a reader cannot tell a missing confidence from a
    // real zero. The confidence in KnowledgeEntity and KnowledgePatch has no such fallback.
    double confidence = 0;

    static constexpr std::string_view typeName = "ChatStreamEvent.personaDetected";
    static constexpr auto fields = FieldTable{
        field("name", &PersonaDetected::name),
        field("slug", &PersonaDetected::slug),
        field("confidence", &PersonaDetected::confidence).orDefault(0),
    };
};

} // namespace chat_stream

using ChatStreamEvent =
    std::variant<chat_stream::MessageSaved, chat_stream::ToolCallStart, chat_stream::ToolApprovalsRequired,
                 chat_stream::ToolCallResult, chat_stream::ToolLimitReached, chat_stream::FairUseThrottled,
                 chat_stream::ContentDelta, chat_stream::MessageComplete, chat_stream::Error,
                 chat_stream::SessionInfo, chat_stream::PersonaDetected>;

// Each variant hashes by its own class identity and fields.
std::size_t hashValue(const ChatStreamEvent &event);

// Every record of this family; their generated functions are compiled in knowledge_chat.cpp.
#define QUELLORY_KNOWLEDGE_CHAT_RECORDS(X) X(KnowledgeEntity) X(KnowledgePatch) X(PatchStatsResponse) \
    X(CoreFact) X(ProfileSummaryResponse) X(MemorySourceItem) X(MemoryFeedback) X(Memory) \
    X(TodayMemoryResponse) X(MemoryHistoryResponse) X(MemoriesHistoryState) X(SuppressedItem) X(HiddenDate) \
    X(ChatSession) X(ChatMessage) X(ToolCallState) X(ToolApprovalCall) X(chat_stream::MessageSaved) \
    X(chat_stream::ToolCallStart) X(chat_stream::ToolApprovalsRequired) X(chat_stream::ToolCallResult) \
    X(chat_stream::ToolLimitReached) X(chat_stream::FairUseThrottled) X(chat_stream::ContentDelta) \
    X(chat_stream::MessageComplete) X(chat_stream::Error) X(chat_stream::SessionInfo) \
    X(chat_stream::PersonaDetected)
QUELLORY_KNOWLEDGE_CHAT_RECORDS(QUELLORY_EXTERN_RECORD)

} // namespace quellory
