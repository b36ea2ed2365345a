#pragma once

// Reading a stored tag link's texts straight from its row: the three keys in one walk over the row,
// and the small helpers that turn a link's bytes into shared strings.

#include "platform/json/json.h"

#include <QString>

#include <cstdint>
#include <cstring>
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

// The first eight bytes of a text as one number, or all of a shorter one: texts of the same size give
// the same number only when their bytes are the same. Fixed-size loads, no loop and no library call.
inline std::uint64_t linkTextWord(const char *bytes, std::size_t size)
{
    const auto load4 = [](const char *at) {
        std::uint32_t word;
        std::memcpy(&word, at, 4);
        return std::uint64_t(word);
    };
    if (size >= 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes, 8);
        return word;
    }
    if (size >= 4)
        return load4(bytes) | load4(bytes + size - 4) << 32;
    if (size == 0)
        return 0;
    return std::uint64_t(std::uint8_t(bytes[0])) | std::uint64_t(std::uint8_t(bytes[size / 2])) << 8 |
           std::uint64_t(std::uint8_t(bytes[size - 1])) << 16;
}

// Link texts are a few ASCII bytes: hashed eight at a time in a handful of steps, where the
// library's hash costs several times that.
struct LinkTextHash {
    std::size_t operator()(std::string_view text) const
    {
        std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ text.size();
        for (std::size_t at = 0; at < text.size(); at += 8) {
            hash = (hash ^ linkTextWord(text.data() + at, text.size() - at)) * 0xFF51AFD7ED558CCDull;
            hash ^= hash >> 32;
        }
        hash *= 0xC4CEB9FE1A85EC53ull;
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
