/*
 * Checks how attributes that were read from a composer's title are taken back. withoutTitleKind
 * undoes one kind on the attributes alone, while dismissFirstParsedAttribute picks the next
 * highlighted kind, undoes it and records it as dismissed. Both leave values that were picked by
 * hand untouched, which the cases check by comparing whole attribute sets. The tests share
 * parsedComposer, where the given kinds decide only the spans of the parse; the attributes are
 * filled in the same way each time.
 */
#include "features/tasks/domain/parsed_title_attributes.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using enum NaturalLanguageTokenType;

// Carries a kind and nothing else; position and text stay at their defaults because these tests do
// not depend on them.
NaturalLanguageToken span(NaturalLanguageTokenType kind)
{
    NaturalLanguageToken token;
    token.kind = kind;
    return token;
}

QuickAddDateSlot slot(std::optional<DateTime> value, bool hasTime = false)
{
    QuickAddDateSlot result;
    result.value = value;
    result.hasTime = hasTime;
    return result;
}

// A composer whose title set a date (over a hand-picked one), a bounded repeat, a deadline and a priority.
ComposerTitleState parsedComposer(std::vector<NaturalLanguageTokenType> kinds)
{
    ComposerTitleState state;
    TitleParseResult parse;
    for (const auto kind : kinds) {
        parse.spans.push_back(span(kind));
    }
    // Set even when no kinds were given: a parse without spans is not the same as no parse.
    state.parse = parse;
    auto &attributes = state.attributes;
    attributes.schedule.value = slot(DateTime::local(2026, 5, 1, 9), true);
    // The value from before the title took over; dismissing the date puts this one back.
    attributes.schedule.beforeTitle = slot(DateTime::local(2026, 4, 28));
    attributes.extraDates = {DateTime::local(2026, 5, 2)};
    SetRecurrenceRequest rule;
    rule.endDate = DateTime::local(2026, 6, 30);
    rule.endCount = 5;
    attributes.rule = rule;
    attributes.ruleFromTitle = true;
    attributes.deadline = DateTime::local(2026, 5, 9);
    attributes.deadlineFromTitle = true;
    attributes.priority = TaskPriority::high;
    attributes.priorityFromTitle = true;
    return state;
}

TEST(ParsedTitleAttributes, EachKindTakesBackOnlyItsAttribute)
{
    // No spans are needed, since withoutTitleKind works on the attributes alone.
    const ParsedTitleAttributes before = parsedComposer({}).attributes;
    struct Case {
        NaturalLanguageTokenType kind;
        ParsedTitleAttributes expected;
    };
    const Case cases[] = {
        {date, copyWith(before,
                        [](auto &a) {
                            // The slot returns to 28 April without a time, the remembered value is
                            // used up, and the additional dates go as well.
                            a.schedule.value = slot(DateTime::local(2026, 4, 28));
                            a.schedule.beforeTitle.reset();
                            a.extraDates.clear();
                        })},
        {deadline, copyWith(before,
                            [](auto &a) {
                                a.deadline.reset();
                                a.deadlineFromTitle = false;
                            })},
        {recurrenceBound, copyWith(before, [](auto &a) { a.rule->endDate.reset(); })}, // count stays
        {recurrence, copyWith(before,
                              [](auto &a) {
                                  a.rule.reset();
                                  a.ruleFromTitle = false;
                              })},
        {priority, copyWith(before,
                            [](auto &a) {
                                a.priority = TaskPriority::none;
                                a.priorityFromTitle = false;
                            })},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(toString(c.kind).toStdString());
        EXPECT_EQ(withoutTitleKind(before, c.kind), c.expected);
    }
}

TEST(ParsedTitleAttributes, HandPickedValuesSurviveADismissal)
{
    // Clears each mark that ties a value to the title. For the schedule that is the absence of an
    // earlier value, so there is nothing to put back.
    auto handPicked = parsedComposer({}).attributes;
    handPicked.priorityFromTitle = false;
    handPicked.deadlineFromTitle = false;
    handPicked.ruleFromTitle = false;
    handPicked.schedule.beforeTitle.reset();
    handPicked.extraDates.clear();
    for (const auto kind : {date, start, deadline, recurrenceBound, recurrence, priority}) {
        EXPECT_EQ(withoutTitleKind(handPicked, kind), handPicked) << toString(kind).toStdString();
    }

    // The title still has a priority span, so there is something to dismiss and the call succeeds,
    // but the priority itself was picked by hand and must stay.
    auto state = parsedComposer({priority});
    state.attributes = handPicked;
    ASSERT_TRUE(dismissFirstParsedAttribute(state));
    EXPECT_EQ(state.attributes, handPicked);
    EXPECT_TRUE(highlightedSpans(state).empty()); // only the highlight goes
}

TEST(ParsedTitleAttributes, KeyHandlerDismissesInFixedOrderThenPassesTheKeyOn)
{
    // Priority is listed first but date goes first, so the order does not follow the spans.
    auto state = parsedComposer({priority, date});
    ASSERT_TRUE(dismissFirstParsedAttribute(state));
    EXPECT_EQ(state.dismissed, QList<NaturalLanguageTokenType>{date});
    EXPECT_EQ(state.attributes.schedule.value, slot(DateTime::local(2026, 4, 28)));
    EXPECT_EQ(state.attributes.priority, TaskPriority::high);
    ASSERT_EQ(highlightedSpans(state).size(), 1u);

    ASSERT_TRUE(dismissFirstParsedAttribute(state));
    EXPECT_EQ(state.attributes.priority, TaskPriority::none);
    // Both kinds are dismissed by now; false tells the caller that the key was not used.
    EXPECT_FALSE(dismissFirstParsedAttribute(state));
    EXPECT_TRUE(highlightedSpans(state).empty());

    auto full = parsedComposer({priority, recurrence, recurrenceBound, start, deadline, date});
    std::vector<NaturalLanguageTokenType> order;
    // Ends because each successful call dismisses a further kind. The bound precedes the
    // recurrence, so the first press shortens the rule and the next removes it.
    while (dismissFirstParsedAttribute(full)) {
        order.push_back(full.dismissed.back());
    }
    EXPECT_EQ(order, (std::vector{date, deadline, start, recurrenceBound, recurrence, priority}));
}

TEST(ParsedTitleAttributes, KeyHandlerNeedsTaskModeAndAParse)
{
    auto noteMode = parsedComposer({date, priority});
    // The attributes and spans are all present, so the mode alone has to stop the dismissal.
    noteMode.mode = QuickAddRow::note;
    const auto before = noteMode.attributes;
    EXPECT_FALSE(dismissFirstParsedAttribute(noteMode));
    EXPECT_EQ(noteMode.attributes, before);

    auto unparsed = parsedComposer({date});
    // The attributes still carry their title marks, but without a parse no kind can be chosen.
    unparsed.parse.reset();
    EXPECT_FALSE(dismissFirstParsedAttribute(unparsed));
    EXPECT_TRUE(unparsed.dismissed.isEmpty());
}

} // namespace
} // namespace quellory
