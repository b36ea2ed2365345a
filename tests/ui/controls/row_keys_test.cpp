/*
 * Checks the plain functions behind keyboard use of lists and behind a few small controls, without
 * any window. A key press is first mapped to a row action; for actions that need a successor, the
 * focus rules then choose the node that takes over. The last test covers badge text, labels and
 * the entrance curve that staggered rows follow. The functions are called directly with values and
 * share no state, so the tests can run in any order.
 */
#include "ui/controls/row_keys.h"
#include "ui/controls/small_controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

// Modifiers have to fit exactly, apart from the keypad flag that the Enter key of the number pad
// carries. Ctrl+Return, plain F10 and plain Up therefore give none. Space depends on the row: it
// toggles where there is something to toggle and activates otherwise.
TEST(FocusableListRowKeys, MapKeysToRowActions)
{
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool hasToggle;
        RowKeyAction action;
    } cases[] = {
        {Qt::Key_Up, Qt::AltModifier, true, RowKeyAction::moveUp},
        {Qt::Key_Down, Qt::AltModifier, true, RowKeyAction::moveDown},
        {Qt::Key_Return, Qt::NoModifier, true, RowKeyAction::activate},
        {Qt::Key_Enter, Qt::KeypadModifier, true, RowKeyAction::activate},
        {Qt::Key_Space, Qt::NoModifier, true, RowKeyAction::toggle},
        {Qt::Key_Space, Qt::NoModifier, false, RowKeyAction::activate},
        {Qt::Key_Delete, Qt::NoModifier, true, RowKeyAction::remove},
        {Qt::Key_F2, Qt::NoModifier, true, RowKeyAction::rename},
        {Qt::Key_F10, Qt::ShiftModifier, true, RowKeyAction::contextMenu},
        {Qt::Key_Menu, Qt::NoModifier, true, RowKeyAction::contextMenu},
        {Qt::Key_Return, Qt::ControlModifier, true, RowKeyAction::none},
        {Qt::Key_F10, Qt::NoModifier, true, RowKeyAction::none},
        {Qt::Key_Up, Qt::NoModifier, true, RowKeyAction::none},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(rowKeyAction(c.key, c.modifiers, c.hasToggle), c.action);
    }
    EXPECT_TRUE(rowKeyNeedsSuccessor(RowKeyAction::toggle));
    EXPECT_TRUE(rowKeyNeedsSuccessor(RowKeyAction::remove));
    EXPECT_FALSE(rowKeyNeedsSuccessor(RowKeyAction::activate));
}

// Shift+Space is refused even though Space alone activates, so the modifiers matter here too.
TEST(FocusableListRowKeys, PressableActivatesOnEnterAndSpaceOnly)
{
    EXPECT_TRUE(isPressableActivationKey(Qt::Key_Return, Qt::NoModifier));
    EXPECT_TRUE(isPressableActivationKey(Qt::Key_Enter, Qt::KeypadModifier));
    EXPECT_TRUE(isPressableActivationKey(Qt::Key_Space, Qt::NoModifier));
    EXPECT_FALSE(isPressableActivationKey(Qt::Key_Space, Qt::ShiftModifier));
    EXPECT_FALSE(isPressableActivationKey(Qt::Key_A, Qt::NoModifier));
}

TEST(FocusableListRowKeys, FocusGoesToANeighbouringRowFirst)
{
    // Rows 1..3 own nodes 10, 20, 30; node 11 is a button inside row 1; 5 and 99 are plain controls.
    const auto row = [](int id) { return FocusNode{id * 10, id, id}; };
    // The second field is set only on a row's own node, the third on whatever lies inside a row.
    // That is how the button can be recognised as part of row 1 without being taken for a row.
    const FocusNode button{11, std::nullopt, 1};
    const FocusNode before{5, std::nullopt, std::nullopt};
    const FocusNode after{99, std::nullopt, std::nullopt};
    // The order of choice is the row below, the row above, the next control outside the row, then
    // the control before it. With only row 1 and its button between 5 and 99, the answer is 99;
    // without 99 it is 5. A row that is not among the nodes has no successor, even when other rows
    // are there.
    const struct {
        const char *name;
        std::vector<FocusNode> nodes;
        int row;
        std::optional<int> successor;
    } cases[] = {
        {"middle row: the row below", {before, row(1), button, row(2), row(3), after}, 2, 30},
        {"first row skips its own button", {before, row(1), button, row(2), after}, 1, 20},
        {"last row: the row above", {before, row(1), row(2), row(3), after}, 3, 20},
        {"only row: the next control", {before, row(1), button, after}, 1, 99},
        {"only row at the end: the control before", {before, row(1), button}, 1, 5},
        {"alone", {row(1), button}, 1, std::nullopt},
        {"not in the scope", {before, row(2)}, 1, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(focusSuccessor(c.nodes, c.row), c.successor);
    }
}

TEST(SmallControls, CountBadgeStaggerAndLabels)
{
    // Zero and negative counts give an empty text, 1 to 9 show as they are, and from 10 on the
    // badge stays at "9+".
    const struct {
        int count;
        const char *text;
    } counts[] = {{-1, ""}, {0, ""}, {1, "1"}, {9, "9"}, {10, "9+"}, {250, "9+"}};
    for (const auto &c : counts)
        EXPECT_EQ(countBadgeText(c.count), c.text);

    // Rows 0 to 9 start 0, 25, ..., 225 ms in; row 10 on appear at once.
    for (int index = 0; index < 15; ++index) {
        // No value means no delay at all, which differs from row 0, whose delay exists and is 0
        // ms.
        const auto delay = staggeredEntranceDelay(index);
        EXPECT_EQ(delay.has_value(), index < 10) << index;
        if (delay)
            EXPECT_EQ(delay->count(), 25 * index);
    }
    // Progress runs from 0 to 1: the row starts clear and 10 away from its place. The end offset
    // is compared with a tolerance because a spring only comes close to rest.
    EXPECT_EQ(staggeredEntranceOpacity(0), 0);
    EXPECT_EQ(staggeredEntranceOffset(0), 10);
    EXPECT_NEAR(staggeredEntranceOffset(1), 0, 0.01);
    // The spring overshoots, the opacity never passes 1.
    double peak = 0;
    for (double t = 0; t <= 1; t += 0.01) {
        peak = std::max(peak, staggeredEntranceSpring(t));
        EXPECT_LE(staggeredEntranceOpacity(t), 1);
    }
    // The peak above 1 shows that the spring really overshoots, so the bound on the opacity in the
    // loop is a true limit and not a side effect of a tame curve.
    EXPECT_GT(peak, 1);

    // A tooltip that only repeats the label is dropped; one that says more is kept.
    EXPECT_EQ(pressableSemanticTooltip("Close", "Close"), "");
    EXPECT_EQ(pressableSemanticTooltip("Close", "Close panel"), "Close panel");
    EXPECT_EQ(navigationCardLabel("Habits", "3 today"), "Habits. 3 today");
}

} // namespace
} // namespace quellory::testing
