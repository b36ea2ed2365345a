// The selection store: "select" from a row puts the row's list (only that list) into selection mode
// with just that task as the anchor, replacing whatever the list had picked before.
#include "features/tasks/selection/selection_state.h"

#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

class SelectionTest : public ::testing::Test {
protected:
    SelectionController &selection() { return container.notifier(selectionStateProvider); }

    VirtualScheduler scheduler;
    ProviderContainer container{scheduler};
};

TEST_F(SelectionTest, SelectFromARowStartsSelectionOfThatListWithOnlyThatTask)
{
    const SelectionScope today{QStringLiteral("today"), {"a", "b", "c"}};
    const SelectionScope inbox{QStringLiteral("inbox"), {"x", "y"}};
    struct Step {
        const char *name;
        std::function<void()> act;
        std::map<QString, SelectionState> expected;
    };
    const SelectionState justB{true, {"b"}, "task", "b"};
    const SelectionState justC{true, {"c"}, "task", "c"};
    const SelectionState noteY{true, {"y"}, "note", "y"};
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
    int published = 0;
    {
        auto subscription =
            container.listen(selectionStateProvider, [&](const auto &, const auto &) { ++published; });
        selectTaskInScope(container, {QStringLiteral("today"), {}}, QStringLiteral("t1"));
        selection().exit(QStringLiteral("today"));
        selection().exit(QStringLiteral("today"));
        EXPECT_EQ(published, 2);
    }
    selectTaskInScope(container, {QStringLiteral("today"), {}}, QStringLiteral("t2"));
    scheduler.runMicrotasks();
    EXPECT_TRUE(selection().isSelecting(QStringLiteral("today")));
    EXPECT_EQ(selection().stateOf(QStringLiteral("today"))->anchorId, "t2");
    EXPECT_FALSE(selection().stateOf(QStringLiteral("inbox")));
}

} // namespace
} // namespace quellory::testing
