// The goal page's two text fields follow the goal when it changes, but never overwrite what the user
// is typing.

#include "features/goals/screen/goal_detail_values.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// A description of `std::nullopt` is a goal without one, which the field is expected to show as
// empty text.
Goal goalWith(const char *title, std::optional<QString> description)
{
    Goal goal;
    goal.title = QString::fromLatin1(title);
    goal.description = std::move(description);
    return goal;
}

// Each field is decided separately. It takes the goal's new text only if that text differs between
// the old and new goal and the field is not focused; otherwise the typed text stays.
TEST(GoalFieldFollowTest, FieldsFollowTheGoalUnlessFocused)
{
    // Every row starts from this goal, so what counts as changed is the difference between it and
    // the row's `next`, not the difference from the typed text.
    const Goal before = goalWith("Run", QStringLiteral("Every day"));
    struct Case {
        const char *name;
        Goal next;
        GoalFieldTexts typed;
        bool titleFocused;
        bool descriptionFocused;
        GoalFieldTexts expected;
    };
    const Case cases[] = {
        {"title changed, field not focused", goalWith("Run far", QStringLiteral("Every day")),
         {QStringLiteral("Run"), QStringLiteral("Every day")}, false, false,
         {QStringLiteral("Run far"), QStringLiteral("Every day")}},
        {"title changed while typing in it", goalWith("Run far", QStringLiteral("Every day")),
         {QStringLiteral("Run fast"), QStringLiteral("Every day")}, true, false,
         {QStringLiteral("Run fast"), QStringLiteral("Every day")}},
        {"description removed elsewhere", goalWith("Run", std::nullopt),
         {QStringLiteral("Run"), QStringLiteral("Every day")}, false, false, {QStringLiteral("Run"), QString()}},
        {"description removed while typing in it", goalWith("Run", std::nullopt),
         {QStringLiteral("Run"), QStringLiteral("Every day and")}, false, true,
         {QStringLiteral("Run"), QStringLiteral("Every day and")}},
        // The description field differs from the goal, but the goal's description did not change.
        {"only the title changed", goalWith("Sprint", QStringLiteral("Every day")),
         {QStringLiteral("Run"), QStringLiteral("half-typed")}, false, false,
         {QStringLiteral("Sprint"), QStringLiteral("half-typed")}},
        {"both changed, title focused", goalWith("Sprint", QStringLiteral("Weekly")),
         {QStringLiteral("Spr"), QStringLiteral("Every day")}, true, false,
         {QStringLiteral("Spr"), QStringLiteral("Weekly")}},
        {"nothing changed", before, {QStringLiteral("R"), QStringLiteral("E")}, false, false,
         {QStringLiteral("R"), QStringLiteral("E")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // In the row where only the title changed, both goals say "Every day", so "half-typed"
        // survives although its field has no focus, while the title moves from "Run" to "Sprint".
        const GoalFieldTexts after = followGoalFields(before, c.next, c.typed, c.titleFocused, c.descriptionFocused);
        EXPECT_EQ(after.title, c.expected.title);
        // Qt treats a null and an empty `QString` as equal, so the removed description may come
        // back as either.
        EXPECT_EQ(after.description, c.expected.description);
    }
}

} // namespace
} // namespace quellory::testing
