#pragma once

// Reading a stored tag link's texts straight from its row: the three keys in one walk over the row,
// and the small helpers that turn a link's bytes into shared strings.

#include "platform/json/json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quellory {

// A link row's "entity_type", "entity_id" and "tag_id", pointing into the row; null for a key that is
// missing or not text.
struct LinkRowTexts {
    const std::string *kind = nullptr;
    const std::string *entityId = nullptr;
    const std::string *tagId = nullptr;

    bool complete() const { return kind && entityId && tagId; }
};
LinkRowTexts linkRowTexts(const Json &row);

// Link texts are a few ASCII bytes: FNV-1a hashes them in a handful of steps, where the library's
// hash costs several times that.
struct LinkTextHash {
    std::size_t operator()(std::string_view text) const
    {
        std::uint64_t hash = 14695981039346656037ull;
        for (const char c : text)
            hash = (hash ^ std::uint8_t(c)) * 1099511628211ull;
        return std::size_t(hash ^ (hash >> 29));
    }
};

// ASCII (every id and kind the service sends) is read as Latin-1, which takes vector steps.
QString linkTextOf(std::string_view text);

// The kind words of taggable items as strings built into the program: copying or dropping one
// changes no reference count, where a string made at run time changes one, atomically, on every
// copy and every release. Nothing for another word.
std::optional<QString> linkKindWord(std::string_view text);

} // namespace quellory
