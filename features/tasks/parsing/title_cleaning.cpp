/*
 * Works out the title text to save once the phrases read from it have been accepted or dismissed.
 * The work is range subtraction: phrases not dismissed are candidates for cutting, while dismissed
 * phrases and inline tokens are holes punched into them. The remaining pieces go to
 * cleanTitleAfterParse, and the composer path then moves its tokens to their offsets in the
 * shortened text. Offsets from a parse hold just for the exact text that was parsed.
 */
#include "features/tasks/parsing/title_cleaning.h"

#include <algorithm>

namespace quellory {

namespace {

// Pieces of range that lie outside every hole.
void appendOutside(TextRange range, const std::vector<TextRange> &sortedHoles, std::vector<TextRange> &out)
{
    // The cursor marks how far the range has been dealt with and moves forward only, so holes must
    // come sorted by start; they may overlap. Range 5..20 with holes 8..10 and 9..12 yields 5..8
    // and 12..20.
    qsizetype cursor = range.start;
    for (const TextRange &hole : sortedHoles) {
        if (hole.end <= cursor || hole.start >= range.end) {
            continue;
        }
        if (hole.start > cursor) {
            out.push_back({cursor, hole.start});
        }
        cursor = std::max(cursor, hole.end);
        if (cursor >= range.end) {
            return;
        }
    }
    if (cursor < range.end) {
        out.push_back({cursor, range.end});
    }
}

bool byStart(const TextRange &a, const TextRange &b)
{
    return a.start < b.start || (a.start == b.start && a.end < b.end);
}

} // namespace

std::vector<TextRange> removableParseRanges(const TitleParseResult &result,
                                            const std::set<NaturalLanguageTokenType> &dismissedKinds)
{
    // Token ranges are holes whatever is dismissed, so a token typed inside a phrase outlives the
    // cut around it.
    std::vector<TextRange> holes = result.tokenRanges;
    std::vector<TextRange> kept;
    for (const NaturalLanguageToken &span : result.spans) {
        const TextRange range{span.start, span.end};
        (dismissedKinds.count(span.kind) ? holes : kept).push_back(range);
    }
    std::sort(holes.begin(), holes.end(), byStart);
    std::vector<TextRange> remove;
    for (const TextRange &range : kept) {
        appendOutside(range, holes, remove);
    }
    // Pieces were added span by span, in the order of the spans, so they need sorting again.
    std::sort(remove.begin(), remove.end(), byStart);
    return remove;
}

CleanedTitle cleanTitleKeepingKinds(const TitleParseResult &result,
                                    const std::set<NaturalLanguageTokenType> &dismissedKinds)
{
    return cleanTitleAfterParse(result.title, removableParseRanges(result, dismissedKinds),
                                result.tokenRanges);
}

QString composerTitleMarkup(const QString &text, const std::vector<TitleTokenSpan> &tokens,
                            const std::optional<TitleParseResult> &lastResult,
                            const std::set<NaturalLanguageTokenType> &dismissedKinds)
{
    // A result for an earlier text has offsets that do not fit this one.
    if (!lastResult || lastResult->title != text) {
        return replaceInlineTokens(text, tokens).trimmed();
    }
    const CleanedTitle cleaned = cleanTitleKeepingKinds(*lastResult, dismissedKinds);
    std::vector<TitleTokenSpan> moved;
    moved.reserve(tokens.size());
    for (const TitleTokenSpan &token : tokens) {
        const std::optional<TitleTokenSpan> remapped = remapTokenSpan(cleaned, token);
        // A token that cannot be moved is still passed on, with its old offsets, so none is lost
        // here.
        moved.push_back(remapped && tokenStandsAtPlace(*remapped, cleaned.text) ? *remapped : token);
    }
    return replaceInlineTokens(cleaned.text, moved);
}

} // namespace quellory
