// The note page's own actions over the stand-in service: leaving the page quietly, the menu's move,
// favourite and focus mode, the tags row, to-dos made into tasks (with Undo), and the conflict notice
// when the note changed on the service under an open edit; and the menu of the Inbox's note rows.

#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"
#include "tests/support/qml_warnings.h"

#include "features/notes/public/note_repository.h"
#include "platform/router/router.h"
#include "ui/toast/toast_controller.h"

#include <QAccessible>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kBody =
    R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Pack bags"}]}}]}})";
constexpr auto kTodos =
    R"({"document":{"type":"page","children":[)"
    R"({"type":"todo_list","data":{"checked":false,"delta":[{"insert":"Book the ferry"}]}},)"
    R"({"type":"todo_list","data":{"checked":false,"delta":[]}},)"
    R"({"type":"paragraph","data":{"delta":[{"insert":"Notes"}]}}]}})";

std::optional<nlohmann::ordered_json> stored(StandInWindow &window, const char *kind, const QString &id)
{
    return window.service.entities().current(QString::fromLatin1(kind), window.adaId, id);
}

nlohmann::ordered_json rows(StandInWindow &window, const char *kind)
{
    return window.service.entities().list(QString::fromLatin1(kind), window.adaId, std::nullopt, 1000, std::nullopt).items;
}

std::string field(const nlohmann::ordered_json &row, const char *name)
{
    return row.is_object() && row.contains(name) && row[name].is_string() ? row[name].get<std::string>() : std::string();
}

std::string field(const std::optional<nlohmann::ordered_json> &row, const char *name)
{
    return row ? field(*row, name) : std::string();
}

struct NoteActionsWindow : StandInWindow {
    NoteActionsWindow()
    {
        auto &rows = service.entities();
        rows.create(QStringLiteral("notes"), adaId,
                    {{"id", "n1"}, {"title", "Trip plan"}, {"content", "Pack bags"}, {"content_delta", kBody}});
        rows.create(QStringLiteral("areas"), adaId, {{"id", "a-home"}, {"name", "Home"}, {"sort_order", 0}});
        rows.create(QStringLiteral("projects"), adaId,
                    {{"id", "p-garden"}, {"name", "Garden"}, {"area_id", "a-home"}, {"sort_order", 0}});
        const auto tag = rows.create(QStringLiteral("tags"), adaId, {{"name", "Travel"}, {"color", "#497490"}, {"sort_order", 0}});
        rows.create(QStringLiteral("entity_tag_associations"), adaId,
                    {{"entity_type", "note"}, {"entity_id", "n1"}, {"tag_id", tag.at("id")}});
    }

    // Signed in, the note's page with its body shown.
    bool openNote(const QString &id)
    {
        if (!boot() || !signIn())
            return false;
        context->router()->push(QStringLiteral("/notes/") + id);
        return waitUntil([&] { return shownItem(QStringLiteral("blockText")) != nullptr; });
    }

    // The note menu's entry; false when the menu does not offer it.
    bool choose(const QString &actionId)
    {
        click(shownItem(QStringLiteral("notePageMenu")));
        const QString row = QStringLiteral("choiceMenuRow_") + actionId;
        if (!waitUntil([&] { return shownItem(row) != nullptr; }))
            return false;
        click(shownItem(row));
        return true;
    }

    QString menuLabel(const QString &actionId)
    {
        click(shownItem(QStringLiteral("notePageMenu")));
        const QString row = QStringLiteral("choiceMenuRow_") + actionId;
        QString label;
        if (waitUntil([&] { return shownItem(row) != nullptr; }))
            label = shownItem(row)->property("modelData").toMap().value(QStringLiteral("label")).toString();
        press(Qt::Key_Escape);
        waitUntil([&] { return overlays().count() == 0; });
        return label;
    }

    // The shown block whose text is `text`.
    QQuickItem *blockWithText(const QString &text) const { return blockIn(context->window()->contentItem(), text); }
    static QQuickItem *blockIn(QQuickItem *item, const QString &text)
    {
        if (!item->isVisible())
            return nullptr;
        if (item->objectName() == u"blockText" && item->property("text").toString() == text)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = blockIn(child, text))
                return found;
        return nullptr;
    }

    ToastController &toasts() { return context->providers().notifier(toastControllerProvider); }
    // Generous: some answers take several service round trips, and the machine may be busy.
    bool toastSays(const QString &text)
    {
        return waitUntil([&] { return toasts().current() && toasts().current()->message == text; }, 10s);
    }
};

TEST(NotePageActionsWindowTest, LeavingThePageLogsNoWarning)
{
    QmlWarnings warnings;
    NoteActionsWindow window;
    ASSERT_TRUE(window.openNote(QStringLiteral("n1")));
    QmlWarnings::messages().clear();
    window.click(window.shownItem(QStringLiteral("notePageBack")));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }));
    QTest::qWait(200);
    EXPECT_TRUE(QmlWarnings::messages().isEmpty()) << QmlWarnings::messages().join(u'\n').toStdString();
}

// "Move to…" puts the note into the picked project (leaving its area) and then back into the Inbox;
// the favourite star adds the note to the favourites and offers to remove it after.
TEST(NotePageActionsWindowTest, TheMenuMovesTheNoteAndMakesItAFavorite)
{
    NoteActionsWindow window;
    ASSERT_TRUE(window.openNote(QStringLiteral("n1")));
    // The first row of the kind ("project", "inbox") once the search narrowed the picker.
    const auto pick = [&](const QString &query, const QString &kind) {
        ASSERT_TRUE(window.choose(QStringLiteral("move")));
        ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("locationRow_0")) != nullptr; }));
        window.type(query);
        QQuickItem *found = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (int i = 0; !found && window.shownItem(QStringLiteral("locationRow_") + QString::number(i)); ++i) {
                QQuickItem *row = window.shownItem(QStringLiteral("locationRow_") + QString::number(i));
                if (row->property("modelData").toMap().value(QStringLiteral("kind")).toString() == kind)
                    found = row;
            }
            return found != nullptr;
        }));
        window.click(found);
    };
    pick(QStringLiteral("Garden"), QStringLiteral("project"));
    ASSERT_TRUE(waitUntil([&] { return field(stored(window, "notes", QStringLiteral("n1")), "project_id") == "p-garden"; }, 5s));
    EXPECT_TRUE((*stored(window, "notes", QStringLiteral("n1")))["area_id"].is_null());

    pick(QStringLiteral("Inbox"), QStringLiteral("inbox"));
    ASSERT_TRUE(waitUntil([&] { return (*stored(window, "notes", QStringLiteral("n1")))["project_id"].is_null(); }, 5s));
    EXPECT_TRUE((*stored(window, "notes", QStringLiteral("n1")))["area_id"].is_null());

    // The favourite star of the top bar (the page is wide enough for it).
    QQuickItem *star = window.shownItem(QStringLiteral("notePageFavorite"));
    ASSERT_TRUE(star);
    EXPECT_EQ(star->property("label").toString(), QStringLiteral("Add to favorites"));
    window.click(star);
    ASSERT_TRUE(waitUntil([&] {
        for (const auto &row : rows(window, "favorites"))
            if (field(row, "entity_id") == "n1" && field(row, "entity_type") == "note")
                return true;
        return false;
    }, 5s));
    EXPECT_TRUE(waitUntil(
        [&] { return star->property("label").toString() == QStringLiteral("Remove from favorites"); }));
}

// The tags row shows the note's tags as chips in their colours and opens its tag picker; focus mode leaves out the details line
// and the tags row until it is left again.
TEST(NotePageActionsWindowTest, TheTagsRowAndFocusMode)
{
    NoteActionsWindow window;
    ASSERT_TRUE(window.openNote(QStringLiteral("n1")));
    QQuickItem *tags = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        tags = window.shownItem(QStringLiteral("noteTagsRow"));
        return tags && tags->property("tagNames").toStringList() == QStringList{QStringLiteral("Travel")};
    }));
    const QQuickItem *chip = window.shownItem(QStringLiteral("tagChip_0"));
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->property("name").toString(), "Travel");
    EXPECT_EQ(chip->property("tagColor").toString(), "#497490");
    saveThemeShots(window, QStringLiteral("note-page-tags"), 1280);
    window.click(tags);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("tagPickerSearch")) != nullptr; }));
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));

    EXPECT_EQ(window.menuLabel(QStringLiteral("focus")), QStringLiteral("Focus"));
    // Focus mode fades the tags row and the details line out where they stand.
    const auto faded = [&](const char *name) {
        QQuickItem *item = window.shownItem(QString::fromLatin1(name));
        return item && item->opacity() == 0 && !item->isEnabled();
    };
    ASSERT_TRUE(window.choose(QStringLiteral("focus")));
    ASSERT_TRUE(waitUntil([&] { return faded("noteTagsRow"); }));
    EXPECT_TRUE(faded("noteDetailsLine"));
    EXPECT_TRUE(window.shownItem(QStringLiteral("blockText")));
    saveThemeShots(window, QStringLiteral("note-page-focus"), 1280);
    ASSERT_TRUE(window.choose(QStringLiteral("focus")));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("noteTagsRow"))->opacity() == 1; }));
    EXPECT_FALSE(faded("noteDetailsLine"));
}

// A hashtag typed in the body and closed by a blank tags the note: a name the note already carries
// (in another letter case) adds no second link, a new name makes the tag on the service first; each
// becomes the tag's chip in the saved body. Inside a word or without a name nothing happens.
TEST(NotePageActionsWindowTest, ATypedHashtagTagsTheNote)
{
    NoteActionsWindow window;
    ASSERT_TRUE(window.openNote(QStringLiteral("n1")));
    const auto links = [&] {
        std::vector<std::string> tags;
        for (const auto &row : rows(window, "entity_tag_associations"))
            if (field(row, "entity_id") == "n1" && !row.value("is_deleted", false))
                tags.push_back(field(row, "tag_id"));
        return tags;
    };
    const auto tagNamed = [&](const char *name) {
        for (const auto &row : rows(window, "tags"))
            if (field(row, "name") == name)
                return field(row, "id");
        return std::string();
    };
    const std::string travel = tagNamed("Travel");
    ASSERT_EQ(links(), std::vector<std::string>{travel});
    window.click(window.shownItem(QStringLiteral("blockText")));
    window.press(Qt::Key_End);
    window.type(QStringLiteral(" page#2 # #travel "));
    const auto body = [&] { return field(stored(window, "notes", QStringLiteral("n1")), "content_delta"); };
    ASSERT_TRUE(waitUntil([&] { return body().find("\"tag\":{\"id\":\"" + travel) != std::string::npos; }, 6s)) << body();
    EXPECT_EQ(links(), std::vector<std::string>{travel}) << "the note carried the tag already";
    EXPECT_NE(body().find("page#2 # "), std::string::npos) << body();

    window.type(QStringLiteral("#Ideas "));
    ASSERT_TRUE(waitUntil([&] { return !tagNamed("Ideas").empty(); }, 6s));
    const std::string ideas = tagNamed("Ideas");
    EXPECT_TRUE(waitUntil([&] { return links() == std::vector<std::string>{travel, ideas}; }, 6s));
    ASSERT_TRUE(waitUntil([&] { return body().find("\"tag\":{\"id\":\"" + ideas) != std::string::npos; }, 6s)) << body();
    EXPECT_EQ(body().find("#Ideas"), std::string::npos) << "the typed text became the chip";
    // The caret stays after the chip and its blank.
    window.type(QStringLiteral("done"));
    EXPECT_TRUE(waitUntil([&] { return body().find(" done") != std::string::npos; }, 6s)) << body();
    EXPECT_TRUE(waitUntil([&] {
        const QStringList tags = window.shownItem(QStringLiteral("noteTagsRow"))->property("tagNames").toStringList();
        return tags == QStringList{QStringLiteral("Travel"), QStringLiteral("Ideas")};
    }));
    saveThemeShots(window, QStringLiteral("note-page-hashtag"), 1280);
}

// The handle of the block with the caret opens its action menu: the lone to-do offers "Make it a
// task" (which makes the task), a paragraph turns into a heading and moves up, each saved with the
// note; two to-dos are offered and made together.
TEST(NotePageActionsWindowTest, TheBlockMenuMakesTasksAndTurnsAndMovesBlocks)
{
    NoteActionsWindow window;
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "n2"}, {"title", "Ferry"}, {"content_delta", kTodos}});
    ASSERT_TRUE(window.openNote(QStringLiteral("n2")));
    const auto openBlockMenu = [&](const QString &text, const QString &entry) {
        QQuickItem *block = nullptr;
        if (!waitUntil([&] { return (block = window.blockWithText(text)) != nullptr; }))
            return false;
        window.click(block);
        QQuickItem *handle = nullptr;
        if (!waitUntil([&] { return (handle = window.shownItem(QStringLiteral("blockHandle"))) != nullptr; }))
            return false;
        window.click(handle);
        return waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_") + entry) != nullptr; });
    };
    const auto body = [&] { return field(stored(window, "notes", QStringLiteral("n2")), "content_delta"); };

    ASSERT_TRUE(openBlockMenu(QStringLiteral("Book the ferry"), QStringLiteral("makeTask")));
    EXPECT_FALSE(window.shownItem(QStringLiteral("choiceMenuRow_makeAllTasks"))) << "one to-do with text";
    for (const char *entry : {"turnIntoHeading1", "turnIntoQuote", "moveUp", "moveDown", "duplicate", "delete"})
        EXPECT_TRUE(window.shownItem(QStringLiteral("choiceMenuRow_") + QLatin1String(entry))) << entry;
    saveThemeShots(window, QStringLiteral("note-page-block-menu"), 1280);
    window.click(window.shownItem(QStringLiteral("choiceMenuRow_makeTask")));
    ASSERT_TRUE(window.toastSays(QStringLiteral("Task added to Inbox")));
    ASSERT_EQ(rows(window, "tasks").size(), 1u);
    EXPECT_EQ(field(rows(window, "tasks")[0], "title"), "Book the ferry");

    ASSERT_TRUE(openBlockMenu(QStringLiteral("Notes"), QStringLiteral("turnIntoHeading1")));
    window.click(window.shownItem(QStringLiteral("choiceMenuRow_turnIntoHeading1")));
    ASSERT_TRUE(waitUntil([&] {
        const std::string saved = body();
        const auto heading = saved.find(R"("type":"heading")");
        return heading != std::string::npos && saved.find(R"("insert":"Notes")", heading) != std::string::npos;
    }, 6s)) << body();
    ASSERT_TRUE(openBlockMenu(QStringLiteral("Notes"), QStringLiteral("moveUp")));
    window.click(window.shownItem(QStringLiteral("choiceMenuRow_moveUp")));
    EXPECT_TRUE(waitUntil([&] { return body().find("Notes") < body().find(R"("type":"todo_list")"); }, 6s)) << body();

    window.service.entities().create(QStringLiteral("notes"), window.adaId,
        {{"id", "n3"}, {"title", "Two"}, {"content_delta",
          R"({"document":{"type":"page","children":[)"
          R"({"type":"todo_list","data":{"checked":false,"delta":[{"insert":"Water plants"}]}},)"
          R"({"type":"todo_list","data":{"checked":true,"delta":[{"insert":"Done already"}]}},)"
          R"({"type":"todo_list","data":{"checked":false,"delta":[{"insert":"Feed cat"}]}}]}})"}});
    window.context->router()->push(QStringLiteral("/notes/n3"));
    ASSERT_TRUE(openBlockMenu(QStringLiteral("Feed cat"), QStringLiteral("makeAllTasks")));
    EXPECT_EQ(window.shownItem(QStringLiteral("choiceMenuRow_makeAllTasks"))->property("modelData").toMap().value(QStringLiteral("label")),
              QStringLiteral("Make all 2 to-dos tasks"));
    window.click(window.shownItem(QStringLiteral("choiceMenuRow_makeAllTasks")));
    ASSERT_TRUE(window.toastSays(QStringLiteral("2 tasks added to Inbox")));
    QStringList titles;
    for (const auto &task : rows(window, "tasks"))
        titles << QString::fromStdString(field(task, "title"));
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"Book the ferry", "Feed cat", "Water plants"}));
}

// Ctrl+K over selected text opens "Add Link": a refused address is explained and kept, an address
// without a scheme is saved as https; on the linked text the dialog reads "Edit Link" with the
// address and its Remove takes the link off.
TEST(NotePageActionsWindowTest, CtrlKLinksTheSelectedText)
{
    NoteActionsWindow window;
    ASSERT_TRUE(window.openNote(QStringLiteral("n1")));
    const auto body = [&] { return field(stored(window, "notes", QStringLiteral("n1")), "content_delta"); };
    const auto openLinkDialog = [&] {
        window.click(window.blockWithText(QStringLiteral("Pack bags")));
        window.press(Qt::Key_End);
        for (int i = 0; i < 4; ++i)
            window.press(Qt::Key_Left, Qt::ShiftModifier);
        window.press(Qt::Key_K, Qt::ControlModifier);
        return waitUntil([&] { return window.shownItem(QStringLiteral("linkDialogAddress")) != nullptr; });
    };
    const auto dialogText = [&](const char *name) {
        return window.shownItem(QString::fromLatin1(name))->property("text").toString();
    };
    ASSERT_TRUE(openLinkDialog());
    EXPECT_EQ(dialogText("linkDialogTitle"), QStringLiteral("Add Link"));
    EXPECT_FALSE(window.shownItem(QStringLiteral("linkDialogRemove")));
    window.type(QStringLiteral("file:x"));
    window.click(window.shownItem(QStringLiteral("linkDialogApply")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("linkDialogError")) != nullptr; }));
    EXPECT_EQ(dialogText("linkDialogError"), QStringLiteral("That link type can't be saved."));
    saveThemeShots(window, QStringLiteral("note-page-link-dialog"), 1280);
    window.shownItem(QStringLiteral("linkDialogAddress"))->setProperty("text", QString());
    window.click(window.shownItem(QStringLiteral("linkDialogAddress")));
    window.type(QStringLiteral("example.com"));
    EXPECT_FALSE(window.shownItem(QStringLiteral("linkDialogError"))) << "typing clears the error";
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("linkDialogAddress")); }));
    ASSERT_TRUE(waitUntil([&] {
        return body().find(R"({"insert":"bags","attributes":{"href":"https://example.com"}})") != std::string::npos;
    }, 6s)) << body();

    ASSERT_TRUE(openLinkDialog());
    EXPECT_EQ(dialogText("linkDialogTitle"), QStringLiteral("Edit Link"));
    EXPECT_EQ(dialogText("linkDialogAddress"), QStringLiteral("https://example.com"));
    // Clicked again while the dialog is still coming in.
    ASSERT_TRUE(waitUntil([&] {
        if (QQuickItem *remove = window.shownItem(QStringLiteral("linkDialogRemove")))
            window.click(remove);
        return body().find("href") == std::string::npos;
    }, 6s)) << body();
    EXPECT_NE(body().find("Pack bags"), std::string::npos);
}

// Selected text shows the formatting bar: Bold makes the words bold in the saved body and shows
// active, the text style menu makes the block a heading, and a caret hides the bar; over a to-do the bar
// offers "Make it a task", which makes the task.
TEST(NotePageActionsWindowTest, TheToolbarOverSelectedTextFormatsAndMakesTasks)
{
    NoteActionsWindow window;
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "n2"}, {"title", "Ferry"}, {"content_delta", kTodos}});
    ASSERT_TRUE(window.openNote(QStringLiteral("n2")));
    const auto body = [&] { return field(stored(window, "notes", QStringLiteral("n2")), "content_delta"); };
    const auto selectEnd = [&](const QString &text, int count) {
        window.click(window.blockWithText(text));
        window.press(Qt::Key_End);
        for (int i = 0; i < count; ++i)
            window.press(Qt::Key_Left, Qt::ShiftModifier);
    };
    ASSERT_TRUE(waitUntil([&] { return window.blockWithText(QStringLiteral("Notes")) != nullptr; }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("editorToolbar")));
    selectEnd(QStringLiteral("Notes"), 5);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("toolbar_bold")) != nullptr; }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("toolbar_makeTask"))) << "no to-do selected";
    window.click(window.shownItem(QStringLiteral("toolbar_bold")));
    ASSERT_TRUE(waitUntil([&] { return body().find(R"({"insert":"Notes","attributes":{"bold":true}})") != std::string::npos; }, 6s))
        << body();
    EXPECT_TRUE(window.shownItem(QStringLiteral("toolbar_bold"))->property("modelData").toMap().value(QStringLiteral("active")).toBool());
    // "Text style" reads "Aa" over a paragraph; "Heading 2" from its menu makes the block a level-2
    // heading, and the button then reads "H2".
    const auto face = [&] {
        QQuickItem *button = window.shownItem(QStringLiteral("toolbar_textStyle"));
        return button ? button->property("modelData").toMap().value(QStringLiteral("face")).toString()
                      : QString();
    };
    EXPECT_EQ(face(), QStringLiteral("Aa"));
    window.click(window.shownItem(QStringLiteral("toolbar_textStyle")));
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_heading2")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("choiceMenuRow_heading2")));
    ASSERT_TRUE(waitUntil(
        [&] {
            return body().find(
                       R"({"type":"heading","data":{"delta":[{"insert":"Notes","attributes":{"bold":true}}],"level":2}})") !=
                   std::string::npos;
        },
        6s))
        << body();
    selectEnd(QStringLiteral("Notes"), 5);
    EXPECT_TRUE(waitUntil([&] { return face() == QStringLiteral("H2"); })) << face().toStdString();
    window.press(Qt::Key_End);
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("editorToolbar")); })) << "a caret has no bar";

    selectEnd(QStringLiteral("Book the ferry"), 5);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("toolbar_makeTask")) != nullptr; }));
    saveThemeShots(window, QStringLiteral("note-page-toolbar"), 1280);
    window.click(window.shownItem(QStringLiteral("toolbar_makeTask")));
    ASSERT_TRUE(window.toastSays(QStringLiteral("Task added to Inbox")));
    ASSERT_EQ(rows(window, "tasks").size(), 1u);
    EXPECT_EQ(field(rows(window, "tasks")[0], "title"), "Book the ferry");
}

// The formatting bar is worked from the keys: Alt+F10 over selected text takes the keys to its first
// button, Right walks the buttons, Escape goes back to the text; "Text style" opened with Enter
// takes its choice from the keys, and the keys are back in the text after it.
TEST(NotePageActionsWindowTest, TheToolbarAndItsMenusAreWorkedFromTheKeys)
{
    NoteActionsWindow window;
    ASSERT_TRUE(window.openNote(QStringLiteral("n1")));
    const auto body = [&] { return field(stored(window, "notes", QStringLiteral("n1")), "content_delta"); };
    const auto focused = [&] { return window.context->window()->activeFocusItem(); };
    const auto select = [&] {
        window.click(window.blockWithText(QStringLiteral("Pack bags")));
        window.press(Qt::Key_End);
        for (int i = 0; i < 4; ++i)
            window.press(Qt::Key_Left, Qt::ShiftModifier);
        return waitUntil([&] { return window.shownItem(QStringLiteral("toolbar_bold")) != nullptr; });
    };
    ASSERT_TRUE(select());
    QQuickItem *text = focused();
    window.press(Qt::Key_F10, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("toolbar_bold"))->hasActiveFocus(); }));
    window.press(Qt::Key_Right);
    EXPECT_TRUE(window.shownItem(QStringLiteral("toolbar_italic"))->hasActiveFocus());
    window.press(Qt::Key_Escape);
    EXPECT_EQ(focused(), text) << "back in the text";

    window.press(Qt::Key_F10, Qt::AltModifier);
    for (int i = 0; i < 12 && !window.shownItem(QStringLiteral("toolbar_textStyle"))->hasActiveFocus(); ++i)
        window.press(Qt::Key_Right);
    ASSERT_TRUE(window.shownItem(QStringLiteral("toolbar_textStyle"))->hasActiveFocus());
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_heading2")) != nullptr; }));
    for (int i = 0; i < 12 && !window.shownItem(QStringLiteral("choiceMenuRow_heading2"))->hasActiveFocus(); ++i)
        window.press(Qt::Key_Down);
    ASSERT_TRUE(window.shownItem(QStringLiteral("choiceMenuRow_heading2"))->hasActiveFocus());
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return body().find(R"("level":2)") != std::string::npos; }, 6s)) << body();
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *now = focused();
        return now && now->objectName() == u"blockText";
    })) << "the keys are back in the text";
}

// The toolbar's colour menus colour the selected text with the swatch of the appearance in use and
// take it off again with their first row; "Code block" over selected text makes it a code block.
TEST(NotePageActionsWindowTest, TheToolbarColoursTextAndMakesCodeBlocks)
{
    NoteActionsWindow window;
    ASSERT_TRUE(window.openNote(QStringLiteral("n1")));
    const auto body = [&] { return field(stored(window, "notes", QStringLiteral("n1")), "content_delta"); };
    const auto selectAllOf = [&](const QString &text) {
        window.click(window.blockWithText(text));
        window.press(Qt::Key_End);
        for (int i = 0; i < text.size(); ++i)
            window.press(Qt::Key_Left, Qt::ShiftModifier);
        return waitUntil([&] { return window.shownItem(QStringLiteral("toolbar_textColor")) != nullptr; });
    };
    // The bar scrolls sideways; the button is brought into it first, from the bar as laid out (its
    // row places the buttons as the window draws, and the bar clips a press beside its width).
    const auto press = [&](const char *name) {
        window.drawPendingFrame();
        QQuickItem *button = window.shownItem(QString::fromLatin1(name));
        QQuickItem *scroll = window.shownItem(QStringLiteral("editorToolbarScroll"));
        if (!button || !scroll)
            return;
        const qreal x =
            button->mapToItem(scroll->property("contentItem").value<QQuickItem *>(), QPointF(0, 0)).x();
        const qreal most = std::max(0.0, scroll->property("contentWidth").toReal() - scroll->width());
        scroll->setProperty("contentX", std::clamp(x - 8, 0.0, most));
        window.drawPendingFrame();
        window.click(button);
    };
    const auto choose = [&](const char *button, const QString &row) {
        press(button);
        const QString name = (row.startsWith(QStringLiteral("0x")) ? QStringLiteral("choiceMenuSwatch_")
                                                                   : QStringLiteral("choiceMenuRow_")) +
                             row;
        if (!waitUntil([&] { return window.shownItem(name) != nullptr; }))
            return false;
        window.click(window.shownItem(name));
        return true;
    };
    ASSERT_TRUE(selectAllOf(QStringLiteral("Pack bags")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("toolbar_image"))) << "the window picks pictures";
    press("toolbar_textColor");
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_remove")) != nullptr; }));
    saveThemeShots(window, QStringLiteral("note-color-menu"), 1280);
    saveThemeShots(window, QStringLiteral("note-color-menu"), 480);
    window.press(Qt::Key_Escape);
    window.context->window()->resize(1280, 800);
    ASSERT_TRUE(selectAllOf(QStringLiteral("Pack bags")));
    ASSERT_TRUE(choose("toolbar_textColor", QStringLiteral("0xff1c1a19")));
    ASSERT_TRUE(
        waitUntil([&] { return body().find(R"("font_color":"0xff1c1a19")") != std::string::npos; }, 6s))
        << body();
    // The swatches are a grid of "A"s named by their colour, worked from the keys: Down leaves the
    // first row for the grid, the arrows walk it, Up from its first line goes back, Enter chooses.
    ASSERT_TRUE(selectAllOf(QStringLiteral("Pack bags")));
    press("toolbar_textColor");
    ASSERT_TRUE(waitUntil(
        [&] { return window.shownItem(QStringLiteral("choiceMenuSwatch_0xffe2725b")) != nullptr; }));
    QQuickItem *coral = window.shownItem(QStringLiteral("choiceMenuSwatch_0xffe2725b"));
    QQuickItem *ink = window.shownItem(QStringLiteral("choiceMenuSwatch_0xff1c1a19"));
    ASSERT_TRUE(ink);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(coral)->text(QAccessible::Name), QStringLiteral("Coral"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(coral)->role(), QAccessible::Button);
    EXPECT_EQ(coral->y(), ink->y()) << "one line of the grid";
    EXPECT_GT(window.shownItem(QStringLiteral("choiceMenuSwatch_0xff6b7da3"))->y(), ink->y()) << "wrapped";
    ASSERT_TRUE(waitUntil(
        [&] { return window.shownItem(QStringLiteral("choiceMenuRow_remove"))->hasActiveFocus(); }));
    window.press(Qt::Key_Down);
    EXPECT_TRUE(ink->hasActiveFocus());
    EXPECT_TRUE(focusMarkShows(window, ink));
    window.press(Qt::Key_Up);
    EXPECT_TRUE(window.shownItem(QStringLiteral("choiceMenuRow_remove"))->hasActiveFocus());
    window.press(Qt::Key_Tab);
    for (int i = 0; i < 3; ++i)
        window.press(Qt::Key_Right);
    EXPECT_TRUE(coral->hasActiveFocus());
    window.press(Qt::Key_Return);
    ASSERT_TRUE(
        waitUntil([&] { return body().find(R"("font_color":"0xffe2725b")") != std::string::npos; }, 6s))
        << body();
    ASSERT_TRUE(selectAllOf(QStringLiteral("Pack bags")));
    ASSERT_TRUE(choose("toolbar_highlight", QStringLiteral("0x59e2725b")));
    ASSERT_TRUE(waitUntil([&] { return body().find(R"("bg_color":"0x59e2725b")") != std::string::npos; }, 6s))
        << body();
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *button = window.shownItem(QStringLiteral("toolbar_highlight"));
        return button && button->property("modelData").toMap().value(QStringLiteral("active")).toBool();
    }));
    ASSERT_TRUE(choose("toolbar_highlight", QStringLiteral("remove")));
    ASSERT_TRUE(waitUntil([&] { return body().find("bg_color") == std::string::npos; }, 6s)) << body();

    ASSERT_TRUE(selectAllOf(QStringLiteral("Pack bags")));
    press("toolbar_codeBlock");
    EXPECT_TRUE(waitUntil(
        [&] {
            return body().find(R"({"type":"code","data":{"delta":[{"insert":"Pack bags")") !=
                   std::string::npos;
        },
        6s))
        << body();
}

// The bar floats at the selection: text selected on the body's first line has no room above it, so the
// bar sits 8 below that line; once the keys go to the title the bar is gone.
TEST(NotePageActionsWindowTest, TheToolbarFloatsAtTheSelectionAndHidesWithoutTheFocus)
{
    NoteActionsWindow window;
    ASSERT_TRUE(window.openNote(QStringLiteral("n1")));
    QQuickItem *line = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (line = window.blockWithText(QStringLiteral("Pack bags"))) != nullptr; }));
    window.click(line);
    window.press(Qt::Key_End);
    for (int i = 0; i < 4; ++i)
        window.press(Qt::Key_Left, Qt::ShiftModifier);
    QQuickItem *bar = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (bar = window.shownItem(QStringLiteral("editorToolbar"))) != nullptr; }));
    window.drawPendingFrame();
    const qreal lineBottom = line->mapToScene(QPointF(0, 0)).y() + line->height();
    const qreal barTop = bar->mapToScene(QPointF(0, 0)).y();
    EXPECT_GE(barTop, lineBottom) << "below the selected line";
    EXPECT_LE(barTop, lineBottom + 16);
    saveThemeShots(window, QStringLiteral("note-toolbar-below"), 1280);
    saveThemeShots(window, QStringLiteral("note-toolbar-below"), 480);

    window.click(window.shownItem(QStringLiteral("noteTitleField")));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("editorToolbar")); }))
        << "no bar while the keys are elsewhere";
}

// Ctrl+Shift+Enter in a to-do makes it a task of the note on the service and shows the task in its
// place; a second press while that runs makes no second task; the toast's Undo brings the to-do back
// and deletes the task.
TEST(NotePageActionsWindowTest, ATodoBecomesATaskAndUndoTurnsItBack)
{
    NoteActionsWindow window;
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "n2"}, {"title", "Ferry"}, {"content_delta", kTodos}});
    ASSERT_TRUE(window.openNote(QStringLiteral("n2")));
    QQuickItem *todo = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (todo = window.blockWithText(QStringLiteral("Book the ferry"))) != nullptr; }));
    window.click(todo);
    window.press(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    window.press(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(window.toastSays(QStringLiteral("Task added to Inbox")))
        << (window.toasts().current() ? window.toasts().current()->message.toStdString() : std::string("no toast"))
        << rows(window, "tasks").dump();
    const auto tasks = rows(window, "tasks");
    ASSERT_EQ(tasks.size(), 1u) << "one task for one to-do";
    EXPECT_EQ(field(tasks[0], "title"), "Book the ferry");
    EXPECT_EQ(field(tasks[0], "note_id"), "n2");
    const QString taskId = QString::fromStdString(field(tasks[0], "id"));
    QQuickItem *label = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (label = window.shownItem(QStringLiteral("taskBlockTitleText"))) != nullptr; }));
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("Book the ferry"));
    saveThemeShots(window, QStringLiteral("note-page-todo-task"), 1280);
    // The task block is saved with the note.
    ASSERT_TRUE(waitUntil([&] { return field(stored(window, "notes", QStringLiteral("n2")), "content_delta").find(
                                           taskId.toStdString()) != std::string::npos; }, 5s));

    window.click(window.shownItem(QStringLiteral("toastButton_Undo")));
    ASSERT_TRUE(waitUntil([&] { return !stored(window, "tasks", taskId); }, 5s)) << "the task is deleted";
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("taskBlock")); }));
    EXPECT_TRUE(waitUntil([&] {
        const std::string body = field(stored(window, "notes", QStringLiteral("n2")), "content_delta");
        return body.find(taskId.toStdString()) == std::string::npos && body.find("Book the ferry") != std::string::npos;
    }, 5s)) << "the to-do is back in the saved note";
}

// The note changed on the service while it was open: the next save keeps the typed text in a copy
// titled "Trip plan (conflict)", the page takes the service's version, and a notice offers the copy.
TEST(NotePageActionsWindowTest, ANoteChangedElsewhereKeepsTheTypedTextInAConflictCopy)
{
    NoteActionsWindow window;
    ASSERT_TRUE(window.openNote(QStringLiteral("n1")));
    window.service.entities().update(
        QStringLiteral("notes"), window.adaId, QStringLiteral("n1"),
        {{"content_delta",
          R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Changed elsewhere"}]}}]}})"}},
        std::nullopt);
    window.click(window.shownItem(QStringLiteral("blockText")));
    window.press(Qt::Key_End);
    window.type(QStringLiteral(" now"));

    ASSERT_TRUE(waitUntil([&] {
        return window.toasts().current() && window.toasts().current()->message.contains(QStringLiteral("conflict"));
    }, 6s)) << (window.toasts().current() ? window.toasts().current()->message.toStdString() : std::string("no toast"));
    std::optional<nlohmann::ordered_json> copy;
    for (const auto &row : rows(window, "notes"))
        if (field(row, "title") == "Trip plan (conflict)")
            copy = row;
    ASSERT_TRUE(copy) << "the typed text is kept in a copy";
    EXPECT_NE(field(copy, "content_delta").find("Pack bags now"), std::string::npos);
    const auto bodyText = [&] { return window.shownItem(QStringLiteral("blockText"))->property("text").toString(); };
    EXPECT_TRUE(waitUntil([&] { return bodyText() == QStringLiteral("Changed elsewhere"); })) << bodyText().toStdString();
    saveThemeShots(window, QStringLiteral("note-page-conflict"), 1280);

    // Notices for another note, or older than the open version, leave the page as it is.
    Note other;
    other.id = QStringLiteral("n9");
    other.version = 50;
    Note older = other;
    older.id = QStringLiteral("n1");
    older.version = 1;
    older.contentDelta = QString::fromLatin1(kBody);
    for (const Note &server : {other, older}) {
        window.context->providers().notifier(noteConflictNoticesProvider).set(NoteConflictNotice{server, other});
        QTest::qWait(100);
        EXPECT_EQ(bodyText(), QStringLiteral("Changed elsewhere")) << server.id.toStdString();
    }

    // The page now saves on the service's version.
    window.click(window.shownItem(QStringLiteral("blockText")));
    window.press(Qt::Key_End);
    window.type(QStringLiteral("!"));
    EXPECT_TRUE(waitUntil([&] {
        return field(stored(window, "notes", QStringLiteral("n1")), "content_delta").find("Changed elsewhere!")
               != std::string::npos;
    }, 5s));
}

// The Inbox's note row: a secondary click opens its menu; "Pin to top" pins the note on the service
// and the menu then offers "Unpin"; "Archive" and "Delete" take the row away, each with an Undo that
// brings it back.
TEST(NotePageActionsWindowTest, TheInboxNoteRowMenuPinsArchivesAndDeletesWithUndo)
{
    NoteActionsWindow window;
    ASSERT_TRUE(window.boot() && window.signIn());
    window.context->router()->go(QStringLiteral("/tasks/inbox"));
    QQuickItem *row = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (row = window.shownItem(QStringLiteral("noteRow_n1"))) != nullptr; }));
    const auto openMenu = [&](const QString &entry) {
        window.click(window.shownItem(QStringLiteral("noteRow_n1")), Qt::RightButton);
        return waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_") + entry) != nullptr; });
    };
    ASSERT_TRUE(openMenu(QStringLiteral("pin")));
    // The Inbox selects notes, so its menu offers Select.
    for (const char *entry : {"meeting", "move", "tags", "archive", "select", "delete"})
        EXPECT_TRUE(window.shownItem(QStringLiteral("choiceMenuRow_") + QLatin1String(entry))) << entry;
    saveThemeShots(window, QStringLiteral("inbox-note-row-menu"), 1280);
    window.click(window.shownItem(QStringLiteral("choiceMenuRow_pin")));
    ASSERT_TRUE(waitUntil([&] {
        const auto note = stored(window, "notes", QStringLiteral("n1"));
        return note && note->value("is_pinned", false);
    }, 5s));
    ASSERT_TRUE(openMenu(QStringLiteral("pin")));
    EXPECT_EQ(window.shownItem(QStringLiteral("choiceMenuRow_pin"))->property("modelData").toMap().value(QStringLiteral("label")),
              QStringLiteral("Unpin"));

    window.click(window.shownItem(QStringLiteral("choiceMenuRow_archive")));
    ASSERT_TRUE(window.toastSays(QStringLiteral("Note archived")));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("noteRow_n1")); }));
    EXPECT_TRUE(waitUntil([&] { return stored(window, "notes", QStringLiteral("n1"))->value("is_archived", false); }, 5s));
    window.click(window.shownItem(QStringLiteral("toastButton_Undo")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("noteRow_n1")) != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return !stored(window, "notes", QStringLiteral("n1"))->value("is_archived", true); }, 5s));

    ASSERT_TRUE(openMenu(QStringLiteral("delete")));
    window.click(window.shownItem(QStringLiteral("choiceMenuRow_delete")));
    ASSERT_TRUE(window.toastSays(QStringLiteral("Note deleted")));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("noteRow_n1")); }));
    EXPECT_TRUE(waitUntil([&] { return !stored(window, "notes", QStringLiteral("n1")); }, 5s));
    window.click(window.shownItem(QStringLiteral("toastButton_Undo")));
    EXPECT_TRUE(waitUntil([&] { return stored(window, "notes", QStringLiteral("n1")).has_value(); }, 5s));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("noteRow_n1")) != nullptr; }));
}

} // namespace
} // namespace quellory::testing

namespace quellory::testing {
namespace {

// A note whose change waits in the outbox shows "Not synced yet" on its Inbox row until the change
// reaches the service.
TEST(NotePageActionsWindowTest, AQueuedNoteChangeShowsNotSyncedYetOnItsInboxRowUntilReplayed)
{
    NoteActionsWindow window;
    ASSERT_TRUE(window.boot() && window.signIn());
    window.context->router()->go(QStringLiteral("/tasks/inbox"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("noteRow_n1")) != nullptr; }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("notePendingMarker")));

    window.network->setOnline(false);
    window.click(window.shownItem(QStringLiteral("noteRow_n1")), Qt::RightButton);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_pin")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("choiceMenuRow_pin")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("notePendingMarker")) != nullptr; }));
    EXPECT_FALSE(stored(window, "notes", QStringLiteral("n1"))->value("is_pinned", false));

    window.network->setOnline(true);
    EXPECT_TRUE(waitUntil([&] { return stored(window, "notes", QStringLiteral("n1"))->value("is_pinned", false); }, 10s));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("notePendingMarker")); }, 10s));
}

} // namespace
} // namespace quellory::testing
