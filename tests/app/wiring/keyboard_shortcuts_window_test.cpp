// The window-wide keys as a user presses them over the stand-in service: the Ctrl table, the plain
// keys outside text fields, and the shortcuts sheet from its key and from the settings page.

#include "tests/app/wiring/new_note_fixture.h"
#include "tests/app/wiring/note_window.h"
#include "tests/app/wiring/stand_in_window.h"

#include "app/app_shortcuts.h"
#include "app/desktop/hotkeys/hotkey_preset.h"
#include "app/palette/shortcuts_sheet.h"
#include "platform/editor/view/block_editor_view.h"
#include "platform/router/router.h"
#include "ui/toast/toast_controller.h"

#include <QDir>

#include <algorithm>
#include <map>

namespace quellory::testing {
namespace {

// Calls matchAppShortcut directly, without a window, so a failure here points at the table itself
// and not at focus or routing. The window tests further down press several of the same keys
// through the running app.
TEST(AppShortcutTableTest, CtrlCombinationsMatchOnlyWithTheirOwnModifiers)
{
    // An empty intent means the combination has to match nothing. The route is compared for each
    // match, so the intents without a destination are also checked to carry an empty route.
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<ShortcutIntent> intent;
        QString route;
    };
    // Several rows differ from another by one modifier: Ctrl+N makes a task and Ctrl+Shift+N a
    // note, Ctrl+Shift+D toggles dark mode and Ctrl+D does nothing. KeypadModifier is the one
    // extra modifier that has to be ignored: Qt adds it for number pad keys, and Ctrl+2 from there
    // goes to the inbox too.
    const Case cases[] = {
        {Qt::Key_2, Qt::ControlModifier, ShortcutIntent::goTo, QStringLiteral("/tasks/inbox")},
        {Qt::Key_2, Qt::ControlModifier | Qt::KeypadModifier, ShortcutIntent::goTo, QStringLiteral("/tasks/inbox")},
        {Qt::Key_9, Qt::ControlModifier, ShortcutIntent::goTo, QStringLiteral("/habits")},
        {Qt::Key_Comma, Qt::ControlModifier, ShortcutIntent::goTo, QStringLiteral("/settings")},
        {Qt::Key_K, Qt::ControlModifier, ShortcutIntent::quickFind, {}},
        {Qt::Key_Slash, Qt::ControlModifier, ShortcutIntent::quickFind, {}},
        {Qt::Key_N, Qt::ControlModifier, ShortcutIntent::createTask, {}},
        {Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, ShortcutIntent::createNote, {}},
        {Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier, ShortcutIntent::toggleDarkMode, {}},
        {Qt::Key_D, Qt::ControlModifier, std::nullopt, {}},
        {Qt::Key_2, Qt::ControlModifier | Qt::AltModifier, std::nullopt, {}},
        {Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier, std::nullopt, {}},
        {Qt::Key_2, Qt::NoModifier, std::nullopt, {}},
        {Qt::Key_Q, Qt::ControlModifier, std::nullopt, {}},
        {Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, std::nullopt, {}},
    };
    for (const Case &c : cases) {
        const auto match = matchAppShortcut(c.key, c.modifiers);
        // Fatal, because a match where none is expected would go on to dereference the empty
        // c.intent. It also ends the test at the first such row, which the key and modifier
        // numbers in the message identify.
        ASSERT_EQ(match.has_value(), c.intent.has_value()) << c.key << " " << int(c.modifiers);
        if (match) {
            EXPECT_EQ(match->intent, *c.intent) << c.key;
            EXPECT_EQ(match->route, c.route) << c.key;
            // Of the intents in this table, createNote alone is expected with repeats off; for
            // goTo, quickFind, createTask and toggleDarkMode it has to be on.
            EXPECT_EQ(match->repeats, match->intent != ShortcutIntent::createNote);
        }
    }
}

TEST(AppShortcutTableTest, PagingKeysMoveMostOfAViewportWithinTheRange)
{
    // The arguments are the key, the current position, the viewport height and the lowest and
    // highest position. From 100, a page of 850 would reach 950 and is held at 500. The fallback
    // of -1 differs from the expected results, so an empty answer fails as a plain mismatch.
    EXPECT_EQ(pagedScrollTarget(Qt::Key_PageDown, 100, 1000, 0, 500).value_or(-1), 500.0);
    // The one step here that no bound cuts short: a viewport of 100 moves by 85, which keeps 15 of
    // the old view in sight.
    EXPECT_EQ(pagedScrollTarget(Qt::Key_PageDown, 0, 100, 0, 500).value_or(-1), 85.0);
    // 100 less 850 would be -750, so the lower bound of 0 takes over.
    EXPECT_EQ(pagedScrollTarget(Qt::Key_PageUp, 100, 1000, 0, 500).value_or(-1), 0.0);
    EXPECT_EQ(pagedScrollTarget(Qt::Key_Home, 300, 100, 0, 500).value_or(-1), 0.0);
    EXPECT_EQ(pagedScrollTarget(Qt::Key_End, 0, 100, 0, 500).value_or(-1), 500.0);
    // A highest position of -200 lies below the lowest one. The lower bound has to win, or End
    // would scroll short content away from its top.
    EXPECT_EQ(pagedScrollTarget(Qt::Key_End, 0, 1000, 0, -200).value_or(-1), 0.0) << "content shorter than the view";
    // An arrow key is not a paging key: the answer is empty, which differs from a target equal to
    // the current position.
    EXPECT_FALSE(pagedScrollTarget(Qt::Key_Down, 0, 100, 0, 500).has_value());
}

TEST(ShortcutSheetTest, SystemWideRowsShowTheChosenPresetsCapsInOrder)
{
    // The modifiers are given as meta, then shift, and the caps expected below keep that order,
    // with meta shown as Super and the key's own label last.
    HotkeyPreset pad{{HotkeyModifier::meta, HotkeyModifier::shift}, hidUsage::space, QStringLiteral("Space")};
    ShortcutSheetInputs inputs;
    // Only the scratch pad's caps are filled in. The create-task shortcut keeps its default, and
    // that is what makes the last row of the system-wide section unavailable below.
    inputs.scratchPadCaps = hotkeyKeyCaps(pad);
    const auto sections = shortcutSheetSections(inputs);
    QStringList titles;
    for (const auto &section : sections)
        titles.append(section.title);
    // Compares the whole list, so a section added, renamed or moved shows up here. The order
    // matters to the checks that follow, which take the system-wide section from the back and
    // Navigation from the front.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Navigation"), QStringLiteral("Actions"), QStringLiteral("General"),
                                   QStringLiteral("Editor"), QStringLiteral("Calendar"), QStringLiteral("Anywhere (system-wide)")}));
    const ShortcutSheetRow &padRow = sections.back().rows.front();
    EXPECT_EQ(padRow.label, QStringLiteral("Open Scratch Pad"));
    EXPECT_EQ(padRow.caps,
              (QStringList{QStringLiteral("Super"), QStringLiteral("Shift"), QStringLiteral("Space")}));
    EXPECT_FALSE(sections.back().rows.back().available) << "no create-task shortcut in this window";
    // The inbox is the second row of Navigation. Its caps are the same Ctrl+2 that the table test
    // above sends to /tasks/inbox, which ties the sheet's text to the key's real effect.
    const ShortcutSheetRow &inbox = sections.front().rows.at(1);
    EXPECT_EQ(inbox.label, QStringLiteral("Go to Inbox"));
    EXPECT_EQ(inbox.caps, (QStringList{QStringLiteral("Ctrl"), QStringLiteral("2")}));
}

// The caps the sheet shows for one combination of an editor command's keys ("ctrl+shift+enter":
// Ctrl, Shift, Enter), the modifiers first.
QStringList capsOf(const QString &combination)
{
    // Both "arrow up" and "up" become the same arrow, so either spelling in a command finds the
    // same cap. Parts missing from the map are simply put in capitals: "alt+f10" gives Alt, F10
    // and "ctrl+i" gives Ctrl, I.
    static const std::map<QString, QString> named{
        {QStringLiteral("ctrl"), QStringLiteral("Ctrl")},          {QStringLiteral("shift"), QStringLiteral("Shift")},
        {QStringLiteral("alt"), QStringLiteral("Alt")},            {QStringLiteral("enter"), QStringLiteral("Enter")},
        {QStringLiteral("backspace"), QStringLiteral("Backspace")}, {QStringLiteral("arrow up"), QStringLiteral("↑")},
        {QStringLiteral("up"), QStringLiteral("↑")},               {QStringLiteral("down"), QStringLiteral("↓")},
        {QStringLiteral("menu"), QStringLiteral("Menu")}};
    QStringList caps;
    // The caps keep the order of the parts; nothing is sorted. rowLists depends on this, as it
    // takes the last cap for the key and those before it for the modifiers.
    for (const QString &part : combination.split(u'+')) {
        const auto found = named.find(part);
        caps << (found != named.end() ? found->second : part.toUpper());
    }
    return caps;
}

// Covers the three modifiers that the map in capsOf names, in the spelling it gives them; the two
// have to change together.
bool isModifierCap(const QString &cap)
{
    return cap == u"Ctrl" || cap == u"Shift" || cap == u"Alt";
}

// A row lists the combination when it shows exactly its modifiers and then its key among other
// keys of the same modifiers ("Ctrl B I U" lists Ctrl+I).
bool rowLists(const ShortcutSheetRow &row, const QStringList &caps)
{
    const QStringList modifiers = caps.mid(0, caps.size() - 1);
    const QStringList keys = row.caps.mid(modifiers.size());
    // The last condition keeps a longer combination from passing for a shorter one: for Ctrl+M, a
    // row "Ctrl Shift M" starts with Ctrl and contains M, but Shift among its keys rules it out.
    return row.caps.mid(0, modifiers.size()) == modifiers && keys.contains(caps.back()) &&
           std::none_of(keys.begin(), keys.end(), isModifierCap);
}

// Every key with a modifier that a note's editor answers has its row in the sheet's Editor section
// (a command with several combinations at least one of them); the plain keys that type or move the
// caret are the text's own.
TEST(KeyboardShortcutsWindowTest, TheSheetListsEveryKeyOfANotesEditor)
{
    NoteWindow window;
    // The condition waits for the block holding "Body", so the editor has its content before its
    // commands are read.
    ASSERT_TRUE(window.openNote("nk", "Keys", R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Body"}]}}]}})",
                                [&] { return window.blockWithText(QStringLiteral("Body")) != nullptr; }));
    QQuickItem *page = window.shownItem(QStringLiteral("notePage"));
    // The editor is reached through the QML page's properties. A missing page, model or editor
    // each ends in a null view, so the single assertion after these lines covers the whole chain.
    QObject *model = page ? page->property("pageModel").value<QObject *>() : nullptr;
    auto *view = model ? qobject_cast<BlockEditorView *>(model->property("editor").value<QObject *>()) : nullptr;
    ASSERT_TRUE(view);

    // The rows are copied out because the sections are a temporary that lives no longer than the
    // loop. Without an "Editor" section the list stays empty, and the assertion reports that once
    // instead of failing for each command.
    QList<ShortcutSheetRow> rows;
    for (const ShortcutSheetSection &section : shortcutSheetSections({}))
        if (section.title == u"Editor")
            rows = section.rows;
    ASSERT_FALSE(rows.isEmpty());
    QStringList checked;
    for (const EditorKeyCommand &command : view->commands()) {
        // A command's keys are one string with its alternatives separated by a comma and a space:
        // "shift+f10, menu" gives two combinations. One of them with a plus sign is enough to keep
        // the command in the check.
        const QStringList combinations = command.keys.split(QStringLiteral(", "), Qt::SkipEmptyParts);
        if (std::none_of(combinations.begin(), combinations.end(), [](const QString &c) { return c.contains(u'+'); }))
            continue;
        // One alternative found in one row will do. For "shift+f10, menu" a row showing only Menu
        // counts, since a combination without modifiers matches a row without modifiers.
        const bool listed = std::any_of(combinations.begin(), combinations.end(), [&](const QString &combination) {
            return std::any_of(rows.begin(), rows.end(),
                               [&](const ShortcutSheetRow &row) { return rowLists(row, capsOf(combination)); });
        });
        EXPECT_TRUE(listed) << command.id.toStdString() << " (" << command.keys.toStdString() << ")";
        checked << command.keys;
    }
    // Guards against the loop passing because the editor offered too few commands. The comparison
    // is with the full keys string, so "shift+f10, menu" has to appear with both alternatives in
    // that order.
    for (const char *keys : {"alt+f10", "alt+enter", "alt+shift+enter", "shift+f10, menu", "ctrl+shift+enter"})
        EXPECT_TRUE(checked.contains(QString::fromLatin1(keys))) << keys << " is one of the note's keys";
}

// Gives an empty string while there is no router, so it can be polled inside waitUntil and printed
// in a failure message.
QString location(StandInWindow &window)
{
    Router *router = window.context->router();
    return router ? router->location() : QString();
}

TEST(KeyboardShortcutsWindowTest, KeysNavigateOpenTheSheetAndLeaveTypingAlone)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1280, 800);
    ASSERT_TRUE(waitUntil([&] { return window.context->shellShown(); }));

    // Going to the inbox first means Ctrl+1 has to change the location afterwards, whichever page
    // the window started on.
    window.press(Qt::Key_2, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return location(window) == QStringLiteral("/tasks/inbox"); })) << location(window).toStdString();
    window.press(Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return location(window) == QStringLiteral("/tasks/today"); })) << location(window).toStdString();

    // "?" outside a field opens the sheet; Escape closes it.
    window.press(Qt::Key_Question);
    QQuickItem *sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sheet = window.shownItem(QStringLiteral("shortcutsSheet"))) != nullptr; }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("shortcutRow_Go to Inbox")));
    QTest::qWait(300);
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    window.photograph(dir, QStringLiteral("keyboard_shortcuts_sheet"));
    // The end of the list: the calendar's keys and the system-wide shortcuts.
    QQuickItem *scroller = window.shownItem(QStringLiteral("shortcutsSheetScroller"));
    ASSERT_TRUE(scroller);
    // The scroller's last position is the content's height less its own: content of 1500 in a
    // scroller of 600 ends at 900.
    scroller->setProperty("contentY", scroller->property("contentHeight").toDouble() - scroller->height());
    QTest::qWait(100);
    window.photograph(dir, QStringLiteral("keyboard_shortcuts_sheet_end"));
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));

    // In quick find's field "q" and "?" are text, and Ctrl+2 still goes to the inbox.
    window.press(Qt::Key_K, Qt::ControlModifier);
    // Typing has to wait for the field to have focus. Sent earlier, "q" and "?" would count as the
    // plain keys that open the composer and the sheet.
    ASSERT_TRUE(waitUntil([&] { return isEditingText(window.context->window()->activeFocusItem()); }));
    window.type(QStringLiteral("q?"));
    QQuickItem *field = window.context->window()->activeFocusItem();
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("q?"));
    EXPECT_EQ(window.overlays().count(), 1) << "neither quick add nor the sheet opened";
    window.press(Qt::Key_2, Qt::ControlModifier);
    // The location was /tasks/today until now, so this can't pass on the strength of the earlier
    // visit to the inbox.
    EXPECT_TRUE(waitUntil([&] { return location(window) == QStringLiteral("/tasks/inbox"); }));
    window.press(Qt::Key_Escape); // clears the query
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));

    // Q alone opens the composer; Ctrl+Q does nothing here.
    window.press(Qt::Key_Q, Qt::ControlModifier);
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives a
    // wrongly opened overlay time to appear.
    QTest::qWait(100);
    EXPECT_EQ(window.overlays().count(), 0);
    window.press(Qt::Key_Q);
    EXPECT_TRUE(waitUntil([&] { return window.overlays().count() == 1; })) << "the quick-add composer";
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));

    // The assistant is off by default: Ctrl+J says so.
    window.press(Qt::Key_J, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] {
        const auto toast = window.context->providers().notifier(toastControllerProvider).current();
        return toast && toast->message == QStringLiteral("The AI assistant is off. Turn it on in Settings.");
    }));

    // Ctrl+Shift+D from the system mode goes dark, then light.
    window.press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    // Checked without waiting: the mode has to have changed by the time the key press returns.
    EXPECT_EQ(window.context->themeMode().mode(), ThemeMode::dark);
    QTest::qWait(300); // the stored mode lands before the next press
    window.press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window.context->themeMode().mode(), ThemeMode::light);

    // Ctrl+, goes to the settings, whose "Keyboard shortcuts" row opens the sheet.
    window.press(Qt::Key_Comma, Qt::ControlModifier);
    QQuickItem *row = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (row = window.shownItem(QStringLiteral("keyboardShortcutsRow"))) != nullptr; }));
    QTest::qWait(300);
    window.click(row);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("shortcutsSheet")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("shortcutsSheetClose")));
    EXPECT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));
}

// Alt+Left goes back from a page pushed over another, the desktop's back key; with nothing under
// the page, or with a sheet open, it does nothing.
TEST(KeyboardShortcutsWindowTest, AltLeftGoesBackFromAPushedPage)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(waitUntil([&] { return window.context->shellShown(); }));
    Router *router = window.context->router();
    // go sets the inbox as the page underneath and push lays the settings over it, so there is one
    // step back to take and no more.
    router->go(QStringLiteral("/tasks/inbox"));
    router->push(QStringLiteral("/settings"));
    ASSERT_TRUE(waitUntil([&] { return location(window) == QStringLiteral("/settings"); }));

    window.press(Qt::Key_Question); // the shortcuts sheet keeps the key
    ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == 1; }));
    window.press(Qt::Key_Left, Qt::AltModifier);
    // Without this pause the location could still read /settings just because the navigation had
    // not happened yet.
    QTest::qWait(100);
    EXPECT_EQ(location(window), QStringLiteral("/settings"));
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));

    window.press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(waitUntil([&] { return location(window) == QStringLiteral("/tasks/inbox"); }))
        << location(window).toStdString();
    window.press(Qt::Key_Left, Qt::AltModifier);
    QTest::qWait(100);
    EXPECT_EQ(location(window), QStringLiteral("/tasks/inbox")) << "nothing under the first page";
}

TEST(KeyboardShortcutsWindowTest, CtrlShiftNOpensANewNoteOfThePageWithTheCaretInItsTitle)
{
    StandInWindow window;
    // A fatal assertion inside a helper returns from the helper alone. This wrapper stops the test
    // as well, so the keys are not pressed on a page that failed to open.
    ASSERT_NO_FATAL_FAILURE(openGardenProjectPage(window));

    window.press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return storedNoteProjects(window).size() == 1; }));
    // The assertion above guarantees an entry to take. Both values are copied, and noteId is
    // needed again at the end to tell this note from the second one.
    const auto [noteId, project] = *storedNoteProjects(window).begin();
    EXPECT_EQ(project, QStringLiteral("garden")) << "filed in the page's project";
    EXPECT_TRUE(waitUntil([&] { return location(window) == QStringLiteral("/notes/") + noteId; }))
        << location(window).toStdString();
    QQuickItem *title = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (title = window.shownItem(QStringLiteral("noteTitleField"))) != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return title->hasActiveFocus(); })) << "a fresh note takes its title first";
    window.type(QStringLiteral("Seeds"));
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Seeds"));
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    window.photograph(dir, QStringLiteral("new_note_from_shortcut"));
    window.context->window()->resize(700, 800);

    // The palette's "Create note" goes the same way; from the inbox the note is unfiled.
    window.context->router()->go(QStringLiteral("/tasks/inbox"));
    ASSERT_TRUE(waitUntil([&] { return location(window) == QStringLiteral("/tasks/inbox"); }));
    window.press(Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return isEditingText(window.context->window()->activeFocusItem()); }));
    QQuickItem *command = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Rows are numbered from 0, and the scan stops at the first number not shown. It finds the
        // command by title, so its rank in the results doesn't matter, and waitUntil repeats the
        // scan while the results fill in.
        for (int row = 0; QQuickItem *item = window.shownItem(QStringLiteral("quickFindRow") + QString::number(row)); ++row) {
            QQuickItem *title = StandInWindow::shownItem(item, QStringLiteral("quickFindRowTitle"));
            if (title && title->property("text").toString() == QStringLiteral("Create note"))
                return (command = item) != nullptr;
        }
        return false;
    }));
    window.click(command);
    ASSERT_TRUE(waitUntil([&] { return storedNoteProjects(window).size() == 2; }));
    // The first note is still in the collection, filed under "garden", so it is skipped by its id;
    // only the new one has to be without a project.
    for (const auto &[id, filed] : storedNoteProjects(window))
        if (id != noteId)
            EXPECT_TRUE(filed.isEmpty()) << filed.toStdString();
}

} // namespace
} // namespace quellory::testing
