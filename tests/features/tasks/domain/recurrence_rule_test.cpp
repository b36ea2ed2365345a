/*
 * Checks how a recurrence rule is written as JSON and how it is derived from a task or from a hint
 * found in a title. The nested form and the replace form differ in how they treat unset fields and
 * end dates, so each rule is passed through both. The task cases separate two derivations:
 * scheduleRecurrenceOfTask drops details that a relative rule does not use, and
 * recurrenceRuleOfTask keeps them. The rule helper builds the starting point, and the tests add
 * the optional fields they need.
 */
#include "features/tasks/domain/recurrence_rule.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Leaves weekdays, month fields and both ends unset, so a test that compares against the result
// also checks that they stay unset.
SetRecurrenceRequest rule(RecurrenceFrequency frequency, qint64 interval = 1,
                          RecurrenceScheduleType type = RecurrenceScheduleType::fixed)
{
    SetRecurrenceRequest result;
    result.frequency = frequency;
    result.interval = interval;
    result.scheduleType = type;
    return result;
}

TEST(RecurrenceRuleJson, NestedAndReplaceForms)
{
    auto mondayWednesday = rule(RecurrenceFrequency::weekly);
    mondayWednesday.weekdays = QList<qint64>{0, 2};
    auto lastFriday = rule(RecurrenceFrequency::monthly);
    // Minus one stands for the last week, and weekday 4 is Friday as days count from Monday as 0.
    lastFriday.monthWeek = -1;
    lastFriday.weekdays = QList<qint64>{4};
    auto bounded = rule(RecurrenceFrequency::monthly, 3, RecurrenceScheduleType::relative);
    bounded.monthDay = 15;
    bounded.endDate = DateTime::utc(2026, 12, 31);
    bounded.endCount = 6;
    auto noDays = rule(RecurrenceFrequency::weekly);
    // Present but empty, which is not the same as unset and has to survive as [] in both forms.
    noDays.weekdays = QList<qint64>{};

    struct Case {
        const char *name;
        SetRecurrenceRequest rule;
        const char *nested;
        const char *replace;
    };
    // The nested form writes null for unset weekdays, month day and both ends, but leaves out
    // month_week unless it is set. The replace form leaves out all unset fields.
    const Case cases[] = {
        {"bare daily", rule(RecurrenceFrequency::daily),
         R"({"frequency":"daily","interval":1,"schedule_type":"fixed","weekdays":null,"month_day":null,"end_date":null,"end_count":null})",
         R"({"frequency":"daily","interval":1,"schedule_type":"fixed"})"},
        {"Monday and Wednesday", mondayWednesday,
         R"({"frequency":"weekly","interval":1,"schedule_type":"fixed","weekdays":[0,2],"month_day":null,"end_date":null,"end_count":null})",
         R"({"frequency":"weekly","interval":1,"schedule_type":"fixed","weekdays":[0,2]})"},
        {"last Friday", lastFriday,
         R"({"frequency":"monthly","interval":1,"schedule_type":"fixed","weekdays":[4],"month_day":null,"month_week":-1,"end_date":null,"end_count":null})",
         R"({"frequency":"monthly","interval":1,"schedule_type":"fixed","weekdays":[4],"month_week":-1})"},
        {"bounded relative", bounded,
         R"({"frequency":"monthly","interval":3,"schedule_type":"relative","weekdays":null,"month_day":15,"end_date":"2026-12-31T00:00:00.000Z","end_count":6})",
         R"({"frequency":"monthly","interval":3,"schedule_type":"relative","month_day":15,"end_date":"2026-12-31T00:00:00.000Z","end_count":6})"},
        {"empty weekday list is not null", noDays,
         R"({"frequency":"weekly","interval":1,"schedule_type":"fixed","weekdays":[],"month_day":null,"end_date":null,"end_count":null})",
         R"({"frequency":"weekly","interval":1,"schedule_type":"fixed","weekdays":[]})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as text, so the order of the keys is checked along with their values.
        EXPECT_EQ(dumpJsonUtf8(recurrenceNestedJson(c.rule)), c.nested);
        EXPECT_EQ(dumpJsonUtf8(recurrenceReplaceJson(c.rule)), c.replace);
    }
}

TEST(RecurrenceRuleJson, ReplaceFormSendsTheEndDateAsItsCalendarDay)
{
    // The end date is a day: neither the device's zone nor the chosen one may move it (east of UTC
    // the local midnight of 30 June is still 29 June in UTC).
    struct Case {
        const char *name;
        DateTime endDate;
    };
    // Three different moments that share one calendar day. The last one also shows that the time
    // is dropped: 23:30 on 30 June is still written as the midnight that starts it.
    const Case cases[] = {
        {"local midnight, as a picked or typed end date", DateTime::local(2026, 6, 30)},
        {"UTC midnight, as read back from the service", DateTime::utc(2026, 6, 30)},
        {"late local evening", DateTime::local(2026, 6, 30, 23, 30)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto bounded = rule(RecurrenceFrequency::daily);
        bounded.endDate = c.endDate;
        EXPECT_EQ(recurrenceReplaceJson(bounded)["end_date"], "2026-06-30T00:00:00.000Z");
        // The nested form sends the value as held.
        EXPECT_EQ(recurrenceNestedJson(bounded)["end_date"], c.endDate.toIso8601String().toStdString());
    }
}

TEST(RecurrenceRuleOfTask, DerivesTheRuleFromFlattenedFields)
{
    // Sets neither an interval nor a schedule type, so the first case can check the defaults.
    // Weekdays and both month fields are filled together so that each can be seen to be kept or
    // dropped.
    Task base;
    base.isRecurring = true;
    base.repeat.edit().recurrenceFrequency = RecurrenceFrequency::monthly;
    base.repeat.edit().recurrenceWeekdays = QList<qint64>{4};
    base.repeat.edit().recurrenceMonthDay = 12;
    base.repeat.edit().recurrenceMonthWeek = -1;
    base.repeat.edit().recurrenceEndCount = 8;
    base.repeat.edit().recurrenceEndDate = DateTime::utc(2027, 1, 1);

    auto fixedRule = rule(RecurrenceFrequency::monthly);
    fixedRule.weekdays = QList<qint64>{4};
    fixedRule.monthDay = 12;
    fixedRule.monthWeek = -1;
    fixedRule.endCount = 8;
    fixedRule.endDate = DateTime::utc(2027, 1, 1);
    // Weekdays, month day and month week are left unset here, while the end count and end date
    // remain: a relative rule still ends.
    auto relativeRule = rule(RecurrenceFrequency::monthly, 2, RecurrenceScheduleType::relative);
    relativeRule.endCount = 8;
    relativeRule.endDate = DateTime::utc(2027, 1, 1);

    struct Case {
        const char *name;
        Task task;
        std::optional<SetRecurrenceRequest> expected;
    };
    // The second row is used again by its index after the loop, so the relative case must stay in
    // that place.
    const Case cases[] = {
        {"missing type and interval count as fixed and 1", base, fixedRule},
        {"relative drops weekdays and month fields",
         copyWith(base,
                  [](Task &t) {
                      t.repeat.edit().recurrenceScheduleType = RecurrenceScheduleType::relative;
                      t.repeat.edit().recurrenceInterval = 2;
                  }),
         relativeRule},
        {"not recurring", copyWith(base, [](Task &t) { t.isRecurring = false; }), std::nullopt},
        {"recurring without frequency",
         copyWith(base, [](Task &t) { t.repeat.edit().recurrenceFrequency.reset(); }), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scheduleRecurrenceOfTask(c.task), c.expected);
    }
    // The rule of the task itself keeps what a relative rule stores, for the editors that show it.
    Task relative = cases[1].task;
    // The same task gives a fuller rule here: the three fields that the schedule derivation drops
    // are put back for the comparison.
    auto kept = relativeRule;
    kept.weekdays = QList<qint64>{4};
    kept.monthDay = 12;
    kept.monthWeek = -1;
    EXPECT_EQ(recurrenceRuleOfTask(relative), kept);
    // For a fixed rule the two derivations agree, including the defaults for the missing type and
    // interval.
    EXPECT_EQ(recurrenceRuleOfTask(base), fixedRule);
}

TEST(RecurrenceRuleOfTitle, HintBecomesAFixedRule)
{
    RecurrenceHint hint;
    hint.frequency = RecurrenceFrequencyHint::monthly;
    hint.interval = 2;
    // The hint holds plain ints, while the rule holds 64-bit values; the day numbers themselves do
    // not change.
    hint.weekdays = std::vector<int>{4};
    hint.weekOrdinal = -1;
    // A bare date in the hint. It becomes local midnight in the rule, unlike the UTC midnight used
    // for ends read from a task above.
    hint.until = QDate(2026, 9, 30);

    auto expected = rule(RecurrenceFrequency::monthly, 2);
    expected.weekdays = QList<qint64>{4};
    expected.monthWeek = -1;
    expected.endDate = DateTime::local(2026, 9, 30);
    EXPECT_EQ(recurrenceFromHint(hint), expected);

    // An untouched hint already means every day, so it gives the plain daily rule with an interval
    // of 1 and no end.
    RecurrenceHint daily;
    EXPECT_EQ(recurrenceFromHint(daily), rule(RecurrenceFrequency::daily));
}

} // namespace
} // namespace quellory
