/*
 * Checks where a text position at the start and end of a document block falls, using small block
 * nodes built from JSON. Plain functions measure the block's delta, and builders can answer in
 * their place. One builder consults its inner builder only if the node has a sound shape and
 * passes validation, and otherwise gives offset 0; another simply passes calls on.
 */
#include "core/types/block_positions.h"

#include "platform/log/log.h"

#include <gtest/gtest.h>

using namespace quellory;

namespace {

BlockNode node(const char *type, const char *attributes, QList<int> path = {0, 2})
{
    return {QString::fromLatin1(type), path, parseJson(std::string_view(attributes))};
}

// An inner builder with answers of its own, to tell them apart from the fallbacks.
class FixedBuilder : public BlockBuilder {
public:
    // Offsets 7 and 9 match neither 0 nor the length of the texts used, so a result shows which
    // builder gave it. The flag lets a row make validation fail on a sound node.
    explicit FixedBuilder(bool valid = true) : m_valid(valid) {}
    bool validate(const BlockNode &) const override { return m_valid; }
    EditorPosition start(const BlockNode &n) const override { return {n.path, 7}; }
    EditorPosition end(const BlockNode &n) const override { return {n.path, 9}; }

private:
    bool m_valid;
};

} // namespace

TEST(BlockPositions, PlainBuildersSpanTheBlockText)
{
    struct Case {
        const char *label;
        const char *attributes;
        qsizetype endOffset;
    };
    // Lengths are in UTF-16 units, as QString counts them: the emoji takes two, so its row gives 1
    // + 2 + 1 = 4. An embed counts one whatever it contains. A missing or malformed delta gives 0
    // and not an error.
    const Case cases[] = {
        {"three letters", R"({"delta":[{"insert":"abc"}]})", 3},
        {"several inserts add up", R"({"delta":[{"insert":"ab"},{"insert":"cd","attributes":{"bold":true}}]})", 4},
        {"UTF-16 code units, not characters", R"({"delta":[{"insert":"a😀é"}]})", 4},
        {"an embed counts one", R"({"delta":[{"insert":"x"},{"insert":{"mention":{"id":"p1"}}}]})", 2},
        {"a divider without a delta", R"({})", 0},
        {"an empty delta", R"({"delta":[]})", 0},
        {"a delta that is not a list", R"({"delta":"abc"})", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const BlockNode n = node("paragraph", c.attributes);
        EXPECT_EQ(blockStartPosition(n), (EditorPosition{{0, 2}, 0}));
        EXPECT_EQ(blockEndPosition(n), (EditorPosition{{0, 2}, c.endOffset}));
    }
}

TEST(BlockPositions, ShapeCheckedBuilderAnswersThroughTheInnerOnlyForSoundNodes)
{
    struct Case {
        const char *label;
        const char *attributes;
        bool innerValid;
        qsizetype start;
        qsizetype end;
        bool logsUnreadable;
    };
    // A refused node collapses to 0 at both ends, even when its text has three letters. Only
    // content that can't be read is logged; a delta of the wrong type fails the shape check
    // silently.
    const Case cases[] = {
        {"sound node, valid", R"({"delta":[{"insert":"abc"}]})", true, 7, 9, false},
        {"sound node, refused by validation", R"({"delta":[{"insert":"abc"}]})", false, 0, 0, false},
        {"wrong shape: delta is text", R"({"delta":"abc"})", true, 0, 0, false},
        {"unreadable: an insert that is a number", R"({"delta":[{"insert":5}]})", true, 0, 0, true},
        {"unreadable: an operation that is not an object", R"({"delta":["abc"]})", true, 0, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // Created anew for each row, so a message from an earlier row can't satisfy this one.
        LogCapture log;
        const ShapeCheckedBlockBuilder builder(std::make_shared<FixedBuilder>(c.innerValid));
        const BlockNode n = node("paragraph", c.attributes);
        EXPECT_EQ(builder.start(n), (EditorPosition{{0, 2}, c.start}));
        EXPECT_EQ(builder.end(n), (EditorPosition{{0, 2}, c.end}));
        EXPECT_EQ(log.contains("ShapeCheckedBlockBuilder: unreadable paragraph: TypeError"), c.logsUnreadable);
    }
}

TEST(BlockPositions, ShapeCheckRunsAtEveryQueryWithTheBlockTypesOwnRule)
{
    // The custom rule replaces no caching: two queries must raise this to 2. The first heading has
    // a level and ends after "Hi" at 2; the second lacks it and gives 0.
    int checks = 0;
    const ShapeCheckedBlockBuilder builder(std::make_shared<BlockBuilder>(), [&](const BlockNode &n) {
        ++checks;
        return n.attributes.contains("level");
    });
    EXPECT_EQ(builder.end(node("heading", R"({"level":1,"delta":[{"insert":"Hi"}]})")).offset, 2);
    EXPECT_EQ(builder.end(node("heading", R"({"delta":[{"insert":"Hi"}]})")).offset, 0);
    EXPECT_EQ(checks, 2);
}

TEST(BlockPositions, WrapperForwardsEverythingToItsInner)
{
    // The inner builder refuses validation, yet 7 and 9 still come through: the wrapper passes the
    // refusal on without acting on it, unlike the shape-checked builder.
    const BlockWrapperBuilder wrapper(std::make_shared<FixedBuilder>(false), QVariant(QStringLiteral("note-7")));
    const BlockNode n = node("paragraph", R"({"delta":[{"insert":"abc"}]})", {3});
    EXPECT_FALSE(wrapper.validate(n));
    EXPECT_EQ(wrapper.start(n), (EditorPosition{{3}, 7}));
    EXPECT_EQ(wrapper.end(n), (EditorPosition{{3}, 9}));
    EXPECT_EQ(wrapper.wrapper().toString(), "note-7");
}
