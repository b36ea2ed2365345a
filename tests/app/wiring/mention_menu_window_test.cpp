// The note editor's "@" menu over the stand-in service: "@An" lists the people whose names match,
// the editor keeps the keys while the list tells assistive tools which row is chosen, Escape leaves
// the typed text, and Enter puts the chosen person's chip in place of the trigger and the query.

#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/note_window.h"
#include "tests/app/wiring/window_shots.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kPlan = R"({"document":{"type":"page","children":[)"
                       R"({"type":"paragraph","data":{"delta":[{"insert":"Plan"}]}}]}})";

struct MentionWindow : NoteWindow {
    bool openNote()
    {
        service.entities().create(QStringLiteral("people"), adaId, {{"id", "p1"}, {"name", "Anna"}});
        service.entities().create(QStringLiteral("people"), adaId, {{"id", "p2"}, {"name", "Bo"}});
        return NoteWindow::openNote("mm", "Trip", kPlan,
                                    [&] { return blockWithText(QStringLiteral("Plan")) != nullptr; });
    }

    void typeAtEndOf(const QString &text)
    {
        QQuickItem *edit = blockWithText(text);
        QTest::mouseClick(context->window(), Qt::LeftButton, {},
                          edit->mapToScene({edit->width() - 2, edit->height() / 2}).toPoint());
        edit->setProperty("cursorPosition", edit->property("length"));
    }

    QStringList rowNames()
    {
        QStringList names;
        for (int row = 0;; ++row) {
            QQuickItem *item = shownItem(QStringLiteral("searchResult_") + QString::number(row));
            if (!item)
                return names;
            names << item->property("Accessible.name").toString();
            if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item))
                names.last() = face->text(QAccessible::Name);
        }
    }
};

TEST(MentionMenuWindowTest, AtAnOffersAnnaAndEnterPutsHerChipInTheNote)
{
    MentionWindow window;
    ASSERT_TRUE(window.openNote());
    window.typeAtEndOf(QStringLiteral("Plan"));
    window.type(QStringLiteral(" @An"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("mentionMenu")) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return window.rowNames() == QStringList{QStringLiteral("Anna")}; }, 4s))
        << window.rowNames().join(u',').toStdString();
    QQuickItem *menu = window.shownItem(QStringLiteral("mentionMenu"));
    QQuickItem *plan = window.blockWithText(QStringLiteral("Plan @An"));
    ASSERT_TRUE(plan);
    EXPECT_GT(menu->mapToScene({0, 0}).y(), plan->mapToScene({0, 0}).y()) << "the menu opens below the caret";

    // The editor keeps the keys; the menu is a list named for what it offers, its chosen row marked,
    // and nothing in it stands in the Tab order.
    EXPECT_EQ(window.context->window()->activeFocusItem(), plan);
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(menu);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Mention suggestions"));
    EXPECT_EQ(list->text(QAccessible::Description), QStringLiteral("Anna"));
    QAccessibleInterface *row =
        QAccessible::queryAccessibleInterface(window.shownItem(QStringLiteral("searchResult_0")));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->state().selected);
    EXPECT_TRUE(unnamedControls(menu).isEmpty()) << unnamedControls(menu).join(u',').toStdString();
    for (QQuickItem *item : menu->findChildren<QQuickItem *>())
        EXPECT_FALSE(item->activeFocusOnTab()) << auditName(item).toStdString();
    saveThemeShots(window, QStringLiteral("note-mention-menu"), 1280);
    saveThemeShots(window, QStringLiteral("note-mention-menu"), 480);
    window.context->window()->resize(1280, 800);
    window.drawPendingFrame();

    // The arrows stop at the only row; Escape closes the menu and leaves the text.
    window.press(Qt::Key_Down);
    window.press(Qt::Key_Up);
    EXPECT_EQ(window.rowNames(), QStringList{QStringLiteral("Anna")});
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("mentionMenu")) == nullptr; }));
    EXPECT_TRUE(window.blockWithText(QStringLiteral("Plan @An")));

    // Typing on opens it again; Enter puts one chip in place of "@Ann", the caret after it.
    window.type(QStringLiteral("n"));
    ASSERT_TRUE(waitUntil([&] { return window.rowNames() == QStringList{QStringLiteral("Anna")}; }, 4s));
    window.press(Qt::Key_Return);
    const QString chipped = QStringLiteral("Plan ") + QChar(0xFFFC);
    ASSERT_TRUE(waitUntil([&] { return window.blockWithText(chipped) != nullptr; })) << window.savedBody();
    EXPECT_EQ(window.blockWithText(chipped)->property("cursorPosition").toInt(), 6);
    EXPECT_EQ(window.shownItem(QStringLiteral("mentionMenu")), nullptr);
    EXPECT_TRUE(window.saved(
        R"({"insert":")"
        "\xEF\xBF\xBC"
        R"(","attributes":{"mention":{"type":"person","id":"p1","name":"Anna","triggerType":"at"}}}]})"))
        << window.savedBody();
    EXPECT_EQ(shownItemsTopDown(window, QStringLiteral("blockText")).size(), 1u) << "Enter added no line";
}

// Shift+Enter in an open menu chooses as Enter does: the "@" menu puts Anna's chip in and the slash
// menu turns the block into a quote, neither adding a line; with "@" matching nobody the menu has
// nothing to choose and Shift+Enter breaks the line inside the block.
TEST(MentionMenuWindowTest, ShiftEnterChoosesInAnOpenMenuAndBreaksTheLineWithNothingToChoose)
{
    MentionWindow window;
    ASSERT_TRUE(window.openNote());
    window.typeAtEndOf(QStringLiteral("Plan"));
    window.type(QStringLiteral(" @An"));
    ASSERT_TRUE(waitUntil([&] { return window.rowNames() == QStringList{QStringLiteral("Anna")}; }, 4s));
    window.press(Qt::Key_Return, Qt::ShiftModifier);
    const QString chipped = QStringLiteral("Plan ") + QChar(0xFFFC);
    ASSERT_TRUE(waitUntil([&] { return window.blockWithText(chipped) != nullptr; })) << window.savedBody();
    EXPECT_EQ(window.shownItem(QStringLiteral("mentionMenu")), nullptr);

    window.type(QStringLiteral(" @zzq"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("noResults")) != nullptr; }, 4s));
    window.press(Qt::Key_Return, Qt::ShiftModifier);
    window.type(QStringLiteral("next"));
    const auto onlyBlock = [&] {
        const auto blocks = shownItemsTopDown(window, QStringLiteral("blockText"));
        return blocks.size() == 1 ? blocks.front()->property("text").toString() : QString();
    };
    EXPECT_TRUE(waitUntil([&] {
        const QString text = onlyBlock();
        return text.startsWith(chipped + QStringLiteral(" @zzq")) && text.endsWith(QStringLiteral("next")) &&
               text.size() == chipped.size() + 10;
    })) << onlyBlock().toStdString();

    window.press(Qt::Key_Return);
    window.type(QStringLiteral("/quo"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("slashMenuItem")) != nullptr; }));
    window.press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(waitUntil([&] { return window.saved(R"({"type":"quote")"); })) << window.savedBody();
    EXPECT_EQ(window.shownItem(QStringLiteral("slashMenuPopup")), nullptr);
    EXPECT_EQ(shownItemsTopDown(window, QStringLiteral("blockText")).size(), 2u);
}

} // namespace
} // namespace quellory::testing
