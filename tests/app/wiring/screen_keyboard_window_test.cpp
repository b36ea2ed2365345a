// The screens a keyboard and screen-reader user meets most, each audited as a whole (Tab and
// Shift+Tab reach every control and come round, every drawn text is in the accessible tree), and
// where the keys go after each screen's main action.
#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/screen_audit.h"
#include "tests/app/wiring/stand_in_window.h"

#include "app/host/window_theme_mode.h"
#include "app/shell/panel_layout_state.h"
#include "features/chat/assistant/chat_stream_notifier.h"
#include "features/preferences/public/bool_preference.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/habit_routes.h"

#include <QFile>
#include <QTemporaryDir>

#include <QAccessible>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace quellory {
namespace {

using namespace testing;

// A Settings row chosen by keyboard: Tab to it, Return.
void openSettingsRowByKeys(StandInWindow &window, const char *row)
{
    // Going to Settings by route first lets a test call this from whatever page it is on. Only the
    // choice of the row is done with keys.
    window.context->router()->go(QStringLiteral("/settings"));
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("settingsHomePage")));
    // A failed ASSERT returns from this helper, not from the test that called it. That test goes
    // on to its own wait for the dialog or page, which then fails as well.
    ASSERT_TRUE(tabTo(window, QString::fromLatin1(row), true, 200)) << row;
    window.press(Qt::Key_Return);
}

// Fails without stopping the test, so the steps after an audit still run, and puts the audit's
// report in the failure message.
void expectClean(const ScreenAudit &audit)
{
    EXPECT_TRUE(audit.clean()) << audit.report().toStdString();
}

// A daily yes/no habit of Ada's, due today.
void seedHabit(StandInWindow &window, const char *id, const char *title)
{
    nlohmann::ordered_json row = newHabitRow(window.adaId, title, 0);
    // A fixed id replaces the row's own, so tests can find the items named after it, such as
    // habitRow_stretch and habitRing_stretch, and read the row back from the service.
    row["id"] = id;
    window.service.entities().create(QStringLiteral("habits"), window.adaId, row);
}

// Gives each test a signed-in window of 1280 by 900 over a service that holds three tasks and one
// habit. The tests look items up by the ids seeded here, as in taskRow_t1 or agendaRow_t:t2, so
// changing an id means changing those names too.
class ScreenKeyboardWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rows are put in the service before the window boots and signs in, so the tests have
        // only to wait for them to be shown.
        window.seedTask(QStringLiteral("t1"), QStringLiteral("Buy milk"));
        window.seedTask(QStringLiteral("t2"), QStringLiteral("Call the bank"));
        window.seedTask(QStringLiteral("t3"), QStringLiteral("Water plants"));
        seedHabit(window, "stretch", "Stretch");
        // When an ASSERT fails in SetUp, GoogleTest skips the test body, so no test runs on a
        // window that did not boot or sign in.
        ASSERT_TRUE(window.boot());
        window.context->window()->resize(1280, 900);
        ASSERT_TRUE(window.signIn());
    }

    // Declared before the window, so it is built first and destroyed last: it is there for the
    // window's whole life.
    ScreenReaderOn reader;
    StandInWindow window;
};

TEST_F(ScreenKeyboardWindowTest, TheImportDataDialogOpensWithTheKeysOnItsFileButtonAndTabReachesEachControl)
{
    openSettingsRowByKeys(window, "importDataRow");
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("dataTransferDialog")));
    // Polled, because the dialog can be shown before the keys have moved to its button.
    EXPECT_TRUE(waitUntil([&] { return auditName(focused(window)) == QLatin1String("chooseImportFile"); }))
        << "the keys are on " << auditName(focused(window)).toStdString();
    QQuickItem *overlay = topOverlay(window);
    ASSERT_TRUE(overlay);
    // The audit is given the overlay and not the page, so what it checks is the dialog on top and
    // not the Settings rows under it.
    expectClean(auditScreen(window, overlay, window.shownItem(QStringLiteral("chooseImportFile"))));
    // Cancel by keyboard closes it and the keys go back to the row.
    ASSERT_TRUE(tabTo(window, QStringLiteral("dataTransferCancel"), true, 6));
    window.press(Qt::Key_Space);
    // The dialog has to be gone before the next check, which asks where the keys went once it
    // closed.
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("dataTransferDialog")) == nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return auditName(focused(window)) == QLatin1String("importDataRow"); }))
        << auditName(focused(window)).toStdString();
}

TEST_F(ScreenKeyboardWindowTest, TheTodoistImportOpensWithTheKeysOnConnectAndTabReachesBack)
{
    openSettingsRowByKeys(window, "importTodoistRow");
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("importIdle")));
    EXPECT_TRUE(waitUntil([&] { return auditName(focused(window)) == QLatin1String("importChoose"); }))
        << "the keys are on " << auditName(focused(window)).toStdString();
    QQuickItem *page = window.shownItem(QStringLiteral("importPage"));
    ASSERT_TRUE(page);
    // This import is a page with its own Back control, not an overlay like the data transfer
    // dialog. The page item is audited here, and leaving it is seen as a change of location.
    expectClean(auditScreen(window, page, window.shownItem(QStringLiteral("importChoose"))));
    // Back by keyboard.
    ASSERT_TRUE(tabTo(window, QStringLiteral("importBack"), true, 200));
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return window.location() == QLatin1String("/settings"); }));
}

TEST_F(ScreenKeyboardWindowTest, TheCalendarMonthReadsItsDaysAndTheChosenDaysTasksAreControls)
{
    window.context->router()->go(QStringLiteral("/calendar"));
    // Waiting for a task's agenda row, and not just for the page, means the seeded tasks have
    // arrived and the chosen day lists them before the audit reads the screen.
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("agendaRow_t:t1")));
    QQuickItem *page = currentPage(window);
    ASSERT_TRUE(page);
    expectClean(auditScreen(window, page, window.shownItem(QStringLiteral("calendarPrevious"))));
    // Enter on an agenda task opens it.
    ASSERT_TRUE(tabTo(window, QStringLiteral("agendaRow_t:t2"), true, 200));
    window.press(Qt::Key_Return);
    // Looks for the id anywhere in the location, so the test does not depend on the exact form of
    // a task's route.
    EXPECT_TRUE(waitUntil([&] { return window.location().contains(QLatin1String("t2")); }))
        << window.location().toStdString();
}

TEST_F(ScreenKeyboardWindowTest, SettingsReachesEveryControlAndAMultipleChoiceIsNoRadioGroup)
{
    window.context->router()->go(QStringLiteral("/settings"));
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("settingsHomePage")));
    QQuickItem *page = currentPage(window);
    ASSERT_TRUE(page);
    QQuickItem *list = window.shownItem(QStringLiteral("settingsHomeList"));
    ASSERT_TRUE(list);
    expectClean(auditScreen(window, page, window.shownItem(QStringLiteral("passwordRow")), 300));

    // The list makes its rows as Tab scrolls them into view: one walk down the whole page reaches
    // the theme, the reminder choices and times, the location fields, "Add Google account" and the
    // verify-email banner's "Resend" (the shortcut rows show only where the desktop takes global keys).
    const QStringList visited = visitedNames(walkTabs(window, window.context->window()->contentItem(), 400));
    // One stop with the name is enough, so a name shared by several chips does not prove that
    // every one of them was reached. EXPECT lets one run report each missing name, along with the
    // stops that were visited.
    for (const char *control : {"themeSegment_system", "themeSegment_dark", "settingsChoiceChip", "settingsTimeChip",
                                "citySearchInput", "meetingNoteDestinationMenu", "addGoogleAccount", "bannerAction"})
        EXPECT_TRUE(visited.contains(QLatin1String(control))) << control << ": " << visited.join(u' ').toStdString();

    // Deadline days are several choices at once: check boxes, never two checked radio buttons.
    QQuickItem *days = nullptr;
    // The lookup stores its result in days on each try, so the pointer is ready for the walk below
    // as soon as the wait succeeds.
    ASSERT_TRUE(waitUntil([&] { return (days = window.shownItem(QStringLiteral("deadlineDaysRow"))) != nullptr; }));
    int checkedRadios = 0;
    int checkBoxes = 0;
    // A std::function and not an auto lambda, because the body calls itself by name to go down the
    // item tree.
    std::function<void(QQuickItem *)> look = [&](QQuickItem *item) {
        // An item without an accessible interface adds nothing to the counts, but its children are
        // still visited.
        if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item)) {
            // Each comparison gives a bool, which adds 1 or 0. A radio button that is not checked
            // adds 0, so a group with one choice made adds 1 in all.
            checkedRadios += face->role() == QAccessible::RadioButton && face->state().checked;
            checkBoxes += face->role() == QAccessible::CheckBox;
        }
        for (QQuickItem *child : item->childItems())
            look(child);
    };
    look(days);
    // Two chosen days drawn as radio buttons would give 2 here and fail.
    EXPECT_LE(checkedRadios, 1);
    // Without this, a row that exposes no roles at all would pass the check above with a count of
    // 0.
    EXPECT_GE(checkBoxes, 2);
}

TEST_F(ScreenKeyboardWindowTest, TodayReachesItsViewOptionsAndHabitsAndEachRowOnEveryPass)
{
    // Tasks and habits are separate groups on the page, so both are waited for before the audit.
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("taskRow_t3")));
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("habitsHeader")));
    QQuickItem *page = currentPage(window);
    ASSERT_TRUE(page);
    expectClean(auditScreen(window, page, window.shownItem(QStringLiteral("headerAddTask"))));
    // View options opens with the keys in the panel; Escape closes it and gives them back.
    ASSERT_TRUE(tabTo(window, QStringLiteral("viewOptionsButton"), true, 200));
    window.press(Qt::Key_Space);
    QQuickItem *options = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (options = window.shownItem(QStringLiteral("optionsPopover"))) != nullptr; }));
    // isAncestorOf is false for the item itself, so the keys must be on something inside the
    // popover. Focus on the popover's own root item does not count.
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *keys = focused(window);
        return keys && options->isAncestorOf(keys);
    })) << "the keys are on " << auditName(focused(window)).toStdString();
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("optionsPopover")) == nullptr; }));
    // Read once and not polled: by the time the popover is gone, the keys must already be back on
    // its button.
    EXPECT_EQ(auditName(focused(window)), QStringLiteral("viewOptionsButton"));
    // The Habits header folds its group by keyboard.
    ASSERT_TRUE(tabTo(window, QStringLiteral("habitsHeader"), true, 200));
    // Space works as a toggle. The first press hides the habit row and the second brings it back,
    // which also needs the keys to stay on the header while the group folds.
    window.press(Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("habitRow_stretch")) == nullptr; }));
    window.press(Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("habitRow_stretch")) != nullptr; }));
    // Skip, the habit row's swipe, is a Tab stop too: it shows and Enter runs it.
    ASSERT_TRUE(tabTo(window, QStringLiteral("swipeActionTrailing"), true, 200));
    EXPECT_TRUE(focusMarkShows(window, focused(window)));
    window.press(Qt::Key_Return);
    // Asks the service and not the screen, so this passes once the skip has been stored there. A
    // missing row or a missing today_skipped counts as not skipped, and the wait goes on.
    EXPECT_TRUE(waitUntil([&] {
        const auto row = window.service.entities().current(QStringLiteral("habits"), window.adaId, QStringLiteral("stretch"));
        return row && row->value("today_skipped", false);
    }));
    // Each pass round the window stops on every row.
    for (int pass = 0; pass < 2; ++pass) {
        // Adds the pass number to a failure message, which tells a row missed on the first round
        // from one missed on the second.
        SCOPED_TRACE(pass);
        const QStringList visited = visitedNames(walkTabs(window, window.context->window()->contentItem(), 200));
        for (const char *row : {"taskRow_t1", "taskRow_t2", "taskRow_t3"})
            EXPECT_TRUE(visited.contains(QLatin1String(row))) << row << ": " << visited.join(u' ').toStdString();
        // Moves the keys on from where the walk left them, so the next pass does not begin at the
        // same stop.
        window.press(Qt::Key_Tab);
    }
}

TEST_F(ScreenKeyboardWindowTest, CompletingATaskByKeyboardLeavesTheKeysOnTheNextRowOrThePreviousWhenLast)
{
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("taskRow_t3")));
    // Gives the row's top in scene coordinates, so two rows can be compared even when they have
    // different parent items.
    const auto rowTop = [&](const char *id) {
        return window.shownItem(QStringLiteral("taskRow_") + QLatin1String(id))->mapToScene(QPointF(0, 0)).y();
    };
    // The rows as they are laid out, top to bottom.
    std::vector<QString> order{QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3")};
    // The list's own order is not assumed. If the rows lie at t2, t1, t3 from the top, order
    // becomes {t2, t1, t3}: completing t2 must leave the keys on t1, and completing t3 must bring
    // them back to t1.
    std::ranges::sort(order, [&](const QString &a, const QString &b) {
        return rowTop(a.toLatin1().constData()) < rowTop(b.toLatin1().constData());
    });
    // Completes one task with Space and returns once the service has stored it and its row has
    // left the list. Its ASSERTs return from the lambda alone, so the caller's check still runs
    // after a failure.
    const auto complete = [&](const QString &id) {
        // The check is looked up inside its row because each row's check has the same name.
        QQuickItem *check = StandInWindow::shownItem(window.shownItem(QStringLiteral("taskRow_") + id),
                                                     QStringLiteral("completionCheck"));
        ASSERT_TRUE(check);
        // The Tab reason makes the item take focus as it would from the keyboard, without a Tab
        // walk to get there.
        check->forceActiveFocus(Qt::TabFocusReason);
        window.press(Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return !window.storedTaskText(id, "completed_at").isEmpty(); }));
        // The stored value can change before the row disappears, so its removal gets a wait of its
        // own, with a limit of five seconds.
        ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("taskRow_") + id) == nullptr; }, 5s));
        // Leaves time for focus changes that follow the row's removal, so the caller looks at
        // where the keys came to rest and not at a place they passed through.
        QTest::qWait(300);
    };
    complete(order[0]);
    // Any item within the row will do, whether the row itself or its check takes the keys.
    EXPECT_TRUE(waitUntil([&] { return isWithin(focused(window), window.shownItem(QStringLiteral("taskRow_") + order[1])); }))
        << "the keys are on " << auditName(focused(window)).toStdString();
    // The first row is gone by now, so order[1] and order[2] are left. Completing the last one
    // leaves no next row, and the keys have to go up to order[1].
    complete(order[2]);
    EXPECT_TRUE(waitUntil([&] { return isWithin(focused(window), window.shownItem(QStringLiteral("taskRow_") + order[1])); }))
        << "the keys are on " << auditName(focused(window)).toStdString();
}

TEST_F(ScreenKeyboardWindowTest, EscapeFromTheSidePanelGivesTheKeysBackToTheRowThatOpenedIt)
{
    // The sidebar folded, so the panel docks beside the list.
    window.context->shell()->panels()->toggleSidebarCollapsed();
    // The toggle may take effect on the panel a little later, and the row must not be opened until
    // the panel is docked: the Tab walk below goes from the list into it.
    ASSERT_TRUE(waitUntil([&] { return window.context->shell()->panels()->detailDocked(); }));
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("taskRow_t2")));
    QQuickItem *row = window.shownItem(QStringLiteral("taskRow_t2"));
    row->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Return);
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("detailPanelFrame")));
    // Tab goes on from the list into the panel.
    ASSERT_TRUE(tabTo(window, QStringLiteral("detailPanelBack"), true, 200));
    window.press(Qt::Key_Escape);
    // The row is looked up again on each try and not taken from the earlier pointer, so a row that
    // the list has rebuilt in the meantime still counts.
    EXPECT_TRUE(waitUntil([&] { return focused(window) == window.shownItem(QStringLiteral("taskRow_t2")); }))
        << "the keys are on " << auditName(focused(window)).toStdString();
}

// The texts of the shortcuts sheet and of the quick-add pickers' title bars are in the tree.
TEST_F(ScreenKeyboardWindowTest, TheShortcutsSheetAndThePickerTitlesAreRead)
{
    openSettingsRowByKeys(window, "keyboardShortcutsRow");
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("shortcutsSheet")));
    // An empty list joins to an empty string. Comparing strings and not a count makes a failure
    // print the very texts that are not in the accessible tree.
    EXPECT_EQ(silentTexts(window.shownItem(QStringLiteral("shortcutsSheet")), accessibleTree(window.context->window()))
                  .join(u", ")
                  .toStdString(),
              "");
    window.press(Qt::Key_Escape);
    // The sheet has to be closed before the move to Today, because the next part counts overlays.
    ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));

    window.context->router()->go(QStringLiteral("/tasks/today"));
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("headerAddTask")));
    ASSERT_TRUE(focusOn(window, QStringLiteral("headerAddTask")));
    window.press(Qt::Key_Space);
    for (const char *chip : {"composerChip_priority", "composerChip_schedule"}) {
        SCOPED_TRACE(chip);
        ASSERT_TRUE(shownAndSettled(window, QString::fromLatin1(chip)));
        // Counted while quick add is open, so the waits below measure the picker alone. If the
        // count is 1 here, it must be 2 with the picker open and 1 again after Escape.
        const int before = window.overlays().count();
        ASSERT_TRUE(focusOn(window, QString::fromLatin1(chip)));
        window.press(Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == before + 1; }));
        // The overlay is counted as soon as it exists. The pause gives the picker time to finish
        // opening before its texts are compared with the tree.
        QTest::qWait(400);
        EXPECT_EQ(silentTexts(topOverlay(window), accessibleTree(window.context->window())).join(u", ").toStdString(),
                  "");
        window.press(Qt::Key_Escape);
        // Escape must close the picker and nothing more: the next round looks for its chip in the
        // same quick add.
        ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == before; }));
    }
}

// The welcome reads its headings by name.
TEST(ScreenKeyboardWelcomeWindowTest, TheWelcomeHeadingsAreNamed)
{
    ScreenReaderOn reader;
    StandInWindow window;
    // Set before boot, so the first sign-in already finds the empty preferences and leads to the
    // welcome.
    window.service.preferences().setDocument(window.adaId, Json::object()); // never onboarded
    ASSERT_TRUE(window.boot());
    window.context->window()->resize(1280, 900);
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("startCard-task")));
    QQuickItem *welcome = window.shownItem(QStringLiteral("welcomePage"));
    ASSERT_TRUE(welcome);
    expectClean(auditScreen(window, welcome, window.shownItem(QStringLiteral("startCard-task"))));
    QAccessibleInterface *title = QAccessible::queryAccessibleInterface(window.shownItem(QStringLiteral("welcomeTitle")));
    ASSERT_TRUE(title);
    // The role is what lets a screen reader treat the title as a heading. The name is only checked
    // for being present, so its wording can change freely.
    EXPECT_EQ(title->role(), QAccessible::Heading);
    EXPECT_FALSE(title->text(QAccessible::Name).isEmpty());
}

// ---- Signed out ---------------------------------------------------------------------------------

TEST(ScreenKeyboardSignedOutWindowTest, AFirstLaunchOffersRegistrationAReturningOneSignInAndBothReadTheirTitles)
{
    // Outside the inner block, so it covers both windows in turn.
    ScreenReaderOn reader;
    {
        // The block destroys the first window before the second is built, so the two launches
        // never overlap.
        StandInWindow window;
        // The two launches differ in how they boot: bootFresh leads to /register here, while boot,
        // without a sign-in after it, leads to /login further down.
        ASSERT_TRUE(window.bootFresh());
        window.context->window()->resize(1280, 900);
        EXPECT_TRUE(waitUntil([&] { return window.location() == QLatin1String("/register"); }))
            << window.location().toStdString();
        ASSERT_TRUE(shownAndSettled(window, QStringLiteral("signInLink")));
        QQuickItem *page = currentPage(window);
        ASSERT_TRUE(page);
        expectClean(auditScreen(window, page, window.shownItem(QStringLiteral("signInLink"))));
        // Return on "Sign in" goes to the sign-in page.
        window.shownItem(QStringLiteral("signInLink"))->forceActiveFocus(Qt::TabFocusReason);
        window.press(Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] { return window.location() == QLatin1String("/login"); }))
            << window.location().toStdString();
    }
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    window.context->window()->resize(1280, 900);
    EXPECT_TRUE(waitUntil([&] { return window.location() == QLatin1String("/login"); }))
        << window.location().toStdString();
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("emailFieldInput")));
    expectClean(auditScreen(window, currentPage(window), window.shownItem(QStringLiteral("emailFieldInput"))));
    // Return on "Create account" goes to registration.
    window.shownItem(QStringLiteral("createAccountLink"))->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return window.location() == QLatin1String("/register"); }))
        << window.location().toStdString();
}


// ---- Keyboard alone ---------------------------------------------------------------------------

QString storedTaskId(StandInWindow &window, const char *title)
{
    // Returns the id of the first task with this title. A task without a title field is compared
    // as an empty string and passed over.
    for (const auto &task : window.service.entities().all(QStringLiteral("tasks"), window.adaId))
        if (task.value("title", std::string()) == title)
            return QString::fromStdString(task.at("id").get<std::string>());
    // An empty id means no such task yet, which lets a caller poll until the service has stored
    // it.
    return {};
}

double habitValueToday(StandInWindow &window, const char *id)
{
    const auto row = window.service.entities().current(QStringLiteral("habits"), window.adaId, QString::fromLatin1(id));
    return row ? row->value("today_value", 0.0) : 0.0;
}

// Presses Return (or Space) on the named control once Tab has reached it; false when Tab never
// reaches it.
bool pressOn(StandInWindow &window, const char *name, int key = Qt::Key_Return)
{
    if (!tabTo(window, QString::fromLatin1(name), true, 200)) {
        // ADD_FAILURE records the failure without returning, as GoogleTest's ASSERT macros can't
        // be used in a function that returns a value. Callers wrap the call in ASSERT_TRUE to stop
        // the test.
        ADD_FAILURE() << name << " is not reached by Tab; the keys are on " << auditName(focused(window)).toStdString();
        return false;
    }
    window.press(key);
    return true;
}

// Runs one window through a whole day, so the steps depend on each other: each begins with the
// keys, the page and the stored data that the one before it left. A step moved or removed changes
// where the next one starts.
TEST(ScreenKeyboardTourWindowTest, ADayRunsByKeyboardAlone)
{
    // Declared before the window, so the folder and the file in it outlast the window that reads
    // them, and are removed afterwards.
    QTemporaryDir files;
    const QString exportFile = files.filePath(QStringLiteral("old-export.json"));
    {
        // The file is closed at the end of this block, which writes out its contents before the
        // import can open it.
        QFile file(exportFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"tasks": [{"title": "a"}, {"title": "b"}], "notes": []})");
    }
    StandInWindow window;
    // Stands in for the file dialog and answers at once with the prepared path. The path is
    // captured by value, so the function keeps its own copy.
    window.shellServices.pickFile = [exportFile]() -> QCoro::Task<std::optional<QString>> {
        co_return exportFile;
    };
    seedHabit(window, "stretch", "Stretch");
    ASSERT_TRUE(window.boot());
    window.context->window()->resize(1280, 900);

    // Sign in: the e-mail field has the keys, Tab goes on to the password, Enter submits.
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("emailFieldInput")));
    // Typed text goes to whatever has the keys, so a wrong focus has to stop the test here and not
    // spoil a later field.
    ASSERT_TRUE(waitUntil([&] { return auditName(focused(window)) == QLatin1String("emailFieldInput"); }));
    window.type(kAdaEmail);
    window.press(Qt::Key_Tab);
    window.type(kAdaPassword);
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return window.location() == QLatin1String("/tasks/today"); }, 10s))
        << window.location().toStdString();
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("headerAddTask")));

    // Quick add: a title and today from the schedule picker.
    ASSERT_TRUE(pressOn(window, "headerAddTask", Qt::Key_Space));
    ASSERT_TRUE(waitUntil([&] { return auditName(focused(window)) == QLatin1String("composerTextEdit"); }, 10s));
    window.type(QStringLiteral("Water plants"));
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("composerChip_schedule")));
    ASSERT_TRUE(pressOn(window, "composerChip_schedule", Qt::Key_Space));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("quickDay_today")) != nullptr; }));
    ASSERT_TRUE(pressOn(window, "quickDay_today", Qt::Key_Space));
    // Closes the picker but must leave quick add open, since its submit button is pressed next.
    // The keys coming back to the chip shows that this has happened.
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return auditName(focused(window)) == QLatin1String("composerChip_schedule"); }));
    ASSERT_TRUE(pressOn(window, "composerSubmit"));
    QString taskId;
    ASSERT_TRUE(waitUntil([&] { return !(taskId = storedTaskId(window, "Water plants")).isEmpty(); }));
    // Checks that a day was stored, not which day, so the result does not depend on the date of
    // the run.
    EXPECT_FALSE(window.storedTaskText(taskId, "due_date").isEmpty()) << "the task has its day";

    // Complete it from Today: Tab to its row, on to its check, Space.
    ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("taskRow_") + taskId));
    ASSERT_TRUE(tabTo(window, QStringLiteral("taskRow_") + taskId, true, 200));
    // The row and its check are separate Tab stops, one straight after the other. The name is read
    // without a wait after this key.
    window.press(Qt::Key_Tab);
    ASSERT_EQ(auditName(focused(window)), QStringLiteral("completionCheck"));
    window.press(Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return !window.storedTaskText(taskId, "completed_at").isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("taskRow_") + taskId) == nullptr; }, 5s));
    // The completed task was the one this run added, so there may be no neighbouring row to take
    // the keys. Any control on the page is accepted.
    EXPECT_TRUE(waitUntil([&] { return keysOnAControlIn(window, currentPage(window)); }))
        << "the keys stay on the page; they are on " << auditName(focused(window)).toStdString();

    // Check in a habit from Today's Habits group.
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("habitRing_stretch")));
    ASSERT_TRUE(pressOn(window, "habitRing_stretch", Qt::Key_Space));
    EXPECT_TRUE(waitUntil([&] { return habitValueToday(window, "stretch") == 1.0; }));

    // A new note has the caret in its title; type into it.
    window.press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return auditName(focused(window)) == QLatin1String("noteTitleField"); }, 10s));
    window.type(QStringLiteral("Seeds"));
    EXPECT_EQ(window.shownItem(QStringLiteral("noteTitleField"))->property("text").toString(),
              QStringLiteral("Seeds"));

    // Import a file from Settings: the dialog has the keys on its file button.
    window.press(Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("settingsHomePage")));
    ASSERT_TRUE(pressOn(window, "importDataRow"));
    ASSERT_TRUE(waitUntil([&] { return auditName(focused(window)) == QLatin1String("chooseImportFile"); }));
    window.press(Qt::Key_Space);
    // The button takes the file's bare name as its text, without the folder. This shows that the
    // picked file has arrived before the import is started.
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *button = window.shownItem(QStringLiteral("chooseImportFile"));
        return button && button->property("text").toString() == QLatin1String("old-export.json");
    }));
    ASSERT_TRUE(pressOn(window, "dataTransferStart"));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("dataTransferDialog")) == nullptr; }));
    // The dialog closing does not prove that anything was sent, so the service is asked for the
    // import request itself.
    EXPECT_TRUE(waitUntil([&] { return window.requestsTo(QStringLiteral("POST"), QStringLiteral("/users/me/import")) == 1; }));
    EXPECT_TRUE(waitUntil([&] { return auditName(focused(window)) == QLatin1String("importDataRow"); }))
        << "the keys go back to the row; they are on " << auditName(focused(window)).toStdString();

    // Change the theme: Tab back up to Dark, Space.
    ASSERT_TRUE(tabTo(window, QStringLiteral("themeSegment_dark"), true, 200));
    window.press(Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return window.context->themeMode().mode() == ThemeMode::dark; }));

    // Ask the assistant (switched on in Settings): Ctrl+J puts the keys in its message field, Enter
    // sends, and Escape closes it and gives the keys back to the theme switch.
    QCoro::waitFor(window.context->providers().notifier(aiEnabledProvider).set(true));
    // Kept for the end of the test, where the same item must get the keys back. They have to be on
    // it before Ctrl+J, or that last check would prove nothing.
    QQuickItem *dark = window.shownItem(QStringLiteral("themeSegment_dark"));
    ASSERT_TRUE(dark && dark->hasActiveFocus());
    window.press(Qt::Key_J, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return auditName(focused(window)) == QLatin1String("composerField"); }, 10s))
        << "the keys are on " << auditName(focused(window)).toStdString();
    window.type(QStringLiteral("What is due today?"));
    window.press(Qt::Key_Return);
    // True once the log holds a POST to a session's messages, whatever the session's id:
    // /chat/sessions/abc/messages matches, while /chat/sessions/abc does not.
    const auto sent = [&] {
        const QList<LoggedRequest> requests = window.service.requestLog();
        return std::ranges::any_of(requests, [](const LoggedRequest &request) {
            return request.method == u"POST" && request.path.startsWith(u"/chat/sessions/") &&
                   request.path.endsWith(u"/messages");
        });
    };
    // A chat that has not started is not streaming and need not have an error either. Without
    // sent(), the wait could end before the message had left the window.
    EXPECT_TRUE(waitUntil([&] {
        const ChatState reply = window.context->providers().read(chatStreamProvider);
        return sent() && !reply.isStreaming && !reply.error;
    }, 10s));
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("assistantPanel")) == nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return dark->hasActiveFocus(); }))
        << "the keys are on " << auditName(focused(window)).toStdString();
}

} // namespace
} // namespace quellory
