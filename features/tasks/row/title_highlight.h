#pragma once

// The find-in-list marks of a row title. Features sit below the application layer, so the row keeps
// its own copy of the matching rule: case-insensitive through a fold that never changes a
// character's UTF-16 length (offsets into the folded text are offsets into the title), matches left
// to right without overlap, each widened to whole user-perceived characters.

#include <QList>
#include <QString>

namespace quellory {

struct TitleMark {
    int start = 0;
    int length = 0;
    bool operator==(const TitleMark &) const = default;
};

// `text` with each code point folded; always as long as `text`.
QString foldTitleForMatch(const QString &text);

QList<TitleMark> titleHighlightMarks(const QString &text, const QString &query);

// The title as styled text for a Text item: escaped, each mark bold in `markColor` ("#E2725B").
QString highlightedTitleMarkup(const QString &text, const QString &query,
                               const QString &markColor = QStringLiteral("#E2725B"));

} // namespace quellory
