// The selection store: "select" from a row puts the row's list (only that list) into selection mode
// with just that task as the anchor, replacing whatever the list had picked before.
#include "features/tasks/public/selection_state.h"

#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// GoogleTest makes a new fixture object for each test, so every test starts with its own container
// and no list selecting.
class SelectionTest : public ::testing::Test {
protected:
    SelectionController &selection() { return container.notifier(selectionStateProvider); }

    // Must stay declared before the container, which is constructed with it: members are built in
    // this order and destroyed in reverse, so the scheduler outlives the container.
    VirtualScheduler scheduler;
    ProviderContainer container{scheduler};
};

TEST_F(SelectionTest, SelectFromARowStartsSelectionOfThatListWithOnlyThatTask)
{
    const SelectionScope today{QStringLiteral("today"), {"a", "b", "c"}};
    const SelectionScope inbox{QStringLiteral("inbox"), {"x", "y"}};
    // Each step expects the complete map of lists, so a change that leaks into another list fails
    // as well. A list that is not selecting has no entry at all, rather than an entry with its
    // flag off.
    struct Step {
        const char *name;
        std::function<void()> act;
        std::map<QString, SelectionState> expected;
    };
    const SelectionState justB{true, {"b"}, "task", "b"};
    const SelectionState justC{true, {"c"}, "task", "c"};
    const SelectionState noteY{true, {"y"}, "note", "y"};
    // The steps share one container and build on each other, so their order matters. For example,
    // "leaving inbox keeps today" needs the note selection made two steps earlier.
    const Step steps[] = {
        {"select b in today", [&] { selectTaskInScope(container, today, "b"); }, {{"today", justB}}},
        {"a note list selects on its own",
         [&] { selection().enter("inbox", "note", "y"); },
         {{"today", justB}, {"inbox", noteY}}},
        {"select c replaces b",
         [&] { selectTaskInScope(container, today, "c"); },
         {{"today", justC}, {"inbox", noteY}}},
        {"leaving inbox keeps today", [&] { selection().exit("inbox"); }, {{"today", justC}}},
        {"leaving a list not selecting changes nothing",
         [&] { selection().exit("inbox"); },
         {{"today", justC}}},
        {"leaving today", [&] { selection().exit("today"); }, {}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(container.read(selectionStateProvider), step.expected);
    }
}

TEST_F(SelectionTest, WatchersSeeEveryChangeAndStateOutlivesThem)
{
    // Declared outside the block because the listener holds a reference to it and must not outlive
    // it.
    int published = 0;
    {
        auto subscription =
            container.listen(selectionStateProvider, [&](const auto &, const auto &) { ++published; });
        // The scope lists no ids, yet the task is still selected: the id does not have to be among
        // the scope's items.
        selectTaskInScope(container, {QStringLiteral("today"), {}}, QStringLiteral("t1"));
        selection().exit(QStringLiteral("today"));
        selection().exit(QStringLiteral("today"));
        // Three calls but two notifications: the second exit finds nothing to leave and publishes
        // nothing. The count is read before any microtask runs, so listeners have to be told
        // synchronously, and subscribing must not count as a change.
        EXPECT_EQ(published, 2);
    }
    selectTaskInScope(container, {QStringLiteral("today"), {}}, QStringLiteral("t2"));
    // Lets queued work run while nobody is subscribed, so the reads below would notice if the
    // state were dropped for lack of listeners.
    scheduler.runMicrotasks();
    EXPECT_TRUE(selection().isSelecting(QStringLiteral("today")));
    EXPECT_EQ(selection().stateOf(QStringLiteral("today"))->anchorId, "t2");
    EXPECT_FALSE(selection().stateOf(QStringLiteral("inbox")));
}

TEST_F(SelectionTest, ClicksRangesAndSelectAllFollowTheListOrder)
{
    const QStringList order{"a", "b", "c", "d", "e"};
    const QString view = QStringLiteral("today");
    struct Step {
        const char *name;
        std::function<void()> act;
        std::optional<SelectionState> expected; // none: not selecting
    };
    // Fills in the parts that are the same in every expected state, the selecting flag and the
    // "task" kind, so the steps spell out only ids and anchor.
    const auto state = [](QSet<QString> ids, QString anchor) {
        return SelectionState{true, std::move(ids), QStringLiteral("task"), std::move(anchor)};
    };
    // Runs as one sequence, each step starting from the state before it. A range adds everything
    // between anchor and target, both included, without clearing: from anchor b, going to d gives
    // b, c, d, and then going to a adds a and keeps c and d. The anchor stays unless either end is
    // missing from the order; then only the target is added and becomes the anchor. Select all
    // replaces the set, dropping zz, but leaves zz as anchor. Deselecting all keeps the mode on,
    // while toggling off the last item ends it.
    const Step steps[] = {
        {"toggle outside selection mode does nothing", [&] { selection().toggle(view, "a"); }, std::nullopt},
        {"range outside selection mode does nothing", [&] { selection().selectRange(view, "a", order); },
         std::nullopt},
        {"enter with b", [&] { selection().enter(view, "task", "b"); }, state({"b"}, "b")},
        {"range to d keeps the anchor", [&] { selection().selectRange(view, "d", order); },
         state({"b", "c", "d"}, "b")},
        {"range backwards to a", [&] { selection().selectRange(view, "a", order); },
         state({"a", "b", "c", "d"}, "b")},
        {"toggle c off keeps the anchor",
         [&] { selection().toggle(view, "c"); }, state({"a", "b", "d"}, "b")},
        {"toggle e on makes it the anchor", [&] { selection().toggle(view, "e"); }, state({"a", "b", "d", "e"}, "e")},
        {"range to an item outside the order only adds it", [&] { selection().selectRange(view, "zz", order); },
         state({"a", "b", "d", "e", "zz"}, "zz")},
        {"select all is exactly the list", [&] { selection().selectAll(view, order); },
         state({"a", "b", "c", "d", "e"}, "zz")},
        {"range with the anchor not listed only adds", [&] { selection().selectRange(view, "c", order); },
         state({"a", "b", "c", "d", "e"}, "c")},
        {"deselect all stays selecting", [&] { selection().deselectAll(view); }, state({}, "c")},
        {"toggle adds from nothing", [&] { selection().toggle(view, "d"); }, state({"d"}, "d")},
        {"toggling the last one off leaves", [&] { selection().toggle(view, "d"); }, std::nullopt},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(selection().stateOf(view), step.expected);
        // The derived providers are read after every step, so they must follow the store both into
        // and out of selection mode, not just agree with it once.
        EXPECT_EQ(container.read(isSelectingProvider(view)), step.expected.has_value());
        const int count = step.expected ? int(step.expected->selectedIds.size()) : 0;
        EXPECT_EQ(container.read(selectedCountProvider(view)), count);
        // Can equal this list's own state only because no other list is selecting in this
        // container.
        EXPECT_EQ(container.read(anySelectionActiveProvider), step.expected.has_value());
        EXPECT_EQ(container.read(isSelectedProvider({view, "a"})),
                  step.expected && step.expected->selectedIds.contains("a"));
    }
}

TEST(SelectionOrder, SelectedIdsFollowTheListThenTheRest)
{
    // "a" and "c" come first in list order, and "b" is skipped because it is not selected. The ids
    // the list does not hold follow in sorted order, "gone" before "z", although they were given
    // the other way round.
    EXPECT_EQ(selectedInOrder({"z", "c", "a", "gone"}, {"a", "b", "c"}), (QStringList{"a", "c", "gone", "z"}));
    EXPECT_EQ(selectedInOrder({}, {"a"}), QStringList());
}

} // namespace
} // namespace quellory::testing
