#pragma once

#include "features/tasks/parsing/title_parse_result.h"
#include "core/items/tokens/title_tokens.h"

#include <optional>
#include <set>
#include <vector>

namespace quellory {

// The title to save from a parse: the phrases of every kind not dismissed are cut out, the phrases of
// dismissed kinds and the inline tokens stay where they were typed.
CleanedTitle cleanTitleKeepingKinds(const TitleParseResult &result,
                                    const std::set<NaturalLanguageTokenType> &dismissedKinds = {});

// The ranges cleaning removes: spans of kinds not dismissed, with the dismissed spans and the token ranges
// cut out of them. Sorted by start.
std::vector<TextRange> removableParseRanges(const TitleParseResult &result,
                                            const std::set<NaturalLanguageTokenType> &dismissedKinds);

// The title the quick-add composer saves. When `lastResult` is the parse of `text`, the phrases of the
// kinds not dismissed are cut out and each token that survives the cut whole is moved with it (one
// that does not is looked for again by its visible text); otherwise `text` is saved trimmed, with no
// phrase cut. Either way the tokens are written as stored markup.
QString composerTitleMarkup(const QString &text, const std::vector<TitleTokenSpan> &tokens,
                            const std::optional<TitleParseResult> &lastResult,
                            const std::set<NaturalLanguageTokenType> &dismissedKinds = {});

} // namespace quellory
