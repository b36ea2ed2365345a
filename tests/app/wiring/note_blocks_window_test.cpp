// A note's blocks over the stand-in service. They move by their handles: dragging a block's handle
// shows a line where it would land (at a block's top edge over its upper half, at its bottom edge
// over its lower half, none where the block would stay put), a release there moves the block in one
// undo step, and the new order is saved. A link in a block shows a card while the pointer rests on
// it, whose "Edit link" selects exactly the link and opens the link dialog on it.

#include "tests/app/wiring/note_window.h"
#include "tests/app/wiring/shown_items.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/task_description_window.h"
#include "tests/app/wiring/window_shots.h"

#include "platform/editor/view/block_editor_view.h"
#include "platform/router/router.h"

#include <QFont>
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

QStringList blockOrder(StandInWindow &window)
{
    QStringList texts;
    for (QQuickItem *edit : shownItemsTopDown(window, QStringLiteral("blockText")))
        texts << edit->property("text").toString();
    return texts;
}

// A point a quarter (upper) or three quarters (lower) of the way down the block's row.
QPoint inHalfOf(QQuickItem *edit, bool lower)
{
    QQuickItem *row = edit->parentItem();
    return row->mapToScene(QPointF(row->width() / 2, row->height() * (lower ? 0.75 : 0.25))).toPoint();
}

constexpr auto kThreeBlocks =
    R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"One"}]}},)"
    R"({"type":"paragraph","data":{"delta":[{"insert":"Two"}]}},)"
    R"({"type":"paragraph","data":{"delta":[{"insert":"Three"}]}}]}})";

struct BlockDragWindow : StandInWindow {
    // Signs in and opens the note "nb" with that body; true once its `blocks` blocks show and the
    // page has come to rest (points worked out while it slides in land a row below their target).
    bool openNote(const char *body = kThreeBlocks, qsizetype blocks = 3)
    {
        service.entities().create(QStringLiteral("notes"), adaId,
                                  {{"id", "nb"}, {"title", "Order"}, {"content_delta", body}});
        if (!boot() || !signIn())
            return false;
        context->router()->push(QStringLiteral("/notes/nb"));
        if (!waitUntil([&] { return blockOrder(*this).size() == blocks; }))
            return false;
        waitUntilStill();
        return true;
    }

    BlockEditorView *editor() const
    {
        QQuickItem *page = shownItem(QStringLiteral("notePage"));
        QObject *model = page ? page->property("pageModel").value<QObject *>() : nullptr;
        return model ? qobject_cast<BlockEditorView *>(model->property("editor").value<QObject *>()) : nullptr;
    }

    // Hovers the block, presses its handle and moves the pointer to `to` in steps, the button down.
    void dragBlockTo(QQuickItem *edit, QPoint to)
    {
        hover(edit);
        // The handle of the block's own row: the block with the caret shows its handle too.
        QQuickItem *handle = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            return (handle = shownItem(edit->parentItem(), QStringLiteral("blockHandle"))) != nullptr;
        }));
        const QPoint from = centreOf(handle);
        QTest::mousePress(context->window(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(context->window(), from + (to - from) * step / 10);
            QTest::qWait(15);
        }
    }

    // The drop line shown, if any, and whether it is at its row's bottom edge.
    std::optional<std::pair<QString, bool>> dropLine()
    {
        for (QQuickItem *line : shownItemsTopDown(*this, QStringLiteral("blockDropLine"))) {
            QQuickItem *row = line->parentItem();
            for (QQuickItem *child : row->childItems())
                if (child->objectName() == QLatin1String("blockText"))
                    return std::pair(child->property("text").toString(), line->y() > row->height() / 2);
        }
        return std::nullopt;
    }
};

TEST(NoteBlocksWindowTest, ABlockDraggedByItsHandleLandsWhereTheLineShowsAndTheOrderIsSaved)
{
    BlockDragWindow window;
    ASSERT_TRUE(window.openNote());
    std::vector<QQuickItem *> edits = shownItemsTopDown(window, QStringLiteral("blockText"));
    ASSERT_EQ(edits.size(), 3u);

    // Over the halves next to the dragged block nothing is marked.
    window.dragBlockTo(edits[0], inHalfOf(edits[1], false));
    QTest::qWait(50);
    EXPECT_FALSE(window.dropLine()) << "just after itself";
    QTest::mouseMove(window.context->window(), inHalfOf(edits[0], true));
    QTest::qWait(50);
    EXPECT_FALSE(window.dropLine()) << "over itself";

    // Over the last block's lower half: the line at its bottom edge.
    QTest::mouseMove(window.context->window(), inHalfOf(edits[2], true));
    EXPECT_TRUE(waitUntil([&] { return window.dropLine() == std::pair(QStringLiteral("Three"), true); }));
    QTest::mouseMove(window.context->window(), inHalfOf(edits[2], false));
    EXPECT_TRUE(waitUntil([&] { return window.dropLine() == std::pair(QStringLiteral("Three"), false); }));
    QTest::mouseMove(window.context->window(), inHalfOf(edits[2], true));
    EXPECT_TRUE(waitUntil([&] { return window.dropLine() == std::pair(QStringLiteral("Three"), true); }));
    saveThemeShots(window, QStringLiteral("note-block-drag"), 1280);
    QTest::mouseRelease(window.context->window(), Qt::LeftButton, {}, inHalfOf(edits[2], true));
    EXPECT_TRUE(waitUntil([&] { return blockOrder(window) == (QStringList{"Two", "Three", "One"}); }))
        << blockOrder(window).join(u',').toStdString();
    EXPECT_FALSE(window.dropLine());

    // The new order reaches the service.
    EXPECT_TRUE(waitUntil([&] {
        const auto row = window.service.entities().current(QStringLiteral("notes"), window.adaId, QStringLiteral("nb"));
        const std::string body = row ? row->value("content_delta", "") : "";
        const auto two = body.find("Two"), three = body.find("Three"), one = body.find("One");
        return two != std::string::npos && three != std::string::npos && one != std::string::npos && two < three && three < one;
    }, 5s));

    // A release where the block would stay moves nothing; the move is one undo step.
    edits = shownItemsTopDown(window, QStringLiteral("blockText"));
    window.dragBlockTo(edits[0], inHalfOf(edits[0], false));
    QTest::mouseRelease(window.context->window(), Qt::LeftButton, {}, inHalfOf(edits[0], false));
    QTest::qWait(100);
    EXPECT_EQ(blockOrder(window), (QStringList{"Two", "Three", "One"}));
    window.click(shownItemsTopDown(window, QStringLiteral("blockText"))[0]);
    window.press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return blockOrder(window) == (QStringList{"One", "Two", "Three"}); }))
        << blockOrder(window).join(u',').toStdString();
}

// The point in the middle of the character at `offset` of a block's TextEdit.
QPoint characterAt(QQuickItem *edit, int offset)
{
    QRectF place;
    QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, place), Q_ARG(int, offset));
    QRectF next;
    QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, next), Q_ARG(int, offset + 1));
    return edit->mapToScene(QPointF((place.x() + next.x()) / 2, place.center().y())).toPoint();
}

// A note of one paragraph with a link in it, at the pictures' size already (a resize moves the text
// from under the pointer).
bool openLinkNote(BlockDragWindow &window)
{
    if (!window.openNote(
            R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Read it at: "},)"
            R"({"insert":"hello","attributes":{"href":"https://example.com/a"}},{"insert":" world"}]}}]}})",
            1))
        return false;
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);
    return true;
}

TEST(NoteBlocksWindowTest, ALinksCardEditsExactlyThatLink)
{
    BlockDragWindow window;
    ASSERT_TRUE(openLinkNote(window));
    QQuickItem *edit = shownItemsTopDown(window, QStringLiteral("blockText")).front();
    EXPECT_FALSE(window.shownItem(QStringLiteral("linkCard")));
    // The pointer comes to rest on a character of the block: true once the card shows.
    const auto restOn = [&](int offset) {
        QTest::mouseMove(window.context->window(), characterAt(edit, 3));
        QTest::qWait(400);
        EXPECT_FALSE(window.shownItem(QStringLiteral("linkCard"))) << "no card over plain text";
        QTest::mouseMove(window.context->window(), characterAt(edit, offset));
        return waitUntil([&] { return window.shownItem(QStringLiteral("linkCard")) != nullptr; });
    };
    ASSERT_TRUE(restOn(14));
    EXPECT_EQ(window.shownItem(QStringLiteral("linkCardAddress"))->property("text").toString(),
              QStringLiteral("https://example.com/a"));
    saveThemeShots(window, QStringLiteral("note-link-card"), 1280);
    ASSERT_TRUE(restOn(12));

    // Cancelling the dialog leaves the link as it was, with exactly the link selected.
    window.click(window.shownItem(QStringLiteral("linkCardEdit")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("linkDialogAddress")) != nullptr; }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("linkCard"))) << "the card closed itself";
    EXPECT_EQ(window.shownItem(QStringLiteral("linkDialogTitle"))->property("text").toString(), QStringLiteral("Edit Link"));
    EXPECT_EQ(window.shownItem(QStringLiteral("linkDialogAddress"))->property("text").toString(),
              QStringLiteral("https://example.com/a"));
    BlockEditorView *editor = window.editor();
    ASSERT_TRUE(editor);
    const auto selection = editor->state().selection();
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->normalized().start.offset, 12);
    EXPECT_EQ(selection->normalized().end.offset, 17);
    window.click(window.shownItem(QStringLiteral("linkDialogCancel")));
    ASSERT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("linkDialogAddress")); }));
    const auto hrefs = [&] {
        QStringList runs;
        const editor::Delta delta = editor->state().document().root().childAt(0)->delta();
        for (const auto &op : delta.ops())
            runs << op.text + QLatin1Char('=') + (op.attributes.is_object() && op.attributes.contains("href")
                                                      ? jsonString(op.attributes.at("href"))
                                                      : QString());
        return runs;
    };
    EXPECT_EQ(hrefs(), (QStringList{"Read it at: =", "hello=https://example.com/a", " world="}));

    // A new address replaces the link on exactly those characters.
    ASSERT_TRUE(restOn(16));
    window.click(window.shownItem(QStringLiteral("linkCardEdit")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("linkDialogAddress")) != nullptr; }));
    window.shownItem(QStringLiteral("linkDialogAddress"))->setProperty("text", QStringLiteral("https://example.org/b"));
    window.click(window.shownItem(QStringLiteral("linkDialogApply")));
    EXPECT_TRUE(waitUntil([&] {
        return hrefs() == (QStringList{"Read it at: =", "hello=https://example.org/b", " world="});
    })) << hrefs().join(u'|').toStdString();
}

// The caret brought into a link by the arrows shows its card; Alt+F10 takes the keys to the card's
// first action, Right walks its actions, and Space on "Remove link" unlinks it with the keys back in
// the text.
TEST(NoteBlocksWindowTest, ALinksCardIsWorkedFromTheKeys)
{
    BlockDragWindow window;
    ASSERT_TRUE(openLinkNote(window));
    QQuickItem *edit = shownItemsTopDown(window, QStringLiteral("blockText")).front();
    window.click(edit);
    window.press(Qt::Key_Home);
    EXPECT_FALSE(window.shownItem(QStringLiteral("linkCard")));
    for (int i = 0; i < 14; ++i)
        window.press(Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("linkCard")) != nullptr; }));
    window.press(Qt::Key_F10, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("linkCardOpen"))->hasActiveFocus(); }));
    window.press(Qt::Key_Right);
    EXPECT_TRUE(window.shownItem(QStringLiteral("linkCardEdit"))->hasActiveFocus());
    window.press(Qt::Key_Right);
    ASSERT_TRUE(window.shownItem(QStringLiteral("linkCardRemove"))->hasActiveFocus());
    window.press(Qt::Key_Space);
    BlockEditorView *editor = window.editor();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(waitUntil([&] { return editor->state().document().root().childAt(0)->delta().ops().size() == 1; }))
        << "the link is plain text again";
    EXPECT_TRUE(edit->hasActiveFocus()) << "the keys are back in the text";
}

// A link on the last line the note's body shows has its card above the line, inside the body,
// where below it the card would be cut off by the body's edge.
TEST(NoteBlocksWindowTest, ALinkOnTheBodysLastShownLineHasItsCardAboveIt)
{
    std::string body = R"({"document":{"type":"page","children":[)";
    for (int line = 0; line < 40; ++line)
        body += (line == 20 ? std::string(R"({"type":"paragraph","data":{"delta":[{"insert":"Read it at: "},)"
                                          R"({"insert":"hello","attributes":{"href":"https://example.com/a"}}]}},)")
                            : R"({"type":"paragraph","data":{"delta":[{"insert":"Line )" + std::to_string(line) +
                                  R"("}]}},)");
    body.back() = ']';
    body += "}}";
    NoteWindow window;
    ASSERT_TRUE(window.openNote("nl", "Reading", body.c_str(),
                                [&] { return window.blockWithText(QStringLiteral("Line 0")) != nullptr; }));
    window.waitUntilStill();
    QQuickItem *view = window.shownItem(QStringLiteral("noteBody"));
    ASSERT_TRUE(view);
    // The link's block scrolled to the body's lower edge.
    constexpr int listViewEnd = 2; // ListView.End
    QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, 20), Q_ARG(int, listViewEnd));
    QQuickItem *edit = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (edit = window.blockWithText(QStringLiteral("Read it at: hello"))) != nullptr; }));
    QQuickItem *row = edit->parentItem();
    const qreal rowBottom = row->mapToItem(view, QPointF(0, row->height())).y();
    view->setProperty("contentY", view->property("contentY").toDouble() + rowBottom - view->height());
    window.drawPendingFrame();
    QTest::mouseMove(window.context->window(), characterAt(edit, 14));
    QQuickItem *card = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (card = window.shownItem(QStringLiteral("linkCard"))) != nullptr; }));
    QRectF link;
    QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, link), Q_ARG(int, 14));
    const qreal lineTop = edit->mapToItem(view, link.topLeft()).y();
    const QRectF shown = card->mapRectToItem(view, QRectF(0, 0, card->width(), card->height()));
    EXPECT_LE(shown.bottom(), lineTop) << "above the link's line";
    EXPECT_GE(shown.top(), 0);
}

// A paragraph, a second-level heading and a bulleted item.
constexpr auto kSpacedBlocks =
    R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Body"}]}},)"
    R"({"type":"heading","data":{"level":2,"delta":[{"insert":"Plan"}]}},)"
    R"({"type":"bulleted_list","data":{"delta":[{"insert":"Item"}]}}]}})";

// How a block's row sets its text as drawn: the font's size, the height of its one line (NaN: not
// checked), and the room above and below the text within the row.
struct RowLook {
    const char *text;
    qreal size;
    qreal line;
    qreal above;
    qreal below;
};

template <typename Window>
void expectRowLooks(Window &window, std::initializer_list<RowLook> expected, const char *variant)
{
    for (const RowLook &want : expected) {
        QQuickItem *edit = window.blockWithText(QString::fromLatin1(want.text));
        ASSERT_TRUE(edit) << variant << " " << want.text;
        QQuickItem *row = edit->parentItem();
        const qreal line = edit->implicitHeight();
        EXPECT_EQ(edit->property("font").value<QFont>().pixelSize(), want.size) << variant << " " << want.text;
        if (!std::isnan(want.line))
            EXPECT_NEAR(line, want.line, 0.5) << variant << " " << want.text;
        EXPECT_NEAR(edit->y(), want.above, 0.05) << variant << " " << want.text;
        EXPECT_NEAR(row->height() - edit->y() - line, want.below, 0.05) << variant << " " << want.text;
    }
}

// The list marker of the block whose text is `text` stands on the text's first line: the tops of
// their letters within a pixel.
template <typename Window>
void expectMarkerOnItsText(Window &window, const char *text, const char *variant)
{
    QQuickItem *edit = window.blockWithText(QString::fromLatin1(text));
    ASSERT_TRUE(edit) << variant;
    QQuickItem *marker = StandInWindow::shownItem(edit->parentItem(), QStringLiteral("listMarker"));
    ASSERT_TRUE(marker) << variant;
    QRectF first;
    QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, 0));
    EXPECT_NEAR(marker->y(), edit->y() + first.y(), 1.0) << variant;
}

// A note's editor sets body text at 17 px on lines 1.7 times as high, with 17 between paragraphs
// (half of it above and below each), a list item under a quarter of that, and a heading its level's
// size with room above it from the body's line height.
TEST(NoteBlocksWindowTest, ANoteSetsItsBlocksInTheFullEditorsTextAndSpacing)
{
    NoteWindow window;
    ASSERT_TRUE(window.openNote("ns", "Spacing", kSpacedBlocks,
                                [&] { return window.blockWithText(QStringLiteral("Item")) != nullptr; }));
    window.waitUntilStill();
    expectRowLooks(window,
                   {{"Body", 17, 17 * 1.7, 8.5, 8.5},
                    {"Plan", 19, NAN, 1.7 * 17, 0.38 * 17},
                    {"Item", 17, 17 * 1.7, 3.825, 3.825}},
                   "full");
    expectMarkerOnItsText(window, "Item", "full");
}

// A task's description is the compact editor: 15 px on lines 1.6 times as high with 12 between
// paragraphs; its headings keep their level's size.
TEST(NoteBlocksWindowTest, ATasksDescriptionSetsItsBlocksInTheCompactEditorsTextAndSpacing)
{
    TaskDescriptionWindow window("Body");
    window.service.entities().update(QStringLiteral("tasks"), window.adaId, QStringLiteral("t1"),
                                     {{"description_delta", kSpacedBlocks}});
    ASSERT_TRUE(window.openTask(QStringLiteral("Body")));
    ASSERT_TRUE(waitUntil([&] { return window.blockWithText(QStringLiteral("Item")) != nullptr; }));
    expectRowLooks(window,
                   {{"Body", 15, 15 * 1.6, 6, 6},
                    {"Plan", 19, NAN, 1.6 * 15, 0.38 * 15},
                    {"Item", 15, 15 * 1.6, 2.7, 2.7}},
                   "compact");
    expectMarkerOnItsText(window, "Item", "compact");
}

} // namespace
} // namespace quellory::testing
