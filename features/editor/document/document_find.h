#pragma once

// Find in an open document: the pattern built from the find bar's query and switches, and the
// matches it marks in the editor.

#include "platform/editor/node.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace quellory {

// A match: a stretch of one block's text (UTF-16 offsets, an embed counting one).
struct DocumentFindMatch {
    quint64 blockId = 0;
    int start = 0;
    int length = 0;
    // The whole match, then each group of the pattern ("" for a group that took no part).
    QStringList groups;
    friend bool operator==(const DocumentFindMatch &, const DocumentFindMatch &) = default;
};

struct DocumentFindState {
    // The find bar's switches: the query is a regular expression; letter case counts.
    bool patternMode = false;
    bool caseSensitive = false;
    // The last query searched, its pattern, and the matches marked for it.
    QString query;
    QRegularExpression pattern;
    std::vector<DocumentFindMatch> matches;
    // Marks the matches in the editor (an empty list takes every mark away).
    std::function<void(const std::vector<DocumentFindMatch> &)> mark;
};

// Searches `document` for `query` as the switches say and marks the matches. "Regex" for a query
// that is no valid pattern (the matches are taken away), "Empty" for an empty query (nothing
// marked), else "".
QString findInDocumentSearch(DocumentFindState &state, const editor::Node &document, const QString &query);

// The text a match is replaced with: in pattern mode every "\k" (k from 0, the whole match, up to
// the last group, in that order) becomes group k's text; otherwise `replacement` as it is.
QString expandReplacement(const QString &replacement, const DocumentFindMatch &match, bool patternMode);

} // namespace quellory
