#pragma once

#include "features/tasks/parsing/natural_language_options.h"
#include "features/tasks/parsing/title_parse_result.h"
#include "core/items/tokens/title_tokens.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace quellory {

// Reads the date, repeat, start, until, duration, deadline and priority phrases of a task title as typed.
// Inline tokens that still stand at their place are masked first, so names inside them are never read.
// Pure; a result for every input. now is the reference instant, taken once by the caller.
TitleParseResult parseTitle(const QString &title, const std::vector<TitleTokenSpan> &tokens,
                            const NaturalLanguageOptions &options, const QDateTime &now);
// A title without inline tokens.
TitleParseResult parseTitle(const QString &title, const NaturalLanguageOptions &options,
                            const QDateTime &now);

// Start of the first relative offset phrase ("2 days before"): nothing after it is read.
std::optional<qsizetype> relativeOffsetStart(const QString &text);

struct PriorityMarker {
    PriorityHint priority = PriorityHint::high;
    NaturalLanguageToken span;
};

// "p1"/"!1" to "p3"/"!3" at the very start or the very end of the title (trailing blanks ignored).
std::optional<PriorityMarker> parsePriorityMarker(const QString &text);

} // namespace quellory
