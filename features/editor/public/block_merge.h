#pragma once

// Three-way merge of the top-level blocks of two edited copies of one document against the copy
// both started from, each block compared as a whole, like a line-based merge: changes to
// different blocks are all kept; where both sides changed the same stretch differently the
// server's version comes first and the local one right after it, and the result is not clean.

#include "platform/json/json.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quellory {

using BlockList = std::vector<Json>;
using BlockEquality = std::function<bool(const Json &, const Json &)>;

// One change of a side: base blocks [start, end) replaced by `blocks` (start == end: inserted).
struct Hunk {
    std::size_t start = 0;
    std::size_t end = 0;
    BlockList blocks;
};

struct BlockMergeResult {
    bool clean = true;
    BlockList merged;
};

// A side's changes against the base, ordered and not overlapping. On a tie between dropping a
// base block and taking a side block, the side block is taken first.
std::vector<Hunk> diffHunks(const BlockList &base, const BlockList &side, const BlockEquality &equal);
// The side's version of base[from, to), with `hunks` (all inside it) applied.
BlockList regionContent(const std::vector<Hunk> &hunks, const BlockList &base, std::size_t from, std::size_t to);
bool blockListsEqual(const BlockList &a, const BlockList &b);
// Equality defaults to deep JSON equality (key order does not matter).
BlockMergeResult mergeBlockLists(const BlockList &base, const BlockList &local, const BlockList &server,
                                 const BlockEquality &equal = {});

// The top-level blocks of a stored text: none for an absent, empty or unreadable text or one of
// another shape; children that are not objects are skipped.
BlockList blocksOfStoredText(const std::optional<QString> &storedText);

struct StoredDocumentMerge {
    bool clean = true;
    QString plainText;
    QString storedText;
};
StoredDocumentMerge mergeStoredDocuments(const std::optional<QString> &baseText,
                                         const std::optional<QString> &localText,
                                         const std::optional<QString> &serverText);

} // namespace quellory
