#pragma once

// User-perceived characters (grapheme clusters): a flag, an emoji with its modifiers or a letter
// with its accents count as one.

#include <QString>

#include <vector>

namespace quellory {

qsizetype graphemeCount(const QString &text);

// The text cut after `limit` user-perceived characters, followed by `ellipsis` when anything was
// cut; the text itself when it is no longer than that.
QString cutToGraphemes(const QString &text, qsizetype limit, const QString &ellipsis = QStringLiteral("…"));

// A range [start, end) of UTF-16 positions that a cut must leave whole (a token's markup).
struct UnsplitRange {
    qsizetype start = 0;
    qsizetype end = 0;
};

// The longest start of `text` that holds at most `maxCodePoints` code points, ends on a
// user-perceived character's boundary and ends outside every range of `keepWhole`: a flag, an
// emoji sequence or a token is dropped whole rather than split.
QString cutToCodePointsAtGrapheme(const QString &text, qsizetype maxCodePoints,
                                  const std::vector<UnsplitRange> &keepWhole = {});

} // namespace quellory
