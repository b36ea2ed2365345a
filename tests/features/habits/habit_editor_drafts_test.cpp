// The habit editor keeps an unsaved form for the next time it opens on the same habit.

#include "features/habits/screen/habit_editor_model.h"

#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

class HabitEditorDrafts : public ::testing::Test {
protected:
    VirtualScheduler scheduler;
    ProviderContainer container{scheduler};
};

TEST_F(HabitEditorDrafts, AnUnsavedFormComesBackUntilItIsBackAtItsStart)
{
    {
        HabitEditorModel first(container, std::nullopt, {});
        first.setValue(QStringLiteral("title"), QStringLiteral("Walk"));
        first.toggleDay(6);
        first.keepDraft();
    }
    HabitEditorModel second(container, std::nullopt, {});
    EXPECT_EQ(second.form().title, QStringLiteral("Walk"));
    EXPECT_TRUE(second.form().days.contains(6));

    Habit habit;
    habit.id = QStringLiteral("h1");
    habit.title = QStringLiteral("Read");
    HabitEditorModel editing(container, habit, {});
    EXPECT_EQ(editing.form().title, QStringLiteral("Read")) << "drafts are kept per habit";
    EXPECT_EQ(editing.heading(), QStringLiteral("Edit habit"));

    second.setValue(QStringLiteral("title"), QString());
    second.toggleDay(6);
    second.keepDraft();
    EXPECT_TRUE(container.read(habitEditorDraftsProvider).isEmpty()) << "back at its opening values";
    EXPECT_EQ(HabitEditorModel(container, std::nullopt, {}).form(), HabitEditorDraft());
}

// A day taken out and picked again is the same choice of days: the form is back at its start and
// leaves no draft, though the day now comes last in the order of picking.
TEST_F(HabitEditorDrafts, ADayTakenOutAndPickedAgainLeavesNoDraft)
{
    HabitEditorModel editor(container, std::nullopt, {});
    editor.setValue(QStringLiteral("schedule"), QStringLiteral("weekdays"));
    editor.toggleDay(3);
    editor.toggleDay(3);
    editor.setValue(QStringLiteral("schedule"), QStringLiteral("daily"));
    editor.keepDraft();
    EXPECT_TRUE(container.read(habitEditorDraftsProvider).isEmpty());
    EXPECT_EQ(editor.values().value(QStringLiteral("days")).toList(), (QVariantList{1, 2, 3, 4, 5}))
        << "the days read Monday first";
}

} // namespace
} // namespace quellory
