// The main window used by keyboard alone, with a screen reader's view of it: each main screen is
// walked by Tab in its visual order with every control named, overlays keep the keys while open and
// hand them back to what opened them, and a whole first session runs without the mouse.
#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "app/shell/panel_layout_state.h"

#include <QAccessible>

#include <gtest/gtest.h>

#include <functional>

namespace quellory {
namespace {

using namespace testing;

// Ada signed in at 1280 wide with one task, "Buy milk" (t1), due today.
bool signedInWithATask(StandInWindow &window)
{
    // The task is seeded before boot, so it exists from the window's first load. Other tests here
    // seed after sign-in instead, when the row has to arrive in a window that is already running.
    window.seedTask(QStringLiteral("t1"), QStringLiteral("Buy milk"));
    // Sign-in is tried only after a boot that worked. The result comes back as a bool because
    // gtest's ASSERT macros need a void function; callers wrap the call in ASSERT_TRUE to stop
    // their test on false.
    if (!window.boot() || !window.signIn())
        return false;
    // The tests here use two widths: 1280 for the wide layout and 480 for the narrow one.
    window.context->window()->resize(1280, 800);
    return true;
}

// The id of Ada's stored task of that title; empty while there is none.
QString storedTaskId(StandInWindow &window, const char *title)
{
    // A scan in store order, so the first of two tasks with the same title wins. A record with no
    // title is read as empty text rather than throwing, while a matching record must have an id.
    for (const auto &task : window.service.entities().all(QStringLiteral("tasks"), window.adaId))
        if (task.value("title", std::string()) == title)
            return QString::fromStdString(task.at("id").get<std::string>());
    // Callers poll this inside waitUntil and take an empty id as "not stored yet", so a missing
    // task must not be an error here.
    return {};
}

// After the window narrowed: the keys on a control that still shows (a wide layout's control may be
// gone), moving on by Tab when it does not.
void keysOnAShownControl(StandInWindow &window)
{
    // The layout gets time to rearrange after the resize; measured at once, a control could still
    // be judged by its old place.
    QTest::qWait(400);
    // In scene coordinates, and a control must lie wholly inside it. At 480 wide, a control
    // spanning x 460 to 500 counts as not shown, so Tab moves on.
    const QRectF shown(0, 0, window.context->window()->width(), window.context->window()->height());
    for (int step = 0; step < 20; ++step) {
        // Three things must hold: some item has the keys, looking its name up among the shown
        // items gives that same item, and its box is inside the window. Comparing the items and
        // not just the names rules out a hidden control that shares its name with a visible one.
        QQuickItem *now = focused(window);
        if (now && window.shownItem(auditName(now)) == now &&
            shown.contains(now->mapRectToScene(QRectF(0, 0, now->width(), now->height()))))
            return;
        // After 20 presses the helper returns without failing, so it makes no promise to its
        // caller that a shown control was found.
        window.press(Qt::Key_Tab);
    }
}

// The visited names in `expected` that appear out of order, or are missing, in `visited`.
QStringList outOfOrder(const QStringList &visited, const QStringList &expected)
{
    // Keeps the position of the last name found in order. With visited a, b, c and expected a, c,
    // b: a is at 0, c at 2, then b at 1 is not past 2, so the result is b alone.
    QStringList wrong;
    qsizetype last = -1;
    for (const QString &name : expected) {
        // A missing name gives -1, which can never be greater than last, so absent and misplaced
        // names are caught by the same test. A name listed twice in expected is reported the
        // second time, since indexOf finds the same place again.
        const qsizetype at = visited.indexOf(name);
        if (at <= last)
            wrong << name;
        else
            last = at;
    }
    return wrong;
}

// ---- Overlays ---------------------------------------------------------------------------------

struct OverlayCase {
    // Shown by SCOPED_TRACE, so a failure inside the shared loop tells which case it belongs to.
    const char *what;
    // Passed to the router, and for the prepared cases also compared with the window's location,
    // so it must be written exactly as the location reads.
    const char *route;
    // Run before the opener is focused (opens quick add for its pickers).
    std::function<bool(StandInWindow &)> prepare;
    // The item that has the keys when the overlay opens and must have them again after Escape. For
    // quick find it is simply where the keys happen to be, as Ctrl+K is not an action of that
    // button.
    const char *opener;
    // Sent with the modifiers while the opener has the keys. The row menus are opened both by the
    // Menu key and by Shift+F10, spread over different rows.
    int key;
    Qt::KeyboardModifiers modifiers;
    // Up and Down move between its entries.
    bool arrows;
};

bool openQuickAddByKeys(StandInWindow &window)
{
    // Focus goes to the button and Space presses it, so quick add is opened as a keyboard user
    // would open it and has an opener to give the keys back to.
    if (!focusOn(window, QStringLiteral("headerAddTask")))
        return false;
    window.press(Qt::Key_Space);
    // The title alone is not enough: the picker cases go on to focus a chip, so this also waits
    // until the priority chip is shown and has stopped moving.
    return waitUntil([&] { return window.shownItem(QStringLiteral("composerTitle")) != nullptr; }) &&
           shownAndSettled(window, QStringLiteral("composerChip_priority"));
}

TEST(KeyboardAccessWindowTest, AnOverlayTakesTheKeysKeepsTabInsideAndEscapeGivesThemBackToItsOpener)
{
    // Cases run one after another in the same window, so each must leave no overlay open for the
    // next. A prepare function is given just where the opener is inside quick add and does not
    // exist on the page itself.
    const OverlayCase cases[] = {
        {"row menu", "/tasks/today", nullptr, "taskRow_t1", Qt::Key_Menu, Qt::NoModifier, true},
        {"priority picker", "/tasks/today", openQuickAddByKeys, "composerChip_priority", Qt::Key_Space,
         Qt::NoModifier, true},
        {"schedule picker", "/tasks/today", openQuickAddByKeys, "composerChip_schedule", Qt::Key_Space,
         Qt::NoModifier, false},
        {"confirm dialog", "/settings", nullptr, "signOutRow", Qt::Key_Space, Qt::NoModifier, false},
        {"quick find", "/tasks/today", nullptr, "headerAddTask", Qt::Key_K, Qt::ControlModifier, false},
        {"quick add", "/tasks/today", nullptr, "headerAddTask", Qt::Key_Space, Qt::NoModifier, false},
        {"filter row menu", "/tasks/today", nullptr, "sidebarFilterRow_f1", Qt::Key_Menu, Qt::NoModifier,
         true},
        {"tag row menu", "/tasks/today", nullptr, "sidebarTagRow_g1", Qt::Key_F10, Qt::ShiftModifier, true},
        {"area row menu", "/tasks/today", nullptr, "areaRow_a1", Qt::Key_Menu, Qt::NoModifier, true},
    };
    // Declared before the window, so it is destroyed after it and the screen reader stays on for
    // the window's whole life.
    ScreenReaderOn reader;
    StandInWindow window;
    // The ids here end up in the row names the cases look for: f1 in sidebarFilterRow_f1, and
    // below it g1 in sidebarTagRow_g1 and a1 in areaRow_a1. Changing an id means changing its case
    // too.
    window.service.entities().create(QStringLiteral("filters"), window.adaId,
                                     {{"id", "f1"},
                                      {"name", "Work"},
                                      {"color", "#E5484D"},
                                      {"is_default", false},
                                      {"criteria", {{"entity_types", {"task"}}}},
                                      {"sort_order", 0}});
    window.service.entities().create(
        QStringLiteral("tags"), window.adaId,
        {{"id", "g1"}, {"name", "Home"}, {"color", "#8064A2"}, {"sort_order", 0}, {"usage_count", 3}});
    window.service.entities().create(QStringLiteral("areas"), window.adaId,
                                     {{"id", "a1"}, {"name", "Garden"}, {"sort_order", 0}});
    ASSERT_TRUE(window.boot());
    window.context->window()->resize(1280, 800);
    ASSERT_TRUE(window.signIn());
    window.seedTask(QStringLiteral("t1"), QStringLiteral("Buy milk"));
    for (const OverlayCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts by going to its route, even where the previous case used the same one,
        // so no case depends on where the last one ended.
        window.context->router()->go(QString::fromLatin1(c.route));
        // A chip opener appears only with quick add, which is still closed here, so for those
        // cases reaching the route is enough. The other cases must show their opener now.
        ASSERT_TRUE(shownAndSettled(window, QString::fromLatin1(c.opener)) ||
                    (c.prepare && waitUntil([&] { return window.location() == QLatin1String(c.route); })));
        if (c.prepare)
            ASSERT_TRUE(c.prepare(window));
        // Usually 0, but 1 when prepare has opened quick add. Counting from here lets one check
        // serve both: a picker over quick add takes the count from 1 to 2, a plain menu from 0 to
        // 1.
        const int before = window.overlays().count();
        ASSERT_TRUE(focusOn(window, QString::fromLatin1(c.opener)));
        // The item itself is kept, not its name, so the later check demands that the keys return
        // to this very control and not to another one with the same name.
        QQuickItem *opener = focused(window);
        window.press(c.key, c.modifiers);
        ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == before + 1; }));
        QQuickItem *overlay = nullptr;
        // The overlay can be counted before it has taken the keys, so this is a second wait. The
        // top overlay is read again on each try, and the pointer left by the last one serves the
        // rest of the case.
        ASSERT_TRUE(waitUntil([&] {
            overlay = topOverlay(window);
            return overlay && isWithin(focused(window), overlay);
        })) << "the focus stayed on "
            << auditName(focused(window)).toStdString();
        // Names and positions are checked once the overlay has had time to finish opening, since
        // the reading order is judged from where things lie.
        QTest::qWait(300);
        EXPECT_EQ(unnamedControls(overlay), QStringList{});
        // An overlay without a barrier skips this check. Where there is one, having no accessible
        // interface is as good as having one whose role is not announced as a control.
        if (QQuickItem *barrier = StandInWindow::shownItem(overlay, QStringLiteral("overlayBarrier"))) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(barrier);
            EXPECT_FALSE(face && isAnnouncedControl(face->role())) << "the barrier is no control";
        }
        // Done before the Tab walk, while the keys are still where the overlay put them on
        // opening. The menu needs at least two entries, or Down would have nowhere to go and the
        // first check would fail.
        if (c.arrows) {
            QQuickItem *first = focused(window);
            window.press(Qt::Key_Down);
            EXPECT_NE(focused(window), first) << "Down moves to the next entry";
            EXPECT_TRUE(isWithin(focused(window), overlay));
            window.press(Qt::Key_Up);
            EXPECT_EQ(focused(window), first);
        }
        // The overlay is the root of this walk, so leftRoot tells whether Tab ever got out to the
        // page behind it. The last argument bounds the walk, which would otherwise have no end if
        // focus never came round.
        const TabWalk walk = walkTabs(window, overlay, 80);
        EXPECT_FALSE(walk.leftRoot) << visitedNames(walk).join(u' ').toStdString();
        EXPECT_TRUE(walk.unnamed.isEmpty()) << walk.unnamed.join(u", ").toStdString();
        // The list is joined before comparing, so an empty list equals the empty string and a
        // failure prints the names of the controls that were missed.
        EXPECT_EQ(missedStops(walk, overlay).join(u", "), QString())
            << visitedNames(walk).join(u' ').toStdString();
        EXPECT_EQ(readingOrderBreaks(walk, overlay).join(u", "), QString())
            << visitedNames(walk).join(u' ').toStdString();

        // Pressed from wherever the walk ended, so Escape has to work without the keys being put
        // back on the entry that had them first.
        window.press(Qt::Key_Escape);
        // The count must drop by exactly one: Escape in a picker closes the picker and leaves
        // quick add open beneath it.
        ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == before; }));
        EXPECT_TRUE(waitUntil([&] { return focused(window) == opener; }))
            << "the keys went to " << auditName(focused(window)).toStdString();
        if (c.prepare) { // the composer closes too
            // The keys are back on the chip by now, so this second Escape goes to quick add. The
            // next case relies on the count being 0 again.
            window.press(Qt::Key_Escape);
            ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));
        }
    }
}

// ---- Screens ----------------------------------------------------------------------------------

struct ScreenCase {
    // More than a label: it names the screenshots, and the text "sidebar" selects the sidebar's
    // own branches in the test below. Renaming that case changes what is tested.
    const char *what;
    // Empty for the sign-in case, which is already on screen after boot and is never sent to the
    // router.
    const char *route;
    // Shown once the screen has loaded; the walk starts there.
    const char *first;
    // Some of the controls Tab reaches, in the order it must reach them.
    QStringList order;
};

// Every control of the region is reached once, in reading order, and named; the named ones come in
// the order given.
void expectWholeWalk(const TabWalk &walk, QQuickItem *region, const QStringList &order)
{
    // The walk covers the whole window, while the missed stops and the reading order are judged
    // for the region alone. Stops outside the region are allowed; they just have to be named and
    // lead back to the start.
    const QStringList visited = visitedNames(walk);
    EXPECT_TRUE(walk.wrapped) << "Tab comes round to where it started: " << visited.join(u' ').toStdString();
    EXPECT_TRUE(walk.unnamed.isEmpty()) << walk.unnamed.join(u", ").toStdString();
    const QStringList missed = missedStops(walk, region);
    EXPECT_TRUE(missed.isEmpty()) << "not reached by Tab: " << missed.join(u", ").toStdString()
                                  << "; it reached " << visited.join(u' ').toStdString();
    const QStringList breaks = readingOrderBreaks(walk, region);
    EXPECT_TRUE(breaks.isEmpty()) << "against the reading order: " << breaks.join(u", ").toStdString() << "; "
                                  << visited.join(u' ').toStdString();
    // The order is a selection, so extra stops between the listed names are fine. What fails is a
    // listed name that Tab never reached or reached too early.
    EXPECT_EQ(outOfOrder(visited, order), QStringList{}) << visited.join(u' ').toStdString();
}

// An ASSERT that fails in here ends this function and not the test that called it, so a screen
// whose first control cannot be focused loses its walk while the later checks still run.
void walkScreen(StandInWindow &window, const ScreenCase &c, QQuickItem *page)
{
    EXPECT_EQ(unnamedControls(page), QStringList{});
    ASSERT_TRUE(focusOn(window, QString::fromLatin1(c.first)));
    // Rooted at the window's content and not at the page, because Tab passes through everything in
    // the window before it comes round. The higher bound of 200 leaves room for that.
    expectWholeWalk(walkTabs(window, window.context->window()->contentItem(), 200), page, c.order);
}

TEST(KeyboardAccessWindowTest, TabWalksEachMainScreenInItsVisualOrderWithEveryControlNamed)
{
    const auto names = [](std::initializer_list<const char *> list) {
        QStringList out;
        for (const char *name : list)
            out << QString::fromLatin1(name);
        return out;
    };
    // Each order list must be non-empty and start with the case's first control, because the
    // scrolling check reads its front and back. The sidebar's list ends with headerAddTask, which
    // also starts today's list, so it checks that Tab goes on from the sidebar into the page.
    const ScreenCase cases[] = {
        {"sidebar", "/tasks/today", "collapseButton",
         names({"collapseButton", "searchEntry", "navRow_inbox", "navRow_today", "sectionHeading_Views",
                "navRow_calendar", "sectionHeading_Filters", "footerButton_account", "syncButton",
                "footerButton_settings", "headerAddTask"})},
        {"today", "/tasks/today", "headerAddTask",
         names({"headerAddTask", "todayNoteCardButton", "taskRow_t1", "completionCheck"})},
        {"task page", "/tasks/t1", "taskPageBack",
         names({"taskPageBack", "taskPageFavorite", "taskPageViewConnections", "taskPageMore",
                "taskPageCompletion", "taskTitleField", "blockText", "addSubtask", "taskProperty_location",
                "taskProperty_schedule", "taskProperty_deadline", "taskProperty_priority",
                "taskProperty_tags"})},
        {"note page", "/notes/n1", "notePageBack",
         names({"notePageBack", "notePagePin", "notePageFavorite", "notePageMenu", "noteTitleField"})},
        {"notes list", "/notes", "notesTab",
         names({"notesTab", "journalTab", "notesSearchInput", "notesSortButton", "notesChip_all"})},
        {"settings", "/settings", "passwordRow",
         names({"passwordRow", "signOutRow", "keyboardShortcutsRow", "dailyNoteSwitch", "trayIconSwitch",
                "deleteAccountRow", "trashRow", "replayWelcomeRow"})},
        {"calendar", "/calendar", "calendarPrevious", names({"calendarPrevious", "calendarNext"})},
        {"habits", "/habits", "addHabitRow", names({"addHabitRow"})},
        {"goals", "/goals", "goalsViewMode",
         names({"goalsViewMode", "goalsSort", "goalsShowCompleted", "addGoalTile"})},
        {"people", "/people", "peopleAddPerson", names({"peopleAddPerson"})},
    };
    ScreenReaderOn reader;
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    window.context->window()->resize(1280, 800);

    // Sign-in: the fields, the show/hide glyph and the links; the password field has a spoken name.
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("emailFieldInput")));
    EXPECT_TRUE(waitUntil([&] {
        return focused(window) == window.shownItem(QStringLiteral("emailFieldInput"));
    })) << "the page opens with the keys in its first field";
    {
        const ScreenCase signIn{"sign-in", "", "emailFieldInput",
                                names({"emailFieldInput", "passwordFieldInput", "showHideButton",
                                       "forgotPasswordButton", "signInButton", "createAccountLink"})};
        SCOPED_TRACE(signIn.what);
        walkScreen(window, signIn, window.shownItem(QStringLiteral("loginPage")));
        // The password field is asked for its role and name directly, because the walk can only
        // tell that a control has some name, not that it is the right one.
        QAccessibleInterface *password =
            QAccessible::queryAccessibleInterface(window.shownItem(QStringLiteral("passwordFieldInput")));
        ASSERT_TRUE(password);
        EXPECT_EQ(password->role(), QAccessible::EditableText);
        EXPECT_EQ(password->text(QAccessible::Name), QStringLiteral("Password"));
        for (const char *button :
             {"signInButton", "forgotPasswordButton", "createAccountLink", "showHideButton"})
            EXPECT_TRUE(focusMarkShows(window, window.shownItem(QString::fromLatin1(button)))) << button;
        // Checking the marks moved the keys about, so they are put on the sign-in button again to
        // give the screenshots a known focus.
        focusOn(window, QStringLiteral("signInButton"));
        saveThemeShots(window, QStringLiteral("keyboard-sign-in"), 1280);
        window.context->window()->resize(480, 800);
        // Narrowing may have taken the focused control away or pushed it off the window, and the
        // screenshot is meant to show the keys on something visible.
        keysOnAShownControl(window);
        saveThemeShots(window, QStringLiteral("keyboard-sign-in"), 480);
        // The wide layout is restored because sign-in and the screen cases that follow count on
        // it.
        window.context->window()->resize(1280, 800);
    }

    ASSERT_TRUE(window.signIn());
    // Together with the note below, this gives the routes /tasks/t1 and /notes/n1 something to
    // open; the ids must match the cases.
    window.seedTask(QStringLiteral("t1"), QStringLiteral("Buy milk"));
    // The content is JSON kept as text inside the record, hence the raw string: one page holding
    // one paragraph that reads "Pack".
    window.service.entities().create(
        QStringLiteral("notes"), window.adaId,
        {{"id", "n1"},
         {"title", "Trip plan"},
         {"content_delta",
          R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Pack"}]}}]}})"}});
    for (const ScreenCase &c : cases) {
        SCOPED_TRACE(c.what);
        window.context->router()->go(QString::fromLatin1(c.route));
        // The location is awaited before the first control, so a control left over from the
        // previous screen cannot pass for the new one where the routes differ.
        ASSERT_TRUE(waitUntil([&] { return window.location() == QLatin1String(c.route); }));
        ASSERT_TRUE(shownAndSettled(window, QString::fromLatin1(c.first)));
        // Looked up after the screen has settled and once per case, since each route may show a
        // different page item.
        QQuickItem *page = currentPage(window);
        ASSERT_TRUE(page);
        // The sidebar case is left out because its walk is about the sidebar, which is not part of
        // the page that opens.
        if (QString::fromLatin1(c.what) != QLatin1String("sidebar"))
            EXPECT_TRUE(isWithin(focused(window), page))
                << "the page takes the keys when it opens; they are on "
                << auditName(focused(window)).toStdString();
        // The sidebar is judged against its own item; checked against the page, its rows would be
        // outside the region and none of them would be missed.
        walkScreen(window, c,
                   QString::fromLatin1(c.what) == QLatin1String("sidebar")
                       ? window.shownItem(QStringLiteral("sidebar"))
                       : page);
        // A control far down a scrolling page is scrolled into view when Tab reaches it.
        if (const QString last = c.order.back(); !last.isEmpty()) {
            // The keys return to the first control so that Tab itself has to bring the last one
            // into view. On settings that means walking from passwordRow down to replayWelcomeRow.
            ASSERT_TRUE(focusOn(window, c.order.front()));
            // Stops at the first control with that name, which matters for names that repeat, such
            // as completionCheck. The bound keeps a name that never comes up from looping forever.
            for (int step = 0; step < 160 && auditName(focused(window)) != last; ++step)
                window.press(Qt::Key_Tab);
            QQuickItem *reached = focused(window);
            // Mapped to the scene, the box shows where the control really is after scrolling. In
            // an 800 high window a bottom at 812 fails as not scrolled far enough, and a top at -5
            // fails as scrolled too far.
            const QRectF box = reached->mapRectToScene(QRectF(0, 0, reached->width(), reached->height()));
            EXPECT_LE(box.bottom(), window.context->window()->height())
                << last.toStdString() << " is below the window";
            EXPECT_GE(box.top(), 0) << last.toStdString();
        }
        EXPECT_TRUE(focusMarkShows(window, window.shownItem(QString::fromLatin1(c.first)))) << c.first;
        // The case "task page" gives "keyboard-task-page". The same name serves both widths, and
        // the width is passed separately.
        const QString shot = QStringLiteral("keyboard-") + QString::fromLatin1(c.what).replace(u' ', u'-');
        saveThemeShots(window, shot, 1280);
        // The narrow window: the sidebar is a drawer there, opened by the page header's Menu.
        if (QString::fromLatin1(c.what) == QLatin1String("sidebar")) {
            window.context->window()->resize(480, 800);
            ASSERT_TRUE(shownAndSettled(window, QStringLiteral("headerMenuButton")));
            ASSERT_TRUE(focusOn(window, QStringLiteral("headerMenuButton")));
            window.press(Qt::Key_Space);
            // Found as a plain QObject because its state is read through the "opened" property;
            // the same object is then cast to an item to serve as the root of the walk.
            QObject *drawer = window.context->window()->findChild<QObject *>(QStringLiteral("drawer"));
            ASSERT_TRUE(drawer);
            ASSERT_TRUE(waitUntil([&] { return drawer->property("opened").toBool(); }));
            QQuickItem *drawerItem = qobject_cast<QQuickItem *>(drawer);
            EXPECT_TRUE(waitUntil([&] { return isWithin(focused(window), drawerItem); }))
                << "the drawer takes the keys; they are on " << auditName(focused(window)).toStdString();
            // An open drawer has to hold the keys like an overlay does, so the walk is checked for
            // leaving it and not for coming round through the window.
            const TabWalk inDrawer = walkTabs(window, drawerItem, 80);
            EXPECT_FALSE(inDrawer.leftRoot) << visitedNames(inDrawer).join(u' ').toStdString();
            EXPECT_TRUE(inDrawer.unnamed.isEmpty()) << inDrawer.unnamed.join(u", ").toStdString();
            // Its last row, below the fold, scrolls into view when Tab reaches it.
            ASSERT_TRUE(tabTo(window, QStringLiteral("navRow_settings"), true, 60));
            EXPECT_LE(focused(window)
                          ->mapRectToScene(QRectF(0, 0, focused(window)->width(), focused(window)->height()))
                          .bottom(),
                      window.context->window()->height());
            // The drawer is still open here, so the narrow screenshot shows the sidebar inside it.
            // Escape follows only after the shot.
            keysOnAShownControl(window);
            saveThemeShots(window, shot, 480);
            window.press(Qt::Key_Escape);
            EXPECT_TRUE(waitUntil([&] { return !drawer->property("opened").toBool(); }));
            EXPECT_TRUE(waitUntil([&] {
                return auditName(focused(window)) == QLatin1String("headerMenuButton");
            })) << "the keys go back to Menu; they are on "
                << auditName(focused(window)).toStdString();
            // Back to the wide layout, with time to settle, because the next case looks for
            // controls of that layout.
            window.context->window()->resize(1280, 800);
            QTest::qWait(300);
        } else {
            window.context->window()->resize(480, 800);
            keysOnAShownControl(window);
            saveThemeShots(window, shot, 480);
            window.context->window()->resize(1280, 800);
            QTest::qWait(300);
        }
    }
}

// A row that arrives after the list was drawn takes its place in the Tab order where it shows, not
// after the rows made before it.
TEST(KeyboardAccessWindowTest, ARowThatArrivesLaterIsTabbedWhereItShows)
{
    ScreenReaderOn reader;
    StandInWindow window;
    ASSERT_TRUE(signedInWithATask(window));
    // The first row must be on screen before the second task is made; otherwise both rows could be
    // drawn together and nothing would have arrived late.
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("taskRow_t1")));
    // A task added from quick add while the list shows.
    ASSERT_TRUE(openQuickAddByKeys(window));
    window.type(QStringLiteral("Call mum"));
    ASSERT_TRUE(tabTo(window, QStringLiteral("composerSubmit")));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));
    QString added;
    // Being stored and being shown are separate steps, so both are awaited. The id is filled in by
    // the lambda, because the new row's name is built from it.
    ASSERT_TRUE(waitUntil([&] {
        added = storedTaskId(window, "Call mum");
        return !added.isEmpty() && window.shownItem(QStringLiteral("taskRow_") + added);
    }));
    QTest::qWait(500);
    // Gives a row's top edge in scene coordinates. The row must be shown, which the waits above
    // have made sure of for both.
    const auto top = [&](const QString &name) {
        return window.shownItem(name)->mapToScene(QPointF(0, 0)).y();
    };
    // The test does not assume how the list sorts. If the new row is at y 300 and t1 at y 240, the
    // expected order is t1 and then the new one; the other way round, it is swapped.
    const bool addedFirst = top(QStringLiteral("taskRow_") + added) < top(QStringLiteral("taskRow_t1"));
    const QStringList rows{QStringLiteral("taskRow_") + (addedFirst ? added : QStringLiteral("t1")),
                           QStringLiteral("taskRow_") + (addedFirst ? QStringLiteral("t1") : added)};
    QQuickItem *page = currentPage(window);
    ASSERT_TRUE(focusOn(window, QStringLiteral("headerAddTask")));
    expectWholeWalk(walkTabs(window, window.context->window()->contentItem(), 200), page,
                    QStringList{QStringLiteral("headerAddTask")} + rows);
}

TEST(KeyboardAccessWindowTest, TheSidePanelIsWalkedInItsOrderWithEveryControlNamed)
{
    ScreenReaderOn reader;
    StandInWindow window;
    ASSERT_TRUE(signedInWithATask(window));
    // This flips the sidebar's state, so its effect depends on how the window starts. The wait
    // that follows is what ensures the detail panel is docked before a row is clicked.
    window.context->shell()->panels()->toggleSidebarCollapsed();
    ASSERT_TRUE(waitUntil([&] { return window.context->shell()->panels()->detailDocked(); }));
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("taskRow_t1")));
    window.click(window.shownItem(QStringLiteral("taskRow_t1")));
    QQuickItem *panel = nullptr;
    // The frame can show before its contents, so the wait also asks for the description and the
    // add-subtask row, which the walk below must reach.
    ASSERT_TRUE(waitUntil([&] {
        panel = window.shownItem(QStringLiteral("detailPanelFrame"));
        return panel && StandInWindow::shownItem(panel, QStringLiteral("blockText")) &&
               StandInWindow::shownItem(panel, QStringLiteral("inlineAddCollapsed"));
    }));
    QTest::qWait(400); // the description grows into place
    EXPECT_EQ(unnamedControls(panel), QStringList{});
    // Searched for inside the panel, so a control of the same name elsewhere in the window cannot
    // be picked up.
    QQuickItem *back = StandInWindow::shownItem(panel, QStringLiteral("detailPanelBack"));
    ASSERT_TRUE(back);
    // The Tab reason makes the focus arrive as if by the Tab key, which is what controls that mark
    // only keyboard focus look at.
    back->forceActiveFocus(Qt::TabFocusReason);
    const TabWalk walk = walkTabs(window, window.context->window()->contentItem(), 200);
    expectWholeWalk(walk, panel,
                    QStringList{QStringLiteral("detailPanelBack"), QStringLiteral("detailPanelCollapse"),
                                QStringLiteral("panelTaskCompletion"), QStringLiteral("taskTitleField"),
                                QStringLiteral("blockText"), QStringLiteral("panelTaskFavorite"),
                                QStringLiteral("panelTaskMore"), QStringLiteral("taskProperty_schedule"),
                                QStringLiteral("inlineAddCollapsed")});

    // The description is editable text with its content; Tab goes on from it instead of typing.
    QQuickItem *block = StandInWindow::shownItem(panel, QStringLiteral("blockText"));
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(block);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->role(), QAccessible::EditableText);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Description"));
    block->forceActiveFocus(Qt::TabFocusReason);
    window.type(QStringLiteral("Semi-skimmed"));
    window.press(Qt::Key_Tab);
    EXPECT_EQ(auditName(focused(window)), QStringLiteral("panelTaskFavorite"));
    // An exact comparison, so a tab character typed into the text would fail here even if the keys
    // had moved on.
    EXPECT_EQ(block->property("text").toString(), QStringLiteral("Semi-skimmed"));
    EXPECT_TRUE(
        focusMarkShows(window, StandInWindow::shownItem(panel, QStringLiteral("inlineAddCollapsed"))));
    saveThemeShots(window, QStringLiteral("keyboard-task-panel"), 1280);

    // A screen reader's press on a button does what a click does.
    QQuickItem *favorite = StandInWindow::shownItem(panel, QStringLiteral("panelTaskFavorite"));
    // The label is compared with its own earlier value, so the test needs no knowledge of the
    // wording, just that pressing changes it.
    const QString unstarred = favorite->property("label").toString();
    QAccessibleInterface *star = QAccessible::queryAccessibleInterface(favorite);
    ASSERT_TRUE(star && star->actionInterface());
    // The press goes through the accessibility interface with no key or mouse event, so it fails
    // if the button handles only those.
    star->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(waitUntil([&] { return favorite->property("label").toString() != unstarred; }))
        << unstarred.toStdString();

    // "Add subtask" opens its field by keyboard and adds one per Enter.
    StandInWindow::shownItem(panel, QStringLiteral("inlineAddCollapsed"))
        ->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return auditName(focused(window)) == QLatin1String("inlineAddInput"); }));
    window.type(QStringLiteral("Check the date"));
    window.press(Qt::Key_Return);
    // Looked up in the stored tasks and not on screen, so the subtask must really have been saved
    // under the typed title.
    EXPECT_TRUE(waitUntil([&] { return !storedTaskId(window, "Check the date").isEmpty(); }));
}

TEST(KeyboardAccessWindowTest, QuickFindRowsAreNamedControlsTheArrowsMoveAndEnterOpens)
{
    ScreenReaderOn reader;
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1280, 800);
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("headerAddTask")));
    window.press(Qt::Key_K, Qt::ControlModifier);
    // Row 3 is awaited because the test later goes through rows 0 to 3 by name; starting with
    // fewer rows would miss some.
    ASSERT_TRUE(waitUntil([&] {
        return auditName(focused(window)) == QLatin1String("quickFindField") &&
               window.shownItem(QStringLiteral("quickFindRow3")) != nullptr;
    }));
    // Asks afresh at each call, so it reads the row that is there now. A row without an accessible
    // interface gives an empty name, which matches none of the expected ones.
    const auto rowName = [&](int row) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(
            window.shownItem(QStringLiteral("quickFindRow") + QString::number(row)));
        return face ? face->text(QAccessible::Name) : QString();
    };
    EXPECT_TRUE(rowName(1).startsWith(QLatin1String("Create note"))) << rowName(1).toStdString();
    EXPECT_EQ(unnamedControls(topOverlay(window)), QStringList{});

    // The arrows in the field move the selection; Tab takes the keys to the selected row, the list's
    // one stop.
    window.press(Qt::Key_Down);
    EXPECT_EQ(auditName(focused(window)), QStringLiteral("quickFindField"));
    ASSERT_TRUE(tabTo(window, QStringLiteral("quickFindRow1"), true, 12));
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(focused(window));
    ASSERT_TRUE(face);
    EXPECT_EQ(face->role(), QAccessible::Button);
    EXPECT_TRUE(focusMarkShows(window, focused(window)));

    // On a row the arrows move the keys with the selection.
    window.press(Qt::Key_Down);
    EXPECT_TRUE(waitUntil([&] { return auditName(focused(window)) == QLatin1String("quickFindRow2"); }))
        << auditName(focused(window)).toStdString();
    window.press(Qt::Key_Up);
    EXPECT_TRUE(waitUntil([&] { return auditName(focused(window)) == QLatin1String("quickFindRow1"); }))
        << auditName(focused(window)).toStdString();
    saveThemeShots(window, QStringLiteral("keyboard-quick-find"), 1280);
    window.context->window()->resize(480, 800);
    keysOnAShownControl(window);
    saveThemeShots(window, QStringLiteral("keyboard-quick-find"), 480);
    window.context->window()->resize(1280, 800);

    // A letter typed on a row goes back into the field.
    ASSERT_TRUE(
        waitUntil([&] { return auditName(focused(window)).startsWith(QLatin1String("quickFindRow")); }));
    // The letter must end up in the field exactly once: comparing the whole text with "o" catches
    // both a lost key and a doubled one.
    window.type(QStringLiteral("o"));
    EXPECT_EQ(auditName(focused(window)), QStringLiteral("quickFindField"));
    EXPECT_EQ(focused(window)->property("text").toString(), QStringLiteral("o"));
    window.press(Qt::Key_Escape); // empties the field
    // With the text gone, the fourth row is back, which shows that the starting list has returned
    // and quick find is still open.
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("quickFindRow3")) != nullptr; }));

    // Enter on the focused "Open settings" row opens it.
    QQuickItem *settings = nullptr;
    // The settings row is found by its name, so the test does not depend on which of the four
    // places it has.
    for (int row = 0; row < 4; ++row)
        if (rowName(row).startsWith(QLatin1String("Open settings")))
            settings = window.shownItem(QStringLiteral("quickFindRow") + QString::number(row));
    ASSERT_TRUE(settings);
    ASSERT_TRUE(tabTo(window, QStringLiteral("quickFindRow0"), true, 12));
    // The row is looked up again after every press, because moving the selection may replace the
    // row items and leave the old pointer naming nothing on screen. Four presses are enough to
    // pass all four rows.
    for (int step = 0; step < 4 && focused(window) != settings; ++step) {
        window.press(Qt::Key_Down);
        QTest::qWait(50);
        settings = nullptr;
        for (int row = 0; row < 4; ++row)
            if (rowName(row).startsWith(QLatin1String("Open settings")))
                settings = window.shownItem(QStringLiteral("quickFindRow") + QString::number(row));
    }
    // The loop can also end by running out of presses, so this makes sure that Enter goes to the
    // settings row.
    ASSERT_EQ(focused(window), settings);
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return window.location() == QLatin1String("/settings"); }));
    EXPECT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));
}

// Ada signed in with "Buy milk", quick find opened by Ctrl+K on "milk", its first result and its
// chips shown.
bool quickFindOnMilk(StandInWindow &window)
{
    if (!signedInWithATask(window) || !shownAndSettled(window, QStringLiteral("headerAddTask")))
        return false;
    window.press(Qt::Key_K, Qt::ControlModifier);
    if (!waitUntil([&] { return auditName(focused(window)) == QLatin1String("quickFindField"); }))
        return false;
    window.type(QStringLiteral("milk"));
    // Waits for the result and the kind chip together, since the Tab order tested below contains
    // both and would be shorter if either were still missing.
    return waitUntil([&] {
        return window.shownItem(QStringLiteral("quickFindRow0")) &&
               window.shownItem(QStringLiteral("quickFindChip_kind:task"));
    });
}

// With results shown, Tab from the field walks the filter chips, then the selected result, then
// back to the field: the results are reached from the keyboard.
TEST(KeyboardAccessWindowTest, QuickFindsTabWalksTheChipsTheSelectedResultAndBackToTheField)
{
    StandInWindow window;
    ASSERT_TRUE(quickFindOnMilk(window));
    // Six presses are recorded and five compared; the sixth only adds to the failure message. From
    // the field the stops are three chips, the selected row, then the field again.
    QStringList visited;
    for (int step = 0; step < 6; ++step) {
        window.press(Qt::Key_Tab);
        QTest::qWait(30);
        visited << auditName(focused(window));
    }
    EXPECT_EQ(visited.mid(0, 5),
              (QStringList{QStringLiteral("quickFindChip_completed"), QStringLiteral("quickFindChip_archived"),
                           QStringLiteral("quickFindChip_kind:task"), QStringLiteral("quickFindRow0"),
                           QStringLiteral("quickFindField")}))
        << visited.join(u' ').toStdString();
    // The sixth press went one stop past the field, so the keys are on a chip again. tabTo walks
    // on to the result, and Enter must then close quick find.
    ASSERT_TRUE(tabTo(window, QStringLiteral("quickFindRow0"), true, 8));
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));
}

// A filter chip is pressed from the keyboard as a check: Space turns "Include completed" on and
// off again, the keys stay on the chip, and its ring shows while it has them.
TEST(KeyboardAccessWindowTest, QuickFindsFilterChipsToggleWithSpaceAndKeepTheKeys)
{
    StandInWindow window;
    ASSERT_TRUE(quickFindOnMilk(window));
    ASSERT_TRUE(tabTo(window, QStringLiteral("quickFindChip_completed"), true, 8));
    QQuickItem *chip = window.shownItem(QStringLiteral("quickFindChip_completed"));
    EXPECT_TRUE(focusMarkShows(window, chip));
    EXPECT_FALSE(chip->property("selected").toBool());
    // The chip starts unselected, as checked just above, so the first Space must turn it on and
    // the second turn it off.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        window.press(Qt::Key_Space);
        // The chip is fetched again on each try, because filtering may redraw the chips. The focus
        // check below therefore compares names and not items.
        EXPECT_TRUE(waitUntil([&] {
            chip = window.shownItem(QStringLiteral("quickFindChip_completed"));
            return chip && chip->property("selected").toBool() == on;
        }));
        EXPECT_EQ(auditName(focused(window)), QStringLiteral("quickFindChip_completed"));
    }
}

// ---- Controls ---------------------------------------------------------------------------------

TEST(KeyboardAccessWindowTest, ACompletionCheckIsACheckBoxWhoseStateFollowsTheTask)
{
    ScreenReaderOn reader;
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.seedTask(QStringLiteral("t1"), QStringLiteral("Buy milk"));
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("taskRow_t1")));
    // Searched for inside the row, because the name completionCheck carries no task id and can
    // belong to any row's check.
    QQuickItem *check = StandInWindow::shownItem(window.shownItem(QStringLiteral("taskRow_t1")),
                                                 QStringLiteral("completionCheck"));
    ASSERT_TRUE(check);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(check);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->role(), QAccessible::CheckBox);
    EXPECT_TRUE(face->state().checkable);
    EXPECT_FALSE(face->state().checked);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Complete: Buy milk"));
    // The Space below is meant for this check, and nothing else here gives it the keys, so the
    // test relies on this call leaving them there.
    EXPECT_TRUE(focusMarkShows(window, check));

    window.press(Qt::Key_Space);
    ASSERT_TRUE(
        waitUntil([&] { return !window.storedTaskText(QStringLiteral("t1"), "completed_at").isEmpty(); }));

    // Among the completed tasks the same check reads as checked, and names what a press would do.
    window.context->router()->go(QStringLiteral("/tasks/completed"));
    // Declared outside the lambda so that the interface found by the last try can be asked for its
    // name afterwards. The row is looked up anew because it now belongs to another list.
    QAccessibleInterface *done = nullptr;
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *row = window.shownItem(QStringLiteral("taskRow_t1"));
        QQuickItem *now = row ? StandInWindow::shownItem(row, QStringLiteral("completionCheck")) : nullptr;
        done = now ? QAccessible::queryAccessibleInterface(now) : nullptr;
        return done && done->state().checked;
    }));
    // The wait above does not stop the test when it fails, so the pointer may still be null here.
    if (done)
        EXPECT_EQ(done->text(QAccessible::Name), QStringLiteral("Mark as not completed: Buy milk"));
}

// ---- Keyboard alone ---------------------------------------------------------------------------

TEST(KeyboardAccessWindowTest, AFirstSessionRunsByKeyboardAlone)
{
    StandInWindow window;
    // Must come before sign-in: an empty preferences document is what brings up the welcome page,
    // where the other tests go straight to the tasks.
    window.service.preferences().setDocument(window.adaId, Json::object()); // never onboarded
    ASSERT_TRUE(window.boot());
    window.context->window()->resize(1280, 800);

    // Sign in: the e-mail field has the keys, Tab goes on to the password, Enter submits.
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("emailFieldInput")));
    ASSERT_TRUE(waitUntil([&] { return auditName(focused(window)) == QLatin1String("emailFieldInput"); }));
    window.type(kAdaEmail);
    window.press(Qt::Key_Tab);
    // An ASSERT and not an EXPECT, because a password typed into the wrong field would make
    // everything after it fail for a misleading reason.
    ASSERT_EQ(auditName(focused(window)), QStringLiteral("passwordFieldInput"));
    window.type(kAdaPassword);
    window.press(Qt::Key_Return);

    // The welcome opens with the keys on its first card; Tab reaches "Add a task", Enter chooses it.
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("startCard-task")));
    EXPECT_TRUE(
        waitUntil([&] { return auditName(focused(window)).startsWith(QLatin1String("startCard-")); }));
    {
        SCOPED_TRACE("welcome");
        QQuickItem *welcome = window.shownItem(QStringLiteral("welcomePage"));
        ASSERT_TRUE(welcome);
        EXPECT_EQ(unnamedControls(welcome), QStringList{});
        // Begins at the start card that already has the keys and must come round to it. The two
        // listed buttons have their order checked by name; the cards are covered by the
        // missed-stop and reading-order checks.
        expectWholeWalk(walkTabs(window, window.context->window()->contentItem(), 80), welcome,
                        QStringList{QStringLiteral("lookAroundButton"), QStringLiteral("helpCenterButton")});
    }
    ASSERT_TRUE(tabTo(window, QStringLiteral("startCard-task")));
    saveThemeShots(window, QStringLiteral("keyboard-welcome"), 1280);
    window.context->window()->resize(480, 800);
    keysOnAShownControl(window);
    saveThemeShots(window, QStringLiteral("keyboard-welcome"), 480);
    window.context->window()->resize(1280, 800);
    // Narrowing may have moved the keys to another control, so the card is reached again before
    // Enter chooses it.
    ASSERT_TRUE(tabTo(window, QStringLiteral("startCard-task")));
    window.press(Qt::Key_Return);

    // Quick add: the title, then today as its date and high priority from their pickers.
    ASSERT_TRUE(
        waitUntil([&] { return auditName(focused(window)) == QLatin1String("composerTextEdit"); }, 10s));
    window.type(QStringLiteral("Water plants"));
    ASSERT_TRUE(tabTo(window, QStringLiteral("composerChip_priority")));
    saveThemeShots(window, QStringLiteral("keyboard-quick-add"), 1280);
    window.context->window()->resize(480, 800);
    keysOnAShownControl(window);
    saveThemeShots(window, QStringLiteral("keyboard-quick-add"), 480);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);
    ASSERT_TRUE(tabTo(window, QStringLiteral("composerChip_priority")));
    window.press(Qt::Key_Space);
    ASSERT_TRUE(
        waitUntil([&] { return auditName(focused(window)).startsWith(QLatin1String("choiceMenuRow_")); }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("choiceMenuRow_high"), true, 10));
    window.press(Qt::Key_Return);
    // The picker must have handed the keys back first, since the next tabTo starts from whatever
    // control has them.
    ASSERT_TRUE(
        waitUntil([&] { return auditName(focused(window)) == QLatin1String("composerChip_priority"); }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("composerChip_schedule"), false));
    window.press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("quickDay_today")) != nullptr; }));
    ASSERT_TRUE(tabTo(window, QStringLiteral("quickDay_today"), true, 20));
    window.press(Qt::Key_Space);
    // The picker draws its days anew; the keys stay on the chosen one.
    EXPECT_TRUE(waitUntil([&] { return auditName(focused(window)) == QLatin1String("quickDay_today"); }))
        << "the keys went to " << auditName(focused(window)).toStdString();
    window.press(Qt::Key_Escape); // the picker keeps what was picked
    // One overlay is left, which is quick add: Escape closed the picker alone.
    ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == 1; }));
    ASSERT_TRUE(waitUntil([&] {
        return auditName(focused(window)) == QLatin1String("composerChip_schedule");
    })) << "the keys go back to the chip; they are on "
        << auditName(focused(window)).toStdString();
    ASSERT_TRUE(tabTo(window, QStringLiteral("composerSubmit")));
    window.press(Qt::Key_Return);
    QString taskId;
    // The id is assigned inside the condition, so the try that ends the wait also leaves it filled
    // in for the checks below.
    ASSERT_TRUE(waitUntil([&] { return !(taskId = storedTaskId(window, "Water plants")).isEmpty(); }));
    const auto created = window.storedTask(taskId);
    // Guards the dereferences that follow; without it a task that cannot be read back would crash
    // the test instead of failing it.
    ASSERT_TRUE(created);
    EXPECT_EQ(created->value("priority", std::string()), "high");
    // Only the start is compared, so the stored value may carry a time after the day.
    EXPECT_TRUE(QString::fromStdString(created->value("due_date", std::string()))
                    .startsWith(QDate::currentDate().toString(Qt::ISODate)));

    // Complete it from Today: Tab to its check, Space.
    ASSERT_TRUE(waitUntil([&] {
        return window.overlays().count() == 0 && window.location() == QLatin1String("/tasks/today");
    }));
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("taskRow_") + taskId));
    ASSERT_TRUE(tabTo(window, QStringLiteral("taskRow_") + taskId));
    // One Tab from the row must reach its own check, so the check comes directly after the row in
    // the Tab order.
    window.press(Qt::Key_Tab);
    ASSERT_EQ(auditName(focused(window)), QStringLiteral("completionCheck"));
    window.press(Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return !window.storedTaskText(taskId, "completed_at").isEmpty(); }));

    // A new note has the caret in its title; type into it.
    window.press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(
        waitUntil([&] { return auditName(focused(window)) == QLatin1String("noteTitleField"); }, 10s));
    // Typed with no click and no Tab first, so the text arrives only if the new note really put
    // the caret in its title.
    window.type(QStringLiteral("Seeds"));
    EXPECT_EQ(window.shownItem(QStringLiteral("noteTitleField"))->property("text").toString(),
              QStringLiteral("Seeds"));

    // Settings by its shortcut; Tab to the daily-note switch, Space flips it.
    window.press(Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return window.location() == QLatin1String("/settings"); }));
    ASSERT_TRUE(shownAndSettled(window, QStringLiteral("dailyNoteSwitch")));
    QQuickItem *daily = window.shownItem(QStringLiteral("dailyNoteSwitch"));
    // The switch's state is in the value of its model object. The starting value is remembered, so
    // the test holds whichever way the switch is set at first.
    const bool before = daily->property("model").value<QObject *>()->property("value").toBool();
    ASSERT_TRUE(tabTo(window, QStringLiteral("dailyNoteSwitch")));
    window.press(Qt::Key_Space);
    // The switch is looked up again on each try, so the check still holds if the row is redrawn
    // after the change.
    EXPECT_TRUE(waitUntil([&] {
        return window.shownItem(QStringLiteral("dailyNoteSwitch"))
                   ->property("model")
                   .value<QObject *>()
                   ->property("value")
                   .toBool() != before;
    }));
}

} // namespace
} // namespace quellory
