/*
 * Compiles the record functions the header declares and hashes chat events through std::visit.
 */
#include "core/model/knowledge_chat.h"

namespace quellory {

std::size_t hashValue(const ChatStreamEvent &event)
{
    return std::visit([](const auto &variant) { return hashValue(variant); }, event);
}

QUELLORY_KNOWLEDGE_CHAT_RECORDS(QUELLORY_INSTANTIATE_RECORD)

} // namespace quellory
