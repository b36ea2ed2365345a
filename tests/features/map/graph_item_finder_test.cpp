// The map's item finder: what a query matches, its header texts, Enter, and how a row reads.

#include "features/map/screen/graph_item_finder.h"

#include "tests/features/map/graph_test_support.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

std::vector<GraphNode> loadedItems()
{
    // The mention's markup holds the key of the person below, so a search that looked at raw
    // titles or at keys would give itself away on "person:p1".
    GraphNode packing = graphNode("task:t1", "Pack [@Ann](person:p1)'s bag");
    GraphNode standup = graphNode("task:t2", "Standup");
    standup.subtitle = QStringLiteral("Daily");
    GraphNode ann = graphNode("person:p1", "Ann Lee");
    return {packing, standup, ann};
}

// Returns the keys in row order, so comparing them checks the order as well as the matches. It
// reads `itemKey`, since a row's `key` carries a prefix, as in "graph-node-browser:task:t1".
QStringList shownKeys(const GraphItemFinderModel &finder)
{
    QStringList keys;
    for (const QVariant &row : finder.rows())
        keys << row.toMap().value("itemKey").toString();
    return keys;
}

TEST(GraphItemFinderTest, AQueryMatchesTitlesSubtitlesAndKindLabels)
{
    struct Case {
        QString query;
        QStringList keys;
    };
    // Blanks around a query are dropped and case is ignored, so " ANN " finds both the mention and
    // the person. An empty or blank query keeps every item.
    const Case cases[] = {
        {"", {"task:t1", "task:t2", "person:p1"}},
        {"   ", {"task:t1", "task:t2", "person:p1"}},
        {"task", {"task:t1", "task:t2"}},
        {" ANN ", {"task:t1", "person:p1"}}, // the mention's label, not its markup
        {"person:p1", {}},
        {"daily", {"task:t2"}},
    };
    // One finder serves all the rows, so each query has to search the full list again: "daily"
    // must find its item right after a query that matched nothing.
    GraphItemFinderModel finder(loadedItems(), std::nullopt, {});
    for (const Case &c : cases) {
        finder.setQuery(c.query);
        EXPECT_EQ(shownKeys(finder), c.keys) << c.query.toStdString();
    }
}

TEST(GraphItemFinderTest, EnterChoosesTheFirstMatchAndDoesNothingWithoutOne)
{
    int closed = 0;
    GraphItemFinderModel finder(loadedItems(), std::nullopt, [&] { ++closed; });
    finder.setQuery(QStringLiteral("nothing like it"));
    finder.submit();
    EXPECT_FALSE(finder.chosen());
    EXPECT_EQ(closed, 0);
    // Two rows match, and the first in the order given wins: the task that mentions Ann comes
    // before Ann's own item.
    finder.setQuery(QStringLiteral("ann"));
    finder.submit();
    EXPECT_EQ(finder.chosen(), QStringLiteral("task:t1"));
    EXPECT_EQ(closed, 1);
}

TEST(GraphItemFinderTest, TheHeaderCountsTheItemsGiven)
{
    EXPECT_EQ(graphFinderTitle(QStringLiteral("item")), QStringLiteral("Find an item"));
    EXPECT_EQ(graphFinderTitle(QStringLiteral("task")), QStringLiteral("Find a task"));
    // Only the count of 1 is checked in the singular; 12 takes the plural "s".
    EXPECT_EQ(graphFinderSubtitle(1, QStringLiteral("item")), QStringLiteral("1 visible item"));
    EXPECT_EQ(graphFinderSubtitle(12, QStringLiteral("item")), QStringLiteral("12 visible items"));
}

TEST(GraphItemFinderTest, ARowReadsItsKindConnectionsOccurrencesAndState)
{
    GraphNode series = graphNode("task:t1", "Water plants");
    series.degree = 1;
    series.stackCount = 4;
    series.isCompleted = true;
    const QVariantMap row = graphFinderRow(series, true);
    EXPECT_EQ(row.value("key").toString(), QStringLiteral("graph-node-browser:task:t1"));
    // The short subtitle leaves out the completed state and says "occurrences", where the label
    // spells out "recurring occurrences".
    EXPECT_EQ(row.value("subtitle").toString(), QStringLiteral("Task · 1 connection · 4 occurrences"));
    EXPECT_EQ(row.value("label").toString(),
              QStringLiteral("Water plants, Task, 1 connection, 4 recurring occurrences, completed"));
    EXPECT_TRUE(row.value("selected").toBool());

    // With no stack count set and not completed, the label ends after the connections, without
    // empty parts or a trailing comma.
    GraphNode plain = graphNode("note:n1", "Trip");
    plain.degree = 3;
    EXPECT_EQ(graphFinderRow(plain, false).value("label").toString(),
              QStringLiteral("Trip, Note, 3 connections"));
}

} // namespace
} // namespace quellory::testing
