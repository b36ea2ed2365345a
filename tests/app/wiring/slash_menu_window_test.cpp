// The note editor's block kinds over the stand-in service: "/" opens the slash menu under the caret,
// its query narrows it, and choosing an entry inserts the block and saves it with the note; a typed
// callout's caption opens its style picker; list items show their markers and a to-do's box ticks it.

#include "tests/app/wiring/note_window.h"
#include "tests/app/wiring/window_shots.h"

#include "app/shell/panel_layout_state.h"

#include <QAccessible>
#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

constexpr auto kPlan =
    R"({"document":{"type":"page","children":[)"
    R"({"type":"paragraph","data":{"delta":[{"insert":"Plan"}]}},)"
    R"({"type":"todo_list","data":{"delta":[{"insert":"Pack"}],"checked":false}},)"
    R"({"type":"numbered_list","data":{"delta":[{"insert":"First"}]}},)"
    R"({"type":"numbered_list","data":{"delta":[{"insert":"Second"}]}},)"
    R"({"type":"code","data":{"delta":[{"insert":"def grow(x):\n    return x + 1  # one more"}],"language":"Python"}}]}})";

struct BlockKindsWindow : NoteWindow {
    bool openNote()
    {
        return NoteWindow::openNote("sm", "Trip", kPlan, [&] { return blockWithText(QStringLiteral("Plan")) != nullptr; });
    }

    // The caret at the end of the block's text.
    void clickEnd(QQuickItem *edit)
    {
        QTest::mouseClick(context->window(), Qt::LeftButton, {},
                          edit->mapToScene({edit->width() - 2, edit->height() / 2}).toPoint());
        edit->setProperty("cursorPosition", edit->property("length"));
    }

    QStringList shownTexts(const char *name)
    {
        QStringList texts;
        for (QQuickItem *item : shownItemsTopDown(*this, QString::fromLatin1(name)))
            texts << item->property("text").toString();
        return texts;
    }
};

TEST(SlashMenuWindowTest, ASlashInsertsATypedCalloutWhoseCaptionOpensItsPicker)
{
    BlockKindsWindow window;
    ASSERT_TRUE(window.openNote());
    EXPECT_EQ(window.shownTexts("listMarker"), (QStringList{"1.", "2."}));

    // A blank, then "/": the menu opens under the caret with every section.
    window.clickEnd(window.blockWithText(QStringLiteral("Plan")));
    window.type(QStringLiteral(" /"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("slashMenuPopup")) != nullptr; }));
    QQuickItem *popup = window.shownItem(QStringLiteral("slashMenuPopup"));
    QQuickItem *plan = window.blockWithText(QStringLiteral("Plan /"));
    ASSERT_TRUE(plan);
    EXPECT_GT(popup->mapToScene({0, 0}).y(), plan->mapToScene({0, 0}).y()) << "the menu opens below the caret";
    saveThemeShots(window, QStringLiteral("note-slash-menu"), 1280);

    // The query narrows it; a no-match ended by a blank closes it and leaves the text.
    window.type(QStringLiteral("zz "));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("slashMenuPopup")) == nullptr; }));
    EXPECT_TRUE(window.blockWithText(QStringLiteral("Plan /zz ")));

    window.type(QStringLiteral("/tip"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("slashMenuPopup")) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return shownItemsTopDown(window, QStringLiteral("slashMenuItem")).size() == 2; }))
        << "the plain callout (a tip is among its words) and the tip callout";
    window.press(Qt::Key_Down);
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("calloutCaption")) != nullptr; }));
    EXPECT_TRUE(window.blockWithText(QStringLiteral("Plan /zz ")));
    EXPECT_TRUE(window.saved(R"({"type":"callout","data":{"delta":[],"icon":"💡","calloutType":"tip"}})"))
        << window.savedBody();

    // The caption opens the style picker; an emoji makes the callout plain again.
    window.type(QStringLiteral("Bring water"));
    window.click(window.shownItem(QStringLiteral("calloutCaptionButton")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("calloutEmojiCell_3")) != nullptr; }));
    saveThemeShots(window, QStringLiteral("note-callout-picker"), 1280);
    window.click(window.shownItem(QStringLiteral("calloutEmojiCell_3")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("calloutEmoji")) != nullptr; }));
    EXPECT_EQ(window.shownItem(QStringLiteral("calloutEmoji"))->property("text").toString(), QStringLiteral("🔥"));
    EXPECT_TRUE(window.saved(R"("delta":[{"insert":"Bring water"}],"icon":"🔥"})")) << window.savedBody();
    saveThemeShots(window, QStringLiteral("note-callout"), 1280);
}

// A table from the slash menu takes the typing in its first cell; Tab in its last cell adds a row
// and goes there; Down from the last row goes on below the table, into a new paragraph when the
// table ends the note.
TEST(SlashMenuWindowTest, ATableTakesTypingInItsFirstCellGrowsByTabAndIsLeftByDown)
{
    BlockKindsWindow window;
    ASSERT_TRUE(window.NoteWindow::openNote(
        "tb", "Team", R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Plan"}]}}]}})",
        [&] { return window.blockWithText(QStringLiteral("Plan")) != nullptr; }));
    window.clickEnd(window.blockWithText(QStringLiteral("Plan")));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return window.blockWithText(QString()) != nullptr; }));
    window.type(QStringLiteral("/grid"));
    ASSERT_TRUE(waitUntil([&] { return shownItemsTopDown(window, QStringLiteral("slashMenuItem")).size() == 1; }));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shownItemsTopDown(window, QStringLiteral("tableCellText")).size() == 4; }));
    const auto cellTexts = [&] {
        QStringList texts;
        for (QQuickItem *item : shownItemsTopDown(window, QStringLiteral("tableCellText")))
            texts << item->property("text").toString();
        return texts;
    };
    window.type(QStringLiteral("Name"));
    ASSERT_TRUE(waitUntil([&] { return cellTexts().contains(QStringLiteral("Name")); })) << "the first cell has the keys";
    for (const char *text : {"Role", "Ann", "Lead"}) {
        window.press(Qt::Key_Tab);
        window.type(QLatin1String(text));
    }
    window.press(Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return cellTexts().size() == 6; })) << "Tab in the last cell adds a row";
    window.type(QStringLiteral("Bo"));
    ASSERT_TRUE(waitUntil([&] { return cellTexts().contains(QStringLiteral("Bo")); }));
    window.press(Qt::Key_Down);
    window.type(QStringLiteral("After"));
    ASSERT_TRUE(waitUntil([&] { return window.blockWithText(QStringLiteral("After")) != nullptr; }))
        << cellTexts().join(u'|').toStdString();
    EXPECT_FALSE(cellTexts().contains(QStringLiteral("BoAfter")));
    EXPECT_TRUE(window.saved(R"("rowsLen":3)")) << window.savedBody();
    EXPECT_TRUE(window.saved(R"({"type":"paragraph","data":{"delta":[{"insert":"After"}]}}]}})")) << "last, below the table: "
                                                                                                    << window.savedBody();
}

// Ctrl+B in a note is the editor's: at the caret it bolds what is typed next, and the sidebar (the
// window's Ctrl+B elsewhere) stays as it was.
TEST(SlashMenuWindowTest, CtrlBAtTheCaretBoldsTheTextTypedNextAndLeavesTheSidebar)
{
    BlockKindsWindow window;
    ASSERT_TRUE(window.openNote());
    auto &panels = *qobject_cast<PanelLayoutState *>(window.context->shell()->panels());
    const bool collapsed = panels.sidebarCollapsed();
    window.clickEnd(window.blockWithText(QStringLiteral("Plan")));
    window.press(Qt::Key_Left);
    window.press(Qt::Key_End);
    window.press(Qt::Key_B, Qt::ControlModifier);
    window.type(QStringLiteral(" loud"));
    window.press(Qt::Key_B, Qt::ControlModifier);
    window.type(QStringLiteral(" calm"));
    EXPECT_TRUE(window.saved(R"({"insert":"Plan"},{"insert":" loud","attributes":{"bold":true}},{"insert":" calm"})"))
        << window.savedBody();
    EXPECT_EQ(panels.sidebarCollapsed(), collapsed);
}

// Up or Backspace at the start of the first block goes to the note's title with the caret at its end,
// and the body stays as it was.
TEST(SlashMenuWindowTest, UpOrBackspaceAtTheTopOfTheBodyGoesToTheTitle)
{
    BlockKindsWindow window;
    ASSERT_TRUE(window.openNote());
    QQuickItem *title = window.shownItem(QStringLiteral("noteTitleField"));
    ASSERT_TRUE(title);
    for (const int key : {Qt::Key_Up, Qt::Key_Backspace}) {
        SCOPED_TRACE(key);
        window.clickEnd(window.blockWithText(QStringLiteral("Plan")));
        window.press(Qt::Key_Home);
        ASSERT_FALSE(title->hasActiveFocus());
        window.press(key);
        ASSERT_TRUE(waitUntil([&] { return title->hasActiveFocus(); }));
        EXPECT_EQ(title->property("cursorPosition").toInt(), title->property("length").toInt());
        EXPECT_TRUE(window.blockWithText(QStringLiteral("Plan")));
    }
    window.type(QStringLiteral("s"));
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Trips"));
}

// The right-click menu offers Cut and Copy only over selected text: with a bare caret in another
// block it offers Paste alone, and a Cut over a selection takes just that text.
TEST(SlashMenuWindowTest, TheRightClickMenuCutsOnlySelectedText)
{
    BlockKindsWindow window;
    ASSERT_TRUE(window.openNote());
    window.clickEnd(window.blockWithText(QStringLiteral("Plan")));
    window.click(window.blockWithText(QStringLiteral("Pack")), Qt::RightButton);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_paste")) != nullptr; }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("choiceMenuRow_cut")));
    EXPECT_FALSE(window.shownItem(QStringLiteral("choiceMenuRow_copy")));
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_paste")) == nullptr; }));
    EXPECT_TRUE(window.blockWithText(QStringLiteral("Plan")));
    EXPECT_TRUE(window.blockWithText(QStringLiteral("Pack")));

    window.clickEnd(window.blockWithText(QStringLiteral("Pack")));
    window.press(Qt::Key_Left, Qt::ShiftModifier);
    window.press(Qt::Key_Left, Qt::ShiftModifier);
    QQuickItem *pack = window.blockWithText(QStringLiteral("Pack"));
    QTest::mouseClick(window.context->window(), Qt::RightButton, {},
                      pack->mapToScene({pack->property("cursorRectangle").toRectF().x() - 2, pack->height() / 2}).toPoint());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_cut")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("choiceMenuRow_cut")));
    ASSERT_TRUE(waitUntil([&] { return window.blockWithText(QStringLiteral("Pa")) != nullptr; }));
    EXPECT_TRUE(window.blockWithText(QStringLiteral("Plan")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ck"));
}

// A mention chip's label is drawn in the text's ink, so it reads on the dark appearance too.
TEST(SlashMenuWindowTest, AMentionChipReadsInTheDarkAppearance)
{
    BlockKindsWindow window;
    ASSERT_TRUE(window.NoteWindow::openNote(
        "ch", "Chips",
        R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Ask "},)"
        R"({"insert":"\ufffc","attributes":{"mention":{"id":"p1","name":"Annabel","type":"person","triggerType":"at"}}}]}}]}})",
        [&] { return window.blockWithText(QStringLiteral("Ask ") + QChar(0xFFFC)) != nullptr; }));
    window.context->themeMode().set(ThemeMode::dark);
    QTest::qWait(500);
    QQuickItem *edit = window.blockWithText(QStringLiteral("Ask ") + QChar(0xFFFC));
    ASSERT_TRUE(edit);
    QRectF start;
    QRectF end;
    QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, start), Q_ARG(int, 4));
    QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, end), Q_ARG(int, 5));
    const QRectF chip = edit->mapRectToScene(QRectF(start.x(), start.y(), end.x() - start.x(), start.height()));
    ASSERT_GT(chip.width(), 10);
    const QImage shot = window.context->window()->grabWindow();
    const qreal scale = shot.width() / qreal(window.context->window()->width());
    int light = 0;
    for (int x = int(chip.left() * scale); x < int(chip.right() * scale); ++x)
        for (int y = int(chip.top() * scale); y < int(chip.bottom() * scale); ++y)
            light += shot.pixelColor(x, y).lightness() > 90 ? 1 : 0;
    // (The chip names no known person, so its label is the faint one of a gone item: still light.)
    EXPECT_GT(light, 10) << "the label's letters show light on the dark page";
    window.context->themeMode().set(ThemeMode::light);
}

// A screen reader hears each block by its kind, its text as the value.
TEST(SlashMenuWindowTest, EachBlockIsNamedByItsKindForAScreenReader)
{
    BlockKindsWindow window;
    ASSERT_TRUE(window.openNote());
    const auto nameOf = [&](const QString &text) {
        QQuickItem *edit = window.blockWithText(text);
        QAccessibleInterface *reader = edit ? QAccessible::queryAccessibleInterface(edit) : nullptr;
        return reader ? reader->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(nameOf(QStringLiteral("Plan")), QStringLiteral("Text"));
    EXPECT_EQ(nameOf(QStringLiteral("Pack")), QStringLiteral("To-do, not checked"));
    EXPECT_EQ(nameOf(QStringLiteral("Second")), QStringLiteral("Numbered list item 2."));
    QAccessibleInterface *pack = QAccessible::queryAccessibleInterface(window.blockWithText(QStringLiteral("Pack")));
    ASSERT_TRUE(pack && pack->textInterface());
    EXPECT_EQ(pack->textInterface()->text(0, 4), QStringLiteral("Pack"));
}

TEST(SlashMenuWindowTest, ACodeBlockTakesALabelAndCopiesItsText)
{
    BlockKindsWindow window;
    ASSERT_TRUE(window.openNote());
    window.clickEnd(window.blockWithText(QStringLiteral("Plan")));
    window.type(QStringLiteral(" /code"));
    ASSERT_TRUE(waitUntil([&] { return shownItemsTopDown(window, QStringLiteral("slashMenuItem")).size() == 1; }));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shownItemsTopDown(window, QStringLiteral("codeBlock")).size() == 2; }));
    window.type(QStringLiteral("x = 1"));
    EXPECT_TRUE(window.saved(R"({"type":"code","data":{"delta":[{"insert":"x = 1"}]}})")) << window.savedBody();

    // The label: "Add label" until one is typed; Enter commits it.
    window.click(shownItemsTopDown(window, QStringLiteral("codeBlockLabel")).front());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("codeBlockLabelField")) != nullptr; }));
    window.type(QStringLiteral(" Setup "));
    window.press(Qt::Key_Return);
    EXPECT_TRUE(window.saved(R"("label":"Setup")")) << window.savedBody();

    window.click(shownItemsTopDown(window, QStringLiteral("codeBlockCopy")).front());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("x = 1"));
    // The stored block's language, as stored, and its text coloured by it.
    EXPECT_EQ(window.shownTexts("codeBlockLanguageText"), QStringList{QStringLiteral("Python")});
    saveThemeShots(window, QStringLiteral("note-code-block"), 1280);
}

TEST(SlashMenuWindowTest, ATodosBoxTicksItAndTheTickIsSaved)
{
    BlockKindsWindow window;
    ASSERT_TRUE(window.openNote());
    QQuickItem *box = window.shownItem(QStringLiteral("todoCheckBox"));
    ASSERT_TRUE(box);
    window.click(box);
    EXPECT_TRUE(window.saved(R"({"insert":"Pack"}],"checked":true)")) << window.savedBody();
    QQuickItem *pack = window.blockWithText(QStringLiteral("Pack"));
    ASSERT_TRUE(pack);
    EXPECT_TRUE(pack->property("font").value<QFont>().strikeOut());
}

} // namespace
} // namespace quellory::testing
