#pragma once

// The find-in-list marks and the mentions of a row title, drawn as styled text.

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

// The title's markup as styled text: each mention shown by its visible text, bold in its kind's
// colour and, when its kind has a page, a link whose address is the mention's index in
// `titleMentions`; the matches of `query` in the visible title bold in `markColor`. Every run of
// the title is escaped.
QString mentionTitleMarkup(const QString &markup, const QString &query,
                           const QString &markColor = QStringLiteral("#E2725B"));

} // namespace quellory
