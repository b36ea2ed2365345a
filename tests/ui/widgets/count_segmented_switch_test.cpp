// The count switch's order, labels and geometry, and the drag that swaps its segments.
#include "ui/widgets/count_segmented_switch.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// The model with a spy on each signal the tests count. The model is declared first because the
// spies are initialised with its address. A width of 400 makes each segment 200 wide, which the
// positions and drag distances below rely on.
struct Switch {
    CountSegmentedSwitchModel model;
    QSignalSpy chosen{&model, &CountSegmentedSwitchModel::segmentChosen};
    QSignalSpy reordered{&model, &CountSegmentedSwitchModel::reordered};
    QSignalSpy ticks{&model, &CountSegmentedSwitchModel::selectionHaptic};
    QSignalSpy impacts{&model, &CountSegmentedSwitchModel::impactHaptic};

    explicit Switch(const char *first = "tasks")
    {
        model.setWidth(400);
        model.setTaskCount(0);
        model.setNoteCount(12);
        model.setFirstSegment(QString::fromLatin1(first));
    }
};

TEST(CountSegmentedSwitch, LabelsAndOrderFollowTheFirstSegment)
{
    // The last row gives a name that is neither segment: the order falls back to tasks first.
    const struct {
        const char *first;
        const char *place0;
        const char *label0;
        const char *label1;
    } cases[] = {
        {"tasks", "tasks", "Tasks (0)", "Notes (12)"},
        {"notes", "notes", "Notes (12)", "Tasks (0)"},
        {"anything", "tasks", "Tasks (0)", "Notes (12)"},
    };
    for (const auto &c : cases) {
        Switch s(c.first);
        EXPECT_EQ(s.model.segmentAt(0), QString::fromLatin1(c.place0)) << c.first;
        EXPECT_EQ(s.model.labelAt(0), QString::fromLatin1(c.label0));
        EXPECT_EQ(s.model.labelAt(1), QString::fromLatin1(c.label1));
    }
    Switch s;
    EXPECT_DOUBLE_EQ(s.model.segmentWidth(), 200);
    EXPECT_DOUBLE_EQ(s.model.leftAt(1), 200);
    EXPECT_DOUBLE_EQ(s.model.height(), 46) << "14 x 1.43 + 16 is under the minimum";
    s.model.setTextScale(2);
    // At scale 1 the sum is 20.02 + 16 = 36.02, so the minimum of 46 applies. At scale 2 it is
    // 40.04 + 16 = 56.04, and the text decides the height.
    EXPECT_DOUBLE_EQ(s.model.height(), 14 * 1.43 * 2 + 16);
    EXPECT_DOUBLE_EQ(s.model.underlineWidth(260), 200) << "at most half the width";

    s.model.tap(1);
    ASSERT_EQ(s.chosen.count(), 1);
    EXPECT_EQ(s.chosen.at(0).at(0).toString(), QStringLiteral("notes"));
}

TEST(CountSegmentedSwitch, ADragPastFortyPercentSwapsOnReleaseAndAShorterOneDoesNothing)
{
    // Forty percent of a 200 wide segment is 80, hence 79 and 81. The dragged segment stands at
    // its own place plus dx, held between 0 and 200: 200 - 120 gives 80, and 0 + 900 gives 200. A
    // drag against the outer edge moves nothing, so 150 that way does not swap although it exceeds
    // 80.
    const struct {
        const char *name;
        int segment;
        double dx;
        bool swaps;
        double leftWhileDragged;
    } cases[] = {
        {"short drag", 0, 79, false, 79},
        {"past the threshold", 0, 81, true, 81},
        {"second segment to the left", 1, -120, true, 80},
        {"first segment left is clamped", 0, -150, false, 0},
        {"second segment right is clamped", 1, 150, false, 200},
        {"far beyond the other", 0, 900, true, 200},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Switch s;
        s.model.dragStart(c.segment);
        EXPECT_EQ(s.ticks.count(), 1);
        EXPECT_DOUBLE_EQ(s.model.scaleAt(c.segment), 1.05);
        // The distance comes in two halves because each update is a step added to the last: 40.5 +
        // 40.5 makes 81. Taken as a total, the second update would leave the segment at 40.5,
        // short of the threshold.
        s.model.dragUpdate(c.dx / 2);
        s.model.dragUpdate(c.dx / 2);
        EXPECT_DOUBLE_EQ(s.model.leftAt(c.segment), c.leftWhileDragged);
        EXPECT_EQ(s.model.passed(), c.swaps);
        if (c.swaps)
            EXPECT_DOUBLE_EQ(s.model.leftAt(1 - c.segment), c.segment * 200.0)
                << "the other segment takes the dragged one's place";
        // The dragged segment moves without animation, so it stays under the pointer instead of
        // trailing it.
        EXPECT_EQ(s.model.moveDurationAt(c.segment, false), 0);
        s.model.dragEnd();
        EXPECT_EQ(s.reordered.count(), c.swaps ? 1 : 0);
        EXPECT_EQ(s.impacts.count(), c.swaps ? 1 : 0);
        // Tasks stand first at the start, so whichever segment is dragged, the swap puts notes
        // first and the signal carries that name.
        if (c.swaps)
            EXPECT_EQ(s.reordered.at(0).at(0).toString(), QStringLiteral("notes"));
        EXPECT_EQ(s.model.dragged(), -1);
        EXPECT_DOUBLE_EQ(s.model.scaleAt(c.segment), 1.0);
        // The index returns to its own slot even after a swap; what a swap changes is reported by
        // the signal.
        EXPECT_DOUBLE_EQ(s.model.leftAt(c.segment), c.segment * 200.0);
        EXPECT_TRUE(s.chosen.isEmpty());
    }
}

} // namespace
} // namespace quellory
