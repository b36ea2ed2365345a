// Today's Looking Back bar and its memory sheet over the stand-in service: the bar's first-run form
// and line, the memory reported seen once, the sheet opened by mouse and keyboard, "Hide this"
// closing both, and "Hide this date" asked first, then told.

#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "core/sync/service/sync_service.h"
#include "core/sync/service/sync_service_providers.h"
#include "platform/ui/overlay_stack.h"
#include "ui/toast/toast_controller.h"

#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using Row = nlohmann::ordered_json;

// One memory with a hero and a single entry under "more", which the sheet shows as
// memorySheetSource0 and memorySheetSource1. The tests lean on these values: the local date
// 2024-03-05 comes back as "March 5" in the toast and as "03-05" in the stored hidden date, and
// the id t1 is reused for a real task in the rename test.
Row lakeMemory()
{
    return {{"id", "m1"}, {"local_date", "2024-03-05"}, {"tier", "on_this_day"}, {"years_ago", 2},
            {"months_ago", nullptr}, {"headline", "A weekend by the lake"}, {"body", "You wrote about it."},
            {"tone", "warm"},
            {"hero", {{"entity_type", "note"}, {"entity_id", "n1"}, {"title", "Lake weekend"},
                      {"snippet", "Cold water, long walks."}, {"occurred_at", "2024-03-05T18:00:00Z"}}},
            {"more", Row::array({{{"entity_type", "task"}, {"entity_id", "t1"}, {"title", "Pack the tent"},
                                  {"snippet", ""}, {"occurred_at", "2024-03-05T08:00:00Z"}}})},
            {"feedback", nullptr}};
}

class LookingBackSheetWindowTest : public ::testing::Test {
protected:
    // The memory is put into the service before boot and sign-in, so it is there from the window's
    // first load. A failed ASSERT here makes GoogleTest skip the test body, so each test can count
    // on a bar that was found.
    void SetUp() override
    {
        window.service.entities().create(QStringLiteral("memories"), window.adaId, lakeMemory());
        ASSERT_TRUE(window.boot());
        ASSERT_TRUE(window.signIn());
        window.context->router()->go(QStringLiteral("/tasks/today"));
        // The lambda assigns strip and tests it in one expression, so the pointer is set as soon
        // as the wait succeeds.
        ASSERT_TRUE(waitUntil([&] { return (strip = window.shownItem(QStringLiteral("lookingBackStrip"))) != nullptr; }));
    }

    // Gives null when the item has not appeared by the time waitUntil gives up, since the result
    // of the wait itself is dropped.
    QQuickItem *waitFor(const QString &name)
    {
        QQuickItem *item = nullptr;
        waitUntil([&] { return (item = window.shownItem(name)) != nullptr; });
        return item;
    }

    std::optional<Toast> toast() const { return window.context->providers().notifier(toastControllerProvider).current(); }

    mutable StandInWindow window;
    // Borrowed from the window's scene. Once a memory or date is hidden the bar goes away, so the
    // tests then look it up again by name and leave this pointer alone.
    QQuickItem *strip = nullptr;
};

TEST_F(LookingBackSheetWindowTest, TheBarOpensTheSheetAndHideThisClosesBoth)
{
    EXPECT_EQ(strip->property("label").toString(), QStringLiteral("Looking Back: A weekend by the lake  ·  Lake weekend"));
    EXPECT_TRUE(window.shownItem(QStringLiteral("lookingBackFirstRunIcon"))) << "a fresh installation";
    // Wholly in view: seen, once.
    EXPECT_TRUE(waitUntil([&] { return window.requestsTo(QStringLiteral("POST"), QStringLiteral("/memories/m1/seen")) == 1; }));

    // Opens the sheet by keyboard alone; the hidden-date test takes the mouse path.
    strip->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Return);
    QQuickItem *headline = waitFor(QStringLiteral("memorySheetHeadline"));
    ASSERT_TRUE(headline);
    EXPECT_EQ(headline->property("text").toString(), QStringLiteral("A weekend by the lake"));
    EXPECT_TRUE(window.shownItem(QStringLiteral("memorySheetSource0")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("memorySheetSource1")));
    QQuickItem *sheet = window.shownItem(QStringLiteral("memorySheet"));
    EXPECT_TRUE(unnamedControls(sheet).isEmpty()) << unnamedControls(sheet).join(u", ").toStdString();
    saveThemeShots(window, QStringLiteral("looking-back-sheet"), 1280);
    saveThemeShots(window, QStringLiteral("looking-back-sheet"), 480);
    // The last shots were asked for at 480, so a wide window is restored and given time to settle
    // before anything is clicked.
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    OverlayStack &overlays = window.overlays();
    // An open menu is recognised by a change of the topmost overlay id, whatever was on top before
    // it.
    const int before = overlays.topId();
    window.click(window.shownItem(QStringLiteral("memorySheetMore")));
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != before; }));
    // Closing the menu with the value "hide" stands for choosing that entry, so what is tested is
    // the handling of the choice, not a click on the menu row.
    overlays.closeWithValue(overlays.topId(), QStringLiteral("hide"));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("memorySheet")) == nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("lookingBackStrip")) == nullptr; }));
    EXPECT_TRUE(waitUntil([&] {
        // The row is polled because the change reaches the service some time after the sheet
        // closes. A row without is_hidden counts as not hidden.
        const auto row = window.service.entities().current(QStringLiteral("memories"), window.adaId, QStringLiteral("m1"));
        return row && row->value("is_hidden", false);
    }));
    // Still one report after the sheet was opened, resized and closed.
    EXPECT_EQ(window.requestsTo(QStringLiteral("POST"), QStringLiteral("/memories/m1/seen")), 1);
}

TEST_F(LookingBackSheetWindowTest, HideThisDateAsksFirstAndSaysWhatItDid)
{
    window.click(strip);
    ASSERT_TRUE(waitFor(QStringLiteral("memorySheetHeadline")));
    OverlayStack &overlays = window.overlays();

    // Dismissing the question keeps everything.
    int before = overlays.topId();
    window.click(window.shownItem(QStringLiteral("memorySheetMore")));
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != before; }));
    overlays.closeWithValue(overlays.topId(), QStringLiteral("hideDate"));
    ASSERT_TRUE(waitFor(QStringLiteral("dialogButton_confirm")));
    window.press(Qt::Key_Escape);
    // Nothing is expected to change here, so there is no condition to wait for; the pause gives an
    // unwanted close time to show.
    QTest::qWait(300);
    EXPECT_TRUE(window.shownItem(QStringLiteral("memorySheetHeadline")));

    // The id is read afresh because the first menu and its question have come and gone since.
    before = overlays.topId();
    window.click(window.shownItem(QStringLiteral("memorySheetMore")));
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != before; }));
    overlays.closeWithValue(overlays.topId(), QStringLiteral("hideDate"));
    window.click(waitFor(QStringLiteral("dialogButton_confirm")));
    ASSERT_TRUE(waitUntil([&] {
        // The toast is checked for presence before its message is read, as there may be none yet.
        return toast() && toast()->message == QStringLiteral("You won't see Looking Back around March 5 again. Undo it in Settings.");
    }));
    EXPECT_EQ(toast()->duration, std::chrono::seconds(4));
    // The stored key is month and day without the year, so 2024-03-05 becomes 03-05.
    EXPECT_TRUE(window.service.entities().current(QStringLiteral("memory_hidden_dates"), window.adaId, QStringLiteral("03-05")));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("lookingBackStrip")) == nullptr; }));
}

// The open sheet names its task as it is called now: renamed on another device, the source
// follows at the next sync while the sheet stays open.
TEST_F(LookingBackSheetWindowTest, AnOpenSheetFollowsItsTaskRenamedElsewhere)
{
    // Blocks until the forced sync has finished, so the lines after a call see its outcome and not
    // a sync still under way.
    const auto sync = [&] { QCoro::waitFor(window.context->providers().read(syncServiceProvider)->syncNowForced()); };
    // The same id as the memory's second source but a longer title than the memory's own "Pack the
    // tent", so the label can match only if it is taken from the task.
    window.seedTask(QStringLiteral("t1"), QStringLiteral("Pack the tent and the stove"));
    sync();
    strip->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitFor(QStringLiteral("memorySheetSource1")));
    // The sheet's sources are made anew with each change of the memory.
    const auto label = [&] {
        QQuickItem *source = window.shownItem(QStringLiteral("memorySheetSource1"));
        // An empty label while no source is shown simply keeps the wait going.
        return source ? source->property("label").toString() : QString();
    };
    EXPECT_TRUE(waitUntil([&] { return label() == QStringLiteral("Pack the tent and the stove"); }))
        << label().toStdString();

    // Written straight to the service, past the window, which learns of it only through the sync
    // that follows.
    window.service.entities().update(QStringLiteral("tasks"), window.adaId, QStringLiteral("t1"),
                                     {{"title", "Pack the big tent"}});
    sync();
    EXPECT_TRUE(waitUntil([&] { return label() == QStringLiteral("Pack the big tent"); })) << label().toStdString();
    EXPECT_TRUE(window.shownItem(QStringLiteral("memorySheet"))) << "the sheet stays open";
}

} // namespace
} // namespace quellory::testing
