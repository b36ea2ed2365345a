/*
 * Merges two edited versions of a block list against their common base. Each side is first reduced
 * to hunks, stretches of the base with the blocks that replace them, and the merge then walks both
 * hunk lists in base order. Hunks that don't overlap are applied one after the other; overlapping
 * ones are widened into a region, for which both versions are rebuilt and compared. The
 * stored-text functions wrap this with parsing before and writing after.
 */
#include "features/editor/public/block_merge.h"

#include "features/editor/public/plain_text.h"
#include "features/editor/public/stored_document.h"
#include "platform/json/json_compare.h"

#include <algorithm>

namespace quellory {

namespace {

void append(BlockList &out, const BlockList &from, std::size_t begin, std::size_t end)
{
    for (std::size_t i = begin; i < end && i < from.size(); ++i)
        out.push_back(from[i]);
}

void append(BlockList &out, const BlockList &blocks)
{
    out.insert(out.end(), blocks.begin(), blocks.end());
}

} // namespace

// Fills the table from the ends of both lists, then walks forward, stepping over equal pairs. A
// hunk closes only at such a pair, so hunks come out in order with at least one unchanged base
// block between them. Time and memory grow with the product of the two lengths.
std::vector<Hunk> diffHunks(const BlockList &base, const BlockList &side, const BlockEquality &equal)
{
    const std::size_t m = base.size();
    const std::size_t n = side.size();
    // lcs[i][k]: the longest common subsequence of base[i..] and side[k..].
    std::vector<std::vector<std::size_t>> lcs(m + 1, std::vector<std::size_t>(n + 1, 0));
    for (std::size_t i = m; i-- > 0;) {
        for (std::size_t k = n; k-- > 0;) {
            lcs[i][k] = equal(base[i], side[k]) ? lcs[i + 1][k + 1] + 1
                                                : std::max(lcs[i + 1][k], lcs[i][k + 1]);
        }
    }
    std::vector<Hunk> hunks;
    std::optional<Hunk> open;
    std::size_t i = 0;
    std::size_t k = 0;
    while (i < m || k < n) {
        if (i < m && k < n && equal(base[i], side[k])) {
            if (open) {
                open->end = i;
                hunks.push_back(std::move(*open));
                open.reset();
            }
            ++i;
            ++k;
            continue;
        }
        if (!open)
            open = Hunk{i, i, {}};
        // Skips a base block only if that keeps a longer common rest; on a tie the side's block is
        // taken first. For base A B C and side A X C, X is taken, then B is skipped, and the match
        // at C closes the hunk {1, 2, [X]}.
        if (k >= n || (i < m && lcs[i][k + 1] < lcs[i + 1][k]))
            ++i;
        else
            open->blocks.push_back(side[k++]);
    }
    if (open) {
        open->end = m;
        hunks.push_back(std::move(*open));
    }
    return hunks;
}

// One side's version of base[from, to): its hunks applied, the base kept between them. The hunks
// must be in order and lie within that range.
BlockList regionContent(const std::vector<Hunk> &hunks, const BlockList &base, std::size_t from, std::size_t to)
{
    BlockList out;
    std::size_t position = from;
    for (const auto &hunk : hunks) {
        append(out, base, position, hunk.start);
        append(out, hunk.blocks);
        position = hunk.end;
    }
    append(out, base, position, to);
    return out;
}

bool blockListsEqual(const BlockList &a, const BlockList &b)
{
    // The sizes are compared first because this form of std::equal reads as many elements of `b`
    // as `a` has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), jsonDeepEqual);
}

BlockMergeResult mergeBlockLists(const BlockList &base, const BlockList &local, const BlockList &server,
                                 const BlockEquality &equality)
{
    const BlockEquality equal = equality ? equality : BlockEquality(&jsonDeepEqual);
    const std::vector<Hunk> mine = diffHunks(base, local, equal);
    const std::vector<Hunk> theirs = diffHunks(base, server, equal);
    BlockMergeResult result;
    // `p` is the first base block not yet dealt with; everything before it is already in the
    // result.
    std::size_t p = 0;
    std::size_t a = 0;
    std::size_t b = 0;
    while (a < mine.size() || b < theirs.size()) {
        const Hunk *localHunk = a < mine.size() ? &mine[a] : nullptr;
        const Hunk *serverHunk = b < theirs.size() ? &theirs[b] : nullptr;
        // Two pure insertions at one index don't overlap by their ranges and would pass the tests
        // below as independent. They are sent to the comparison instead, so the same block
        // inserted on both sides appears once.
        const bool insertionsAtOnePlace = localHunk && serverHunk && localHunk->start == localHunk->end
            && serverHunk->start == serverHunk->end && localHunk->start == serverHunk->start;
        if (!insertionsAtOnePlace) {
            // Ranges that merely touch count as separate: a local change of [0, 1) and a server
            // change of [1, 2) are both applied.
            if (!serverHunk || (localHunk && localHunk->end <= serverHunk->start)) {
                append(result.merged, base, p, localHunk->start);
                append(result.merged, localHunk->blocks);
                p = localHunk->end;
                ++a;
                continue;
            }
            if (!localHunk || localHunk->start >= serverHunk->end) {
                append(result.merged, base, p, serverHunk->start);
                append(result.merged, serverHunk->blocks);
                p = serverHunk->end;
                ++b;
                continue;
            }
        }
        // Both sides changed this stretch: gather every hunk that reaches into it.
        std::vector<Hunk> localGroup{*localHunk};
        std::vector<Hunk> serverGroup{*serverHunk};
        ++a;
        ++b;
        std::size_t regionStart = std::min(localHunk->start, serverHunk->start);
        std::size_t regionEnd = std::max(localHunk->end, serverHunk->end);
        // Taking in a hunk can move the region's end so that it reaches further hunks of the other
        // side, hence the repeat until a round adds none.
        for (bool added = true; added;) {
            added = false;
            for (auto [hunks, group, next] : {std::tuple{&mine, &localGroup, &a}, std::tuple{&theirs, &serverGroup, &b}}) {
                while (*next < hunks->size() && (*hunks)[*next].start < regionEnd) {
                    const Hunk &hunk = (*hunks)[(*next)++];
                    regionStart = std::min(regionStart, hunk.start);
                    regionEnd = std::max(regionEnd, hunk.end);
                    group->push_back(hunk);
                    added = true;
                }
            }
        }
        append(result.merged, base, p, regionStart);
        const BlockList localVersion = regionContent(localGroup, base, regionStart, regionEnd);
        const BlockList serverVersion = regionContent(serverGroup, base, regionStart, regionEnd);
        append(result.merged, serverVersion);
        // The server's version comes first, and the local one follows only if it differs. With
        // base A B C, local A X C and server A Y C the result is A Y X C, not clean.
        if (!(localVersion.size() == serverVersion.size()
              && std::equal(localVersion.begin(), localVersion.end(), serverVersion.begin(), equal))) {
            append(result.merged, localVersion);
            result.clean = false;
        }
        p = regionEnd;
    }
    append(result.merged, base, p, base.size());
    return result;
}

// Missing, empty or unparsable text and JSON without page children all give an empty list. Against
// an empty base, each side with content is a single insertion at 0.
BlockList blocksOfStoredText(const std::optional<QString> &storedText)
{
    if (!storedText || storedText->isEmpty())
        return {};
    Json decoded;
    try {
        decoded = parseJson(*storedText);
    } catch (const JsonParseError &) {
        return {};
    }
    const Json *children = storedPageChildren(decoded);
    if (!children)
        return {};
    BlockList blocks;
    for (const auto &child : *children) {
        if (child.is_object())
            blocks.push_back(child);
    }
    return blocks;
}

StoredDocumentMerge mergeStoredDocuments(const std::optional<QString> &baseText,
                                         const std::optional<QString> &localText,
                                         const std::optional<QString> &serverText)
{
    const BlockMergeResult merged = mergeBlockLists(blocksOfStoredText(baseText), blocksOfStoredText(localText),
                                                    blocksOfStoredText(serverText));
    const Json document = pageDocument(merged.merged);
    return {merged.clean, plainTextOfDocumentJson(document), dumpJsonString(document)};
}

} // namespace quellory
