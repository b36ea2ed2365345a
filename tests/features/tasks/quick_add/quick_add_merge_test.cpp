#include "features/tasks/parsing/title_parser.h"
#include "features/tasks/quick_add/quick_add_create.h"
#include "features/tasks/quick_add/quick_add_merge.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using K = NaturalLanguageTokenType;

// Thursday 17 December 2026, 10:00 local.
const QDateTime kNow(QDate(2026, 12, 17), QTime(10, 0));

DateTime local(int month, int day, int hour = 0, int minute = 0)
{
    return DateTime::local(2026, month, day, hour, minute);
}

// The composer's attributes as typing walks through `titles`, each merged onto the last.
struct Typing {
    ParsedTitleAttributes attributes;
    QList<K> dismissed;

    const ParsedTitleAttributes &type(const QString &title)
    {
        attributes = mergeParsedAttributes(parseTitle(title, {}, kNow), attributes, dismissed, kNow);
        return attributes;
    }
};

struct SlotCase {
    const char *title;
    std::optional<DateTime> date;
    bool hasTime;
    bool isDefault;
};

void expectSteps(Typing typing, std::initializer_list<SlotCase> steps)
{
    for (const SlotCase &step : steps) {
        SCOPED_TRACE(step.title);
        const QuickAddDateSlot &slot = typing.type(QString::fromUtf8(step.title)).schedule.value;
        EXPECT_EQ(slot.value, step.date);
        EXPECT_EQ(slot.hasTime, step.hasTime);
        EXPECT_EQ(slot.isDefault, step.isDefault);
    }
}

// Every parse starts from the user's own slot: phrases edited away give back what they took, and
// a date the user picked is never replaced by a named day.
TEST(QuickAddMergeTest, ThePhrasesOfEachParseApplyOverTheUsersOwnSchedule)
{
    expectSteps({}, {
                        {"Call mom tomorrow at 5pm", local(12, 18, 17), true, false},
                        {"Call mom tomorrow", local(12, 18), false, false},
                        {"Call mom", std::nullopt, false, false},
                    });

    Typing picked;
    picked.attributes.schedule = {{local(12, 18 + 1, 9), true, false, false}, std::nullopt}; // Fri 9:00
    expectSteps(picked, {
                            {"Call mom tomorrow", local(12, 19, 9), true, false},
                            {"Call mom at 5pm", local(12, 19, 17), true, false},
                            {"Call mom", local(12, 19, 9), true, false},
                        });

    // Opened from Tomorrow: a named day replaces the default, a named time keeps its day (and it
    // stays a default).
    Typing fromTomorrow;
    fromTomorrow.attributes.schedule = {defaultDateSlot(local(12, 18)), std::nullopt};
    expectSteps(fromTomorrow, {
                                  {"report at 3pm", local(12, 18, 15), true, true},
                                  {"report monday", local(12, 21), false, false},
                                  {"report", local(12, 18), false, true},
                              });

    // A time alone, earlier than now, is tomorrow's; a repeat alone starts today.
    expectSteps({}, {{"Gym at 9am", local(12, 18, 9), true, false}});
    expectSteps({}, {{"water the garden every day", local(12, 17), false, false}});
}

TEST(QuickAddMergeTest, ParsedValuesNeverOverrideTheUsersPicksAndGoWhenTheirPhraseGoes)
{
    Typing typing;
    EXPECT_EQ(typing.type(QStringLiteral("p1 Pay rent")).priority, TaskPriority::high);
    EXPECT_TRUE(typing.attributes.priorityFromTitle);
    EXPECT_EQ(typing.type(QStringLiteral("Pay rent")).priority, TaskPriority::none);

    typing.attributes.priority = TaskPriority::low; // picked by hand
    typing.attributes.priorityFromTitle = false;
    EXPECT_EQ(typing.type(QStringLiteral("p1 Pay rent")).priority, TaskPriority::low);
    EXPECT_EQ(typing.type(QStringLiteral("Pay rent")).priority, TaskPriority::low);

    Typing repeat;
    ASSERT_TRUE(repeat.type(QStringLiteral("Stretch every 400 days")).rule);
    EXPECT_EQ(repeat.attributes.rule->interval, 365);
    EXPECT_TRUE(repeat.attributes.ruleFromTitle);
    EXPECT_FALSE(repeat.type(QStringLiteral("Stretch")).rule);

    // With the date kind dismissed, further dates make no extra tasks.
    Typing dismissed;
    dismissed.dismissed = {K::date};
    EXPECT_TRUE(dismissed.type(QStringLiteral("Feed the fish mon, wed and fri")).extraDates.isEmpty());
    EXPECT_FALSE(dismissed.attributes.schedule.value.value);
    // Each named weekday is the next one from today (Thursday), in title order, at midnight.
    Typing listed;
    EXPECT_EQ(listed.type(QStringLiteral("Feed the fish mon, wed and fri")).extraDates,
              (QList<DateTime>{local(12, 23), local(12, 18)}));
}

TEST(QuickAddMergeTest, RepeatHintsBecomeRulesOnlyWhenARuleCanCarryThem)
{
    using F = RecurrenceFrequencyHint;
    struct Case {
        const char *name;
        RecurrenceHint hint;
        bool rule;
        qint64 interval;
        std::optional<QList<qint64>> weekdays;
        std::optional<qint64> monthDay;
        std::optional<qint64> monthWeek;
    };
    const auto hint = [](F frequency, int interval, std::optional<std::vector<int>> weekdays = std::nullopt,
                         std::optional<int> dayOfMonth = std::nullopt, std::optional<int> ordinal = std::nullopt) {
        RecurrenceHint h;
        h.frequency = frequency;
        h.interval = interval;
        h.weekdays = std::move(weekdays);
        h.dayOfMonth = dayOfMonth;
        h.weekOrdinal = ordinal;
        return h;
    };
    const Case cases[] = {
        {"interval clamped up", hint(F::daily, 0), true, 1, std::nullopt, std::nullopt, std::nullopt},
        {"weekdays cleaned", hint(F::weekly, 2, std::vector<int>{4, 9, 0, 4}), true, 2, QList<qint64>{0, 4},
         std::nullopt, std::nullopt},
        {"weekdays only weekly", hint(F::daily, 1, std::vector<int>{1}), true, 1, std::nullopt, std::nullopt,
         std::nullopt},
        {"month day out of range", hint(F::monthly, 1, std::nullopt, 32), true, 1, std::nullopt, std::nullopt,
         std::nullopt},
        {"last friday", hint(F::monthly, 1, std::vector<int>{4}, std::nullopt, -1), true, 1, QList<qint64>{4},
         std::nullopt, -1},
        {"fifth weekday", hint(F::monthly, 1, std::vector<int>{4}, std::nullopt, 5), false, 0, std::nullopt,
         std::nullopt, std::nullopt},
        {"weekday with a month day", hint(F::monthly, 1, std::vector<int>{4}, 3, 2), false, 0, std::nullopt,
         std::nullopt, std::nullopt},
        {"ordinal on a weekly repeat", hint(F::weekly, 1, std::vector<int>{4}, std::nullopt, 2), false, 0,
         std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto rule = recurrenceRuleFromParse(c.hint);
        ASSERT_EQ(rule.has_value(), c.rule);
        if (!rule)
            continue;
        EXPECT_EQ(rule->interval, c.interval);
        EXPECT_EQ(rule->weekdays, c.weekdays);
        EXPECT_EQ(rule->monthDay, c.monthDay);
        EXPECT_EQ(rule->monthWeek, c.monthWeek);
    }
}

} // namespace
} // namespace quellory

namespace quellory {
namespace {

// The dates a parse found, the first one first.
QList<DateTime> datesOf(const TitleParseResult &parse)
{
    QList<DateTime> dates;
    if (parse.date)
        dates << DateTime::fromQDateTime(*parse.date);
    for (const QDateTime &further : parse.dates)
        dates << DateTime::fromQDateTime(further);
    return dates;
}

// The title a draft keeps for the dates whose tasks were not made reads back as exactly those dates,
// at the task's time, with the rest of the title as it was.
TEST(QuickAddRemainingDatesTest, TheRewrittenTitleParsesBackToTheDatesNotMade)
{
    struct Case {
        const char *title;
        int keepFrom; // the parsed dates from this index on were not made
        const char *expected;
    };
    const Case cases[] = {
        // Friday is tomorrow: the dates keep the order they were typed in.
        {"Feed the fish mon, wed and fri", 1, "Feed the fish 2026-12-23, 2026-12-18"},
        {"Feed the fish mon, wed and fri", 2, "Feed the fish 2026-12-18"},
        {"Call mom mon and fri at 9am please", 1, "Call mom 2026-12-18 at 09:00 please"},
        {"Standup tomorrow and mon at 8:30", 1, "Standup 2026-12-21 at 08:30"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const QString title = QString::fromUtf8(c.title);
        const TitleParseResult parse = parseTitle(title, {}, kNow);
        const QList<DateTime> rest = datesOf(parse).mid(c.keepFrom);
        const QString rewritten = titleForRemainingDates(title, parse, rest, parse.hasTime);
        EXPECT_EQ(rewritten, QString::fromUtf8(c.expected));
        const TitleParseResult again = parseTitle(rewritten, {}, kNow);
        EXPECT_EQ(datesOf(again), rest);
        EXPECT_EQ(again.hasTime, parse.hasTime);
    }
}

} // namespace
} // namespace quellory
