#include "core/types/highlight_span.h"

#include <QChar>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <string>

namespace quellory {

namespace {

int utf16Length(char32_t codePoint)
{
    return QChar::requiresSurrogates(codePoint) ? 2 : 1;
}

char32_t foldCodePoint(char32_t codePoint)
{
    // Capital I with dot has no simple fold; it matches a plain "i" as a reader expects.
    if (codePoint == 0x130)
        return U'i';
    const char32_t folded = QChar::toCaseFolded(codePoint);
    return utf16Length(folded) == utf16Length(codePoint) ? folded : codePoint;
}

// The grapheme boundary at or before `position`.
int boundaryAtOrBefore(QTextBoundaryFinder &finder, int position)
{
    finder.setPosition(position);
    if (finder.isAtBoundary())
        return position;
    const int previous = finder.toPreviousBoundary();
    return previous < 0 ? 0 : previous;
}

// The grapheme boundary at or after `position`.
int boundaryAtOrAfter(QTextBoundaryFinder &finder, int position, int textLength)
{
    finder.setPosition(position);
    if (finder.isAtBoundary())
        return position;
    const int next = finder.toNextBoundary();
    return next < 0 ? textLength : next;
}

} // namespace

QString foldForMatch(const QString &text)
{
    const auto codePoints = text.toUcs4();
    std::u32string foldedCodePoints;
    foldedCodePoints.reserve(std::size_t(codePoints.size()));
    for (const auto codePoint : codePoints)
        foldedCodePoints.push_back(foldCodePoint(codePoint));
    const QString folded = QString::fromUcs4(foldedCodePoints.data(), qsizetype(foldedCodePoints.size()));
    // toUcs4 turns a lone surrogate into U+FFFD (one unit), so lengths still agree; guard anyway.
    return folded.size() == text.size() ? folded : text;
}

bool containsFolded(const QString &text, const QString &query)
{
    return foldForMatch(text).contains(foldForMatch(query));
}

QList<HighlightSpan> highlightSpans(const QString &text, const QString &query)
{
    QList<HighlightSpan> spans;
    if (query.isEmpty() || text.isEmpty())
        return spans;
    const QString foldedText = foldForMatch(text);
    const QString foldedQuery = foldForMatch(query);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int from = 0;
    while (from < foldedText.size()) {
        const int found = int(foldedText.indexOf(foldedQuery, from));
        if (found < 0)
            break;
        // A widened start never reaches back before the previous mark, so marks stay apart.
        const int start = std::max(boundaryAtOrBefore(finder, found), from);
        const int end = boundaryAtOrAfter(finder, found + int(foldedQuery.size()), int(text.size()));
        spans.append({start, end - start});
        from = end;
    }
    return spans;
}

QList<TextRun> highlightRuns(const QString &text, const QString &query)
{
    QList<TextRun> runs;
    int position = 0;
    for (const auto &span : highlightSpans(text, query)) {
        if (span.start > position)
            runs.append({text.mid(position, span.start - position), false});
        runs.append({text.mid(span.start, span.length), true});
        position = span.end();
    }
    if (position < text.size())
        runs.append({text.mid(position), false});
    return runs;
}

} // namespace quellory
