/*
 * Reads single keys from a block's data with a kind check, so exporters get a plain fallback
 * instead of a JSON type error.
 */
#include "features/editor/export/block_data.h"

namespace quellory {

QString dataString(const editor::Node &block, const char *key)
{
    const auto it = block.data().find(key);
    return it != block.data().end() && it->is_string() ? jsonString(*it) : QString();
}

// Separates a stored empty string from a missing key, which dataString reports alike.
bool hasStringKey(const editor::Node &block, const char *key)
{
    const auto it = block.data().find(key);
    return it != block.data().end() && it->is_string();
}

bool dataTrue(const editor::Node &block, const char *key)
{
    const auto it = block.data().find(key);
    return it != block.data().end() && it->is_boolean() && it->get<bool>();
}

std::optional<qint64> dataInteger(const editor::Node &block, const char *key)
{
    const auto it = block.data().find(key);
    // A float such as 3.0 does not count as an integer.
    if (it == block.data().end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<qint64>();
}

} // namespace quellory
