/*
 * Counts and cuts text by stepping through Qt's grapheme boundaries, which are UTF-16 positions.
 */
#include "core/types/graphemes.h"

#include <QTextBoundaryFinder>

namespace quellory {

qsizetype graphemeCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString cutToGraphemes(const QString &text, qsizetype limit, const QString &ellipsis)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    qsizetype boundary = 0;
    while (count < limit) {
        boundary = finder.toNextBoundary();
        if (boundary < 0)
            return text;
        ++count;
    }
    // Text of exactly `limit` graphemes gets no ellipsis; limit 0 turns non-empty text into the
    // ellipsis alone.
    if (boundary >= text.size())
        return text;
    return text.left(boundary) + ellipsis;
}

namespace {

bool insideAny(qsizetype position, const std::vector<UnsplitRange> &ranges)
{
    // Both ends are allowed cuts: for a range 2 to 6, only 3, 4 and 5 are inside.
    for (const UnsplitRange &range : ranges)
        if (position > range.start && position < range.end)
            return true;
    return false;
}

} // namespace

QString cutToCodePointsAtGrapheme(const QString &text, qsizetype maxCodePoints,
                                  const std::vector<UnsplitRange> &keepWhole)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    qsizetype codePoints = 0;
    qsizetype previous = 0;
    for (qsizetype boundary = finder.toNextBoundary(); boundary > 0; boundary = finder.toNextBoundary()) {
        // A surrogate pair counts once, at its high half. A flag is two pairs, so it adds 2 and
        // does not fit a maximum of 1.
        for (qsizetype at = previous; at < boundary; ++at)
            if (!text.at(at).isLowSurrogate() || at == 0 || !text.at(at - 1).isHighSurrogate())
                ++codePoints;
        previous = boundary;
        if (codePoints > maxCodePoints)
            break;
        // A boundary inside a range leaves `kept` where it was, and the walk goes on to find one
        // past the range.
        if (!insideAny(boundary, keepWhole))
            kept = boundary;
    }
    return kept >= text.size() ? text : text.left(kept);
}

} // namespace quellory
