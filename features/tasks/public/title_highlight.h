#pragma once

// The find-in-list marks and the mentions of a row title, drawn as styled text.

#include <QList>
#include <QPair>
#include <QString>

#include <optional>
#include <vector>

namespace quellory {

struct TitleTokenSpan;

// The title as styled text for a Text item: escaped, each match of `query` (the shared highlight
// rule) bold in `markColor`.
QString highlightedTitleMarkup(const QString &text, const QString &query,
                               const QString &markColor = QStringLiteral("#E2725B"));

// The mentions of a title's markup, in order.
std::vector<TitleTokenSpan> titleMentions(const QString &markup);

// One run of a title as a row draws it: plain text (escaped, the matches of the query marked) or a
// mention, drawn as a chip.
struct TitlePart {
    bool mention = false;
    QString markup;                   // a text run's styled text
    QString name;                     // a mention's label
    QString entityKind;               // "project", "person", ...
    QString kindLabel;                // "Project", "Person", ...
    QString kindGlyph;                // the kind's icon as the icon font draws it
    QString color;                    // the kind's colour, "#rrggbb"
    int index = 0;                    // the mention's place in titleMentions
    bool opens = false;               // the kind has a page
    QList<QPair<int, int>> highlight; // the matches of the query in "@" + name
};

// The runs of a title's markup in order: the text between mentions and each mention.
std::vector<TitlePart> mentionTitleParts(const QString &markup, const QString &query,
                                         const QString &markColor = QStringLiteral("#E2725B"));

// The title's markup as styled text: each mention shown by its visible text, bold in its kind's
// colour and, when its kind has a page, a link whose address is the mention's index in
// `titleMentions`; the matches of `query` in the visible title bold in `markColor`. Every run of
// the title is escaped.
QString mentionTitleMarkup(const QString &markup, const QString &query,
                           const QString &markColor = QStringLiteral("#E2725B"));

} // namespace quellory
