// Item cards in a note over the stand-in service: a card stored in the body shows its label, example
// and tinted icon, and a card whose data has the wrong kinds shows as a quiet box; the label and the
// example are edited in place and saved with the note; a paragraph turned into an item card from the
// block menu gets its icon and colour from the card's sheet, each tap saved.

#include "tests/app/wiring/note_window.h"
#include "tests/app/wiring/window_shots.h"

#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kCards =
    R"({"document":{"type":"page","children":[)"
    R"({"type":"item_card","data":{"delta":[{"insert":"A crisp, sweet fruit."}],"label":"Apple","example":"Fuji",)"
    R"("icon":58877,"color":4286219616}},)"
    R"({"type":"paragraph","data":{"delta":[{"insert":"Bananas"}]}},)"
    R"({"type":"item_card","data":{"delta":[{"insert":"Kept as it is"}],"icon":"star"}}]}})";

struct ItemCardWindow : NoteWindow {
    bool openNote()
    {
        return NoteWindow::openNote("ic", "Fruit", kCards,
                                    [&] { return shownItem(QStringLiteral("itemCardLabel")) != nullptr; });
    }

    QString shownText(const char *name) const
    {
        QQuickItem *item = shownItem(QString::fromLatin1(name));
        return item ? item->property("text").toString() : QString();
    }
};

TEST(ItemCardWindowTest, ACardShowsItsPartsAndItsLabelAndExampleAreEditedInPlace)
{
    ItemCardWindow window;
    ASSERT_TRUE(window.openNote());
    EXPECT_EQ(window.shownText("itemCardLabel"), QStringLiteral("Apple"));
    EXPECT_EQ(window.shownText("itemCardExample"), QStringLiteral("Fuji"));
    EXPECT_TRUE(window.shownItem(QStringLiteral("itemCardIcon")));
    EXPECT_TRUE(window.blockWithText(QStringLiteral("A crisp, sweet fruit.")));
    // The malformed card: the quiet box, its text not shown.
    ASSERT_EQ(shownItemsTopDown(window, QStringLiteral("unreadableBlock")).size(), 1u);
    EXPECT_FALSE(window.blockWithText(QStringLiteral("Kept as it is")));
    saveThemeShots(window, QStringLiteral("note-item-card"), 1280);

    // The label: a click edits it, Enter commits the trimmed text.
    window.click(window.shownItem(QStringLiteral("itemCardLabel")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("itemCardLabelField")) != nullptr; }));
    window.type(QStringLiteral("Pear "));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return window.shownText("itemCardLabel") == QStringLiteral("Pear"); }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("itemCardLabelField")));
    EXPECT_TRUE(window.saved(R"("label":"Pear")")) << window.savedBody();

    // The example: a click elsewhere commits; emptied, the example is cleared.
    window.click(window.shownItem(QStringLiteral("itemCardExample")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("itemCardExampleField")) != nullptr; }));
    window.type(QStringLiteral("Gala"));
    window.click(window.blockWithText(QStringLiteral("Bananas")));
    ASSERT_TRUE(waitUntil([&] { return window.shownText("itemCardExample") == QStringLiteral("Gala"); }));
    EXPECT_TRUE(window.saved(R"("example":"Gala")")) << window.savedBody();
    window.click(window.shownItem(QStringLiteral("itemCardExample")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("itemCardExampleField")) != nullptr; }));
    window.press(Qt::Key_Backspace);
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return window.shownText("itemCardExample") == QStringLiteral("Add example"); }));
    EXPECT_TRUE(waitUntil([&] { return window.savedBody().find("Gala") == std::string::npos; }, 6s)) << window.savedBody();
    // The malformed card went back to the service as it came.
    EXPECT_NE(window.savedBody().find(R"("icon":"star")"), std::string::npos) << window.savedBody();
}

TEST(ItemCardWindowTest, AParagraphTurnedIntoACardTakesItsIconAndColourFromTheSheet)
{
    ItemCardWindow window;
    ASSERT_TRUE(window.openNote());
    QQuickItem *bananas = window.blockWithText(QStringLiteral("Bananas"));
    ASSERT_TRUE(bananas);
    window.click(bananas);
    QQuickItem *handle = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (handle = window.shownItem(QStringLiteral("blockHandle"))) != nullptr; }));
    window.click(handle);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_turnIntoItemCard")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("choiceMenuRow_turnIntoItemCard")));
    ASSERT_TRUE(waitUntil([&] { return shownItemsTopDown(window, QStringLiteral("itemCardLabel")).size() == 2; }));
    EXPECT_TRUE(window.saved(R"({"type":"item_card","data":{"delta":[{"insert":"Bananas"}],"label":"Label"}})"))
        << window.savedBody();

    // The new card has no icon: its slot opens the sheet.
    const std::vector<QQuickItem *> iconSlots = shownItemsTopDown(window, QStringLiteral("itemCardIconButton"));
    ASSERT_EQ(iconSlots.size(), 2u);
    window.click(iconSlots[1]);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("cardSheetTitle")) != nullptr; }));
    EXPECT_EQ(window.shownText("cardSheetTitle"), QStringLiteral("Card icon & color"));
    window.click(window.shownItem(QStringLiteral("cardColorSwatch_Olive")));
    window.click(window.shownItem(QStringLiteral("cardIconCell_61585")));
    saveThemeShots(window, QStringLiteral("note-item-card-sheet"), 1280);
    EXPECT_TRUE(window.saved(R"("label":"Label","color":4286219616,"icon":61585)")) << window.savedBody();
    window.click(window.shownItem(QStringLiteral("cardSheetDone")));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("cardSheetTitle")) == nullptr; }));
}

} // namespace
} // namespace quellory::testing
