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
    if (boundary >= text.size())
        return text;
    return text.left(boundary) + ellipsis;
}

} // namespace quellory
