// Goal progress in numbers and words, the request bodies and the status vocabulary.

#include "core/model/record_json.h"
#include "core/time/calendar_dates.h"
#include "features/goals/public/goal_format.h"
#include "features/goals/public/goal_words.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quellory::testing {
namespace {

// The creation time is a fixed date, not the clock's, so results that fall back on it are
// repeatable. The status is active and no completion time is set; tests change those fields on the
// returned goal where they matter.
Goal goalOf(const char *type, std::optional<double> current = std::nullopt, std::optional<double> target = std::nullopt,
            std::optional<QString> unit = std::nullopt)
{
    Goal goal;
    goal.id = QStringLiteral("g1");
    goal.title = QStringLiteral("Goal");
    goal.goalType = QString::fromLatin1(type);
    goal.status = QStringLiteral("active");
    goal.currentValue = current;
    goal.targetValue = target;
    goal.unit = unit;
    goal.createdAt = DateTime::local(2024, 3, 1);
    goal.updatedAt = goal.createdAt;
    return goal;
}

// Completion is looked at before the type, and a type outside the known ones gives an empty line
// instead of an error. Amounts are shortened separately, so 1500 against 20000 reads "1,500 / 20k
// EUR". A percentage is capped at 100 and rounded to two decimals: 33.333 gives 33.33%.
TEST(GoalStatusLineTest, EachTypeStatesItsProgress)
{
    struct Case {
        const char *name;
        Goal goal;
        const char *line;
    };
    Goal completed = goalOf("binary");
    // The status word is still "active"; the completion time alone makes the line read
    // "Completed".
    completed.completedAt = DateTime::local(2024, 3, 2);
    Goal notStarted = goalOf("binary");
    notStarted.status = QStringLiteral("not_started");
    const std::vector<Case> cases{
        {"completed wins", completed, "Completed"},
        {"binary active", goalOf("binary"), "In progress"},
        {"binary not started", notStarted, "Not started"},
        {"dollars compact", goalOf("currency", 12500, 50000), "$12.5k / $50k"},
        {"dollar sign unit", goalOf("currency", 5, 10, QStringLiteral("$")), "$5 / $10"},
        {"euros", goalOf("currency", 1500, 20000, QStringLiteral("EUR")), "1,500 / 20k EUR"},
        {"count without unit", goalOf("numeric", 3, 10), "3 / 10"},
        {"count with unit", goalOf("numeric", 3, 10, QStringLiteral("books")), "3 / 10 books"},
        {"count with empty unit", goalOf("numeric", 3, 10, QString()), "3 / 10"},
        {"percentage clamped", goalOf("percentage", 120), "100%"},
        {"percentage decimals", goalOf("percentage", 33.333), "33.33%"},
        {"deadline without date", goalOf("deadline"), "No deadline"},
        {"unlisted type", goalOf("habit"), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(goalStatusLine(c.goal).toStdString(), c.line);
    }
}

TEST(GoalStatusLineTest, DeadlineCountsCalendarDaysOfTheTargetInUtc)
{
    // Read once, so all rows are offset from the same day.
    const DateTime today = todayLocalDate();
    struct Case {
        int offset;
        const char *line;
    };
    for (const Case c : {Case{-1, "1d overdue"}, Case{0, "Due today"}, Case{3, "3d remaining"}}) {
        SCOPED_TRACE(c.line);
        const DateTime day = today.addDays(c.offset);
        Goal goal = goalOf("deadline");
        // A date-only target travels as UTC midnight of its day, whatever the device's zone.
        goal.targetDate = DateTime::utc(day.year(), day.month(), day.day());
        EXPECT_EQ(goalStatusLine(goal).toStdString(), c.line);
    }
}

// The result stays between 0 and 1: 75 of 50 gives 1, and a missing or zero target gives 0 instead
// of a division by zero. The moment is passed in, so deadline shares do not depend on when the
// test runs.
TEST(GoalProgressFractionTest, ByTypeAndCompletion)
{
    // Instants in UTC: the deadline share counts real seconds, and a daylight-saving change inside
    // a local span would move it.
    const DateTime now = DateTime::utc(2024, 3, 11);
    Goal done = goalOf("binary");
    done.completedAt = now;
    Goal sameDay = goalOf("deadline");
    sameDay.startDate = DateTime::utc(2024, 3, 5);
    // Start and target are the same instant, so the span is zero and no share can be computed from
    // it. The moment tested is past the target, and the goal counts as full.
    sameDay.targetDate = sameDay.startDate;
    Goal halfway = goalOf("deadline");
    // From 1 to 21 March is 20 days, and 11 March is 10 days in, which gives 0.5.
    halfway.startDate = DateTime::utc(2024, 3, 1);
    halfway.targetDate = DateTime::utc(2024, 3, 21);
    Goal fromCreation = goalOf("deadline");
    // No start date is set, so the share runs from the creation time. It replaces the builder's
    // local time with a UTC one to keep the span at exactly 20 days.
    fromCreation.createdAt = DateTime::utc(2024, 3, 1);
    fromCreation.targetDate = DateTime::utc(2024, 3, 21);
    struct Case {
        const char *name;
        Goal goal;
        double fraction;
    };
    const std::vector<Case> cases{
        {"completed", done, 1},
        {"open binary", goalOf("binary"), 0},
        {"no target", goalOf("currency", 10), 0},
        {"target zero", goalOf("numeric", 10, 0), 0},
        {"over target", goalOf("currency", 75, 50), 1},
        {"part way", goalOf("numeric", 1, 4), 0.25},
        {"percentage", goalOf("percentage", 40), 0.4},
        {"deadline without date", goalOf("deadline"), 0},
        {"deadline without span", sameDay, 1},
        {"deadline halfway", halfway, 0.5},
        {"deadline from creation", fromCreation, 0.5},
        {"unlisted", goalOf("other", 5, 10), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(goalProgressFraction(c.goal, now), c.fraction, 1e-3);
    }
}

// Plain numbers keep at most two decimals and compact ones at most one, with trailing zeros
// dropped: 250000 gives 250k. Compact form leaves 9999 in full but shortens 12345, and it goes by
// magnitude, so -25000 gives -25k. 1250000 is 1.25 million and rounds up to 1.3M. NaN and infinity
// print as 0.
TEST(GoalNumberFormatTest, FixedCompactAndRounded)
{
    struct Case {
        double value;
        bool compact;
        bool grouping;
        const char *text;
    };
    const std::vector<Case> cases{
        {1234.5, false, true, "1,234.5"},     {1234.567, false, true, "1,234.57"}, {1200, false, true, "1,200"},
        {9999, true, true, "9,999"},           {12345, true, true, "12.3k"},       {250000, true, true, "250k"},
        {1250000, true, true, "1.3M"},         {100000, false, false, "100000"},   {-25000, true, true, "-25k"},
        {-1234.5, false, true, "-1,234.5"},    {0, false, true, "0"},
        {std::numeric_limits<double>::quiet_NaN(), false, true, "0"},
        {std::numeric_limits<double>::infinity(), true, true, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatCompactNumber(c.value, c.compact, c.grouping).toStdString(), c.text);
    }
    EXPECT_EQ(formatRoundedNumber(12499.6), QStringLiteral("12,500"));
    // Halves round away from zero: -2.5 gives -3, where rounding to even or adding 0.5 and
    // flooring would give -2.
    EXPECT_EQ(formatRoundedNumber(-2.5), QStringLiteral("-3"));
}

// Starting at 9:00 on 1 March and ending at 18:00 on 11 March is ten days and nine hours, which
// the summaries below state as 10 days.
GoalCelebration celebrationOf(const char *type, std::optional<double> current, std::optional<double> target,
                              std::optional<QString> unit = std::nullopt)
{
    GoalCelebration c;
    c.goalId = QStringLiteral("g1");
    c.goalType = QString::fromLatin1(type);
    c.currentValue = current;
    c.targetValue = target;
    c.unit = unit;
    c.startDate = DateTime::local(2024, 3, 1, 9);
    c.completedAt = DateTime::local(2024, 3, 11, 18);
    return c;
}

// Each figure becomes its own sentence, in the order value, tasks, milestones, days early,
// duration. A figure that does not apply is left out whole, so no empty sentence or doubled space
// appears.
TEST(GoalCelebrationSummaryTest, JoinsTheFiguresThatApply)
{
    GoalCelebration early = celebrationOf("binary", std::nullopt, std::nullopt);
    // Two days after the completion on 11 March, which gives "2 days early". The late goal below
    // has its target before the completion, and its summary does not mention it.
    early.targetDate = DateTime::local(2024, 3, 13);
    GoalCelebration sameDay = celebrationOf("binary", std::nullopt, std::nullopt);
    // Start and end fall on one date, so the difference is 0 days; the summary is expected to say
    // 1 day at the least.
    sameDay.completedAt = DateTime::local(2024, 3, 1, 20);
    GoalCelebration late = celebrationOf("binary", std::nullopt, std::nullopt);
    late.targetDate = DateTime::local(2024, 3, 5);
    Goal doneChild = goalOf("binary");
    // A child counts as a reached milestone through its completion time. Paired with an open child
    // in the table, it gives "1 of 2 milestones".
    doneChild.completedAt = DateTime::local(2024, 3, 4);
    struct Case {
        const char *name;
        GoalCelebration celebration;
        std::optional<GoalTaskProgress> tasks;
        std::vector<Goal> subgoals;
        const char *summary;
    };
    // For a count the summary states the target, not the value: 140 against 100 reads "100
    // Reached", and without a target the figure is dropped. A unit takes the place of the word
    // "Reached". A percentage without a value reads as 100%, and a task total of 0 is skipped.
    const std::vector<Case> cases{
        {"money saved", celebrationOf("currency", 5000, 5000), std::nullopt, {}, "$5,000 Saved. 10 days in the making."},
        {"money in another unit", celebrationOf("currency", 20, 20, QStringLiteral("EUR")), std::nullopt, {},
         "20 EUR Saved. 10 days in the making."},
        {"count above target", celebrationOf("numeric", 140, 100), std::nullopt, {}, "100 Reached. 10 days in the making."},
        {"count with unit", celebrationOf("numeric", 12, 12, QStringLiteral("books")), std::nullopt, {},
         "12 books. 10 days in the making."},
        {"count without target", celebrationOf("numeric", 12, std::nullopt), std::nullopt, {}, "10 days in the making."},
        {"percentage without value", celebrationOf("percentage", std::nullopt, std::nullopt), std::nullopt, {},
         "100% Complete. 10 days in the making."},
        {"tasks and milestones", celebrationOf("binary", std::nullopt, std::nullopt), GoalTaskProgress{3, 4},
         {doneChild, goalOf("binary")}, "3 of 4 tasks done. 1 of 2 milestones. 10 days in the making."},
        {"no tasks counted", celebrationOf("binary", std::nullopt, std::nullopt), GoalTaskProgress{0, 0}, {},
         "10 days in the making."},
        {"two days early", early, std::nullopt, {}, "2 days early. 10 days in the making."},
        {"late says nothing", late, std::nullopt, {}, "10 days in the making."},
        {"same day", sameDay, std::nullopt, {}, "1 day in the making."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(celebrationSummary(c.celebration, c.tasks, c.subgoals).toStdString(), c.summary);
    }
    // The hour does not push the date on, and the day has no leading zero.
    EXPECT_EQ(formatMonthDay(DateTime::local(2024, 3, 5, 23)), QStringLiteral("Mar 5"));
}

TEST(GoalWordsTest, LabelsIconsAndStatusColours)
{
    EXPECT_EQ(goalTypeLabel(QStringLiteral("currency")).label, QStringLiteral("Money"));
    EXPECT_EQ(goalTypeShortLabel(QStringLiteral("binary")), QStringLiteral("Y/N"));
    EXPECT_EQ(goalTypeIcon(QStringLiteral("percentage")), 0xF0547u);
    // An unlisted type is shown by its own word in both the long and short labels, with a fallback
    // icon, so a type the client does not know still displays.
    EXPECT_EQ(goalTypeLabel(QStringLiteral("streak")).label, QStringLiteral("streak"));
    EXPECT_EQ(goalTypeShortLabel(QStringLiteral("streak")), QStringLiteral("streak"));
    EXPECT_EQ(goalTypeIcon(QStringLiteral("streak")), 0xF07Bu);

    Goal completedActive = goalOf("binary");
    completedActive.completedAt = DateTime::local(2024, 3, 2);
    EXPECT_EQ(goalStatusLabel(completedActive).label, QStringLiteral("Completed"));
    EXPECT_EQ(goalStatusLabel(completedActive).color, QStringLiteral("success"));
    Goal abandoned = goalOf("binary");
    abandoned.status = QStringLiteral("abandoned");
    // Closed is wider than completed: an abandoned goal is closed without having been completed.
    EXPECT_TRUE(isGoalClosed(abandoned));
    EXPECT_FALSE(isGoalCompleted(abandoned));
    EXPECT_EQ(goalStatusLabel(abandoned).color, QStringLiteral("inkMuted"));
    Goal wordOnly = goalOf("binary");
    wordOnly.status = QStringLiteral("completed");
    EXPECT_FALSE(isGoalClosed(wordOnly)) << "only the completion time completes a goal";
    // The lower case matters. This is the raw status word passed through, not the "Completed"
    // label that a completion time produces above.
    EXPECT_EQ(goalStatusLabel(wordOnly).label, QStringLiteral("completed"));
    // The same status has two colours, one in the picker and a more muted one from
    // `goalStatusColor`, so the two lookups cannot be merged without changing one of them.
    EXPECT_EQ(goalStatusPickerEntry(QStringLiteral("not_started")).color, QStringLiteral("inkSecondary"));
    EXPECT_EQ(goalStatusColor(QStringLiteral("not_started"), false), QStringLiteral("inkMuted"));
}

// An absent key and a null key differ: a field that was not set is omitted, and a cleared one is
// written as null. The bodies are compared as text, so the order of the keys is checked too.
TEST(GoalBodiesTest, UpdateSendsOnlyItsKeysAndClearsWin)
{
    EXPECT_EQ(goalUpdateBody(UpdateGoalRequest()).dump(), "{}");
    UpdateGoalRequest onlyProgress;
    // These three fields are set and yet the body stays empty, because this body does not carry
    // them. A progress value has its own body, built by `goalProgressBody`.
    onlyProgress.currentValue = 4;
    onlyProgress.sortOrder = 2;
    onlyProgress.color = QStringLiteral("#fff");
    EXPECT_EQ(goalUpdateBody(onlyProgress).dump(), "{}");
    UpdateGoalRequest cleared;
    cleared.title = QStringLiteral("Run");
    cleared.unit = QStringLiteral("km");
    // The unit is set and cleared in the same request, and clearing wins: the body has null, not
    // "km".
    cleared.clearUnit = true;
    cleared.clearTargetDate = true;
    cleared.expectedVersion = 3;
    EXPECT_EQ(goalUpdateBody(cleared).dump(), R"({"title":"Run","unit":null,"expected_version":3,"target_date":null})");
    UpdateGoalRequest dated;
    // The time of day is dropped, so 17:45 is sent as midnight of the same date, with no zone
    // suffix that could move the day.
    dated.targetDate = DateTime::local(2024, 3, 9, 17, 45);
    EXPECT_EQ(goalUpdateBody(dated).dump(), R"({"target_date":"2024-03-09T00:00:00.000"})");
}

// Unlike an update, a create body writes unset fields as null instead of omitting them. Whole
// amounts keep a decimal part (500 becomes 500.0) because they are held as doubles.
TEST(GoalBodiesTest, CreateCarriesEveryKeyAndCalendarDays)
{
    CreateGoalRequest request;
    request.id = QStringLiteral("g1");
    request.title = QStringLiteral("Save");
    request.goalType = QStringLiteral("currency");
    request.status = QStringLiteral("active");
    request.targetValue = 500;
    request.targetDate = DateTime::local(2024, 12, 24, 13);
    EXPECT_EQ(goalCreateBody(request).dump(),
              R"({"id":"g1","title":"Save","description":null,"goal_type":"currency","status":"active",)"
              R"("current_value":null,"target_value":500.0,"unit":null,"target_date":"2024-12-24T00:00:00.000",)"
              R"("start_date":null,"parent_goal_id":null,"color":null,"cover_image_url":null})");
    GoalProgressRequest progress;
    progress.value = 12;
    EXPECT_EQ(goalProgressBody(progress).dump(), R"({"value":12.0,"note":null})");
}

TEST(GoalRecordJsonTest, DefaultsAndDatesReadBackAsWritten)
{
    // The row mixes a null type, a missing status and version, and a fractional sort order. Null
    // and missing both fall back to defaults, and 2.9 is cut to 2, not rounded to 3.
    Json row = Json::parse(R"({"id":"g1","user_id":"u1","title":"T","goal_type":null,"sort_order":2.9,
        "target_date":"2024-03-09","completed_at":"2024-03-10T08:00:00.000Z",
        "created_at":"2024-03-01T10:00:00.000Z","updated_at":"2024-03-02T10:00:00.000Z"})");
    const Goal goal = fromJson<Goal>(row);
    EXPECT_EQ(goal.goalType, QStringLiteral("binary"));
    EXPECT_EQ(goal.status, QStringLiteral("not_started"));
    EXPECT_EQ(goal.sortOrder, 2);
    EXPECT_EQ(goal.version, 1);
    const Json written = toJson(goal);
    // A calendar date is written without a zone, while the completion instant keeps its Z.
    // Treating both alike could shift the date when it is read in another zone.
    EXPECT_EQ(written.at("target_date"), "2024-03-09T00:00:00.000");
    EXPECT_EQ(written.at("completed_at"), "2024-03-10T08:00:00.000Z");
    // Fixes the number of keys, so adding or dropping a field in the written form fails here until
    // the count is updated.
    EXPECT_EQ(written.size(), 20u);
    EXPECT_TRUE(written.at("cover_image_url").is_null());
    // Reading the written form back must give an equal goal, which also covers the date-only text
    // having grown a time part.
    EXPECT_TRUE(fromJson<Goal>(written) == goal);
}

} // namespace
} // namespace quellory::testing
