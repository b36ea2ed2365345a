/*
 * Finds "#name" words in a title with one regular expression, drops those overlapping a token, and
 * cuts a found word out again by its offsets.
 */
#include "features/tasks/quick_add/typed_tags.h"

#include <QRegularExpression>

#include <algorithm>

namespace quellory {

std::vector<TypedTag> typedTagsIn(const QString &text, const std::vector<TitleTokenSpan> &tokens)
{
    static const QRegularExpression word(
        QStringLiteral(R"((?<!\S)#([\p{L}\p{N}_-]*\p{L}[\p{L}\p{N}_-]*)(?!\S))"));
    std::vector<TypedTag> found;
    for (auto matches = word.globalMatch(text); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        const TypedTag tag{match.capturedStart(), match.capturedEnd(), match.captured(1)};
        const bool inToken = std::ranges::any_of(tokens, [&](const TitleTokenSpan &token) {
            // Ranges are half-open, so a token ending at 4 does not overlap a tag starting at 4.
            return tag.start < token.end && token.start < tag.end;
        });
        if (!inToken)
            found.push_back(tag);
    }
    return found;
}

QString withoutTypedTag(const QString &text, const TypedTag &tag)
{
    qsizetype from = tag.start;
    qsizetype to = tag.end;
    // Only one blank goes: "buy #milk today" has the tag at 4 to 9, from becomes 3, and "buy
    // today" remains.
    if (from > 0 && text.at(from - 1).isSpace())
        --from;
    else if (to < text.size() && text.at(to).isSpace())
        ++to;
    return text.left(from) + text.mid(to);
}

} // namespace quellory
