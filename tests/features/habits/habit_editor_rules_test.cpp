// The habit editor's summary line, validation, and the stored schedule a form stands for, both ways.

#include "features/habits/data/habit_editor_rules.h"

#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// A form with a title and otherwise the editor's defaults, so the tests below also pin those
// defaults, such as 3 times per week.
HabitEditorDraft named(const char *title)
{
    HabitEditorDraft form;
    form.title = QString::fromLatin1(title);
    return form;
}

TEST(HabitEditorRules, SummaryLine)
{
    // The same form is changed step by step, and fields set earlier stay set. An added step has to
    // go by what the ones above it left behind.
    HabitEditorDraft form = named("Read");
    EXPECT_EQ(habitEditorSummary(form), QStringLiteral("Once · every day"));
    form.schedule = QStringLiteral("weekdays");
    // Days are numbered from 1 for Monday to 7 for Sunday. They are picked out of order here, and
    // the summary sorts them.
    form.days = {5, 1, 3};
    EXPECT_EQ(habitEditorSummary(form), QStringLiteral("Once · Mon, Wed, Fri"));
    // All seven weekdays read the same as a daily schedule.
    form.days = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(habitEditorSummary(form), QStringLiteral("Once · every day"));
    form.schedule = QStringLiteral("times");
    form.sameDayOk = true;
    EXPECT_EQ(habitEditorSummary(form), QStringLiteral("3× per week · same day OK"));
    form.quit = true;
    // The form still has sameDayOk set, but a habit to avoid does not mention it.
    EXPECT_EQ(habitEditorSummary(form), QStringLiteral("Avoid, any slip counts · 3× per week"));
    form.measured = true;
    // The spaces around the target are trimmed. For a measured habit the amount takes the place of
    // the count, so "3×" disappears and only "per week" is left.
    form.target = QStringLiteral(" 2 ");
    form.unit = QStringLiteral("cups");
    EXPECT_EQ(habitEditorSummary(form), QStringLiteral("At most 2 cups · per week"));
    form.quit = false;
    form.target.clear();
    form.schedule = QStringLiteral("every");
    form.interval = 1;
    form.afterCompletion = true;
    // A target not yet typed shows as an ellipsis, and an interval of 1 reads "every day" and not
    // "every 1 days".
    EXPECT_EQ(habitEditorSummary(form), QStringLiteral("… cups · every day after the last check-in"));
}

TEST(HabitEditorRules, Validation)
{
    // The message depends on the direction: a habit to build needs a target, one to avoid a limit.
    // A limit of exactly 0 gets a longer text that points to Avoid. The target is not checked at
    // all when the habit is not measured.
    const struct {
        bool measured;
        bool quit;
        const char *target;
        std::optional<QString> message;
    } targets[] = {
        {true, false, "", QStringLiteral("Enter a target above 0")},
        {true, false, "8", std::nullopt},
        {true, true, "0.0", QStringLiteral("Enter a limit above 0, or choose Avoid for none")},
        {true, true, "-2", QStringLiteral("Enter a limit above 0")},
        {true, true, "abc", QStringLiteral("Enter a limit above 0")},
        // Past the range of a double: no number at all rather than an endless target.
        {true, false, nullptr, QStringLiteral("Enter a target above 0")},
        {false, true, "", std::nullopt},
    };
    for (const auto &entry : targets) {
        HabitEditorDraft form = named("Water");
        form.measured = entry.measured;
        form.quit = entry.quit;
        // A null target stands for 310 nines, about 1e310, while a double ends near 1.8e308.
        form.target = entry.target ? QString::fromLatin1(entry.target) : QString(310, QLatin1Char('9'));
        EXPECT_EQ(validateHabitEditor(form).target, entry.message) << form.target.left(20).toStdString();
    }
    // A name of spaces counts as empty. Both errors are reported from one call, so neither hides
    // the other.
    HabitEditorDraft empty = named("  ");
    empty.schedule = QStringLiteral("weekdays");
    empty.days.clear();
    const HabitEditorErrors errors = validateHabitEditor(empty);
    EXPECT_EQ(errors.name, QStringLiteral("Give your habit a name"));
    EXPECT_EQ(errors.days, QStringLiteral("Pick at least one day"));
}

TEST(HabitEditorRules, FormsBecomeRequests)
{
    // An untouched form asks for at least one check-in a day. The interval and the weekdays stay
    // unset because a daily schedule uses neither.
    const CreateHabitRequest plain = habitCreateRequest(named(" Floss "));
    EXPECT_EQ(plain.title, QStringLiteral("Floss"));
    EXPECT_EQ(plain.habitKind, QStringLiteral("boolean"));
    EXPECT_EQ(plain.scheduleType, QStringLiteral("daily"));
    EXPECT_EQ(plain.period, QStringLiteral("day"));
    EXPECT_EQ(plain.periodTarget, 1.0);
    EXPECT_EQ(plain.goalDirection, QStringLiteral("at_least"));
    EXPECT_EQ(plain.scheduleInterval, std::nullopt);
    EXPECT_EQ(plain.scheduledWeekdays, std::nullopt);
    EXPECT_FALSE(plain.allowMultiplePerDay);

    HabitEditorDraft avoid = named("No smoking");
    avoid.quit = true;
    // Avoiding means a target of 0 under every schedule. For "times" this must win over the form's
    // count of 3.
    for (const char *schedule : {"daily", "weekdays", "times", "every"}) {
        avoid.schedule = QString::fromLatin1(schedule);
        EXPECT_EQ(habitCreateRequest(avoid).periodTarget, 0.0) << schedule;
    }

    HabitEditorDraft times = named("Run");
    times.schedule = QStringLiteral("times");
    times.sameDayOk = true;
    const CreateHabitRequest run = habitCreateRequest(times);
    EXPECT_EQ(run.scheduleType, QStringLiteral("times_per_period"));
    EXPECT_EQ(run.period, QStringLiteral("week"));
    EXPECT_EQ(run.periodTarget, 3.0);
    EXPECT_TRUE(run.allowMultiplePerDay);
    // The form goes on from the step above, so sameDayOk is still set, and the request must carry
    // it although this schedule does not count times per week.
    times.schedule = QStringLiteral("every");
    times.interval = 1;
    times.afterCompletion = true;
    const CreateHabitRequest every = habitCreateRequest(times);
    EXPECT_EQ(every.scheduleType, QStringLiteral("interval_after_completion"));
    EXPECT_EQ(every.scheduleInterval, 1);
    EXPECT_TRUE(every.allowMultiplePerDay) << "the counting choice always travels";

    HabitEditorDraft days = named("Gym");
    days.schedule = QStringLiteral("weekdays");
    days.days = {5, 1, 3};
    // The request holds the days in ascending order, whatever the order of picking.
    EXPECT_EQ(habitCreateRequest(days).scheduledWeekdays, (QList<qint64>{1, 3, 5}));
}

TEST(HabitEditorRules, StoredHabitsOpenAsForms)
{
    Habit habit;
    habit.id = QStringLiteral("h1");
    habit.title = QStringLiteral("Stretch");
    habit.scheduleType = QStringLiteral("times_per_period");
    // More than the form allows: 45 opens as 30.
    habit.periodTarget = 45;
    habit.color = QStringLiteral("#AE5F4D");
    habit.version = 4;
    EXPECT_EQ(habitEditorFormOf(habit).times, 30);
    habit.scheduleType = QStringLiteral("interval_fixed");
    // An interval of 0 is raised to 1, while a missing one takes the form's default of 3.
    habit.scheduleInterval = 0;
    EXPECT_EQ(habitEditorFormOf(habit).interval, 1);
    habit.scheduleInterval.reset();
    EXPECT_EQ(habitEditorFormOf(habit).interval, 3);

    // Removing the colour sends it as null.
    HabitEditorDraft form = habitEditorFormOf(habit);
    // An unset colour alone could also mean "unchanged", so the update marks the removal with
    // clearColor. The habit is passed along to compare with and for its version, 4.
    form.color.reset();
    const UpdateHabitRequest update = habitUpdateRequest(form, habit);
    EXPECT_TRUE(update.clearColor);
    EXPECT_EQ(update.expectedVersion, 4);
    // The habit has no stored interval, so the 3 is the default filled in when the form opened.
    // Weekdays play no part in an interval schedule and are cleared.
    EXPECT_EQ(update.scheduleInterval, 3);
    EXPECT_FALSE(update.clearScheduleInterval);
    EXPECT_TRUE(update.clearScheduledWeekdays);

    HabitEditorDraft fresh;
    // The last argument decides whether the template may set the title. The templates are picked
    // by index, so reordering kHabitTemplates changes what this test expects.
    applyHabitTemplate(fresh, kHabitTemplates[9], true);
    EXPECT_EQ(fresh.title, QStringLiteral("No smoking"));
    EXPECT_TRUE(fresh.quit);
    EXPECT_FALSE(fresh.measured);
    EXPECT_EQ(fresh.schedule, QStringLiteral("daily"));
    EXPECT_EQ(fresh.color, QStringLiteral("#8A9199"));
    EXPECT_EQ(fresh.icon, QStringLiteral("no_smoking"));
    HabitEditorDraft existing = habitEditorFormOf(habit);
    // The title stays but the target and the unit are taken from the template, even for a habit
    // that already exists.
    applyHabitTemplate(existing, kHabitTemplates[0], false);
    EXPECT_EQ(existing.title, QStringLiteral("Stretch")) << "an existing habit keeps its name";
    EXPECT_EQ(existing.target, QStringLiteral("8"));
    EXPECT_EQ(existing.unit, QStringLiteral("glasses"));
}

} // namespace
} // namespace quellory
