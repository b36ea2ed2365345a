/*
 * Checks how layoutOf() turns an entry and a widget family into the body, rows, count and messages
 * to draw, and how families map to names and sizes. The entries are built in memory by two
 * helpers, one for data and one for the other states, so no service or stored snapshot is
 * involved.
 */
#include "widget/today_layout.h"

#include <gtest/gtest.h>

namespace quellory {

namespace {

// Total and number of tasks are set separately, because a payload may carry fewer tasks than it
// counts. Numbering starts at 1, so the first title is "Task 1".
TodayEntry dataEntry(qint64 total, int taskCount)
{
    TodayEntry entry;
    entry.state = TodayEntry::State::data;
    entry.payload.total = total;
    for (int i = 1; i <= taskCount; ++i)
        entry.payload.tasks.append(
            {QString::number(i), QStringLiteral("Task %1").arg(i), std::nullopt, false});
    return entry;
}

// The payload stays as constructed, so the texts expected for these states do not come from task
// data.
TodayEntry stateEntry(TodayEntry::State state)
{
    TodayEntry entry;
    entry.state = state;
    return entry;
}

} // namespace

// A total of 0 wins over everything; otherwise small shows the first title and the others show
// rows, at most 3 for medium and 6 for large. The remainder is total minus rows shown: 10 on large
// leaves 4, and 5 with just 2 tasks sent leaves 3.
TEST(TodayLayoutTest, TheBodyFollowsTheTotalThenTheFamily)
{
    using Body = TodayLayout::Body;
    struct Case {
        qint64 total;
        int tasks;
        WidgetFamily family;
        Body body;
        int rows;
        const char *more;
    };
    const Case cases[] = {
        // A total of 0 is all clear whatever was sent.
        {0, 2, WidgetFamily::small, Body::allClear, 0, ""},
        {0, 2, WidgetFamily::medium, Body::allClear, 0, ""},
        {0, 2, WidgetFamily::large, Body::allClear, 0, ""},
        // The "more" line counts against the total, not against the tasks sent.
        {5, 2, WidgetFamily::medium, Body::rows, 2, "+3 more"},
        {10, 10, WidgetFamily::large, Body::rows, 6, "+4 more"},
        {10, 10, WidgetFamily::medium, Body::rows, 3, "+7 more"},
        {3, 3, WidgetFamily::medium, Body::rows, 3, ""},
        {10, 10, WidgetFamily::small, Body::firstTitle, 0, ""},
        {2, 0, WidgetFamily::small, Body::firstTitle, 0, ""},
    };
    for (const auto &c : cases) {
        const auto layout = layoutOf(dataEntry(c.total, c.tasks), c.family);
        const auto label = testing::Message()
                           << c.total << " with " << c.tasks << " tasks, family " << int(c.family);
        EXPECT_EQ(layout.body, c.body) << label;
        EXPECT_EQ(layout.rows.size(), c.rows) << label;
        EXPECT_EQ(layout.more, QString::fromLatin1(c.more)) << label;
        EXPECT_EQ(layout.count, QString::number(c.total)) << label;
        // The count is written even when it is 0, but stands out only above that.
        EXPECT_EQ(layout.countProminent, c.total > 0) << label;
    }
    EXPECT_EQ(layoutOf(dataEntry(0, 0), WidgetFamily::medium).message->title, QStringLiteral("All clear"));
    EXPECT_EQ(layoutOf(dataEntry(10, 10), WidgetFamily::small).firstTitle, QStringLiteral("Task 1"));
    // Two tasks counted but none sent: small keeps its title body and simply has no title to show.
    EXPECT_TRUE(layoutOf(dataEntry(2, 0), WidgetFamily::small).firstTitle.isEmpty());
}

// Signed out drops the header altogether, while unavailable keeps it with an empty count. The
// small family leaves out the subtitle.
TEST(TodayLayoutTest, SignedOutAndUnavailableHaveTheirMessages)
{
    const auto signedOut = layoutOf(stateEntry(TodayEntry::State::signedOut), WidgetFamily::medium);
    EXPECT_FALSE(signedOut.header);
    EXPECT_EQ(signedOut.message->title, QStringLiteral("Open Quellory to sign in"));

    for (const auto family : {WidgetFamily::small, WidgetFamily::medium, WidgetFamily::large}) {
        const auto layout = layoutOf(stateEntry(TodayEntry::State::unavailable), family);
        EXPECT_TRUE(layout.header);
        EXPECT_TRUE(layout.count.isEmpty()) << "the header has no count";
        EXPECT_FALSE(layout.countProminent);
        EXPECT_EQ(layout.message->title, QStringLiteral("Can't reach Quellory"));
        EXPECT_EQ(layout.message->subtitle,
                  family == WidgetFamily::small ? QString() : QStringLiteral("Tap to open the app"));
    }
}

TEST(TodayLayoutTest, FamiliesHaveTheirSizesAndNames)
{
    // Dereferencing relies on the name being known; an unknown one such as "huge" gives nullopt,
    // not a default family.
    EXPECT_EQ(sizeOf(*widgetFamilyNamed(QStringLiteral("small"))), QSize(170, 170));
    EXPECT_EQ(sizeOf(*widgetFamilyNamed(QStringLiteral("medium"))), QSize(364, 170));
    EXPECT_EQ(sizeOf(*widgetFamilyNamed(QStringLiteral("large"))), QSize(364, 382));
    EXPECT_EQ(widgetFamilyNamed(QStringLiteral("huge")), std::nullopt);
}

} // namespace quellory
