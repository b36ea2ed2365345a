#pragma once

// Tags written into a title as "#name" and never picked from the tag popup (the popup was closed,
// or the user typed on past the word). The composer turns them into the item's tags on submit.

#include "core/items/tokens/title_tokens.h"

#include <QString>

#include <vector>

namespace quellory {

struct TypedTag {
    qsizetype start = 0; // the "#"
    qsizetype end = 0;   // after the name
    QString name;
    bool operator==(const TypedTag &) const = default;
};

// In text order, each "#name" standing at the start or after a blank, ending at a blank or the end,
// outside every token, whose name is letters, digits, "_" and "-" with at least one letter ("#42"
// and "#mum," stay text).
std::vector<TypedTag> typedTagsIn(const QString &text, const std::vector<TitleTokenSpan> &tokens);

// The text without the word and the blank before it (after it, for a word at the start).
QString withoutTypedTag(const QString &text, const TypedTag &tag);

} // namespace quellory
