// The full note page over the stand-in service: the top bar and the "More options" menu at a wide and
// a narrow window, copying and deleting the note from the menu, focus mode and how it ends, the page
// width and the outline, the wheel over the margins, and the view of a note that is gone.

#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "features/tasks/public/floating_add_task.h"
#include "platform/router/router.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kBody =
    R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Pack bags"}]}}]}})";

// Two headings and enough text below them to scroll.
std::string longBody()
{
    std::string children = R"({"type":"heading","data":{"level":1,"delta":[{"insert":"Before"}]}})";
    for (int i = 0; i < 40; ++i)
        children +=
            R"(,{"type":"paragraph","data":{"delta":[{"insert":"Line )" + std::to_string(i) + R"("}]}})";
    children += R"(,{"type":"heading","data":{"level":2,"delta":[{"insert":"After"}]}})";
    for (int i = 0; i < 40; ++i)
        children +=
            R"(,{"type":"paragraph","data":{"delta":[{"insert":"More )" + std::to_string(i) + R"("}]}})";
    return R"({"document":{"type":"page","children":[)" + children + "]}}";
}

const QStringList kTopBarExtras{QStringLiteral("notePagePin"), QStringLiteral("notePageFavorite"),
                                QStringLiteral("noteViewConnections")};

struct NotePageWindow : StandInWindow {
    NotePageWindow()
    {
        auto &rows = service.entities();
        rows.create(
            QStringLiteral("notes"), adaId,
            {{"id", "n1"}, {"title", "Trip plan"}, {"content", "Pack bags"}, {"content_delta", kBody}});
        rows.create(QStringLiteral("notes"), adaId,
                    {{"id", "n2"}, {"title", "Long read"}, {"content_delta", longBody()}});
        rows.create(QStringLiteral("notes"), adaId,
                    {{"id", "n3"}, {"title", "Old plan"}, {"content", "Gone"}});
        rows.remove(QStringLiteral("notes"), adaId, QStringLiteral("n3"));
    }

    bool open(const QString &id, const QString &ready = QStringLiteral("blockText"))
    {
        context->router()->push(QStringLiteral("/notes/") + id);
        return waitUntil([&] { return shownItem(ready) != nullptr; });
    }

    std::optional<nlohmann::ordered_json> storedNote(const QString &id)
    {
        return service.entities().current(QStringLiteral("notes"), adaId, id);
    }

    // The values of the open menu's rows that are among `values`.
    QStringList menuRows(const QStringList &values)
    {
        QStringList shown;
        for (const QString &value : values)
            if (shownItem(QStringLiteral("choiceMenuRow_") + value))
                shown << value;
        return shown;
    }

    bool openMenu()
    {
        click(shownItem(QStringLiteral("notePageMenu")));
        return waitUntil([&] { return shownItem(QStringLiteral("choiceMenuRow_find")) != nullptr; });
    }

    bool choose(const QString &value)
    {
        if (!openMenu())
            return false;
        click(shownItem(QStringLiteral("choiceMenuRow_") + value));
        return waitUntil([&] { return overlays().count() == 0; });
    }

    bool closeMenu()
    {
        press(Qt::Key_Escape);
        return waitUntil([&] { return overlays().count() == 0; });
    }

    ToastController &toasts() { return context->providers().notifier(toastControllerProvider); }
    bool toastSays(const QString &text)
    {
        return waitUntil([&] { return toasts().current() && toasts().current()->message == text; }, 10s);
    }

    bool focusMode() { return context->providers().read(focusModeProvider); }

    // The blocks' list of the page's editor.
    QQuickItem *blocks() const { return shownItem(QStringLiteral("noteBody")); }
};

TEST(NotePageMenuWindowTest, TheTopBarAndTheMenuShareTheActionsByWidthAndCopyAndDeleteWork)
{
    NotePageWindow window;
    ASSERT_TRUE(window.boot() && window.signIn());
    window.context->window()->resize(1280, 800);
    ASSERT_TRUE(window.open(QStringLiteral("n1")));
    for (const QString &name : kTopBarExtras)
        EXPECT_TRUE(window.shownItem(name)) << name.toStdString();
    saveThemeShots(window, QStringLiteral("note-page"), 1280);
    saveThemeShots(window, QStringLiteral("note-page"), 480);

    // The Tab walk of the page: the top bar in its order, then the title.
    window.context->window()->resize(1280, 800);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("notePagePin")) != nullptr; }));
    QQuickItem *page = window.shownItem(QStringLiteral("notePage"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(unnamedControls(page).isEmpty()) << unnamedControls(page).join(u", ").toStdString();
    window.shownItem(QStringLiteral("notePageBack"))->forceActiveFocus(Qt::TabFocusReason);
    const TabWalk walk = walkTabs(window, page, 8);
    EXPECT_EQ(visitedNames(walk).mid(0, 6).join(u' ').toStdString(),
              "notePageBack notePagePin notePageFavorite noteViewConnections notePageMenu noteTitleField");
    EXPECT_NE(visitedNames(walk).value(6), QStringLiteral("noteTitleField")) << "Tab leaves the title, typing nothing";
    EXPECT_EQ(window.shownItem(QStringLiteral("noteTitleField"))->property("text").toString(), QStringLiteral("Trip plan"));
    EXPECT_TRUE(walk.unnamed.isEmpty()) << walk.unnamed.join(u", ").toStdString();

    const QStringList moving{QStringLiteral("pin"), QStringLiteral("favorite"), QStringLiteral("graph"),
                             QStringLiteral("page_width")};
    // Space on "More options" opens the menu as a click does.
    window.shownItem(QStringLiteral("notePageMenu"))->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_find")) != nullptr; }));
    EXPECT_EQ(window.menuRows(moving), QStringList{QStringLiteral("page_width")});
    // The menu's popover is 260 wide, for its longer entries.
    const auto popoverWidthAround = [](QQuickItem *row) {
        QQuickItem *item = row;
        while (item && item->objectName() != QLatin1String("overlay"))
            item = item->parentItem();
        qreal widest = 0;
        for (QQuickItem *at = row; at && at != item; at = at->parentItem())
            widest = std::max(widest, at->width());
        return widest;
    };
    EXPECT_EQ(popoverWidthAround(window.shownItem(QStringLiteral("choiceMenuRow_find"))), 260);
    for (const char *row : {"focus", "meeting", "version_history", "copy", "export_markdown", "export_pdf",
                            "export_share", "attachments", "move", "archive", "delete"})
        EXPECT_TRUE(window.shownItem(QStringLiteral("choiceMenuRow_") + QLatin1String(row))) << row;
    saveThemeShots(window, QStringLiteral("note-page-menu"), 1280);
    ASSERT_TRUE(window.closeMenu());

    // At 500 the page is under 600 and the window not over 530: pin and the rest move into the menu,
    // and there is no choice of width.
    window.context->window()->resize(500, 800);
    ASSERT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("notePagePin")); }));
    for (const QString &name : kTopBarExtras)
        EXPECT_FALSE(window.shownItem(name)) << name.toStdString();
    ASSERT_TRUE(window.openMenu());
    EXPECT_EQ(window.menuRows(moving),
              (QStringList{QStringLiteral("pin"), QStringLiteral("favorite"), QStringLiteral("graph")}));
    saveThemeShots(window, QStringLiteral("note-page-menu"), 480);
    ASSERT_TRUE(window.closeMenu());
    window.context->window()->resize(1280, 800);

    // "Attachments" shows the note's attachments in a sheet.
    ASSERT_TRUE(window.openMenu());
    window.click(window.shownItem(QStringLiteral("choiceMenuRow_attachments")));
    QQuickItem *sheet = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (sheet = window.shownItem(QStringLiteral("noteAttachmentsSheet"))) != nullptr; }));
    EXPECT_TRUE(StandInWindow::shownItem(sheet, QStringLiteral("attachmentsPanel")));
    ASSERT_TRUE(window.closeMenu());

    ASSERT_TRUE(window.choose(QStringLiteral("copy")));
    ASSERT_TRUE(window.toastSays(QStringLiteral("Note copied")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("# Trip plan\n\nPack bags"));

    ASSERT_TRUE(window.choose(QStringLiteral("delete")));
    ASSERT_TRUE(window.toastSays(QStringLiteral("Note deleted")));
    EXPECT_TRUE(waitUntil([&] { return window.location() != QStringLiteral("/notes/n1"); }));
    EXPECT_TRUE(waitUntil([&] { return !window.storedNote(QStringLiteral("n1")); }, 5s));
    window.click(window.shownItem(QStringLiteral("toastButton_Undo")));
    EXPECT_TRUE(waitUntil([&] { return window.storedNote(QStringLiteral("n1")).has_value(); }, 5s));
}

TEST(NotePageMenuWindowTest, FocusModeShowsTheHintAndTheWordsAndEndsWhenThePageIsLeft)
{
    NotePageWindow window;
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(window.open(QStringLiteral("n1")));
    window.shownItem(QStringLiteral("noteTitleField"))->forceActiveFocus();
    const auto textTop = [&] { return window.shownItem(QStringLiteral("blockText"))->mapToScene({0, 0}).y(); };
    // Where the text rests once the page's entry has ended (it slides in as it opens).
    qreal top = textTop();
    ASSERT_TRUE(waitUntil([&] {
        QTest::qWait(100);
        const qreal before = std::exchange(top, textTop());
        return before == top;
    }));
    window.press(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return window.focusMode(); }));
    // The details line and the tags row fade out where they stand and take no input; the text stays put.
    for (const char *name : {"noteTagsRow", "noteDetailsLine"}) {
        QQuickItem *row = window.shownItem(QString::fromLatin1(name));
        ASSERT_TRUE(row) << name;
        EXPECT_TRUE(waitUntil([&] { return row->opacity() == 0; })) << name;
        EXPECT_FALSE(row->isEnabled()) << name;
    }
    EXPECT_NEAR(textTop(), top, 0.5) << "the text does not move as focus mode starts";
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("focusModeHint")) != nullptr; }));
    QQuickItem *words = window.shownItem(QStringLiteral("focusWordCount"));
    ASSERT_TRUE(words);
    EXPECT_EQ(words->property("text").toString(), QStringLiteral("2 words"));
    // The top bar keeps its place while it is faded out.
    QQuickItem *bar = window.shownItem(QStringLiteral("notePageTopBar"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->height(), 52);
    saveThemeShots(window, QStringLiteral("note-page-focus-mode"), 1280);
    saveThemeShots(window, QStringLiteral("note-page-focus-mode"), 480);
    window.context->window()->resize(1280, 800);
    // The hint goes after 3 s.
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("focusModeHint")); }, 6s));

    // Escape leaves it; pressed again outside focus mode it changes nothing here.
    window.shownItem(QStringLiteral("noteTitleField"))->forceActiveFocus();
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !window.focusMode(); }));
    EXPECT_NEAR(textTop(), top, 0.5) << "nor as it ends";

    // Another page over this one ends it...
    ASSERT_TRUE(window.choose(QStringLiteral("focus")));
    ASSERT_TRUE(waitUntil([&] { return window.focusMode(); }));
    window.context->router()->push(QStringLiteral("/tasks/inbox"));
    EXPECT_TRUE(waitUntil([&] { return !window.focusMode(); }));

    // ...and so does leaving the page (the sidebar is hidden in focus mode: its shortcut).
    ASSERT_TRUE(window.open(QStringLiteral("n1")));
    ASSERT_TRUE(window.choose(QStringLiteral("focus")));
    ASSERT_TRUE(waitUntil([&] { return window.focusMode(); }));
    window.press(Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/inbox"); }));
    EXPECT_TRUE(waitUntil([&] { return !window.focusMode(); }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("navRow_inbox")));
}

TEST(NotePageMenuWindowTest, ThePageWidthIsSavedWithTheNoteAndTheOutlineAndWheelFollowTheText)
{
    NotePageWindow window;
    ASSERT_TRUE(window.boot() && window.signIn());
    // Wide enough for the outline beside the side panel and the note's connections.
    window.context->window()->resize(2400, 800);
    ASSERT_TRUE(window.open(QStringLiteral("n2")));
    QQuickItem *blocks = window.blocks();
    ASSERT_TRUE(blocks);
    const qreal comfortableWidth = blocks->width();

    // Wide, saved on the note's page node; and back, with no width left on it.
    ASSERT_TRUE(window.choose(QStringLiteral("page_width")));
    EXPECT_TRUE(waitUntil([&] { return window.blocks()->width() > comfortableWidth + 100; }));
    EXPECT_TRUE(waitUntil(
        [&] {
            return window.storedNote(QStringLiteral("n2"))
                       ->value("content_delta", "")
                       .find(R"("pageWidth":"wide")") != std::string::npos;
        },
        6s));
    ASSERT_TRUE(window.choose(QStringLiteral("page_width")));
    // Within half a pixel: the column's width is worked out from the window's in floating point.
    EXPECT_TRUE(waitUntil([&] { return std::abs(window.blocks()->width() - comfortableWidth) < 0.5; }));
    EXPECT_TRUE(waitUntil(
        [&] {
            return window.storedNote(QStringLiteral("n2"))->value("content_delta", "").find("pageWidth") ==
                   std::string::npos;
        },
        6s));

    // The outline has room beside the comfortable column of a wide window.
    QQuickItem *outline = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (outline = window.shownItem(QStringLiteral("noteOutline"))) != nullptr; }));
    EXPECT_EQ(outline->property("activeEntry").toInt(), 0);
    saveThemeShots(window, QStringLiteral("note-page-outline"), 2400);
    window.context->window()->resize(2400, 800);
    window.click(window.shownItem(QStringLiteral("noteOutlineEntry_1")));
    EXPECT_TRUE(waitUntil([&] { return outline->property("activeEntry").toInt() == 1; }));
    EXPECT_GT(window.blocks()->property("contentY").toReal(), 0);
    QTest::qWait(100); // the jump settles

    // A key typed into the heading the click put the caret on changes its entry in place.
    QPointer<QQuickItem> entry = window.shownItem(QStringLiteral("noteOutlineEntry_1"));
    const QString heading = entry->property("label").toString();
    QTest::keyClick(window.context->window(), Qt::Key_Z);
    EXPECT_TRUE(waitUntil([&] { return entry && entry->property("label").toString() == u'z' + heading; }))
        << entry->property("label").toString().toStdString();
    QTest::keyClick(window.context->window(), Qt::Key_Backspace);
    EXPECT_TRUE(waitUntil([&] { return entry && entry->property("label").toString() == heading; }));

    // The wheel over the empty margin left of the column scrolls the note back up.
    const qreal before = window.blocks()->property("contentY").toReal();
    const QPointF margin = window.blocks()->mapToScene(QPointF(-60, 200));
    ASSERT_GT(margin.x(), 0);
    QWheelEvent wheel(margin, window.context->window()->mapToGlobal(margin), QPoint(0, 0), QPoint(0, 240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window.context->window(), &wheel);
    EXPECT_TRUE(waitUntil([&] { return window.blocks()->property("contentY").toReal() < before - 100; }));
    // The outline follows the reader once the click's place is left.
    EXPECT_TRUE(waitUntil([&] { return outline->property("activeEntry").toInt() == 0; }));
}

// Version history and "Move to…" work on the text as shown: while it cannot be saved they do not
// open; once it is saved they do.
TEST(NotePageMenuWindowTest, ActionsOnTheTextWaitUntilItIsSaved)
{
    NotePageWindow window;
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(window.open(QStringLiteral("n1")));
    window.service.faults().arm(FaultRule{.kind = FaultKind::BadRequest,
                                          .count = 0,
                                          .method = QStringLiteral("PUT"),
                                          .path = QStringLiteral("/notes/n1")});
    window.click(window.shownItem(QStringLiteral("blockText")));
    window.press(Qt::Key_End);
    window.type(QStringLiteral(" soon"));
    for (const char *action : {"version_history", "move"}) {
        SCOPED_TRACE(action);
        const int puts = window.requestsTo(QStringLiteral("PUT"), QStringLiteral("/notes/n1"));
        ASSERT_TRUE(window.choose(QString::fromLatin1(action)));
        ASSERT_TRUE(waitUntil(
            [&] { return window.requestsTo(QStringLiteral("PUT"), QStringLiteral("/notes/n1")) > puts; }, 5s))
            << "the save it tried first";
        QTest::qWait(300);
        EXPECT_EQ(window.overlays().count(), 0);
    }

    window.service.faults().clear();
    ASSERT_TRUE(window.choose(QStringLiteral("version_history")));
    EXPECT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("versionHistoryPanel")) != nullptr; }, 5s));
    EXPECT_NE(window.storedNote(QStringLiteral("n1"))->value("content_delta", "").find("Pack bags soon"),
              std::string::npos);
}

TEST(NotePageMenuWindowTest, ANoteThatIsGoneCanComeBackFromTheTrashWhileItIsThere)
{
    NotePageWindow window;
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(window.open(QStringLiteral("missing"), QStringLiteral("noteNotFound")));
    saveThemeShots(window, QStringLiteral("note-not-found"), 1280);
    saveThemeShots(window, QStringLiteral("note-not-found"), 480);
    window.context->window()->resize(1280, 800);
    QQuickItem *view = window.shownItem(QStringLiteral("noteNotFound"));
    EXPECT_TRUE(unnamedControls(view).isEmpty());
    window.click(window.shownItem(QStringLiteral("noteRestoreFromTrash")));
    ASSERT_TRUE(window.toastSays(QStringLiteral("This note is no longer in the trash.")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("noteNotFound")));

    ASSERT_TRUE(window.open(QStringLiteral("n3"), QStringLiteral("noteNotFound")));
    window.shownItem(QStringLiteral("noteRestoreFromTrash"))->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("blockText")) != nullptr; }, 10s));
    EXPECT_FALSE(window.shownItem(QStringLiteral("noteNotFound")));
    EXPECT_TRUE(window.storedNote(QStringLiteral("n3")).has_value());
}

} // namespace
} // namespace quellory::testing
