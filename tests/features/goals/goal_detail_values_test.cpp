// The goal page's progress panel and log: percentage, headline by type, logged value texts, the
// chart's scale, and the value dialogs' configurations and checks.

#include "core/time/calendar_dates.h"
#include "platform/async/clock.h"
#include "features/goals/screen/goal_detail_values.h"
#include "features/goals/screen/goal_dialogs.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// The optionals keep three cases apart: no unit at all (`std::nullopt`), an empty unit
// (`QString()`) and a named one. The tables below pass each of them, because an empty unit must
// not leave a stray space in a text.
Goal goalOf(const char *type, std::optional<double> current = std::nullopt, std::optional<double> target = std::nullopt,
            std::optional<QString> unit = std::nullopt)
{
    Goal goal;
    goal.goalType = QString::fromLatin1(type);
    goal.currentValue = current;
    goal.targetValue = target;
    goal.unit = std::move(unit);
    return goal;
}

// A date-only target as the service sends it: the UTC midnight of its day.
DateTime targetInDays(int days)
{
    // The day is read from the local calendar and its year, month and day are then restated as
    // UTC, not converted. Converting local midnight to UTC would land on the previous date in
    // zones east of Greenwich, and the offsets expected below would be one off.
    const DateTime day = todayLocalDate().addDays(days);
    return DateTime::utc(day.year(), day.month(), day.day());
}

// Fractions are rounded to the nearest percent, but anything below 1 stops at 99. So 0.005 becomes
// 0.5 and rounds up to 1, while 0.996 becomes 99.6 and still shows 99, not 100. Overshooting is
// clamped: 1.5 shows 100.
TEST(GoalProgressPanelTest, PercentNeverShowsHundredBeforeTheEnd)
{
    struct Case {
        double fraction;
        int percent;
    };
    for (const Case c : {Case{0, 0}, Case{0.004, 0}, Case{0.005, 1}, Case{0.5, 50}, Case{0.994, 99}, Case{0.996, 99},
                         Case{0.9999, 99}, Case{1, 100}, Case{1.5, 100}}) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(goalProgressPercent(c.fraction), c.percent);
    }
}

// The current value goes into the number and the target into the suffix. A missing target and a
// target of 0 both ask for one to be set. Large figures are shortened (12500 gives 12.5k) while
// 1200 and 5000 stay in full, and a percentage is capped, so 130 reads 100.
TEST(GoalProgressPanelTest, HeadlineByType)
{
    struct Case {
        const char *name;
        Goal goal;
        const char *number;
        const char *suffix;
    };
    const Case cases[] = {
        {"money without a unit is dollars", goalOf("currency", 1200, 5000), "$1,200", "/ $5,000"},
        {"money in euros, compact", goalOf("currency", 12500, 20000, QStringLiteral("EUR")), "12.5k", "/ 20k EUR"},
        {"money without a target", goalOf("currency", 30, std::nullopt), "$30", "Set a target"},
        {"count with a unit", goalOf("numeric", 3, 10, QStringLiteral("books")), "3", "/ 10 books"},
        {"count with an empty unit", goalOf("numeric", 3, 10, QString()), "3", "/ 10"},
        {"count with a zero target", goalOf("numeric", 3, 0, QStringLiteral("books")), "3", "Set a target"},
        {"percentage over 100", goalOf("percentage", 130, 100), "100", "%"},
        {"percentage with decimals", goalOf("percentage", 12.5, 100), "12.5", "%"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const GoalProgressHeadline headline = goalProgressHeadline(c.goal);
        // Converting to `std::string` compares contents with the `const char *` column and prints
        // readable text on failure.
        EXPECT_EQ(headline.number.toStdString(), c.number);
        EXPECT_EQ(headline.suffix.toStdString(), c.suffix);
        EXPECT_FALSE(headline.textOnly);
    }
}

// The number is a distance without a sign and the suffix carries the direction, so a target one
// day back reads "1" with "day overdue". The singular goes with 1, and 0 takes the plural.
TEST(GoalProgressPanelTest, DeadlineHeadlineCountsCalendarDays)
{
    Goal none = goalOf("deadline");
    EXPECT_TRUE(goalProgressHeadline(none).textOnly);
    EXPECT_EQ(goalProgressHeadline(none).suffix, QStringLiteral("No deadline set"));

    Goal today = goalOf("deadline");
    today.targetDate = targetInDays(0);
    GoalProgressHeadline headline = goalProgressHeadline(today);
    EXPECT_EQ(headline.number, QStringLiteral("0"));
    EXPECT_EQ(headline.suffix, QStringLiteral("days remaining"));
    EXPECT_EQ(headline.numberColor, QStringLiteral("ink"));
    EXPECT_FALSE(headline.suffixBold);

    Goal late = goalOf("deadline");
    late.targetDate = targetInDays(-1);
    headline = goalProgressHeadline(late);
    EXPECT_EQ(headline.number, QStringLiteral("1"));
    EXPECT_EQ(headline.suffix, QStringLiteral("day overdue"));
    EXPECT_EQ(headline.numberColor, QStringLiteral("accent"));
    EXPECT_TRUE(headline.suffixBold);
    EXPECT_EQ(headline.suffixColor, QStringLiteral("accent"));

    // Completed late: the number turns sage and the words go back to regular weight.
    late.completedAt = DateTime::now(SystemClock::instance());
    // The target date is still yesterday here, so the completion time alone accounts for the
    // change in colour and weight.
    headline = goalProgressHeadline(late);
    EXPECT_EQ(headline.numberColor, QStringLiteral("success"));
    EXPECT_FALSE(headline.suffixBold);
    EXPECT_EQ(headline.suffixColor, QStringLiteral("inkSecondary"));
}

// Logged values are not shortened: 12500 stays "$12,500" where the headline would use 12.5k. Money
// with no unit or with "$" puts the sign in front, another unit follows after a space, and the
// percent sign follows without one.
TEST(GoalProgressLogTest, ValueTextsAreFullNumbersWithTheUnit)
{
    struct Case {
        Goal goal;
        double value;
        const char *text;
    };
    const Case cases[] = {
        {goalOf("currency"), 12500, "$12,500"},
        {goalOf("currency", {}, {}, QStringLiteral("$")), 3.5, "$3.5"},
        {goalOf("currency", {}, {}, QStringLiteral("EUR")), 1000000, "1,000,000 EUR"},
        {goalOf("percentage"), 42.25, "42.25%"},
        {goalOf("numeric", {}, {}, QStringLiteral("miles")), 7, "7 miles"},
        {goalOf("numeric", {}, {}, QString()), 7, "7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(progressLogValueText(c.goal, c.value).toStdString(), c.text);
    }
}

TEST(GoalProgressLogTest, ChartScaleTakesTheLargestOfValuesAndTarget)
{
    // Only the value is set on each entry, since the scale is expected to depend on nothing else
    // but the goal's target.
    const auto entries = [](std::initializer_list<double> values) {
        std::vector<GoalProgressEntry> list;
        for (const double value : values) {
            GoalProgressEntry entry;
            entry.value = value;
            list.push_back(entry);
        }
        return list;
    };
    // When neither a value nor the target is above zero the scale is 1, so it never comes out as
    // zero or negative in these rows. Values {-5} with target -2 have a maximum of -2, and the
    // answer is still 1.
    EXPECT_EQ(progressChartMax(entries({0, 0}), goalOf("numeric")), 1) << "all zero and no target";
    EXPECT_EQ(progressChartMax(entries({3, 12}), goalOf("numeric", {}, 10)), 12);
    EXPECT_EQ(progressChartMax(entries({3, 4}), goalOf("numeric", {}, 10)), 10);
    EXPECT_EQ(progressChartMax(entries({-5}), goalOf("numeric", {}, -2)), 1);
}

TEST(GoalValueDialogTest, ProgressValueCheck)
{
    struct Case {
        const char *type;
        const char *text;
        const char *error;
    };
    for (const Case c : {Case{"numeric", "", "Enter a value"}, Case{"numeric", "   ", "Enter a value"},
                         Case{"numeric", "abc", "Enter a number"}, Case{"numeric", "Infinity", "Enter a number"},
                         Case{"numeric", "inf", "Enter a number"}, Case{"numeric", "nan", "Enter a number"},
                         Case{"numeric", "-1", "Enter 0 or more"}, Case{"numeric", "0", ""},
                         Case{"numeric", "1e3", ""}, Case{"percentage", "100.5", "Enter a value from 0 to 100"},
                         Case{"percentage", "100", ""}, Case{"currency", "100.5", ""}}) {
        SCOPED_TRACE(std::string(c.type) + " " + c.text);
        // An accepted value yields no error, which `value_or` turns into the empty text used in
        // the table.
        EXPECT_EQ(goalProgressValueError(QString::fromLatin1(c.type), QString::fromLatin1(c.text))
                      .value_or(QString())
                      .toStdString(),
                  c.error);
    }
}

TEST(GoalValueDialogTest, ConfigurationsStartFromTheGoal)
{
    const GoalValueDialogConfig target = editTargetDialogConfig(goalOf("currency", 5, 100000, QStringLiteral("USD")));
    EXPECT_EQ(target.title, QStringLiteral("Edit target"));
    EXPECT_EQ(target.first.initialText, QStringLiteral("100000")) << "no grouping, so it reads back";
    // A fatal check, because the next line dereferences the second field.
    ASSERT_TRUE(target.second);
    EXPECT_EQ(target.second->initialText, QStringLiteral("USD"));
    EXPECT_FALSE(editTargetDialogConfig(goalOf("percentage", 5, 100)).second) << "a percentage has no unit";

    const GoalValueDialogConfig progress = updateProgressDialogConfig(goalOf("numeric", 1234.5, 2000, QStringLiteral("km")));
    EXPECT_EQ(progress.title, QStringLiteral("Update progress"));
    EXPECT_EQ(progress.confirmLabel, QStringLiteral("Update"));
    EXPECT_EQ(progress.first.initialText, QStringLiteral("1234.5"));
    EXPECT_EQ(progress.first.suffix, QStringLiteral("km"));
    // A goal without a current value starts with an empty field, not with "0".
    EXPECT_TRUE(updateProgressDialogConfig(goalOf("numeric")).first.initialText.isEmpty());
}

// Targets must be above 0, whereas the progress check above accepts 0. Both texts are trimmed, a
// second text of blanks becomes no value, and a dialog without a second field drops whatever was
// passed for it, as the "x" row shows.
TEST(GoalValueDialogTest, AnswersTheNumberAndTheTrimmedTextOrShowsTheCheck)
{
    struct Case {
        const char *name;
        GoalValueDialogConfig config;
        const char *first;
        const char *second;
        const char *error;
        std::optional<GoalValueAnswer> answer;
    };
    const Goal money = goalOf("currency", 5, 100, QStringLiteral("USD"));
    const Case cases[] = {
        {"refused target stays open", editTargetDialogConfig(money), "0", "EUR", "Enter a value above 0", std::nullopt},
        {"target with a unit", editTargetDialogConfig(money), " 250 ", " EUR ", "", GoalValueAnswer{250, QStringLiteral("EUR")}},
        {"emptied unit answers none", editTargetDialogConfig(money), "250", "  ", "", GoalValueAnswer{250, std::nullopt}},
        {"percentage ignores the hidden field", editTargetDialogConfig(goalOf("percentage")), "80", "x", "",
         GoalValueAnswer{80, std::nullopt}},
        {"progress with a note", updateProgressDialogConfig(money), "1e3", " paid ", "", GoalValueAnswer{1000, QStringLiteral("paid")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each row, so an error or answer from the previous row cannot carry over.
        GoalValueDialogForm form(c.config);
        bool finished = false;
        // Connected before submitting, because a signal emitted earlier is not delivered later.
        // The flag is read straight after `submit`, so the form has to finish within that call.
        QObject::connect(&form, &GoalValueDialogForm::finished, [&] { finished = true; });
        form.submit(QString::fromLatin1(c.first), QString::fromLatin1(c.second));
        EXPECT_EQ(form.error().toStdString(), c.error);
        // The form finishes exactly when it has an answer; a refused text leaves it open with the
        // error showing.
        EXPECT_EQ(finished, c.answer.has_value());
        EXPECT_EQ(form.answer(), c.answer);
    }
}

} // namespace
} // namespace quellory::testing
