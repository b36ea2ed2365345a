// The date and time dialogs and the schedule picker's surface on a window's overlay stack: what
// they open, what they answer, and what closes them.
#include "ui/pickers/picker_dialogs.h"
#include "ui/pickers/schedule_picker_surface.h"

#include "tests/support/run_task.h"
#include "ui/surfaces/surfaces.h"
#include "ui/theme/theme.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// The stack and the theme come first because the surfaces keep pointers to them.
struct Window {
    OverlayStack stack;
    Theme theme;
    Surfaces surfaces{&stack, &theme};

    QVariantMap topContent() const
    {
        // The request is dereferenced unchecked, so a surface must be open; the tests assert the
        // stack's count before they call this.
        return stack.request(stack.topId())->properties.value(QStringLiteral("contentProperties")).toMap();
    }
};

TEST(PickerDialogs, TheDateDialogOpensWithItsBoundsAndAnswersOnlyADayWithinThem)
{
    // The order is initial day, first day, last day, as the content checks below show.
    const DateDialogRange range{QDate(2025, 3, 10), QDate(2025, 3, 1), QDate(2025, 4, 1)};
    struct Case {
        std::optional<QVariant> closedWith;
        std::optional<QDate> answer;
    };
    // No value stands for a dialog that was dismissed. 20 May lies after the last day, 1 April,
    // and "soon" is no date; both end like a dismissal, with no answer.
    const Case cases[] = {
        {QVariant(QStringLiteral("2025-03-20")), QDate(2025, 3, 20)},
        {std::nullopt, std::nullopt},
        {QVariant(QStringLiteral("2025-05-20")), std::nullopt},
        {QVariant(QStringLiteral("soon")), std::nullopt},
    };
    for (const Case &c : cases) {
        Window window;
        // The dialog is on the stack as soon as the call returns, while the task still waits for
        // its answer. The test must therefore close the surface before it runs the task to its
        // end.
        auto task = showDateDialog(&window.surfaces, range);
        ASSERT_EQ(window.stack.count(), 1);
        EXPECT_EQ(window.stack.request(window.stack.topId())->component, QStringLiteral("DateDialog"));
        const QVariantMap content = window.topContent();
        EXPECT_EQ(content.value(QStringLiteral("initial")).toString(), QStringLiteral("2025-03-10"));
        EXPECT_EQ(content.value(QStringLiteral("first")).toString(), QStringLiteral("2025-03-01"));
        EXPECT_EQ(content.value(QStringLiteral("last")).toString(), QStringLiteral("2025-04-01"));
        window.stack.close(window.stack.topId(), c.closedWith);
        EXPECT_EQ(testing::runToEnd(std::move(task)), c.answer);
    }
}

TEST(PickerDialogs, TheTimeDialogStepsAndAnswersTheConfirmedTime)
{
    TimeDialogModel twelve(QTime(0, 7), false);
    EXPECT_EQ(twelve.hourText(), QStringLiteral("12"));
    EXPECT_EQ(twelve.periodText(), QStringLiteral("AM"));
    // Steps land on multiples of five: from 7 one step up gives 10, and two steps down from there
    // give 5 and then 0.
    twelve.stepMinute(1);
    EXPECT_EQ(twelve.minuteText(), QStringLiteral("10"));
    twelve.stepMinute(-1);
    twelve.stepMinute(-1);
    EXPECT_EQ(twelve.minuteText(), QStringLiteral("00"));
    // From 00:00 the minutes wrap to 55 and the hour stays at 0; there is no borrowing from the
    // hour.
    twelve.stepMinute(-1);
    EXPECT_EQ(twelve.value(), QStringLiteral("00:55")) << "minutes go round the hour";
    twelve.stepHour(-1);
    EXPECT_EQ(twelve.value(), QStringLiteral("23:55")) << "hours go round the day";
    // Changing the period moves the time by twelve hours and keeps the minutes: 23:55 becomes
    // 11:55, which is AM.
    twelve.togglePeriod();
    EXPECT_EQ(twelve.value(), QStringLiteral("11:55"));
    EXPECT_EQ(twelve.periodText(), QStringLiteral("AM"));
    TimeDialogModel day(QTime(17, 0), true);
    EXPECT_EQ(day.hourText(), QStringLiteral("17"));
    EXPECT_TRUE(day.periodText().isEmpty());

    Window window;
    auto task = showTimeDialog(&window.surfaces, QTime(8, 30), QStringLiteral("What \"morning\" means"));
    ASSERT_EQ(window.stack.count(), 1);
    EXPECT_EQ(window.topContent().value(QStringLiteral("helpText")).toString(), QStringLiteral("What \"morning\" means"));
    // The model travels to the dialog as a QObject pointer inside the content properties; the cast
    // gives null if something else is there.
    auto *model = qobject_cast<TimeDialogModel *>(window.topContent().value(QStringLiteral("model")).value<QObject *>());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->time(), QTime(8, 30));
    model->stepHour(1);
    // The dialog closes with the time as text, and the task turns it back into a time: 8:30 plus
    // one hour gives 9:30.
    window.stack.close(window.stack.topId(), QVariant(model->value()));
    EXPECT_EQ(testing::runToEnd(std::move(task)), QTime(9, 30));
}

TEST(PickerDialogs, TheSchedulePickerIsALivePopoverThatClosesWithoutReporting)
{
    Window window;
    std::vector<ScheduleSelection> reports;
    ScheduleInputs inputs;
    inputs.dateTime = DateTime::utc(2025, 3, 5);
    auto task = showSchedulePicker(&window.surfaces, QRectF(100, 100, 20, 20), inputs,
                                   [&](const ScheduleSelection &selection) { reports.push_back(selection); }, {});
    ASSERT_EQ(window.stack.count(), 1);
    const auto request = window.stack.request(window.stack.topId());
    ASSERT_TRUE(request);
    EXPECT_EQ(request->component, QStringLiteral("SchedulePicker"));
    EXPECT_EQ(request->kind, QStringLiteral("popover"));
    EXPECT_EQ(request->properties.value(QStringLiteral("width")).toDouble(), 320);
    auto *model =
        qobject_cast<SchedulePickerModel *>(window.topContent().value(QStringLiteral("model")).value<QObject *>());
    ASSERT_TRUE(model);
    // The change is reported at once, while the popover is still open and before the task has
    // ended.
    model->setDate(QStringLiteral("2025-03-07"));
    ASSERT_EQ(reports.size(), 1u);
    // A picked day is reported as local midnight, although the input was given in UTC.
    EXPECT_EQ(reports[0].dateTime, DateTime::local(2025, 3, 7));

    // Escape closes it; nothing more is reported.
    window.stack.escape();
    // The task has to finish after the popover closes, and the count of reports must stay at one.
    testing::runToEnd(std::move(task));
    EXPECT_EQ(window.stack.count(), 0);
    EXPECT_EQ(reports.size(), 1u);

    // "Clear" reports once and closes the surface itself.
    auto cleared = showSchedulePicker(&window.surfaces, std::nullopt, inputs,
                                      [&](const ScheduleSelection &selection) { reports.push_back(selection); }, {});
    // The model is fetched again because this is a second popover with a model of its own.
    model = qobject_cast<SchedulePickerModel *>(window.topContent().value(QStringLiteral("model")).value<QObject *>());
    ASSERT_TRUE(model);
    model->clearAll();
    // The test never closes the stack here; the task can end only because clearing closes the
    // surface.
    testing::runToEnd(std::move(cleared));
    EXPECT_EQ(window.stack.count(), 0);
    // Both popovers report into the same list, so the cleared selection is the second entry.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[1].cleared);
}

} // namespace
} // namespace quellory
