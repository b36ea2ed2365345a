#pragma once

// Case-insensitive matching of a typed query inside user text, and the stretches of the text that
// show the matches in bold. Offsets are UTF-16 code units of the original text.
//
// Text is compared through a fold that keeps every character's length (each code point is replaced
// by its simple case fold, or kept when that would change its UTF-16 length), so an offset into the
// folded text is the same offset into the original: a lower-casing that grows or shrinks the text
// ("İ" lower-cases to two code points) would shift every mark after it or run past the end.

#include <QList>
#include <QString>

namespace quellory {

struct HighlightSpan {
    int start = 0;
    int length = 0;

    int end() const { return start + length; }
    bool operator==(const HighlightSpan &) const = default;
};

// `text` with every code point folded; always the same length as `text`.
QString foldForMatch(const QString &text);

// Whether `text` contains `query` ignoring case (an empty query is contained in anything).
bool containsFolded(const QString &text, const QString &query);

// Every occurrence of `query` in `text`, left to right, never overlapping: after a match the search
// resumes at its end. A match is widened to whole user-perceived characters, so a mark never splits
// a surrogate pair, an accent from its letter or an emoji from its modifier. The query is used as
// typed (spaces included); an empty query marks nothing.
QList<HighlightSpan> highlightSpans(const QString &text, const QString &query);

// `text` cut into consecutive runs, alternating plain and marked, covering it whole.
struct TextRun {
    QString text;
    bool highlighted = false;

    bool operator==(const TextRun &) const = default;
};
QList<TextRun> highlightRuns(const QString &text, const QString &query);

} // namespace quellory
