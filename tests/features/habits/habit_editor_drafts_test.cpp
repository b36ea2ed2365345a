// The habit editor keeps an unsaved form for the next time it opens on the same habit.

#include "features/habits/screen/habit_editor_model.h"

#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(HabitEditorDrafts, AnUnsavedFormComesBackUntilItIsBackAtItsStart)
{
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler);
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
    EXPECT_EQ(HabitEditorModel(container, std::nullopt, {}).form(), HabitEditorForm());
}

} // namespace
} // namespace quellory
