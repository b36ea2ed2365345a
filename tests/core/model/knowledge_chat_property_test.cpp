/*
 * Runs the shared CatalogueProperty typed suite over the knowledge, memory and chat records. The
 * chat_stream types are listed one by one, as records in their own right, so the suite sees each
 * of them directly and not through the ChatStreamEvent union.
 */
#include "core/model/knowledge_chat.h"

#include "catalogue_property.h"

namespace quellory {
namespace {

// knowledge, memories and the assistant chat
using Records = ::testing::Types<
    KnowledgeEntity, KnowledgePatch, PatchStatsResponse, CoreFact, ProfileSummaryResponse, MemorySourceItem,
    MemoryFeedback, Memory, TodayMemoryResponse, MemoryHistoryResponse, MemoriesHistoryState, SuppressedItem,
    HiddenDate, ChatSession, ChatMessage, ToolCallState, ToolApprovalCall, chat_stream::MessageSaved,
    chat_stream::ToolCallStart, chat_stream::ToolApprovalsRequired, chat_stream::ToolCallResult,
    chat_stream::ToolLimitReached, chat_stream::FairUseThrottled, chat_stream::ContentDelta,
    chat_stream::MessageComplete, chat_stream::Error, chat_stream::SessionInfo, chat_stream::PersonaDetected>;
// The first argument becomes a prefix of the test names and keeps this instantiation apart from
// others of the same suite.
INSTANTIATE_TYPED_TEST_SUITE_P(KnowledgeChat, CatalogueProperty, Records);

} // namespace
} // namespace quellory
