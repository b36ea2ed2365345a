// The schedule picker's working state and its reports: how a task's schedule opens, what each
// choice changes, the repeat rule that comes out, and what the panel reports and when.
#include "ui/pickers/schedule_picker_model.h"
#include "ui/pickers/schedule_state.h"

#include "core/time/app_clock.h"
#include "core/time/date_labels.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// A fixed "now": 10 March 2025 at 14:30 on this device.
struct FixedNow {
    ManualClock clock{DateTime::local(2025, 3, 10, 14, 30).toTimePoint()};
    // Holds the override for as long as the struct lives, so a test has to keep it in a named
    // local. It is declared after clock because it refers to it and must go first.
    AppClock::Override use{clock};
};

// Local wall-clock time, the form in which the state reports its dates and times.
DateTime wall(int y, int m, int d, int h = 0, int min = 0)
{
    return DateTime::local(y, m, d, h, min);
}

// A timed due value as the service stores it: the instant, in UTC.
ScheduleInputs timedOn(int y, int m, int d, int h, int min)
{
    ScheduleInputs inputs;
    // Built from local parts and then converted, so the tests expect the same wall-clock hour back
    // in whatever zone they run.
    inputs.dateTime = wall(y, m, d, h, min).toUtc();
    inputs.hasTime = true;
    return inputs;
}

// The defaults are passed as a callback, because the state asks for them when it needs them and
// not when it opens. The list is captured by value and outlives this call.
ScheduleState stateOf(const ScheduleInputs &inputs, QList<qint64> defaults = {10, 60})
{
    return ScheduleState(inputs, [defaults] { return defaults; });
}

TEST(ScheduleState, OpensATimedTaskOnItsPresetAndAnAllDayOneOnItsDay)
{
    struct Case {
        int hour, minute;
        TimePreset preset;
    };
    // A preset has to match to the minute, so 9:30 is custom. Midnight with hasTime set is custom
    // too: it is a real time and must not be taken for an all-day task.
    for (const Case &c : {Case{9, 0, TimePreset::morning}, Case{9, 30, TimePreset::custom},
                          Case{12, 0, TimePreset::noon}, Case{17, 0, TimePreset::evening},
                          Case{0, 0, TimePreset::custom}}) {
        SCOPED_TRACE(c.hour * 100 + c.minute);
        const ScheduleState state = stateOf(timedOn(2025, 3, 3, c.hour, c.minute));
        EXPECT_EQ(state.date(), QDate(2025, 3, 3));
        EXPECT_EQ(state.time(), QTime(c.hour, c.minute));
        EXPECT_EQ(state.timePreset(), c.preset);
        EXPECT_EQ(state.selection().dateTime, wall(2025, 3, 3, c.hour, c.minute));
    }

    // Stored at UTC midnight: the same calendar day, with no time, whatever this device's zone.
    ScheduleInputs allDay;
    // The day has to be read from the UTC fields. West of UTC, converting this instant to local
    // time first would give 2 March. The report then carries the same day as local midnight.
    allDay.dateTime = DateTime::utc(2025, 3, 3);
    const ScheduleState state = stateOf(allDay);
    EXPECT_EQ(state.date(), QDate(2025, 3, 3));
    EXPECT_FALSE(state.time());
    const ScheduleSelection selection = state.selection();
    EXPECT_EQ(selection.dateTime, wall(2025, 3, 3));
    EXPECT_FALSE(selection.hasTime);
}

TEST(ScheduleState, OpensADurationOnItsPreset)
{
    // A length that equals no preset, such as 45, opens as custom. The labels below leave out a
    // part that is zero: 120 is "2h", 45 has no hours, and 90 shows both parts.
    for (const auto &[minutes, preset] : {std::pair{15, DurationPreset::fifteenMin}, std::pair{30, DurationPreset::thirtyMin},
                                          std::pair{60, DurationPreset::oneHour}, std::pair{120, DurationPreset::twoHours},
                                          std::pair{45, DurationPreset::custom}}) {
        ScheduleInputs inputs = timedOn(2025, 3, 3, 9, 0);
        inputs.durationMinutes = minutes;
        EXPECT_EQ(stateOf(inputs).durationPreset(), preset) << minutes;
    }
    EXPECT_EQ(durationLabel(45), QStringLiteral("45m"));
    EXPECT_EQ(durationLabel(120), QStringLiteral("2h"));
    EXPECT_EQ(durationLabel(90), QStringLiteral("1h 30m"));
}

TEST(ScheduleState, OnlyAFirstTimeFillsTheDefaultReminders)
{
    int reads = 0;
    ScheduleInputs inputs;
    inputs.dateTime = DateTime::utc(2025, 3, 3);
    // Counts how often the defaults are asked for. One read after two setTime() calls means that
    // neither the constructor nor a change of time asks.
    ScheduleState state(inputs, [&reads] {
        ++reads;
        return QList<qint64>{10, 60};
    });
    state.setTime(QTime(9, 0));
    EXPECT_EQ(state.reminderOffsets(), (QList<qint64>{10, 60}));
    state.toggleReminderOffset(10);
    // The task has a time already, so the removed 10 must not come back from the defaults.
    state.setTime(QTime(17, 0)); // another time leaves the offsets
    EXPECT_EQ(state.reminderOffsets(), (QList<qint64>{60}));
    EXPECT_EQ(reads, 1);

    // "All day": no time, no duration, no offsets; the next time fills the defaults again.
    state.setDuration(30);
    state.clearTime();
    const ScheduleSelection allDay = state.selection();
    EXPECT_FALSE(allDay.hasTime);
    EXPECT_FALSE(allDay.durationMinutes);
    EXPECT_TRUE(allDay.reminderOffsets.isEmpty());
    // After clearTime() this is a first time again with no offsets, so the defaults are read a
    // second time and the 10 that was switched off returns.
    state.setCustomTime(QTime(8, 15));
    EXPECT_EQ(state.timePreset(), TimePreset::custom);
    EXPECT_EQ(state.reminderOffsets(), (QList<qint64>{10, 60}));
    EXPECT_EQ(reads, 2);

    // A task that already has reminders keeps them when it first gets a time.
    ScheduleInputs withOffsets = inputs;
    // One offset, a full day in minutes, is enough to keep the defaults 10 and 60 out.
    withOffsets.reminderOffsets = {1440};
    ScheduleState kept = stateOf(withOffsets);
    kept.setTime(QTime(9, 0));
    EXPECT_EQ(kept.reminderOffsets(), (QList<qint64>{1440}));
    // Toggling keeps the list sorted.
    kept.toggleReminderOffset(15);
    EXPECT_EQ(kept.selection().reminderOffsets, (QList<qint64>{15, 1440}));
}

TEST(ScheduleState, WeeklyTakesTheDatesWeekdayAndOtherFrequenciesDropIt)
{
    ScheduleInputs inputs;
    inputs.dateTime = DateTime::utc(2025, 3, 5); // a Wednesday
    ScheduleState state = stateOf(inputs);
    // No frequency is set here: a repeat switched on starts as weekly and takes its weekday from
    // the date, Wednesday = 2 with Monday as 0.
    state.setRepeatOn(true);
    EXPECT_EQ(state.selection().rule->weekdays, (QList<qint64>{2}));
    state.setFrequency(RecurrenceFrequency::monthly);
    // Leaving weekly empties the list itself, not just the reported rule. The monthly rule is then
    // anchored on the date's day, the 5th.
    EXPECT_TRUE(state.weekdays().isEmpty());
    EXPECT_EQ(state.selection().rule->monthDay, 5);
    // The list is empty after monthly, so weekly fills it from the date again. A list that has
    // entries is left alone, as the last step shows.
    state.setFrequency(RecurrenceFrequency::weekly);
    EXPECT_EQ(state.selection().rule->weekdays, (QList<qint64>{2}));
    // Chosen weekdays stay when weekly is chosen again.
    state.setWeekdays({0, 4});
    state.setFrequency(RecurrenceFrequency::weekly);
    EXPECT_EQ(state.selection().rule->weekdays, (QList<qint64>{0, 4}));
}

TEST(ScheduleState, WeekOfTheMonth)
{
    struct Case {
        QDate day;
        int week;
    };
    // A day in the month's last seven is -1, ahead of any number; otherwise the week is (day - 1)
    // / 7 + 1. In March, 24 + 7 = 31 is still in the month, so 24 is week 4, while 25 + 7 = 32 is
    // not, so 25 is -1. The 22nd of February is -1 in 2025 with 28 days and week 4 in 2024 with
    // 29.
    for (const Case &c : {Case{QDate(2025, 3, 29), -1}, Case{QDate(2025, 3, 8), 2}, Case{QDate(2025, 3, 1), 1},
                          Case{QDate(2025, 3, 22), 4}, Case{QDate(2025, 3, 24), 4}, Case{QDate(2025, 3, 25), -1},
                          Case{QDate(2025, 2, 22), -1}, Case{QDate(2025, 2, 21), 3}, Case{QDate(2024, 2, 22), 4}}) {
        EXPECT_EQ(weekOfMonth(c.day), c.week) << c.day.toString(Qt::ISODate).toStdString();
    }
}

TEST(ScheduleState, MonthlyRulesFollowTheDateAndTheAnchor)
{
    struct Case {
        QDate day;
        MonthAnchor anchor;
        std::optional<QList<qint64>> weekdays;
        std::optional<qint64> monthDay;
        std::optional<qint64> monthWeek;
    };
    // The two anchors exclude each other. By weekday, the rule has a weekday and a week but no
    // month day; by day, just the month day. Both dates are Saturdays, 5 with Monday as 0: the
    // 29th is the last one and the 8th the second.
    const Case cases[] = {
        {QDate(2025, 3, 29), MonthAnchor::weekday, QList<qint64>{5}, std::nullopt, -1},
        {QDate(2025, 3, 8), MonthAnchor::weekday, QList<qint64>{5}, std::nullopt, 2},
        {QDate(2025, 3, 8), MonthAnchor::day, std::nullopt, 8, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        ScheduleInputs inputs;
        inputs.dateTime = DateTime::utc(c.day.year(), c.day.month(), c.day.day());
        ScheduleState state = stateOf(inputs);
        state.setRepeatOn(true);
        state.setFrequency(RecurrenceFrequency::monthly);
        state.setMonthAnchor(c.anchor);
        const SetRecurrenceRequest rule = *state.selection().rule;
        EXPECT_EQ(rule.weekdays, c.weekdays);
        EXPECT_EQ(rule.monthDay, c.monthDay);
        EXPECT_EQ(rule.monthWeek, c.monthWeek);
    }
}

TEST(ScheduleState, RelativeDailyAndYearlyRulesCarryNoAnchorDays)
{
    ScheduleInputs inputs;
    inputs.dateTime = DateTime::utc(2025, 3, 5);
    // A relative rule has no anchor days even when weekly or monthly, and daily and yearly rules
    // have none even when fixed. The pairs cover both reasons.
    for (const auto &[frequency, type] :
         {std::pair{RecurrenceFrequency::weekly, RecurrenceScheduleType::relative},
          std::pair{RecurrenceFrequency::monthly, RecurrenceScheduleType::relative},
          std::pair{RecurrenceFrequency::daily, RecurrenceScheduleType::fixed},
          std::pair{RecurrenceFrequency::yearly, RecurrenceScheduleType::fixed}}) {
        ScheduleState state = stateOf(inputs);
        state.setRepeatOn(true);
        state.setFrequency(frequency);
        // Set after the frequency, because changing to a frequency other than weekly would empty
        // the list. The state then does hold a weekday, and the report has to leave it out.
        state.setWeekdays({1});
        state.setScheduleType(type);
        const SetRecurrenceRequest rule = *state.selection().rule;
        EXPECT_EQ(rule.frequency, frequency);
        EXPECT_EQ(rule.scheduleType, type);
        EXPECT_FALSE(rule.weekdays);
        EXPECT_FALSE(rule.monthDay);
        EXPECT_FALSE(rule.monthWeek);
    }
}

TEST(ScheduleState, EndConditionsResetWhatTheyDoNotUse)
{
    const FixedNow now;
    ScheduleState state = stateOf({});
    state.setRepeatOn(true);
    // The current time is an argument, since the default end date is counted from it. An end by
    // count ignores it and starts at 10.
    state.setEndCondition(EndCondition::afterCount, AppClock::now());
    SetRecurrenceRequest rule = *state.selection().rule;
    EXPECT_EQ(rule.endCount, 10);
    EXPECT_FALSE(rule.endDate);
    state.setEndCount(4);
    state.setEndCondition(EndCondition::onDate, AppClock::now());
    rule = *state.selection().rule;
    // 21 days to the end of March and 9 more give 9 April. Counting calendar days keeps 14:30 even
    // where the clocks change in between; adding 30 times 24 hours would shift the hour.
    EXPECT_EQ(rule.endDate, wall(2025, 4, 9, 14, 30)) << "30 calendar days ahead, same time of day";
    EXPECT_FALSE(rule.endCount);
    // Switching to a date dropped the count of 4, so coming back starts from 10 again.
    state.setEndCondition(EndCondition::afterCount, AppClock::now());
    EXPECT_EQ(state.selection().rule->endCount, 10) << "the count was cleared";
    state.setEndCondition(EndCondition::never, AppClock::now());
    rule = *state.selection().rule;
    EXPECT_FALSE(rule.endCount);
    EXPECT_FALSE(rule.endDate);
}

TEST(ScheduleState, LoadsTheInitialRuleOnlyForARecurringTask)
{
    // Thursday (3 with Monday as 0) of the second week, every second month, six times. The same
    // rule is opened below with and without the recurring flag.
    SetRecurrenceRequest monthly;
    monthly.frequency = RecurrenceFrequency::monthly;
    monthly.interval = 2;
    monthly.weekdays = QList<qint64>{3};
    monthly.monthWeek = 2;
    monthly.endCount = 6;
    ScheduleInputs inputs;
    inputs.rule = monthly;

    inputs.isRecurring = false;
    // isRecurring decides, not the presence of a rule: the rule is ignored both for the switch and
    // for the report.
    EXPECT_FALSE(stateOf(inputs).repeatOn());
    EXPECT_FALSE(stateOf(inputs).selection().rule) << "a rule of a task that does not repeat is never reported";

    inputs.isRecurring = true;
    const ScheduleState state = stateOf(inputs);
    // The anchor and the end condition are not stored in the rule but read off the fields it has:
    // monthWeek gives the weekday anchor, endCount the end by count.
    EXPECT_EQ(state.monthAnchor(), MonthAnchor::weekday);
    EXPECT_EQ(state.endCondition(), EndCondition::afterCount);
    // Without a date a monthly rule keeps the anchor days it came with.
    const SetRecurrenceRequest rule = *state.selection().rule;
    // The inputs have no date from which a weekday or week could be worked out, so the loaded
    // values have to pass through unchanged.
    EXPECT_EQ(rule.interval, 2);
    EXPECT_EQ(rule.weekdays, (QList<qint64>{3}));
    EXPECT_EQ(rule.monthWeek, 2);
    EXPECT_EQ(rule.endCount, 6);

    // A month day without a week: its weekdays do not come along.
    monthly.monthWeek.reset();
    monthly.monthDay = 14;
    monthly.endCount.reset();
    monthly.endDate = DateTime::utc(2025, 12, 31, 12);
    inputs.rule = monthly;
    // The weekday 3 is still in the loaded rule, but with no monthWeek the anchor is the day, so
    // the report carries the 14th and no weekdays.
    const SetRecurrenceRequest byDay = *stateOf(inputs).selection().rule;
    EXPECT_EQ(byDay.monthDay, 14);
    EXPECT_FALSE(byDay.weekdays);
    EXPECT_TRUE(byDay.endDate);
    EXPECT_EQ(stateOf(inputs).endCondition(), EndCondition::onDate);
}

TEST(ScheduleState, TheEndDateDialogOpensOnAnAllowedDay)
{
    const QDate today(2025, 3, 10);
    struct Case {
        std::optional<QDate> end;
        QDate initial;
        const char *why;
    };
    // The wanted day is the end date, or today + 30 without one, and it is then held between today
    // and today + 3650. For 10 March 2025, 31 December 2024 is raised to today and 1 January 2040
    // is cut to the last day.
    const Case cases[] = {
        {std::nullopt, QDate(2025, 4, 9), "no end date: 30 days ahead"},
        {QDate(2025, 6, 1), QDate(2025, 6, 1), "a future end date"},
        {QDate(2024, 12, 31), today, "an end date already past opens on today, the first day allowed"},
        {QDate(2040, 1, 1), today.addDays(3650), "past the last day allowed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const DateDialogRange range = endDateDialogRange(c.end, today);
        EXPECT_EQ(range.first, today);
        EXPECT_EQ(range.last, today.addDays(3650));
        EXPECT_EQ(range.initial, c.initial);
    }
}

TEST(ScheduleState, QuickDays)
{
    const QDate wednesday(2025, 3, 5);
    EXPECT_EQ(quickScheduleDay(QStringLiteral("today"), wednesday), wednesday);
    EXPECT_EQ(quickScheduleDay(QStringLiteral("tomorrow"), wednesday), QDate(2025, 3, 6));
    // The weekend is the first Saturday after the given day: Wednesday the 5th gives the 8th.
    // Saturday the 8th and Sunday the 9th both give the 15th.
    EXPECT_EQ(quickScheduleDay(QStringLiteral("weekend"), wednesday), QDate(2025, 3, 8));
    EXPECT_EQ(quickScheduleDay(QStringLiteral("weekend"), QDate(2025, 3, 8)), QDate(2025, 3, 15)) << "a Saturday: the next one";
    EXPECT_EQ(quickScheduleDay(QStringLiteral("weekend"), QDate(2025, 3, 9)), QDate(2025, 3, 15));
    // An unknown key gives no day, and does not fall back on today.
    EXPECT_FALSE(quickScheduleDay(QStringLiteral("someday"), wednesday));
}

// ---- The panel's model: when it reports, and what it asks of its dialogs.

QCoro::Task<std::optional<QTime>> answerTime(std::optional<QTime> time) { co_return time; }
// A QCoro task starts running as soon as it is called, and this one returns without suspending.
// The model's pick calls are therefore finished when they return, and the tests check the result
// on the next line without an event loop.
QCoro::Task<std::optional<QDate>> answerDate(std::optional<QDate> day) { co_return day; }

// Runs the model against ports that record what they are asked and answer from fields. The
// callbacks hold a pointer to this object, so a Panel has to stay where it was built.
struct Panel {
    explicit Panel(ScheduleInputs inputs = {})
    {
        SchedulePickerPorts ports;
        ports.report = [this](const ScheduleSelection &selection) { reports.push_back(selection); };
        ports.close = [this] { ++closes; };
        ports.defaultReminders = [] { return QList<qint64>{30}; };
        // The answer is read at the moment of the call, so a test can change timeAnswer between
        // two picks. Left empty, it stands for a dismissed dialog.
        ports.pickTime = [this](QTime initial) {
            timeAskedWith = initial;
            return answerTime(timeAnswer);
        };
        ports.pickDate = [this](DateDialogRange range) {
            dateAskedWith = range;
            return answerDate(dateAnswer);
        };
        model = std::make_unique<SchedulePickerModel>(inputs, std::move(ports));
    }

    std::vector<ScheduleSelection> reports;
    int closes = 0;
    std::optional<QTime> timeAnswer;
    std::optional<QDate> dateAnswer;
    std::optional<QTime> timeAskedWith;
    std::optional<DateDialogRange> dateAskedWith;
    // Declared last and so destroyed first, while the fields its callbacks write to still exist.
    std::unique_ptr<SchedulePickerModel> model;
};

TEST(SchedulePickerModel, APresetAndItsValueMakeOneReport)
{
    ScheduleInputs inputs;
    inputs.dateTime = DateTime::utc(2025, 3, 5);
    Panel panel(inputs);
    // The preset is only marked here; the value that goes with it would come in a second step.
    // chooseTime() does both and reports once, so a listener does not see a preset without its
    // time.
    panel.model->setTimePreset(QStringLiteral("noon"));
    EXPECT_TRUE(panel.reports.empty()) << "a preset alone reports nothing";
    panel.model->chooseTime(QStringLiteral("morning"));
    ASSERT_EQ(panel.reports.size(), 1u);
    EXPECT_EQ(panel.reports[0].dateTime, wall(2025, 3, 5, 9, 0));
    EXPECT_TRUE(panel.reports[0].hasTime);
    EXPECT_EQ(panel.reports[0].reminderOffsets, (QList<qint64>{30}));
    EXPECT_EQ(panel.model->timePreset(), QStringLiteral("morning"));

    panel.model->chooseDuration(QStringLiteral("custom"));
    ASSERT_EQ(panel.reports.size(), 2u);
    // Custom has no length of its own, so a task without a duration gets 45 minutes to start from.
    EXPECT_EQ(panel.reports[1].durationMinutes, 45);
    panel.model->setDuration(50);
    // 50 equals no preset and so counts as custom already. Choosing custom again must not put 45
    // back.
    panel.model->chooseDuration(QStringLiteral("custom")); // a custom length stays
    EXPECT_EQ(panel.reports.back().durationMinutes, 50);

    panel.model->chooseTime(QStringLiteral("none"));
    EXPECT_FALSE(panel.reports.back().hasTime);
    EXPECT_FALSE(panel.reports.back().durationMinutes);
    EXPECT_EQ(panel.model->timePreset(), QStringLiteral("none"));
}

TEST(SchedulePickerModel, ClearReportsOnceAndClosesAndCloseNeverReports)
{
    Panel empty;
    EXPECT_FALSE(empty.model->clearShown()) << "nothing to clear: no date, no repeat";

    ScheduleInputs inputs;
    inputs.dateTime = DateTime::utc(2025, 3, 5);
    Panel panel(inputs);
    EXPECT_TRUE(panel.model->clearShown());
    panel.model->close();
    EXPECT_TRUE(panel.reports.empty());
    EXPECT_EQ(panel.closes, 1);
    // Clearing reports the cleared selection and closes the panel too, which makes this the second
    // close with still a single report.
    panel.model->clearAll();
    ASSERT_EQ(panel.reports.size(), 1u);
    EXPECT_EQ(panel.reports[0], ScheduleState::clearedSelection());
    EXPECT_TRUE(panel.reports[0].cleared);
    EXPECT_FALSE(panel.reports[0].dateTime);
    EXPECT_EQ(panel.closes, 2);
}

TEST(SchedulePickerModel, TheDialogsOpenWhereTheyShouldAndOnlyAConfirmedAnswerCounts)
{
    // Set before the panels are built, because the end-date dialog takes its range from the
    // current day.
    const FixedNow now;
    ScheduleInputs inputs;
    inputs.dateTime = DateTime::utc(2025, 3, 12);
    Panel panel(inputs);

    // With no time set the dialog opens at 9:00. The empty answer leaves the state as it was, so
    // nothing is reported.
    panel.model->pickCustomTime(); // dismissed
    EXPECT_EQ(panel.timeAskedWith, QTime(9, 0));
    EXPECT_TRUE(panel.reports.empty());
    panel.timeAnswer = QTime(7, 45);
    panel.model->pickCustomTime();
    ASSERT_EQ(panel.reports.size(), 1u);
    EXPECT_EQ(panel.reports[0].dateTime, wall(2025, 3, 12, 7, 45));
    EXPECT_EQ(panel.model->timePreset(), QStringLiteral("custom"));
    // timeAnswer still holds 7:45, so this call is confirmed as well; the check is on the time the
    // dialog was opened with.
    panel.model->pickCustomTime();
    EXPECT_EQ(panel.timeAskedWith, QTime(7, 45)) << "opens on the time set";

    // A repeat that ended in the past: the end-date dialog opens on today, within its bounds.
    SetRecurrenceRequest daily;
    daily.endDate = DateTime::utc(2025, 1, 31, 12);
    ScheduleInputs ended;
    ended.rule = daily;
    ended.isRecurring = true;
    Panel repeating(ended);
    repeating.model->pickEndDate();
    ASSERT_TRUE(repeating.dateAskedWith);
    // 31 January lies before the allowed range, so the opening day is raised to its first day,
    // today.
    EXPECT_EQ(repeating.dateAskedWith->initial, QDate(2025, 3, 10));
    EXPECT_EQ(repeating.dateAskedWith->first, QDate(2025, 3, 10));
    EXPECT_TRUE(repeating.reports.empty()) << "a dismissed dialog changes nothing";
    repeating.dateAnswer = QDate(2025, 5, 1);
    repeating.model->pickEndDate();
    ASSERT_EQ(repeating.reports.size(), 1u);
    // A picked end day is reported as local midnight. The default end set by setEndCondition()
    // keeps the time of day instead.
    EXPECT_EQ(repeating.reports[0].rule->endDate, wall(2025, 5, 1));
}


// ---- The schedule picker body's texts.

TEST(ScheduleBodyTexts, TheWeekendPillAndItsLitDaysRunAcrossTheYearsEnd)
{
    struct Case {
        QDate today;
        QDate saturday;
    };
    // Saturday and Sunday both look ahead to the coming Saturday, as the 6th and the 7th show. The
    // last row crosses into the next year, where day or month numbers compared on their own would
    // go wrong.
    const Case cases[] = {
        {QDate(2026, 6, 5), QDate(2026, 6, 6)},    // Friday
        {QDate(2026, 6, 6), QDate(2026, 6, 13)},   // Saturday
        {QDate(2026, 6, 7), QDate(2026, 6, 13)},   // Sunday
        {QDate(2026, 12, 31), QDate(2027, 1, 2)},  // Thursday
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(nextWeekendDate(c.today), c.saturday);
        // Both days of that weekend light the pill, although choosing it gives the Saturday. The
        // Friday before does not.
        EXPECT_TRUE(isWeekendPresetDay(c.saturday, c.today));
        EXPECT_TRUE(isWeekendPresetDay(c.saturday.addDays(1), c.today));
        EXPECT_FALSE(isWeekendPresetDay(c.saturday.addDays(-1), c.today));
    }
    // On a Saturday the pill means the one a week later, so today must not light it.
    EXPECT_FALSE(isWeekendPresetDay(QDate(2026, 6, 6), QDate(2026, 6, 6))) << "not today on a Saturday";
    EXPECT_EQ(durationLabel(45), QStringLiteral("45m"));
    EXPECT_EQ(durationLabel(90), QStringLiteral("1h 30m"));
    EXPECT_EQ(durationLabel(180), QStringLiteral("3h"));
}

TEST(ScheduleBodyTexts, MonthAnchorsRemindersAndTheRepeatsEnd)
{
    struct Anchor {
        QDate date;
        const char *day;
        const char *weekday;
    };
    // The weekday text follows the same week rule as weekOfMonth(): (10 - 1) / 7 + 1 = 2 for 10
    // March. For May, 24 + 7 = 31 is still in the month and gives the 4th Sunday, while 25 + 7 =
    // 32 is past it and gives the last Monday.
    const Anchor anchors[] = {
        {QDate(2026, 3, 10), "On day 10", "On the 2nd Tuesday"},
        {QDate(2026, 3, 27), "On day 27", "On the last Friday"},
        {QDate(2026, 2, 22), "On day 22", "On the last Sunday"},
        {QDate(2026, 5, 31), "On day 31", "On the last Sunday"},
        {QDate(2026, 5, 24), "On day 24", "On the 4th Sunday"},
        {QDate(2026, 5, 25), "On day 25", "On the last Monday"},
    };
    for (const Anchor &a : anchors) {
        SCOPED_TRACE(a.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(monthAnchorLabel(a.date, MonthAnchor::day), QString::fromUtf8(a.day));
        EXPECT_EQ(monthAnchorLabel(a.date, MonthAnchor::weekday), QString::fromUtf8(a.weekday));
    }

    const QDate day(2026, 3, 10);
    // Expected times go through formatClockTime() as well, so the checks do not depend on how it
    // writes an hour.
    const auto at = [](int hour, int minute) { return formatClockTime(DateTime::local(2026, 3, 10, hour, minute)); };
    EXPECT_EQ(reminderTimesSummary({15, 60}, QTime(9, 0), day), at(8, 45) + QStringLiteral(", ") + at(8, 0));
    // 1440 minutes before 9:00 is 9:00 on the previous day. The summary lists clock times without
    // a day, so it shows the due time itself.
    EXPECT_EQ(reminderTimesSummary({15, 1440}, QTime(9, 0), day), at(8, 45) + QStringLiteral(", ") + at(9, 0))
        << "a day earlier reads the due time";
    EXPECT_EQ(reminderTimesSummary({0}, QTime(9, 0), day), QString()) << "0 is never listed";
    EXPECT_EQ(reminderTimesSummary({0, 5}, QTime(9, 0), day), at(8, 55));
    // Without a due time there is nothing to count back from, so the text is empty.
    EXPECT_EQ(reminderTimesSummary({15}, std::nullopt, day), QString());

    EXPECT_EQ(repeatEndDateLabel(QDate(2026, 4, 9)), QStringLiteral("Apr 9"));
    // Only the interval decides between singular and plural; the number itself is not part of the
    // word.
    EXPECT_EQ(intervalUnitWord(RecurrenceFrequency::weekly, 1), QStringLiteral("week"));
    EXPECT_EQ(intervalUnitWord(RecurrenceFrequency::weekly, 2), QStringLiteral("weeks"));
    EXPECT_EQ(intervalUnitWord(RecurrenceFrequency::daily, 3), QStringLiteral("days"));
}

} // namespace
} // namespace quellory
