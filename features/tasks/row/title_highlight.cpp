#include "features/tasks/row/title_highlight.h"

#include "core/types/highlight_span.h"

namespace quellory {

QString highlightedTitleMarkup(const QString &text, const QString &query, const QString &markColor)
{
    QString markup;
    int at = 0;
    for (const HighlightSpan &mark : highlightSpans(text, query)) {
        markup += text.mid(at, mark.start - at).toHtmlEscaped();
        markup += QStringLiteral("<b><font color=\"%1\">%2</font></b>")
                      .arg(markColor, text.mid(mark.start, mark.length).toHtmlEscaped());
        at = mark.end();
    }
    return markup + text.mid(at).toHtmlEscaped();
}

} // namespace quellory
