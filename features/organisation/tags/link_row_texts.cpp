/*
 * Reads a stored link's texts out of its JSON row and turns such texts into QStrings. linkRowTexts
 * copies nothing: its pointers lead into the row, so they hold only while the row lives and is
 * unchanged.
 */
#include "features/organisation/tags/link_row_texts.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quellory {

LinkRowTexts linkRowTexts(const Json &row)
{
    LinkRowTexts texts;
    if (!row.is_object())
        return texts;
    // Taking the object by reference keeps the pointers valid after the return; a copy would die
    // with this function.
    for (const auto &[key, value] : row.get_ref<const Json::object_t &>()) {
        using namespace std::string_view_literals;
        const std::string **into = key == "entity_type"sv ? &texts.kind
                                   : key == "entity_id"sv ? &texts.entityId
                                   : key == "tag_id"sv    ? &texts.tagId
                                                          : nullptr;
        if (into)
            *into = value.get_ptr<const std::string *>();
    }
    return texts;
}

QString linkTextOf(std::string_view text)
{
    // Bytes below 0x80 mean the same in Latin-1 and UTF-8. "é" in UTF-8 is C3 A9, so it takes the
    // slower branch.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return std::uint8_t(c) < 0x80; });
    return ascii ? QString::fromLatin1(text.data(), qsizetype(text.size()))
                 : QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::optional<QString> linkKindWord(std::string_view text)
{
    static const std::array<std::pair<std::string_view, QString>, 8> words{{
        {"task", QStringLiteral("task")},
        {"note", QStringLiteral("note")},
        {"person", QStringLiteral("person")},
        {"organization", QStringLiteral("organization")},
        {"habit", QStringLiteral("habit")},
        {"project", QStringLiteral("project")},
        {"goal", QStringLiteral("goal")},
        {"area", QStringLiteral("area")},
    }};
    // The match is exact: "Task" finds nothing.
    for (const auto &[word, shared] : words) {
        if (text == word)
            return shared;
    }
    return std::nullopt;
}

} // namespace quellory
