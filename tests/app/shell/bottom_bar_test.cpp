/*
 * Checks the bottom bar at two levels: free functions that compute orders and slots, and the model
 * that turns taps, drops and removals into signals. A stored list of names becomes an order of
 * destinations, the order becomes visible slots, and edits yield a new order or nothing when
 * refused. The model asks for a new order through a signal and goes on showing the stored one
 * until it is given another. Edit mode decides which actions count: taps work outside it, drops
 * inside it.
 */
#include "app/shell/bottom_bar.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using enum NavDestinationId;
using Order = std::vector<NavDestinationId>;

// Unknown names are dropped before the count is judged: "habits", "bogus", "goals" leaves two
// valid destinations and is accepted, while "habits" alone falls back to the four defaults. A list
// that is too long is cut at the end, so "journal" goes.
TEST(BottomBar, StoredOrderHoldsTwoToFiveDestinations)
{
    struct Case {
        const char *name;
        std::optional<QStringList> stored;
        Order expected;
    };
    const Case cases[] = {
        {"nothing stored", std::nullopt, {today, inbox, notes, settings}},
        {"one destination is ignored", QStringList{"habits"}, {today, inbox, notes, settings}},
        {"unknown names are skipped", QStringList{"habits", "bogus", "goals"}, {habits, goals}},
        {"two kept as they are", QStringList{"settings", "aiChat"}, {settings, aiChat}},
        {"six cut to five",
         QStringList{"goals", "habits", "notes", "people", "graph", "journal"},
         {goals, habits, notes, people, graph}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Order order = bottomBarOrder(c.stored);
        EXPECT_EQ(order, c.expected);
        // Writing an order out as names and reading it back must give the same order, or a saved
        // bar would change on the next load.
        EXPECT_EQ(bottomBarOrder(bottomBarOrderNames(order)), order);
    }
}

// At least two slots are shown. A padded slot takes the next default not already present and has
// no position, because it is not in the order: {today} gains inbox, and an empty order gains both.
// {inbox, goals} already has two and gains nothing.
TEST(BottomBar, ShortOrdersArePaddedFromTheDefaultsWithoutAPosition)
{
    EXPECT_EQ(visibleBottomBarSlots({today}),
              (std::vector<BottomBarSlotEntry>{{today, 0}, {inbox, std::nullopt}}));
    EXPECT_EQ(visibleBottomBarSlots({}),
              (std::vector<BottomBarSlotEntry>{{today, std::nullopt}, {inbox, std::nullopt}}));
    EXPECT_EQ(visibleBottomBarSlots({inbox, goals}),
              (std::vector<BottomBarSlotEntry>{{inbox, 0}, {goals, 1}}));
}

TEST(BottomBar, SelectionHighlightAndBadges)
{
    struct Case {
        const char *name;
        BottomBarInputs in;
        std::optional<int> selected;
        std::optional<int> highlighted; // besides the assistant slot
        bool aiHighlighted;
        int aiBadge;
    };
    const Order order{today, inbox, aiChat, settings};
    // The assistant is slot 2 of this order and is judged apart from the others. Its highlight
    // follows the fourth input, except in edit mode, where it stays dark; its badge shows the
    // count even then, and a missing count gives 0.
    const Case cases[] = {
        {"home counts as Today", {order, "/home", false, false, 3}, 0, 0, false, 3},
        {"a settings sub-page", {order, "/settings/account", false, true, 3}, 3, 3, true, 3},
        {"no slot matches",
         {order, "/goals", false, false, std::nullopt},
         std::nullopt,
         std::nullopt,
         false,
         0},
        {"edit mode selects nothing",
         {order, "/tasks/inbox", true, true, 2},
         std::nullopt,
         std::nullopt,
         false,
         2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto slotList = bottomNavSlots(c.in);
        ASSERT_EQ(slotList.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const auto &slot = slotList[static_cast<std::size_t>(i)];
            // An empty optional equals no index, so for those cases every slot must be unselected.
            EXPECT_EQ(slot.selected, c.selected == i) << i;
            if (slot.destination == aiChat) {
                EXPECT_EQ(slot.highlighted, c.aiHighlighted);
                EXPECT_EQ(slot.badgeCount, c.aiBadge);
            } else {
                EXPECT_EQ(slot.highlighted, c.highlighted == i) << i;
                EXPECT_EQ(slot.badgeCount, 0);
            }
            EXPECT_EQ(slot.oddIndex, i % 2 == 1);
            // Four destinations are above the minimum of two, so any of them could go.
            EXPECT_TRUE(slot.canRemove);
        }
    }
}

// The target index applies to the order after the moved destination is taken out: without today,
// three remain, so index 3 appends it. Index 9 leaves settings, already last, where it is. An
// empty result means refused, which differs from an unchanged order.
TEST(BottomBar, EditModeMovesAndRemoves)
{
    const Order four{today, inbox, notes, settings};
    EXPECT_EQ(movedInBottomBarOrder(four, today, 3), (Order{inbox, notes, settings, today}));
    EXPECT_EQ(movedInBottomBarOrder(four, settings, 0), (Order{settings, today, inbox, notes}));
    EXPECT_EQ(movedInBottomBarOrder(four, settings, 9), four);
    EXPECT_EQ(movedInBottomBarOrder(four, goals, 0), std::nullopt);

    EXPECT_EQ(removedFromBottomBarOrder(four, notes), (Order{today, inbox, settings}));
    // Refused because one destination would remain, below the minimum; the next line is refused
    // because goals is not in the order.
    EXPECT_EQ(removedFromBottomBarOrder({today, inbox}, inbox), std::nullopt);
    EXPECT_EQ(removedFromBottomBarOrder(four, goals), std::nullopt);

    const auto two = bottomNavSlots({.order = {today, inbox}, .editMode = true});
    EXPECT_FALSE(two[0].canRemove);

    // One destination gives two slots, the second padded with inbox. Having no position in the
    // order, that slot cannot be a drop target.
    const auto slotList = bottomNavSlots({.order = {today}, .editMode = true});
    EXPECT_FALSE(bottomBarSlotAcceptsDrop(slotList[0], today, {today})); // itself
    EXPECT_FALSE(bottomBarSlotAcceptsDrop(slotList[1], today, {today})); // padded slot
    const auto full = bottomNavSlots({.order = four, .editMode = true});
    EXPECT_TRUE(bottomBarSlotAcceptsDrop(full[3], today, four));
    EXPECT_FALSE(bottomBarSlotAcceptsDrop(full[3], goals, four)); // not in the order
}

} // namespace
} // namespace quellory

#include "app/shell/bottom_bar_model.h"

namespace quellory {
namespace {

// With nothing stored the model shows the defaults today, inbox, notes, settings, so slot 2 is
// notes.
TEST(BottomBarModel, EditModeAsksForOrderChangesAndBlocksTaps)
{
    BottomBarModel model;
    QStringList requested;
    std::optional<NavDestinationId> tapped;
    QObject::connect(&model, &BottomBarModel::orderChangeRequested,
                     [&](const QStringList &o) { requested = o; });
    QObject::connect(&model, &BottomBarModel::destinationTapped, [&](NavDestinationId d) { tapped = d; });

    model.tapSlot(2);
    EXPECT_EQ(tapped, NavDestinationId::notes);
    model.dropOnSlot(3, QStringLiteral("today")); // outside edit mode: refused
    EXPECT_TRUE(requested.isEmpty());

    model.setEditMode(true);
    tapped.reset();
    model.tapSlot(0);
    EXPECT_FALSE(tapped.has_value());
    model.dropOnSlot(3, QStringLiteral("today"));
    EXPECT_EQ(requested, (QStringList{"inbox", "notes", "settings", "today"}));
    // The earlier request was only emitted, not applied, so slot 0 is still today and this drop is
    // refused. For the same reason removeSlot(1) takes out inbox; had the move been applied, notes
    // would have gone.
    model.dropOnSlot(0, QStringLiteral("today")); // on itself
    model.removeSlot(1);
    EXPECT_EQ(requested, (QStringList{"today", "notes", "settings"}));

    model.setStoredOrder(QStringList{"today", "inbox"});
    // Emptied first, so that an empty list afterwards proves the removal at two destinations
    // emitted nothing.
    requested.clear();
    model.removeSlot(0);
    EXPECT_TRUE(requested.isEmpty());
    const auto items = model.slotItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1].toMap().value(QStringLiteral("shortLabel")).toString(), QStringLiteral("Inbox"));
    EXPECT_FALSE(items[1].toMap().value(QStringLiteral("canRemove")).toBool());
}

} // namespace
} // namespace quellory

namespace quellory {
namespace {

// Drags in edit mode: the dragged destination leaves the order and is inserted at the target slot's
// position; anything refused leaves the stored order alone.
TEST(BottomBarModel, DragsMoveTheDraggedDestinationToTheTargetsPosition)
{
    struct Case {
        const char *name;
        QStringList stored;
        int targetSlot;
        const char *dragged;
        std::optional<QStringList> expected; // none: refused
    };
    const QStringList four{"today", "inbox", "notes", "settings"};
    // "Forward by one" and "back by one" end in the same order by different paths. Taking out
    // inbox leaves today, notes, settings, and index 2 puts it before settings; taking out notes
    // leaves today, inbox, settings, and index 1 puts it before inbox.
    const Case cases[] = {
        {"first onto the last", four, 3, "today", QStringList{"inbox", "notes", "settings", "today"}},
        {"last onto the first", four, 0, "settings", QStringList{"settings", "today", "inbox", "notes"}},
        {"forward by one", four, 2, "inbox", QStringList{"today", "notes", "inbox", "settings"}},
        {"back by one", four, 1, "notes", QStringList{"today", "notes", "inbox", "settings"}},
        {"two slots swap", {"goals", "habits"}, 0, "habits", QStringList{"habits", "goals"}},
        {"five kept at five",
         {"today", "inbox", "notes", "goals", "habits"},
         4,
         "inbox",
         QStringList{"today", "notes", "goals", "habits", "inbox"}},
        {"onto itself", four, 1, "inbox", std::nullopt},
        {"a destination not in the order", four, 1, "goals", std::nullopt},
        {"an unknown name", four, 1, "bogus", std::nullopt},
        {"past the last slot", four, 4, "today", std::nullopt},
        {"a negative slot", four, -1, "today", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case, so no stored order or edit mode carries over.
        BottomBarModel model;
        model.setStoredOrder(c.stored);
        model.setEditMode(true);
        std::optional<QStringList> requested;
        QObject::connect(&model, &BottomBarModel::orderChangeRequested,
                         [&](const QStringList &order) { requested = order; });
        const QString dragged = QString::fromLatin1(c.dragged);
        // The answer given while hovering must agree with what the drop then does: a refused
        // target emits no signal and leaves `requested` empty.
        EXPECT_EQ(model.acceptsDrop(c.targetSlot, dragged), c.expected.has_value());
        model.dropOnSlot(c.targetSlot, dragged);
        EXPECT_EQ(requested, c.expected);
    }
}

} // namespace
} // namespace quellory
