/*
 * Checks how mentions in a title keep their place while the text around them changes. A stored
 * title holds each mention as markup such as [@Ann](person:p1); the controller turns that into
 * visible text plus token spans, and builds the markup again from both. Each edit shifts the spans
 * behind it and drops those it cuts into, so a wrong offset would show up in the stored title. The
 * first tests call the rebasing function directly, the later ones go through loading, inserting
 * and removing.
 */
#include "core/items/tokens/mention_title_controller.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quellory {

// Declared in the namespace of TitleTokenSpan because GoogleTest finds PrintTo by
// argument-dependent lookup, which would not see it in the unnamed namespace below.
inline void PrintTo(const TitleTokenSpan &token, std::ostream *out)
{
    *out << token.label.toStdString() << '@' << token.start << ".." << token.end;
}

namespace {

// The mention covers 5..9 and the whole text is 15 long; the offsets in the table count from this.
const QString kCall = QStringLiteral("Call @Ann today");

// The span includes the "@", so "@Ann" is 4 long and start points at the trigger.
TitleTokenSpan ann(qsizetype start)
{
    return {QStringLiteral("p1"), QStringLiteral("person"), QStringLiteral("Ann"), start, start + 4, TokenTrigger::at};
}

TitleFieldValue caret(QString text, qsizetype at)
{
    return {std::move(text), at, at};
}

TEST(MentionTitleController, TokensFollowTypingAroundThem)
{
    struct Case {
        const char *what;
        TitleFieldValue before;
        TitleFieldValue after;
        std::vector<TitleTokenSpan> tokens;
    };
    // Typing at 5 pushes the token and typing at 9 leaves it, so both edges count as outside. In
    // the paste row only "all @Ann today" is common, so "C" became "Please c" and the token moves
    // by 7, from 5 to 12.
    const std::vector<Case> cases = {
        {"a letter typed at the start", caret(kCall, 0), caret("xCall @Ann today", 1), {ann(6)}},
        {"typed right before the mention", caret(kCall, 5), caret("Call x@Ann today", 6), {ann(6)}},
        {"typed right after the mention", caret(kCall, 9), caret("Call @Annx today", 10), {ann(5)}},
        {"typed later", caret(kCall, 15), caret("Call @Ann todays", 16), {ann(5)}},
        {"the letter A deleted", caret(kCall, 7), caret("Call @nn today", 6), {}},
        {"a selection over the mention replaced", {kCall, 3, 8}, caret("Calxn today", 4), {}},
        {"a selection before it replaced by more", {kCall, 0, 4}, caret("Phone @Ann today", 5), {ann(6)}},
        {"two letters deleted before it", caret(kCall, 4), caret("Ca @Ann today", 2), {ann(3)}},
        // No selection known: the common prefix and suffix place the edit.
        {"pasted over without a selection", {kCall}, {"Please call @Ann today"}, {ann(12)}},
        // A caret that does not explain the change is not trusted.
        {"a stale caret", caret(kCall, 12), caret("xCall @Ann today", 13), {ann(6)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rebaseMentionTokens({ann(5)}, c.before, c.after), c.tokens);
    }
}

TEST(MentionTitleController, ATokenChangedBeforeTheEditStaysAsItWas)
{
    // "@Ann" became "@Ana" earlier; the token no longer holds its text and is not moved.
    const TitleFieldValue before = caret(QStringLiteral("Call @Ana today"), 0);
    // An intact token would move to 6. This one keeps 5 and also stays in the list instead of
    // being dropped.
    EXPECT_EQ(rebaseMentionTokens({ann(5)}, before, caret(QStringLiteral("xCall @Ana today"), 1)),
              std::vector<TitleTokenSpan>{ann(5)});
}

TEST(MentionTitleController, LoadsAStoredTitleAndWritesItBack)
{
    MentionTitleController title;
    EXPECT_TRUE(title.setTextWithMentions(QStringLiteral("Call [@Ann](person:p1) about [#plan](tag:t9)")));
    EXPECT_EQ(title.value(), (TitleFieldValue{QStringLiteral("Call @Ann about #plan")}));
    ASSERT_EQ(title.tokens().size(), 2u);
    EXPECT_EQ(title.tokens()[0], ann(5));
    EXPECT_EQ(title.tokens()[1].start, 16);
    EXPECT_FALSE(title.setTextWithMentions(QStringLiteral("Call [@Ann](person:p1) about [#plan](tag:t9)")))
        << "the same value notifies nothing";

    // The text is the same, but the new caret alone counts as a change; repeating the same caret
    // does not.
    EXPECT_TRUE(title.setValue(caret(QStringLiteral("Call @Ann about #plan"), 21)));
    EXPECT_FALSE(title.setValue(caret(QStringLiteral("Call @Ann about #plan"), 21)));
    // The text grows by 7 while the caret goes from 21 to 7, so the caret does not explain the
    // edit. Both tokens must still move by 7 for the markup to come out right.
    EXPECT_TRUE(title.setValue(caret(QStringLiteral("Please call @Ann about #plan"), 7)));
    EXPECT_EQ(title.markup(), QStringLiteral("Please call [@Ann](person:p1) about [#plan](tag:t9)"));
}

// A mention chosen over the typed "@" and its query, then taken away by one Backspace: the other
// tokens move with both edits and the stored markup follows.
TEST(MentionTitleController, AChosenMentionGoesInAndOneBackspaceTakesItAway)
{
    MentionTitleController notes;
    notes.setTextWithMentions(QStringLiteral("Ask @an about [#plan](tag:t9)"));
    // The typed "@an" at 4..7 is replaced, and the token lands at 4 although it was built with
    // start 0. The result is the caret behind it, 4 + 4 = 8. This local hides the caret() helper,
    // so values below are written out.
    const qsizetype caret = notes.insertMention(4, 7, ann(0));
    EXPECT_EQ(caret, 8);
    EXPECT_EQ(notes.value(), (TitleFieldValue{QStringLiteral("Ask @Ann about #plan"), 8, 8}));
    EXPECT_EQ(notes.markup(), QStringLiteral("Ask [@Ann](person:p1) about [#plan](tag:t9)"));

    struct Case {
        const char *what;
        qsizetype caret;
        qsizetype answer;
        QString text;
    };
    const std::vector<Case> cases = {
        {"right after the mention", 8, 4, QStringLiteral("Ask  about #plan")},
        {"inside the mention", 6, 4, QStringLiteral("Ask  about #plan")},
        {"at its start: not in it", 4, -1, QStringLiteral("Ask @Ann about #plan")},
        {"after plain text", 10, -1, QStringLiteral("Ask @Ann about #plan")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each row works on its own copy, because a removal would leave no mention for the next
        // row.
        MentionTitleController copy = notes;
        EXPECT_EQ(copy.removeTokenBefore(c.caret), c.answer);
        EXPECT_EQ(copy.text(), c.text);
        if (c.answer >= 0) {
            // The tag goes from 15 back to 11. Only the mention itself is removed, so the blanks
            // on both sides of it remain.
            EXPECT_EQ(copy.markup(), QStringLiteral("Ask  about [#plan](tag:t9)")) << "the tag moved back";
            EXPECT_EQ(copy.value().selectionStart, c.answer);
        }
    }
}

} // namespace
} // namespace quellory
