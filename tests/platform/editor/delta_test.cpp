/*
 * Checks the rich text change format, in which a delta is a list of inserts, retains and deletes,
 * and a text is a delta of inserts alone. The tests go from building a delta, through composing,
 * slicing, inverting and transforming, to JSON and plain text. Most expectations are deltas made
 * with the same builder, so the first test, which looks at single operations, is what the others
 * lean on. Lengths and positions are in UTF-16 code units throughout.
 */
#include "platform/editor/delta.h"

#include <gtest/gtest.h>

namespace quellory::editor {
namespace {

Json attrs(const char *json)
{
    return parseJson(std::string_view(json));
}

Json bold()
{
    return attrs(R"({"bold":true})");
}

// Equal attributes are judged by value: "d" and "e" get separately parsed objects and still join
// into "de".
TEST(DeltaBuilder, DropsEmptiesMergesEqualNeighboursAndPutsInsertsBeforeDeletes)
{
    Delta delta;
    delta.insert("").insert("ab").insert("c").insert("d", bold()).insert("e", attrs(R"({"bold":true})"));
    delta.retain(0).remove(0);
    EXPECT_EQ(delta.ops().size(), 2u);
    EXPECT_EQ(delta.ops()[0], DeltaOp::insert("abc"));
    EXPECT_EQ(delta.ops()[1], DeltaOp::insert("de", bold()));

    // An empty attribute object is no attributes at all.
    Delta plain;
    plain.insert("a", Json::object()).insert("b");
    EXPECT_EQ(plain.ops().size(), 1u);

    // The second remove joins the first across the "x", and "y" then goes in front of the joined
    // delete, next to "x". That leaves retain 2, insert "xy", remove 3.
    Delta change;
    change.retain(2).remove(1).insert("x").remove(2).insert("y");
    ASSERT_EQ(change.ops().size(), 3u);
    EXPECT_EQ(change.ops()[0], DeltaOp::retain(2));
    EXPECT_EQ(change.ops()[1], DeltaOp::insert("xy"));
    EXPECT_EQ(change.ops()[2], DeltaOp::remove(3));
}

// A change need not reach the end of the text: what it does not mention is kept, as " world" is
// after the inserted comma. The results are joined too, so that row ends as one insert and not
// three.
TEST(DeltaCompose, AppliesInsertsDeletesAndFormats)
{
    const Delta text = Delta().insert("Hello world");
    struct Case {
        const char *name;
        Delta change;
        Delta expected;
    };
    const Case cases[] = {
        {"insert in the middle", Delta().retain(5).insert(","), Delta().insert("Hello, world")},
        {"delete the end", Delta().retain(5).remove(6), Delta().insert("Hello")},
        {"format a word", Delta().retain(6).retain(5, bold()),
         Delta().insert("Hello ").insert("world", bold())},
        {"replace", Delta().remove(5).insert("Howdy"), Delta().insert("Howdy world")},
        {"past the end changes nothing more", Delta().retain(20), text},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text.compose(c.change), c.expected) << c.name;

    // A null attribute in a format clears the key; two formats compose into one retain that
    // still carries the null, so it clears when applied later.
    const Delta styled = Delta().insert("ab", bold());
    EXPECT_EQ(styled.compose(Delta().retain(1, attrs(R"({"bold":null})"))),
              Delta().insert("a").insert("b", bold()));
    const Delta formats = Delta().retain(2, bold()).compose(Delta().retain(2, attrs(R"({"bold":null})")));
    EXPECT_EQ(formats, Delta().retain(2, attrs(R"({"bold":null})")));
}

// Compares the written JSON, where key order shows. "italic" keeps its place, "bold" is cleared by
// the null, and the new "href" goes last; sorted keys would put "href" first.
TEST(DeltaCompose, KeepsAttributeOrderOfTheRunItFormats)
{
    const Delta text = Delta().insert("a", attrs(R"({"italic":true,"bold":true})"));
    const Delta result = text.compose(Delta().retain(1, attrs(R"({"bold":null,"href":"x"})")));
    EXPECT_EQ(dumpJsonUtf8(result.toJson()), R"([{"insert":"a","attributes":{"italic":true,"href":"x"}}])");
}

// The units are a 0, b 1, embed 2, emoji 3 and 4, c 5. The second argument of slice is an end
// position, not a length: slice(1, 3) takes units 1 and 2. An empty range and a start past the end
// both give an empty delta.
TEST(DeltaSlice, CutsByUtf16Units)
{
    const QString mention = QString(QChar(kEmbedCharacter));
    const Delta text = Delta().insert("ab").insert(mention, attrs(R"({"mention":{"id":"1"}})")).insert("😀c");
    EXPECT_EQ(text.length(), 6); // the emoji is two code units, the embed one
    EXPECT_EQ(text.slice(1, 3), Delta().insert("b").insert(mention, attrs(R"({"mention":{"id":"1"}})")));
    EXPECT_EQ(text.slice(3), Delta().insert("😀c"));
    EXPECT_EQ(text.slice(2, 2), Delta());
    EXPECT_EQ(text.slice(10), Delta());
}

// The inverse needs the text from before the change, since a delete holds a count and not what it
// removed. The delete and the format both cross from plain into bold text: removing "lo wo" must
// bring back a plain "lo " and a bold "wo", and undoing the format must return bold to "wo" alone.
TEST(DeltaInvert, UndoesEachKindOfChange)
{
    const Delta base = Delta().insert("Hello ").insert("world", bold());
    const Delta changes[] = {
        Delta().retain(2).insert("XY"),
        Delta().retain(3).remove(5),
        Delta().retain(4).retain(4, attrs(R"({"italic":true,"bold":null})")),
        Delta().remove(11).insert("new"),
    };
    for (const auto &change : changes) {
        const Delta changed = base.compose(change);
        EXPECT_EQ(changed.compose(change.invert(base)), base) << dumpJsonUtf8(change.toJson());
    }
}

// Two edits of the same text are applied in either order, the later one first transformed by the
// earlier.
TEST(DeltaTransform, ConcurrentChangesConverge)
{
    const Delta base = Delta().insert("abcdef");
    struct Case {
        Delta a;
        Delta b;
    };
    const Case cases[] = {
        {Delta().retain(1).insert("X"), Delta().retain(1).insert("Y")},
        {Delta().retain(2).remove(2), Delta().retain(3).insert("Z")},
        {Delta().remove(6), Delta().retain(2).retain(2, bold())},
        {Delta().retain(1).retain(3, bold()), Delta().retain(2).retain(3, attrs(R"({"italic":true})"))},
    };
    for (const auto &c : cases) {
        // The flag is true on one side and false on the other, so that a tie is settled the same
        // way twice. In the first row X and Y both go in at 1; equal flags would let the two sides
        // order them differently.
        const Delta left = base.compose(c.a).compose(c.a.transform(c.b, true));
        const Delta right = base.compose(c.b).compose(c.b.transform(c.a, false));
        EXPECT_EQ(left, right) << dumpJsonUtf8(c.a.toJson()) << " vs " << dumpJsonUtf8(c.b.toJson());
    }
}

// The insert adds two and the delete takes one, so position 5 becomes 6. At the insert's own place
// the flag decides: without it the position moves behind "XX", with it the position stays in
// front.
TEST(DeltaTransform, MovesPositions)
{
    const Delta change = Delta().retain(2).insert("XX").remove(1);
    EXPECT_EQ(change.transformPosition(1), 1);
    EXPECT_EQ(change.transformPosition(2), 4);
    EXPECT_EQ(change.transformPosition(2, true), 2);
    EXPECT_EQ(change.transformPosition(3), 4); // inside the deleted character
    EXPECT_EQ(change.transformPosition(5), 6);
}

// Skipped are the bare number, the object of no known kind, the insert that is not a string and
// the empty insert. The rest is read on, so one odd entry does not lose the text.
TEST(DeltaJson, ReadsTheThreeKindsAndSkipsTheRest)
{
    const Delta delta = Delta::fromJson(attrs(
        R"([{"insert":"a","attributes":{"bold":true}},{"insert":"a","attributes":{"bold":true}},
            {"retain":2},{"delete":1},7,{"other":1},{"insert":3},{"insert":""}])"));
    // Neighbours stay split as stored, so an unchanged text writes back as it was read.
    ASSERT_EQ(delta.ops().size(), 4u);
    EXPECT_EQ(delta.ops()[2], DeltaOp::retain(2));
    EXPECT_EQ(delta.ops()[3], DeltaOp::remove(1));
    EXPECT_EQ(dumpJsonUtf8(Delta().insert("x").insert("y", Json::object()).toJson()), R"([{"insert":"xy"}])");
    // JSON that is not an array reads as an empty delta.
    EXPECT_TRUE(Delta::fromJson(Json("text")).isEmpty());
}

// The index names the character that starts there: 2 is the bold "c", and 3, the end of the text,
// has no attributes.
TEST(DeltaText, AttributesAtAndPlainText)
{
    const Delta text = Delta().insert("ab").insert("c", bold());
    EXPECT_TRUE(text.attributesAt(1).is_null());
    EXPECT_EQ(text.attributesAt(2), bold());
    EXPECT_TRUE(text.attributesAt(3).is_null());
    EXPECT_EQ(text.plainText(), "abc");
}

} // namespace
} // namespace quellory::editor
