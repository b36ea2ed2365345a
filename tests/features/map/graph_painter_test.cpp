// The painter's pure pieces: which links are drawn on a busy map, which segments reach the view,
// cut titles, the hover card's line and the data notice.

#include "features/map/screen/connections_graph_screen_model.h"
#include "features/map/screen/graph_painter.h"
#include "tests/features/map/graph_test_support.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Builds a chain: link i joins note:i to note:i+1. manyLinks(1001) therefore ends with the link
// from note:1000 to note:1001, the one link that touches note:1001.
std::vector<GraphEdge> manyLinks(int count)
{
    std::vector<GraphEdge> links;
    for (int i = 0; i < count; ++i)
        links.push_back(graphLink(QStringLiteral("note:%1").arg(i), QStringLiteral("note:%1").arg(i + 1)));
    return links;
}

TEST(GraphPainterTest, BusyMapsKeepAThousandLinksWithTheFocusAndPathFirst)
{
    // Exactly at the limit of 1000 nothing is dropped; one link more starts the thinning.
    const std::vector<GraphEdge> exact = manyLinks(1000);
    EXPECT_EQ(thinGraphLinks(exact, std::nullopt, {}).size(), 1000u);
    const std::vector<GraphEdge> links = manyLinks(1001);
    const auto plain = thinGraphLinks(links, std::nullopt, {});
    ASSERT_EQ(plain.size(), 1000u);
    // The result points at the caller's edges, so the checks compare addresses and links must
    // outlive it. With no focus and no path, the link at index 1000 is the one left out.
    EXPECT_EQ(plain.back(), &links[999]);
    // The last link touches the focus: it stays, and the 1000th in order goes.
    const auto focused = thinGraphLinks(links, QStringLiteral("note:1001"), {});
    ASSERT_EQ(focused.size(), 1000u);
    EXPECT_EQ(focused.back(), &links[1000]);
    // The kept links stay in input order: the focused link takes the last place instead of moving
    // to the front.
    EXPECT_EQ(focused[998], &links[998]);
    // A path arrives as pair keys, not as edges, and protects its link just as the focus did.
    const auto onPath = thinGraphLinks(links, std::nullopt, {linkPairKey("note:1000", "note:1001")});
    EXPECT_EQ(onPath.back(), &links[1000]);
}

TEST(GraphPainterTest, SegmentsThatCrossTheViewAreDrawn)
{
    const QRectF view(0, 0, 100, 100);
    // The crossing line and the diagonal have both ends outside the view, so testing the end
    // points alone would miss them.
    const struct {
        QPointF a, b;
        bool touches;
    } cases[] = {
        {{50, 50}, {500, 500}, true},     // one end inside
        {{-50, 50}, {150, 50}, true},     // both ends outside, crossing
        {{-50, -10}, {150, -10}, false},  // beside the view
        {{150, 0}, {150, 100}, false},    // to the right, parallel to the edge
        {{-10, 110}, {110, -10}, true},   // the diagonal
    };
    for (const auto &c : cases)
        EXPECT_EQ(segmentTouchesRect(c.a, c.b, view), c.touches) << c.a.x() << "," << c.a.y();
}

TEST(GraphPainterTest, TitlesAndTheHoverCardLine)
{
    EXPECT_EQ(shortGraphTitle(QString(20, u'a'), 20), QString(20, u'a'));
    // One character over the limit cuts to 18 plus the ellipsis, 19 in all.
    EXPECT_EQ(shortGraphTitle(QString(21, u'a'), 20), QString(18, u'a') + QStringLiteral("…"));
    // One visible character made of four emoji and three joiners, 11 UTF-16 units. Cutting by
    // units would split a family, so the limit has to count whole visible characters.
    const QString family = QStringLiteral("👩‍👩‍👧‍👦");
    EXPECT_EQ(shortGraphTitle(family.repeated(21), 20), family.repeated(18) + QStringLiteral("…"));

    GraphNode task = graphNode("task:t1");
    task.degree = 3;
    task.stackCount = 12;
    EXPECT_EQ(graphHoverCardLine(task), QStringLiteral("Task • 3 connections • Recurring series • 12 occurrences"));
    GraphNode note = graphNode("note:n1");
    note.degree = 1;
    EXPECT_EQ(graphHoverCardLine(note), QStringLiteral("Note • 1 connection"));
    note.degree = 1204;
    EXPECT_EQ(graphHoverCardLine(note), QStringLiteral("Note • 1,204 connections"));
}

TEST(GraphPainterTest, DataNoticeNamesWhatWasNotLoaded)
{
    GraphData data;
    EXPECT_EQ(graphDataNotice(data), QString());
    data.scopeLimited = true;
    data.truncated = true;
    data.total = 12345;
    EXPECT_EQ(graphDataNotice(data), QStringLiteral("Nearby view is limited to the strongest context. Some relationships "
                                                    "are not loaded (12,345 in the requested scope)."));
    // Starts from a fresh value so that the flags set above add no sentence here.
    data = GraphData{};
    data.nodesTruncated = true;
    EXPECT_EQ(graphDataNotice(data), QStringLiteral("Some items with no connections are not loaded."));
}

} // namespace
} // namespace quellory::testing
