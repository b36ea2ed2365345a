/*
 * Checks the three-way merge of block lists at three levels: the merge itself, the diff into
 * hunks, and the merge of whole stored documents. Lists are written as strings with one letter per
 * block, and two helpers turn them into blocks and back, so a case reads as base, local, server
 * and result. The clean flag is compared as well as the blocks, since a conflict still yields a
 * merged list.
 */
#include "features/editor/public/block_merge.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// One paragraph per letter: "abc" is three blocks. Upper-case letters stand for edited blocks.
BlockList blocks(const std::string &letters)
{
    BlockList list;
    for (char letter : letters) {
        Json block = parseJson(std::string_view(R"({"type":"paragraph","data":{"delta":[{"insert":"?"}]}})"));
        block["data"]["delta"][0]["insert"] = std::string(1, letter);
        list.push_back(block);
    }
    return list;
}

// Undoes blocks(): it reads the first insert of each block, so it fits only paragraphs with a
// single run of text.
std::string letters(const BlockList &list)
{
    std::string out;
    for (const auto &block : list)
        out += block["data"]["delta"][0]["insert"].get<std::string>();
    return out;
}

TEST(BlockMerge, MergesLikeLines)
{
    struct Case {
        const char *name;
        const char *base;
        const char *local;
        const char *server;
        const char *merged;
        bool clean;
    };
    // In a conflict both versions are kept, the server's first: base "abc" with local X and server
    // Y for b gives "aYXc". A deletion adds nothing of its own, so an edit against a deletion
    // keeps the edit but is still not clean. Changes that only touch do not conflict: replacing b
    // and replacing c cover the base ranges 1 to 2 and 2 to 3.
    const Case cases[] = {
        {"nothing changed", "abc", "abc", "abc", "abc", true},
        {"only local changed", "abc", "aBc", "abc", "aBc", true},
        {"only the server changed", "abc", "abc", "abC", "abC", true},
        {"first and last changed apart", "abc", "Abc", "abC", "AbC", true},
        {"the same change on both", "abc", "aBc", "aBc", "aBc", true},
        {"the same block changed differently", "abc", "aXc", "aYc", "aYXc", false},
        {"different insertions at one place", "ac", "abc", "adc", "adbc", false},
        {"the same insertion on both", "ac", "abc", "abc", "abc", true},
        {"a new document on both sides", "", "xy", "z", "zxy", false},
        {"the same new document", "", "xy", "xy", "xy", true},
        {"deleted on one side", "abc", "ac", "abc", "ac", true},
        {"edited on one side, deleted on the other", "abc", "aBc", "ac", "aBc", false},
        {"changes next to each other", "abcd", "aBcd", "abCd", "aBCd", true},
        {"an insertion beside an edit", "abc", "abxc", "aBc", "aBxc", true},
        {"everything empty", "", "", "", "", true},
    };
    for (const auto &c : cases) {
        const BlockMergeResult result = mergeBlockLists(blocks(c.base), blocks(c.local), blocks(c.server));
        EXPECT_EQ(letters(result.merged), c.merged) << c.name;
        EXPECT_EQ(result.clean, c.clean) << c.name;
    }
}

TEST(BlockMerge, DiffTakesTheSideBlockFirstOnATie)
{
    // Replacing "b" by "x": dropping b and taking x tie; x is collected while b is skipped, so one
    // hunk replaces b with x.
    const auto hunks = diffHunks(blocks("abc"), blocks("axc"), [](const Json &l, const Json &r) { return l == r; });
    ASSERT_EQ(hunks.size(), 1u);
    EXPECT_EQ(hunks[0].start, 1u);
    EXPECT_EQ(hunks[0].end, 2u);
    EXPECT_EQ(letters(hunks[0].blocks), "x");

    // "ab" -> "ba": the side's "b" is taken as an insertion before the base's a, then b goes.
    const auto swap = diffHunks(blocks("ab"), blocks("ba"), [](const Json &l, const Json &r) { return l == r; });
    // An empty range is an insertion and an empty block list a deletion. Both ranges count in the
    // base: b goes in before index 0, a stays, and index 1 is dropped, which gives "ba".
    ASSERT_EQ(swap.size(), 2u);
    EXPECT_EQ((std::tuple{swap[0].start, swap[0].end, letters(swap[0].blocks)}), (std::tuple{0u, 0u, std::string("b")}));
    EXPECT_EQ((std::tuple{swap[1].start, swap[1].end, letters(swap[1].blocks)}), (std::tuple{1u, 2u, std::string()}));
}

TEST(BlockMerge, StoredDocuments)
{
    // Data keys in another order are the same block.
    const QString base = QStringLiteral(R"({"document":{"type":"page","children":[{"type":"heading","data":{"level":1,"delta":[{"insert":"T"}]}},{"type":"paragraph","data":{"delta":[{"insert":"a"}]}}]}})");
    const QString local = QStringLiteral(R"({"document":{"type":"page","children":[{"data":{"delta":[{"insert":"T"}],"level":1},"type":"heading"},{"type":"paragraph","data":{"delta":[{"insert":"a!"}]}}]}})");
    const QString server = QStringLiteral(R"({"document":{"type":"page","children":[{"type":"heading","data":{"level":1,"delta":[{"insert":"Title"}]}},{"type":"paragraph","data":{"delta":[{"insert":"a"}]}}]}})");
    // If key order counted, the heading would look edited locally and clash with the server's new
    // title. As it is, each side changed a different block and both changes arrive.
    const StoredDocumentMerge merged = mergeStoredDocuments(base, local, server);
    EXPECT_TRUE(merged.clean);
    EXPECT_EQ(merged.plainText, "Title\na!");

    // A missing base, text that is not JSON and a document that is a number all read as no blocks.
    // The stored text still gets one empty paragraph.
    const StoredDocumentMerge nothing = mergeStoredDocuments(std::nullopt, QStringLiteral("not json"), QStringLiteral(R"({"document":3})"));
    EXPECT_TRUE(nothing.clean);
    EXPECT_EQ(nothing.storedText, R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[]}}]}})");
    // The 1 is not a block and is skipped, while the divider counts even without data.
    EXPECT_EQ(blocksOfStoredText(QStringLiteral(R"({"document":{"children":[1,{"type":"divider"}]}})")).size(), 1u);
}

} // namespace
} // namespace quellory
