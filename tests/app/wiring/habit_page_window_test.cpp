// A habit's page in the main window over the stand-in service: its sections in order with a focus
// audit and screenshots, the check-in log's undo, the late reminder's "Check in for", the log sheet,
// and archive, restore and delete made offline that survive restarts of the window.

#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/habit_page_window.h"
#include "tests/app/wiring/stored_links.h"
#include "tests/app/wiring/window_shots.h"

#include "core/time/date_labels.h"
#include "features/habits/public/habit_mutations.h"
#include "features/tasks/public/detail_seams.h"
#include "tests/support/run_task.h"
#include "tools/stand-in-service/fault_injection.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

TEST(HabitPageWindowTest, SectionsInOrderWithTheLogUndoAndTheFocusAudit)
{
    HabitPageWindow window;
    // A measurable habit with a unit, several check-ins a day and one reminder, so that the add
    // button, the reminder row and the log's amounts all have something to show.
    window.seedHabit("water", "Water", 0,
                     {{"habit_kind", "measurable"},
                      {"period_target", 8.0},
                      {"unit", "glasses"},
                      {"allow_multiple_per_day", true},
                      {"reminders", {{{"id", "r1"}, {"habit_id", "water"}, {"remind_at", "08:00:00"}}}}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    // Days 3, 6, 9, 12, 15 and 18 back reach the target of 8, and the other fourteen stay at 3.
    // The checks below rest on this: six completed days, a newest record of 3 and twenty records
    // in all. It runs after boot because today() reads a provider.
    for (int back = 1; back <= 20; ++back)
        window.seedCheckin("water", window.today().addDays(-back), back % 3 == 0 ? 8 : 3);
    ASSERT_TRUE(window.openPage(QStringLiteral("/habits/water")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("habitReminderChip")) != nullptr; }));

    // Ring and state line, figures, strip, history, reminders, check-ins: top to bottom.
    const QStringList order{QStringLiteral("habitDetailTitle"),   QStringLiteral("habitDetailRing"),
                            QStringLiteral("habitCurrentStreak"), QStringLiteral("habitWeekStrip"),
                            QStringLiteral("habitHistoryGrid"),   QStringLiteral("habitReminders"),
                            QStringLiteral("habitCheckins")};
    // Each section's top is compared with that of the one before it, so a failure names the
    // section that is out of place.
    for (qsizetype i = 1; i < order.size(); ++i)
        EXPECT_LT(window.topOf(order[i - 1]), window.topOf(order[i])) << order[i].toStdString();
    EXPECT_EQ(window.textOf(QStringLiteral("habitAddOne")), QStringLiteral("Add glasses"));
    EXPECT_EQ(window.textOf(QStringLiteral("habitReminderTime")), QStringLiteral("08:00"));
    // Counts the six days that reached 8 glasses, not the twenty days with a record.
    EXPECT_EQ(window.textOf(QStringLiteral("habitLast30")), QStringLiteral("6 times"));

    // Every control is named, and Tab walks the page's controls top to bottom.
    QQuickItem *page = window.shownItem(QStringLiteral("habitBack"))->parentItem()->parentItem();
    // The page is taken as the item two levels above the Back button, so moving that button to
    // another depth changes what is audited here.
    EXPECT_EQ(unnamedControls(page), QStringList{});
    // The walk starts at the page's first control, which is why Back must head the visited names.
    window.shownItem(QStringLiteral("habitBack"))->forceActiveFocus(Qt::TabFocusReason);
    const TabWalk walk = walkTabs(window, page);
    const QStringList visited = visitedNames(walk);
    EXPECT_TRUE(walk.unnamed.isEmpty()) << walk.unnamed.join(u',').toStdString();
    QStringList expected{QStringLiteral("habitBack"), QStringLiteral("habitEdit"),
                         QStringLiteral("habitMore")};
    // The first three stops are fixed exactly. After them the relative order of a few controls is
    // compared, which leaves room for other stops in between.
    EXPECT_EQ(visited.mid(0, 3), expected) << visited.join(u',').toStdString();
    EXPECT_LT(visited.indexOf(QStringLiteral("habitAddOne")),
              visited.indexOf(QStringLiteral("habitAddReminder")));
    EXPECT_LT(visited.indexOf(QStringLiteral("habitAddReminder")),
              visited.indexOf(QStringLiteral("habitCheckinsHeader")));

    saveThemeShots(window, QStringLiteral("habit-page"), 1280);
    saveThemeShots(window, QStringLiteral("habit-page"), 480);
    // The wide layout is restored before the log is opened and its row measured.
    window.context->window()->resize(1280, 800);

    // The log opens on its header; undoing the newest record takes it off the service.
    window.click(window.shownItem(QStringLiteral("habitCheckinsHeader")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("habitCheckinRow")) != nullptr; }));
    // Yesterday's record is the newest, and 1 % 3 is not 0, so its amount is 3.
    EXPECT_EQ(window.textOf(QStringLiteral("habitCheckinText")), QStringLiteral("+3 glasses"));
    // Twenty records exist, so the log is cut to twelve and says so.
    EXPECT_EQ(window.textOf(QStringLiteral("habitCheckinsNote")), QStringLiteral("Showing the last 12"));
    // The date and the undo button stand whole at the row's end; the record's text ends before them.
    QQuickItem *logRow = window.shownItem(QStringLiteral("habitCheckinRow"));
    QQuickItem *text = window.shownItem(QStringLiteral("habitCheckinText"));
    QQuickItem *meta = window.shownItem(QStringLiteral("habitCheckinMeta"));
    ASSERT_TRUE(text && meta);
    // A width equal to the implicit width means that the date and button were given all the room
    // they asked for and were not squeezed.
    EXPECT_DOUBLE_EQ(meta->width(), meta->implicitWidth());
    // Both edges are mapped into the row, as the items may have different parents. Half a pixel is
    // allowed for rounding.
    EXPECT_NEAR(meta->mapToItem(logRow, QPointF(meta->width(), 0)).x(), logRow->width(), 0.5);
    EXPECT_LE(text->mapToItem(logRow, QPointF(text->width(), 0)).x(), meta->mapToItem(logRow, QPointF(0, 0)).x() + 0.5);
    // Counts on the service, so the undo passes once the record is gone there and not merely from
    // the screen.
    const auto records = [&] {
        return window.service.entities().all(QStringLiteral("habit_checkins"), window.adaId).size();
    };
    window.click(window.shownItem(QStringLiteral("habitCheckinUndo")));
    // One of the twenty seeded records has gone.
    EXPECT_TRUE(waitUntil([&] { return records() == 19u; }));
    EXPECT_TRUE(window.toastText().isEmpty());
    window.settleRequests();
}

TEST(HabitPageWindowTest, TheHabitsConnectionsEndThePage)
{
    HabitPageWindow window;
    window.seedHabit("read", "Read", 0);
    // The note gets a fixed id so that the link stored next can point from it to the habit.
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "books"}, {"title", "Book list"}, {"content", "Dune"}});
    const QString linkId = storeLink(window, "note", "books", "habit", "read");
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(window.openPage(QStringLiteral("/habits/read")));
    // The link runs from the note to the habit, so on the habit's page it is listed as a backlink,
    // and its row is named after the link's id.
    const QString row = QStringLiteral("linkRow:backlink:") + linkId;
    QQuickItem *slot = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (slot = window.shownItem(QStringLiteral("habitConnectionsSlot"))) != nullptr; }));
    // The connections stand at the page's end, so the slot is scrolled into view before its row is
    // waited for.
    StandInWindow::bringIntoView(slot);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(row) != nullptr; }));
    // Only the start is compared, as the label may go on after the note's title.
    EXPECT_TRUE(window.shownItem(row)->property("label").toString().startsWith(QStringLiteral("Book list")));
    EXPECT_LT(window.topOf(QStringLiteral("habitCheckins")),
              window.topOf(QStringLiteral("habitConnectionsSlot")));
}

TEST(HabitPageWindowTest, TheCheckinHeaderTogglesByKeyboardAndShowsBarsWhileTheLogLoads)
{
    HabitPageWindow window;
    window.seedHabit("read", "Read", 0);
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.seedCheckin("read", window.today().addDays(-1), 1);
    // Holds the log's reply for 1.5 seconds, well past the 150 ms after which the bars show, so
    // there is time to observe them. It is armed before the page opens so that no request for the
    // records can slip by.
    window.service.faults().arm(FaultRule{.kind = FaultKind::Delay,
                                          .method = QStringLiteral("GET"),
                                          .path = QStringLiteral("/habits/read/checkins/records"),
                                          .delay = 1500ms});
    ASSERT_TRUE(window.openPage(QStringLiteral("/habits/read"), "habitCheckinsHeader"));
    QQuickItem *header = window.shownItem(QStringLiteral("habitCheckinsHeader"));
    // The label names what pressing the header will do, so it says Expand while the section is
    // closed and Collapse once it is open.
    EXPECT_EQ(header->property("accessibleLabel").toString(), QStringLiteral("Expand Check-ins section"));
    EXPECT_FALSE(window.shownItem(QStringLiteral("habitCheckinsLoading"))) << "collapsed: nothing below it";

    // Space on the focused header opens the log: two bars until the records come, then the row.
    header->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Space);
    // Checked without a wait: the section opens on the key press itself and not when the delayed
    // records arrive.
    EXPECT_EQ(header->property("accessibleLabel").toString(), QStringLiteral("Collapse Check-ins section"));
    // The item alone is not enough, since it can exist before the bars are due. Its model's
    // "shown" flag tells when they really appear.
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *bars = window.shownItem(QStringLiteral("habitCheckinsLoading"));
        return bars && bars->property("model").value<QObject *>()->property("shown").toBool();
    })) << "the bars show once the load has taken 150 ms";
    EXPECT_EQ(window.shownItem(QStringLiteral("habitCheckinsLoading"))
                  ->property("model")
                  .value<QObject *>()
                  ->property("announcement")
                  .toString(),
              QStringLiteral("Loading check-ins"));
    // The wait is longer than usual because the reply is being held for 1.5 seconds.
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("habitCheckinRow")) != nullptr; }, 5s));
    EXPECT_FALSE(window.shownItem(QStringLiteral("habitCheckinsLoading")));
    // This habit was seeded without a kind or unit, so its record reads "Done" where the
    // measurable one shows an amount.
    EXPECT_EQ(window.textOf(QStringLiteral("habitCheckinText")), QStringLiteral("Done"));
    EXPECT_EQ(header->findChild<QQuickItem *>(QStringLiteral("sectionCount"))->property("text").toString(),
              QStringLiteral("1"));

    // Enter closes it again.
    window.press(Qt::Key_Return);
    // The focus was never moved off the header after Space, so Return reached it too.
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("habitCheckinRow")) == nullptr; }));
    window.settleRequests();
}

TEST(HabitPageWindowTest, ALateReminderChecksItsDayInAndTheLogSheetLogsAnAmount)
{
    HabitPageWindow window;
    // The habit is four days old, so yesterday falls within its life and can still be checked in.
    window.seedReadMadeDaysAgo();
    window.seedHabit(
        "water", "Water", 1,
        {{"habit_kind", "measurable"}, {"period_target", 8.0}, {"allow_multiple_per_day", true}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    const QDate yesterday = window.today().addDays(-1);
    // The day in the address brings up the prompt, so the page counts as open once the prompt's
    // button is there.
    ASSERT_TRUE(window.openPage(QStringLiteral("/habits/read?day=") + yesterday.toString(Qt::ISODate),
                                "habitPromptCheckIn"));
    // The expected weekday is worked out from the date, so the texts match on whatever day the
    // test runs.
    const QString weekday = formatWeekdayLong(yesterday.dayOfWeek());
    EXPECT_EQ(window.textOf(QStringLiteral("habitPromptText")),
              QStringLiteral("This reminder was for ") + weekday + u'.');
    EXPECT_EQ(window.textOf(QStringLiteral("habitPromptCheckIn")), QStringLiteral("Check in for ") + weekday);
    saveThemeShots(window, QStringLiteral("habit-page-late-reminder"), 480);
    window.context->window()->resize(1280, 800);
    window.click(window.shownItem(QStringLiteral("habitPromptCheckIn")));
    // The record must carry yesterday's date although the click happens today, and there must be
    // just one.
    EXPECT_TRUE(waitUntil([&] {
        const auto records = window.service.entities().all(QStringLiteral("habit_checkins"), window.adaId);
        return records.size() == 1 &&
               records.front().value("local_date", "") == yesterday.toString(Qt::ISODate).toStdString();
    }));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("habitPromptCheckIn")) == nullptr; }))
        << "the day is complete now";

    // A day a week back offers nothing.
    ASSERT_TRUE(window.openPage(QStringLiteral("/habits/read?day=") +
                                window.today().addDays(-7).toString(Qt::ISODate)));
    // Something that should not appear gives nothing to wait for, so the page gets a fixed time to
    // show the prompt before it is checked.
    QTest::qWait(300);
    EXPECT_FALSE(window.shownItem(QStringLiteral("habitPromptCheckIn")));

    // "Log amount…" opens the sheet; 2.5 and Return log 2.5.
    ASSERT_TRUE(window.openPage(QStringLiteral("/habits/water")));
    window.click(window.shownItem(QStringLiteral("habitLogAmount")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("habitLogField")) != nullptr; }));
    EXPECT_EQ(window.textOf(QStringLiteral("habitLogTitle")), QStringLiteral("Log amount"));
    // The field is not clicked first, so the sheet itself has to give it the keys when it opens.
    window.type(QStringLiteral("2.5"));
    window.press(Qt::Key_Return);
    // Nothing else was logged for this habit, so the day's total equals the amount typed. 2.5 has
    // an exact binary form, so comparing with == is sound, and a row without the field counts as
    // 0.
    EXPECT_TRUE(waitUntil([&] {
        const auto row = window.stored("water");
        return row && row->value("today_value", 0.0) == 2.5;
    }));
    window.settleRequests();
}

// Tab from the page's first control until `name` has the keys; false when the walk never reaches it.
bool tabTo(HabitPageWindow &window, const QString &name)
{
    // Each call starts again from Back, so the result does not depend on where an earlier call
    // left the focus.
    window.shownItem(QStringLiteral("habitBack"))->forceActiveFocus(Qt::TabFocusReason);
    // The bound ends the walk when Tab cycles through the window without meeting the name.
    for (int step = 0; step < 60; ++step) {
        // The focus is tested before Tab is pressed, so on success it rests on the named control
        // and the caller can press a key there at once.
        QQuickItem *focused = window.context->window()->activeFocusItem();
        if (focused && focused->objectName() == name)
            return true;
        window.press(Qt::Key_Tab);
    }
    return false;
}

// A missed day is caught up on from the keyboard: the ring and every day of the strip since the habit
// was made are Tab stops with a checked state; Space on yesterday checks that day in.
TEST(HabitPageWindowTest, YesterdayIsCheckedInFromTheKeyboard)
{
    HabitPageWindow window;
    window.seedReadMadeDaysAgo();
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(window.openPage(QStringLiteral("/habits/read"), "habitWeekStrip"));
    const QDate yesterday = window.today().addDays(-1);
    // Month and day are written without leading zeros: 5 March 2026 gives week-strip-2026-3-5.
    const QString cell = QStringLiteral("week-strip-%1-%2-%3").arg(yesterday.year()).arg(yesterday.month()).arg(yesterday.day());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(cell) != nullptr; }));
    // Asks Qt's accessibility layer, so the role, state and name are those that a screen reader is
    // given and not the item's own properties.
    QAccessibleInterface *day = QAccessible::queryAccessibleInterface(window.shownItem(cell));
    ASSERT_TRUE(day);
    EXPECT_EQ(day->role(), QAccessible::CheckBox);
    EXPECT_TRUE(day->state().checkable);
    EXPECT_FALSE(day->state().checked);
    // The name's end states the day's condition and what pressing does; the part before it changes
    // with the date and is left out of the comparison.
    EXPECT_TRUE(day->text(QAccessible::Name).endsWith(QLatin1String(": not done, tap to check in")))
        << day->text(QAccessible::Name).toStdString();

    ASSERT_TRUE(tabTo(window, QStringLiteral("habitDetailRing"))) << "the ring takes the keys";
    QAccessibleInterface *ring = QAccessible::queryAccessibleInterface(window.shownItem(QStringLiteral("habitDetailRing")));
    ASSERT_TRUE(ring);
    // The ring's name opens with the habit's title, and what follows depends on its progress.
    EXPECT_TRUE(ring->text(QAccessible::Name).startsWith(QLatin1String("Read: "))) << ring->text(QAccessible::Name).toStdString();
    EXPECT_TRUE(ring->state().checkable);

    // tabTo leaves the focus on yesterday's cell, which is what lets the Space below act on that
    // day.
    ASSERT_TRUE(tabTo(window, cell)) << "yesterday's day is a Tab stop";
    window.press(Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] {
        const auto records = window.service.entities().all(QStringLiteral("habit_checkins"), window.adaId);
        return records.size() == 1 &&
               records.front().value("local_date", "") == yesterday.toString(Qt::ISODate).toStdString();
    })) << "checked in for yesterday";
    // The cell and its interface are fetched again on each poll, and either may be missing for a
    // moment, because the check-in may cause the strip to make its items anew.
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *shown = window.shownItem(cell);
        QAccessibleInterface *now = shown ? QAccessible::queryAccessibleInterface(shown) : nullptr;
        return now && now->state().checked;
    })) << "the day reads as done";
    // The focus is compared by object name, so a cell made anew for the same day still counts as
    // keeping it.
    QQuickItem *focused = window.context->window()->activeFocusItem();
    EXPECT_EQ(focused ? focused->objectName() : QString(), cell) << "the keys stay on the day";
    window.settleRequests();
}

TEST(HabitPageWindowTest, OfflineArchiveRestoreAndDeleteSurviveRestarts)
{
    HabitPageWindow window;
    // One habit for each action: A is active and gets archived, B is already archived and gets
    // restored, C gets deleted.
    window.seedHabit("a", "Stretch", 0);
    window.seedHabit("b", "Read", 1, {{"archived_at", "2026-01-02T10:00:00.000Z"}});
    window.seedHabit("c", "Walk", 2);
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    // The list has to be loaded while the service can still be reached. The actions below take B
    // and C out of it and dereference them without a further check.
    ASSERT_TRUE(waitUntil([&] { return window.listLoaded() && window.listed("c").has_value(); }));
    ASSERT_TRUE(window.setOnline(false));

    // Archive from A's page (More → Archive), restore B and delete C.
    ASSERT_TRUE(window.openPage(QStringLiteral("/habits/a")));
    window.click(window.shownItem(QStringLiteral("habitMore")));
    QQuickItem *archive = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (archive = window.shownItem(QStringLiteral("choiceMenuRow_archive"))) != nullptr; }));
    window.click(archive);
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/habits"); }))
        << "archiving leaves the page";
    // This container belongs to the current context, so the pointer must not be used after the
    // reset below. expectShown asks the window for the container each time instead.
    ProviderContainer *providers = &window.providers();
    // An archived habit is still found by its id, so B can be passed to the action.
    runToEnd(restoreHabitAction(providers, *window.listed("b")));
    ASSERT_TRUE(runToEnd(deleteHabitAction(providers, *window.listed("c"))));

    // Run once offline and once after each restart, with the trace telling which run failed. An
    // ASSERT in here ends the lambda and not the test.
    const auto expectShown = [&](const char *when) {
        SCOPED_TRACE(when);
        // After a restart the list loads anew, so both the list and A are waited for before
        // anything is dereferenced.
        ASSERT_TRUE(waitUntil([&] { return window.listLoaded() && window.listed("a").has_value(); }, 10s));
        // Archiving keeps the habit in the list with its time set, while the deleted one must be
        // gone altogether.
        EXPECT_TRUE(window.listed("a")->archivedAt.has_value());
        ASSERT_TRUE(window.listed("b").has_value());
        EXPECT_FALSE(window.listed("b")->archivedAt.has_value());
        // The active habits come from a provider of their own, so B's cleared archive time does
        // not by itself prove that it is back among them.
        const auto active = window.providers().read(activeHabitsProvider);
        EXPECT_TRUE(std::ranges::any_of(active, [](const auto &habit) { return habit->id == u"b"; }))
            << "B is back among the active habits Today lists";
        EXPECT_FALSE(window.listed("c").has_value());
        // Other toasts may be showing; what must not appear is one that reports a failed action.
        EXPECT_TRUE(window.toastText().isEmpty() ||
                    !window.toastText().startsWith(QStringLiteral("Couldn't")));
    };
    expectShown("offline");

    // The same device starts again, still offline and still signed in.
    window.context.reset();
    // No sign-in follows. The key store is held by the fixture and not by the context, so it
    // outlives the reset.
    ASSERT_TRUE(window.bootWith(std::nullopt));
    // The new context has its own connectivity service, and this waits until that one also knows
    // it is offline.
    ASSERT_TRUE(window.setOnline(false));
    ASSERT_TRUE(waitUntil([&] { return window.context->shellShown(); }, 10s));
    // The service has not received the changes yet, so what is seen here can come only from what
    // the device kept.
    expectShown("after an offline restart");

    // Online, the outbox delivers all three.
    ASSERT_TRUE(window.setOnline(true));
    // All three results are tested together in one poll, so the order in which they are delivered
    // does not matter.
    EXPECT_TRUE(waitUntil(
        [&] {
            // Each row is fetched once per poll and tested for presence before its fields are
            // read. C must have no row at all.
            const auto a = window.stored("a");
            const auto b = window.stored("b");
            return a && !a->at("archived_at").is_null() && b && b->at("archived_at").is_null() &&
                   !window.stored("c");
        },
        15s));
    window.settleRequests();

    // A restart soon after serves the list from the store, as it stands.
    window.context.reset();
    ASSERT_TRUE(window.bootWith(std::nullopt));
    ASSERT_TRUE(waitUntil([&] { return window.context->shellShown(); }, 10s));
    // The same state must hold now that the changes have been delivered, so that neither the
    // stored list nor a fresh load brings back an old one.
    expectShown("after a restart online");
    window.settleRequests();
}

} // namespace
} // namespace quellory::testing
