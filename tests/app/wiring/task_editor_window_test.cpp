// The task's in-place editor over the stand-in service, at "/tasks/<id>": typing the title and the
// description saves them a moment later; a change made elsewhere meanwhile turns the refused save
// into a conflict copy that keeps the user's text; a save that fails leaves a draft that comes back
// when the task is opened again; the description takes mentions as a note's body does.

#include "tests/app/wiring/shown_items.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "app/shell/panel_layout_state.h"
#include "platform/router/router.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

// Wraps the text in a page with one paragraph, in the JSON form the tasks store as
// description_delta. The text goes in unescaped and is read as Latin-1, so pass plain ASCII
// without quotes or backslashes. The conflict test also compares the stored value with this exact
// string, so changing the spacing or key order here changes that check too.
std::string bodyOf(const char *text)
{
    return QStringLiteral(
               R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"%1"}]}}]}})")
        .arg(QLatin1String(text))
        .toStdString();
}

// The bodies of the requests of that method and path so far, oldest first.
std::vector<nlohmann::json> requestsTo(StandInWindow &window, const QString &method, const QString &path)
{
    std::vector<nlohmann::json> bodies;
    // The path must match in full, so "/tasks" picks up creations and not "/tasks/t1". A body that
    // isn't JSON becomes a discarded value instead of throwing, so it still counts as a request in
    // the empty() and size() checks.
    for (const LoggedRequest &request : window.service.requestLog())
        if (request.method == method && request.path == path)
            bodies.push_back(nlohmann::json::parse(request.body.toStdString(), nullptr, false));
    return bodies;
}

// The window with one known task, t1. The constructor fills the service before a test calls boot()
// and signIn(), and openTask() or openInPanel() comes after those. Seeding and then updating
// leaves t1 at version 2, which the save and history tests count on: a first save expects version
// 2 and produces version 3.
struct TaskEditorWindow : StandInWindow {
    TaskEditorWindow()
    {
        seedTask(QStringLiteral("t1"), QStringLiteral("Plan trip"));
        // Both forms of the description are set together, the plain text and the document. The two
        // open methods wait for exactly "Pack bags", so a change to this text must be made there
        // as well.
        service.entities().update(QStringLiteral("tasks"), adaId, QStringLiteral("t1"),
                                  {{"description", "Pack bags"}, {"description_delta", bodyOf("Pack bags")}});
    }

    // Reads t1 from the service's own store and not from the editor, so a match proves that a save
    // arrived. The result is a snapshot; to wait for a change, call this again inside the
    // waitUntil condition.
    nlohmann::ordered_json stored()
    {
        return service.entities().current(QStringLiteral("tasks"), adaId, QStringLiteral("t1")).value();
    }

    // Opens "/tasks/t1"; true once the description shows.
    bool openTask()
    {
        context->router()->push(QStringLiteral("/tasks/t1"));
        // The pane appearing isn't enough, since its text may still be loading. The second wait
        // starts only if the first succeeds, and keeps a test from typing into a description that
        // is not there yet.
        const bool shown =
            waitUntil([&] { return shownItem(QStringLiteral("taskEditorPane")) != nullptr; }) &&
            waitUntil([&] { return blockText() == QStringLiteral("Pack bags"); });
        QTest::qWait(400); // the description area grows into place
        return shown;
    }

    // Shows t1 in the side panel of a window wide enough to dock it; true once its description shows.
    bool openInPanel()
    {
        context->window()->resize(1280, 800);
        PanelLayoutState &panels = *context->shell()->panels();
        // This flips the sidebar rather than setting it, so a second call on the same window would
        // bring the sidebar back and take the room away again.
        panels.toggleSidebarCollapsed();
        // The panel state follows the new window width and sidebar a little later, so the task is
        // not sent to the panel until there is room to dock it.
        if (!waitUntil([&] { return panels.canShowDetailInPanel(); }))
            return false;
        panels.prepareForDetail();
        panels.showTaskInPanel(QStringLiteral("t1"));
        const bool shown =
            waitUntil([&] { return shownItem(QStringLiteral("detailPanelTask")) != nullptr; }) &&
            waitUntil([&] { return blockText() == QStringLiteral("Pack bags"); });
        QTest::qWait(400); // the description area grows into place
        return shown;
    }

    // Looks for the block inside the editor pane only, so a block shown elsewhere can't be
    // mistaken for the task's. A missing pane, a missing block and an empty description all give
    // an empty string, so wait for a text that isn't empty.
    QString blockText() const
    {
        QQuickItem *pane = shownItem(QStringLiteral("taskEditorPane"));
        QQuickItem *block = pane ? shownItem(pane, QStringLiteral("blockText")) : nullptr;
        return block ? block->property("text").toString() : QString();
    }
    // Searches the whole window. An item that isn't shown reads the same as one with no text, so
    // comparing with an empty string does not prove that the item exists.
    QString itemText(const QString &name) const
    {
        QQuickItem *item = shownItem(name);
        return item ? item->property("text").toString() : QString();
    }
    // The click gives the field the keyboard but may put the caret in the middle of the text; End
    // moves it behind the last character of that line. The seeded texts are short enough for one
    // line, so the new text is appended. The task must already be open.
    void typeAtEndOf(const QString &name, const QString &text)
    {
        QQuickItem *pane = shownItem(QStringLiteral("taskEditorPane"));
        click(shownItem(pane, name));
        press(Qt::Key_End);
        type(text);
    }
};

TEST(TaskEditorWindowTest, TypingTheTitleAndTheDescriptionSavesThemAMomentLater)
{
    TaskEditorWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(window.openTask());
    EXPECT_EQ(window.itemText(QStringLiteral("taskTitleField")), QStringLiteral("Plan trip"));
    EXPECT_EQ(window.itemText(QStringLiteral("taskSaveStatus")), QString())
        << "nothing before the first save";
    saveThemeShots(window, QStringLiteral("task-editor"), 1280);
    saveThemeShots(window, QStringLiteral("task-editor"), 480);

    // The two edits follow each other without a wait so that they fall into the same pause. The
    // first PUT must then carry both, and a save per field would show up in the count below.
    window.typeAtEndOf(QStringLiteral("taskTitleField"), QStringLiteral(" now"));
    window.typeAtEndOf(QStringLiteral("blockText"), QStringLiteral(" soon"));
    const QString path = QStringLiteral("/tasks/t1");
    ASSERT_TRUE(waitUntil([&] { return !requestsTo(window, QStringLiteral("PUT"), path).empty(); }, 5s));
    const nlohmann::json sent = requestsTo(window, QStringLiteral("PUT"), path).front();
    EXPECT_EQ(sent.value("title", ""), "Plan trip now") << sent.dump();
    EXPECT_NE(sent.value("description_delta", "").find("Pack bags soon"), std::string::npos) << sent.dump();
    EXPECT_EQ(sent.value("description", ""), "Pack bags soon");
    // Seeding made version 1 and the constructor's update version 2, so the editor must name 2 as
    // the version it started from. A request without the field reads as 0 and fails here.
    EXPECT_EQ(sent.value("expected_version", 0), 2);
    EXPECT_TRUE(waitUntil([&] { return window.stored().value("title", "") == "Plan trip now"; }));
    // Only the beginning is compared, because the rest of the status is not fixed by the test.
    EXPECT_TRUE(
        waitUntil([&] { return window.itemText(QStringLiteral("taskSaveStatus")).startsWith(u"Saved · "); }));
    // Counted only after the store and the status have both settled, so a second PUT sent close
    // behind the first has had time to appear.
    EXPECT_EQ(requestsTo(window, QStringLiteral("PUT"), path).size(), 1u) << "one save for one pause";
    window.click(window.shownItem(QStringLiteral("blockText")));
    saveThemeShots(window, QStringLiteral("task-editor-saved"), 1280);
}

TEST(TaskEditorWindowTest, AChangeMadeElsewhereMeanwhileKeepsTheUsersTextInAConflictCopy)
{
    TaskEditorWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(window.openTask());
    // No wait may come between this typing and the update below. The service has to move from
    // version 2 to 3 while the editor's save is still pending; if the save went first, there would
    // be no conflict.
    window.typeAtEndOf(QStringLiteral("blockText"), QStringLiteral(" mine"));
    // Another device changes the description before this one saves.
    window.service.entities().update(QStringLiteral("tasks"), window.adaId, QStringLiteral("t1"),
                                     {{"description", "Theirs"}, {"description_delta", bodyOf("Theirs")}});

    // The limit is longer than for a plain save, as the pause, the refused PUT and the POST of the
    // copy all have to pass.
    ASSERT_TRUE(waitUntil(
        [&] { return !requestsTo(window, QStringLiteral("POST"), QStringLiteral("/tasks")).empty(); }, 8s));
    const nlohmann::json copy = requestsTo(window, QStringLiteral("POST"), QStringLiteral("/tasks")).front();
    EXPECT_EQ(copy.value("title", ""), "Plan trip (conflict)") << copy.dump();
    EXPECT_NE(copy.value("description_delta", "").find("Pack bags mine"), std::string::npos) << copy.dump();
    EXPECT_TRUE(waitUntil([&] { return window.blockText() == QStringLiteral("Theirs"); }))
        << "the editor shows the service's description: " << window.blockText().toStdString();
    // Leaves time for a late save that would put the user's text over theirs. Without this pause
    // the next check could pass before such a save was sent.
    QTest::qWait(2000);
    EXPECT_EQ(window.stored().value("description_delta", ""), bodyOf("Theirs")) << "the task keeps theirs";
    // The prefix "Saved · " is eight characters long, counting the dot and both spaces.
    EXPECT_EQ(window.itemText(QStringLiteral("taskSaveStatus")).left(8), QStringLiteral("Saved · "));
}

TEST(TaskEditorWindowTest, AFailedSaveIsExplainedAndItsDraftComesBackWhenTheTaskIsOpenedAgain)
{
    TaskEditorWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(window.openTask());
    // Armed after the task is open, and for PUT on this one path, so loading the task is not
    // affected and only its saves are refused.
    window.service.faults().arm(FaultRule{.kind = FaultKind::BadRequest,
                                          .count = 0,
                                          .method = QStringLiteral("PUT"),
                                          .path = QStringLiteral("/tasks/t1")});
    window.typeAtEndOf(QStringLiteral("blockText"), QStringLiteral(" later"));
    ASSERT_TRUE(
        waitUntil([&] { return window.itemText(QStringLiteral("taskSaveStatus")) == u"Not saved"; }, 5s))
        << window.itemText(QStringLiteral("taskSaveStatus")).toStdString();
    window.click(window.shownItem(QStringLiteral("taskSaveShowWhy")));
    // Held by reference because the same controller is read and cleared again further down.
    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    ASSERT_TRUE(toasts.current());
    EXPECT_EQ(toasts.current()->message,
              QStringLiteral("Couldn't save the task. Your changes stay on this device, "
                             "and it tries again when you next edit."));

    window.context->router()->go(QStringLiteral("/tasks/today"));
    // The pane has to be gone before the task is opened again; otherwise the text could simply be
    // what the old editor still shows, and not a restored draft.
    ASSERT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("taskEditorPane")); }));
    QTest::qWait(300);
    // The fault is lifted only after the editor has closed and the short wait has passed. A save
    // attempted on leaving must still fail, or the service would hold the new text and there would
    // be no draft to restore.
    window.service.faults().clear();
    // Removes the failure message, so that the wait for a toast below can only be ended by a new
    // one.
    toasts.clear();

    window.context->router()->push(QStringLiteral("/tasks/t1"));
    // The service still holds "Pack bags" at this point, so the word "later" can only come from
    // the draft.
    ASSERT_TRUE(waitUntil([&] { return window.blockText() == QStringLiteral("Pack bags later"); }, 5s))
        << window.blockText().toStdString();
    ASSERT_TRUE(waitUntil([&] { return toasts.current().has_value(); }));
    EXPECT_EQ(toasts.current()->message, QStringLiteral("Restored unsaved changes"));
    // Nothing is typed after the task is opened again, so this save has to follow from the
    // restoring itself.
    EXPECT_TRUE(waitUntil(
        [&] {
            return window.stored().value("description_delta", "").find("Pack bags later") !=
                   std::string::npos;
        },
        5s))
        << "the restored text is saved";
}

// The side panel's "Add subtask": a title of blanks adds nothing; a real one becomes a subtask in the
// task's place, and the field is ready for the next.
TEST(TaskEditorWindowTest, AddSubtaskCreatesOneSubtaskPerTitle)
{
    TaskEditorWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(window.openInPanel());
    QQuickItem *row = window.shownItem(QStringLiteral("addSubtaskRow"));
    ASSERT_TRUE(row);
    window.click(StandInWindow::shownItem(row, QStringLiteral("inlineAddCollapsed")));
    ASSERT_TRUE(waitUntil(
        [&] { return StandInWindow::shownItem(row, QStringLiteral("inlineAddInput")) != nullptr; }));
    // The test never clicks the input, so the keys reach it only if it takes the focus on its own
    // when it opens.
    QTest::qWait(50);
    window.type(QStringLiteral("   "));
    window.press(Qt::Key_Return);
    // A request that should not happen can't be waited for, so the test gives it time to appear
    // and then checks that there is none.
    QTest::qWait(300);
    EXPECT_TRUE(requestsTo(window, QStringLiteral("POST"), QStringLiteral("/tasks")).empty());
    EXPECT_EQ(StandInWindow::shownItem(row, QStringLiteral("inlineAddInput"))->property("text").toString(),
              QStringLiteral("   "))
        << "the field stays as it was";

    // The three blanks are still in the field. Selecting them makes the typing replace them;
    // otherwise the field would hold "   Buy tape".
    window.press(Qt::Key_A, Qt::ControlModifier);
    window.type(QStringLiteral("Buy tape"));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil(
        [&] { return !requestsTo(window, QStringLiteral("POST"), QStringLiteral("/tasks")).empty(); }));
    const nlohmann::json created =
        requestsTo(window, QStringLiteral("POST"), QStringLiteral("/tasks")).front();
    EXPECT_EQ(created.value("title", ""), "Buy tape") << created.dump();
    EXPECT_EQ(created.value("parent_id", ""), "t1");
    EXPECT_EQ(StandInWindow::shownItem(row, QStringLiteral("inlineAddInput"))->property("text").toString(),
              QString());
}

// "Version history" saves what is pending, lists the task's versions newest first, and restoring one
// shows the task as that version left it.
TEST(TaskEditorWindowTest, RestoringAVersionShowsTheTaskAsThatVersionLeftIt)
{
    TaskEditorWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(window.openTask());
    // The menu is opened straight after the typing, while the title is still unsaved. That is what
    // lets the check below show that opening the history saves it first.
    window.typeAtEndOf(QStringLiteral("taskTitleField"), QStringLiteral(" now"));
    window.click(window.shownItem(QStringLiteral("taskPageMore")));
    ASSERT_TRUE(waitUntil(
        [&] { return window.shownItem(QStringLiteral("choiceMenuRow_version_history")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("choiceMenuRow_version_history")));
    // The versions are the rows of the version history panel, by their entry ids.
    const auto versionRow = [&](const char *entryId) -> QQuickItem * {
        // The rows are looked up anew on each call, so no pointer is kept to a row that the list
        // may have replaced. Null means that the version isn't listed, or not yet.
        for (QQuickItem *row : shownItemsTopDown(window, QStringLiteral("versionRow")))
            if (row->property("entry").toMap().value(QStringLiteral("id")).toString() == QLatin1String(entryId))
                return row;
        return nullptr;
    };
    // Versions are listed newest first, so once the oldest, t1:1, is there the others should be
    // too.
    ASSERT_TRUE(waitUntil([&] { return versionRow("t1:1") != nullptr; }, 5s));
    EXPECT_EQ(window.stored().value("title", ""), "Plan trip now") << "the pending title was saved first";
    // The third version is the title save that opening the history forced: t1:1 is the seeded
    // task, t1:2 the description update, t1:3 "Plan trip now".
    EXPECT_TRUE(versionRow("t1:3"));
    saveThemeShots(window, QStringLiteral("task-version-history"), 1280);
    // In t1:2 the title is still "Plan trip" and the description already "Pack bags", so restoring
    // it undoes the title and leaves the description as it is.
    window.click(versionRow("t1:2"));
    // The preview's "Restore this version", then "Restore" in its question.
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("versionRestoreButton")) != nullptr; }, 5s));
    window.click(window.shownItem(QStringLiteral("versionRestoreButton")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("dialogButton_confirm")) != nullptr; }, 5s));
    window.click(window.shownItem(QStringLiteral("dialogButton_confirm")));
    EXPECT_TRUE(
        waitUntil([&] { return window.itemText(QStringLiteral("taskTitleField")) == u"Plan trip"; }, 5s))
        << window.itemText(QStringLiteral("taskTitleField")).toStdString();
    EXPECT_TRUE(waitUntil([&] { return window.blockText() == QStringLiteral("Pack bags"); }));
    EXPECT_EQ(window.stored().value("title", ""), "Plan trip");
}

// Showing another task detaches the editor from the first: what was typed there is still saved, and
// the second task's title and description show.
TEST(TaskEditorWindowTest, AnotherTaskTakesTheEditorAndTheFirstKeepsWhatWasTyped)
{
    TaskEditorWindow window;
    window.seedTask(QStringLiteral("t2"), QStringLiteral("Call movers"));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(window.openTask());
    window.typeAtEndOf(QStringLiteral("taskTitleField"), QStringLiteral(" today"));
    // Leaves at once, before the pause that leads to a save is over, so the pending title has to
    // be saved for t1 while the editor turns to t2.
    window.context->router()->go(QStringLiteral("/tasks/t2"));
    EXPECT_TRUE(
        waitUntil([&] { return window.itemText(QStringLiteral("taskTitleField")) == u"Call movers"; }, 5s))
        << window.itemText(QStringLiteral("taskTitleField")).toStdString();
    // stored() reads t1 even though t2 is on screen. Text saved under the wrong task would leave
    // t1 as "Plan trip" and fail here.
    EXPECT_TRUE(waitUntil([&] { return window.stored().value("title", "") == "Plan trip today"; }, 5s))
        << window.stored().value("title", "");
}

// A task's description is the window's editor too: "@An" offers Anna, Enter puts her chip in place
// of what was typed with the caret after it, the chip is saved as a mention, and a click on it
// opens her page.
TEST(TaskEditorWindowTest, AtAnAndEnterInTheDescriptionMentionAPersonWhoseChipOpensTheirPage)
{
    TaskEditorWindow window;
    window.service.entities().create(QStringLiteral("people"), window.adaId,
                                     {{"id", "p1"}, {"name", "Anna"}});
    window.service.entities().create(QStringLiteral("people"), window.adaId, {{"id", "p2"}, {"name", "Bo"}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(window.openTask());
    window.typeAtEndOf(QStringLiteral("blockText"), QStringLiteral(" @An"));
    // Anna first; Bo's name does not hold the query (the task "Plan trip" does, and follows her).
    const auto onlyAnna = [&] {
        QStringList names;
        // Result rows are numbered from 0 without gaps, so the first number with no shown item, or
        // with no accessible interface, ends the list.
        for (int row = 0;; ++row) {
            QQuickItem *result = window.shownItem(QStringLiteral("searchResult_%1").arg(row));
            QAccessibleInterface *face = result ? QAccessible::queryAccessibleInterface(result) : nullptr;
            if (!face)
                break;
            names << face->text(QAccessible::Name);
        }
        // The check for an empty list must come first, because front() needs at least one name.
        return !names.isEmpty() && names.front() == u"Anna" && !names.contains(QStringLiteral("Bo"));
    };
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("mentionMenu")) != nullptr; }));
    ASSERT_TRUE(waitUntil(onlyAnna, 4s));
    // The same item is used for the focus, the caret and the click on the chip, so the test relies
    // on the block not being rebuilt when the mention goes in.
    QQuickItem *edit =
        window.shownItem(window.shownItem(QStringLiteral("taskEditorPane")), QStringLiteral("blockText"));
    EXPECT_EQ(window.context->window()->activeFocusItem(), edit) << "the description keeps the keys";

    window.press(Qt::Key_Return);
    // In the text a chip is a single character, U+FFFC, whatever the length of the name. "Pack
    // bags " fills positions 0 to 9, the chip sits at 10 and the caret behind it is at 11.
    const QString chipped = QStringLiteral("Pack bags ") + QChar(0xFFFC);
    ASSERT_TRUE(waitUntil([&] { return window.blockText() == chipped; })) << window.blockText().toStdString();
    EXPECT_EQ(edit->property("cursorPosition").toInt(), 11) << "the caret after the chip";
    EXPECT_EQ(window.shownItem(QStringLiteral("mentionMenu")), nullptr);
    EXPECT_EQ(shownItemsTopDown(window, QStringLiteral("blockText")).size(), 1u) << "Enter added no line";
    // The match is on the raw text, so the order of the keys and the absence of spaces matter as
    // much as the values.
    ASSERT_TRUE(waitUntil(
        [&] {
            return window.stored()
                       .value("description_delta", "")
                       .find(R"("mention":{"type":"person","id":"p1","name":"Anna","triggerType":"at"})") !=
                   std::string::npos;
        },
        6s))
        << window.stored().value("description_delta", "");
    window.drawPendingFrame();
    saveThemeShots(window, QStringLiteral("task-description-mention"), 1280);
    saveThemeShots(window, QStringLiteral("task-description-mention"), 480);
    // The last shots were taken for a width of 480; the wide window is put back and drawn, so the
    // click uses the chip's current place.
    window.context->window()->resize(1280, 800);
    window.drawPendingFrame();

    // 10 is the chip's position in the text, after the ten characters of "Pack bags ".
    ASSERT_GT(clickChip(window, edit, 10), 4) << "the chip is drawn wider than a caret";
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/people/p1"); }))
        << window.location().toStdString();
}

// One Backspace right after a mention in the title takes the whole mention away; the next one
// deletes one character as ever.
TEST(TaskEditorWindowTest, OneBackspaceAfterAMentionInTheTitleTakesItAwayWhole)
{
    TaskEditorWindow window;
    // The title is stored with the mention as markup, which the field shows as "@Anna". The test
    // creates no person p1, as the markup itself carries the name.
    window.service.entities().update(QStringLiteral("tasks"), window.adaId, QStringLiteral("t1"),
                                     {{"title", "Call [@Anna](person:p1)"}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(window.openTask());
    // openTask() waits for the description only, so the title needs a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return window.itemText(QStringLiteral("taskTitleField")) == u"Call @Anna"; }))
        << window.itemText(QStringLiteral("taskTitleField")).toStdString();
    window.click(window.shownItem(QStringLiteral("taskTitleField")));
    window.press(Qt::Key_End);
    window.press(Qt::Key_Backspace);
    // "Call @Anna" is ten characters long and the mention takes five, so one Backspace leaves
    // "Call " with the caret at 5. There is no wait, as the field must change with the key press
    // itself.
    EXPECT_EQ(window.itemText(QStringLiteral("taskTitleField")), QStringLiteral("Call "));
    EXPECT_EQ(window.shownItem(QStringLiteral("taskTitleField"))->property("cursorPosition").toInt(), 5);
    window.press(Qt::Key_Backspace);
    EXPECT_EQ(window.itemText(QStringLiteral("taskTitleField")), QStringLiteral("Call"));
    // The stored title must have lost the markup as well as the visible name; the blank went with
    // the second Backspace.
    EXPECT_TRUE(waitUntil([&] { return window.stored().value("title", "") == "Call"; }, 5s))
        << window.stored().value("title", "");
}

} // namespace
} // namespace quellory::testing
