/*
 * Covers an @ mention in the chat field from key press to finished text: what a key does to the
 * open search, what text, cursor and spans an insertion leaves, and how spans follow a
 * replacement. Small builders make the results, spans and searches, and the cases are tables of
 * plain values passed straight to free functions. Positions are QString offsets and a span's end
 * is exclusive. Text, cursor and spans are compared together, so an insertion case fails when just
 * one of them is off.
 */
#include "features/chat/chat_mention_input.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

SearchResult person(const char *id, const char *name, std::optional<QString> alias = std::nullopt)
{
    SearchResult result;
    result.id = QString::fromLatin1(id);
    result.entityType = u"person"_qs;
    result.name = QString::fromUtf8(name);
    result.matchedAlias = std::move(alias);
    return result;
}

// The span covers the @ sign and the label: "Max" at 8 gives 8..12. The length is taken after the
// conversion from UTF-8, so it counts QString units, not bytes.
TitleTokenSpan at(const char *id, const char *label, qsizetype start)
{
    const QString name = QString::fromUtf8(label);
    return {QString::fromLatin1(id), u"person"_qs, name, start, start + 1 + name.size(), TokenTrigger::at};
}

// The trigger is the position of the @ sign, which the query leaves out. In "Ask @jo" that is 4
// with "jo", so the text to replace runs from 4 to 7.
ChatMentionSearch searching(qsizetype trigger, const char *query, std::vector<SearchResult> results = {})
{
    return {ChatMentionQuery{trigger, QString::fromLatin1(query)}, std::move(results), false, 0};
}

TEST(ChatMentionInsertion, TheQueryBecomesTheMentionAndLaterTokensMoveWithTheText)
{
    // In "before a token", "@jo" (0..3) becomes "@Joanna" (0..7). The four added characters move
    // the cursor from 3 to 7 and @Max from 8 to 12. An alias changes the inserted label while the
    // id stays that of the person.
    const struct {
        const char *name;
        ChatInputText input;
        ChatMentionSearch search;
        SearchResult chosen;
        ChatInputText expected;
    } cases[] = {
        {"at the end", {u"Ask @jo"_qs, 7, {}}, searching(4, "jo"), person("p1", "Joanna"),
         {u"Ask @Joanna"_qs, 11, {at("p1", "Joanna", 4)}}},
        {"through an alias", {u"Ask @j"_qs, 6, {}}, searching(4, "j"), person("p1", "Joanna", u"JJ"_qs),
         {u"Ask @JJ"_qs, 7, {at("p1", "JJ", 4)}}},
        {"before a token", {u"@jo and @Max"_qs, 3, {at("p2", "Max", 8)}}, searching(0, "jo"), person("p1", "Joanna"),
         {u"@Joanna and @Max"_qs, 7, {at("p1", "Joanna", 0), at("p2", "Max", 12)}}},
        // A token edited so that it no longer reads as itself keeps its old place.
        {"an edited token", {u"@Mux and @jo"_qs, 12, {at("p2", "Max", 0)}}, searching(9, "jo"), person("p1", "Joanna"),
         {u"@Mux and @Joanna"_qs, 16, {at("p2", "Max", 0), at("p1", "Joanna", 9)}}},
        // A name with mention markup is inserted as it reads.
        {"markup in the name", {u"@b"_qs, 2, {}}, searching(0, "b"), person("n1", "Brief for [@Ann](person:p3)"),
         {u"@Brief for @Ann"_qs, 15, {at("n1", "Brief for @Ann", 0)}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(insertChosenMention(c.input, c.search, c.chosen), c.expected);
    }
    EXPECT_EQ(insertChosenMention({u"Ask @jo"_qs, 7, {}}, ChatMentionSearch{}, person("p1", "Joanna")), std::nullopt)
        << "no query, nothing to replace";
}

TEST(ChatMentionInsertion, TokensOverlappingTheReplacedTextGo)
{
    // The spans are 0..3, 4..7 and 8..11. The numbers passed below are the new end, the old end
    // and the start of the change.
    const std::vector<TitleTokenSpan> tokens{at("a", "Al", 0), at("b", "Bo", 4), at("c", "Cy", 8)};
    const QString text = u"@Al @Bo @Cy"_qs;
    // Replacing 3..6 with one character more: @Al (ends at 3) stays, @Bo (starts before 6) goes,
    // @Cy moves by one.
    EXPECT_EQ(shiftTokenSpans(tokens, text, 7, 6, 3), (std::vector<TitleTokenSpan>{at("a", "Al", 0), at("c", "Cy", 9)}));
    // An empty change at the very end leaves every span alone, even @Cy, which ends exactly at 11.
    EXPECT_EQ(shiftTokenSpans(tokens, text, 11, 11, 11), tokens);
}

TEST(ChatInputKeys, KeysWithAnOpenSearchAndWithout)
{
    using Action = ChatKeyOutcome::Action;
    ChatMentionSearch open = searching(0, "jo", {person("p1", "Joanna"), person("p2", "Jonas")});
    const ChatMentionSearch none;
    // A query without results still counts as an open search, so Enter is consumed here, whereas
    // with no query it sends.
    const ChatMentionSearch empty = searching(0, "zz");
    const struct {
        const char *name;
        const ChatMentionSearch &search;
        int highlight;
        int key;
        Qt::KeyboardModifiers modifiers;
        ChatKeyOutcome outcome;
    } cases[] = {
        {"down", open, 0, Qt::Key_Down, {}, {true, Action::moveHighlight, 1}},
        {"down on the last", open, 1, Qt::Key_Down, {}, {true, Action::moveHighlight, 1}},
        {"up on the first", open, 0, Qt::Key_Up, {}, {true, Action::moveHighlight, 0}},
        {"enter inserts", open, 1, Qt::Key_Return, {}, {true, Action::insertHighlighted}},
        {"tab inserts", open, 0, Qt::Key_Tab, {}, {true, Action::insertHighlighted}},
        {"enter without results is only consumed", empty, 0, Qt::Key_Enter, {}, {true, Action::none}},
        {"escape closes", open, 0, Qt::Key_Escape, {}, {true, Action::closeSearch}},
        {"a letter goes to the field", open, 0, Qt::Key_A, {}, {false, Action::none}},
        {"enter sends", none, 0, Qt::Key_Return, {}, {true, Action::send}},
        {"shift+enter breaks the line", none, 0, Qt::Key_Return, Qt::ShiftModifier, {false, Action::none}},
        {"escape without a search goes on", none, 0, Qt::Key_Escape, {}, {false, Action::none}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Several rows share one search, so each works on a copy before setting its own highlight.
        ChatMentionSearch search = c.search;
        search.highlight = c.highlight;
        const ChatKeyOutcome outcome = handleChatInputKey(search, c.key, c.modifiers);
        EXPECT_EQ(outcome.handled, c.outcome.handled);
        EXPECT_EQ(outcome.action, c.outcome.action);
        // The other rows give no highlight, so it is compared for moves alone. Moves stop at the
        // ends: Down on index 1 of two results stays at 1 and is still handled.
        if (c.outcome.action == Action::moveHighlight)
            EXPECT_EQ(outcome.highlight, c.outcome.highlight);
    }
    EXPECT_FALSE(handleChatInputKey(open, Qt::Key_Return, {}, false).handled) << "only key-downs count";
}

} // namespace
} // namespace quellory
