#include "features/tasks/row/title_highlight.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <string>

namespace quellory {
namespace {

int utf16Length(char32_t codePoint)
{
    return codePoint > 0xFFFF ? 2 : 1;
}

char32_t foldCodePoint(char32_t codePoint)
{
    if (codePoint == 0x130) // capital I with dot: no simple fold, reads as "i"
        return U'i';
    const char32_t folded = QChar::toCaseFolded(codePoint);
    return utf16Length(folded) == utf16Length(codePoint) ? folded : codePoint;
}

// The grapheme boundary at or before `position`, and the one at or after it.
int boundaryBefore(QTextBoundaryFinder &finder, int position)
{
    finder.setPosition(position);
    if (finder.isAtBoundary())
        return position;
    const qsizetype previous = finder.toPreviousBoundary();
    return previous < 0 ? 0 : int(previous);
}

int boundaryAfter(QTextBoundaryFinder &finder, int position, int size)
{
    finder.setPosition(position);
    if (finder.isAtBoundary())
        return position;
    const qsizetype next = finder.toNextBoundary();
    return next < 0 ? size : int(next);
}

} // namespace

QString foldTitleForMatch(const QString &text)
{
    const QList<uint> codePoints = text.toUcs4();
    std::u32string folded;
    folded.reserve(std::size_t(codePoints.size()));
    for (uint codePoint : codePoints)
        folded.push_back(foldCodePoint(char32_t(codePoint)));
    const QString result = QString::fromUcs4(folded.data(), qsizetype(folded.size()));
    // Unpaired surrogates do not survive the round trip; such text is compared as it is.
    return result.size() == text.size() ? result : text;
}

QList<TitleMark> titleHighlightMarks(const QString &text, const QString &query)
{
    QList<TitleMark> marks;
    if (query.isEmpty() || text.isEmpty())
        return marks;
    const QString haystack = foldTitleForMatch(text);
    const QString needle = foldTitleForMatch(query);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    while (from < haystack.size()) {
        const qsizetype found = haystack.indexOf(needle, from);
        if (found < 0)
            break;
        int start = boundaryBefore(finder, int(found));
        const int end = boundaryAfter(finder, int(found + needle.size()), int(text.size()));
        if (!marks.isEmpty() && start < marks.last().start + marks.last().length)
            start = marks.last().start + marks.last().length;
        if (end > start)
            marks.append({start, end - start});
        from = std::max<qsizetype>(end, found + 1);
    }
    return marks;
}

QString highlightedTitleMarkup(const QString &text, const QString &query, const QString &markColor)
{
    QString markup;
    int at = 0;
    for (const TitleMark &mark : titleHighlightMarks(text, query)) {
        markup += text.mid(at, mark.start - at).toHtmlEscaped();
        markup += QStringLiteral("<b><font color=\"%1\">%2</font></b>")
                      .arg(markColor, text.mid(mark.start, mark.length).toHtmlEscaped());
        at = mark.start + mark.length;
    }
    return markup + text.mid(at).toHtmlEscaped();
}

} // namespace quellory
