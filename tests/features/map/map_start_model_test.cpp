// The map start's lists as drawn: each state of a list, and a row's key, second line and spoken
// label.

#include "features/map/screen/map_start_model.h"

#include <QVariantList>

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory::testing {
namespace {

TEST(MapStartModelTest, AListShowsItsPlaceholderItsFailureOrItsEmptyText)
{
    struct Case {
        const char *name;
        AsyncValue<MapStartItems> items;
        QString state;
        QString errorText;
    };
    // An empty list is ready, not loading, and has no rows. That makes the state, not the missing
    // rows, the way to tell the three cases apart.
    const Case cases[] = {
        {"loading", AsyncValue<MapStartItems>::loading(), "loading", ""},
        {"failed",
         AsyncValue<MapStartItems>::fromError(std::make_exception_ptr(std::runtime_error("offline"))),
         "error", "offline"},
        {"empty", AsyncValue<MapStartItems>::data({}), "ready", ""},
    };
    for (const Case &c : cases) {
        // The empty text and the loading label are filled in whatever the state is, so the drawing
        // side has to choose by state. The loading label is built from the heading, with its first
        // letter in lower case.
        const QVariantMap view =
            mapStartSectionView(QStringLiteral("Most connected"), c.items, mapStartConnectedDetail,
                                QStringLiteral("Nothing is linked yet."));
        EXPECT_EQ(view.value("state").toString(), c.state) << c.name;
        EXPECT_EQ(view.value("errorText").toString(), c.errorText) << c.name;
        EXPECT_TRUE(view.value("rows").toList().isEmpty()) << c.name;
        EXPECT_EQ(view.value("emptyText").toString(), QStringLiteral("Nothing is linked yet.")) << c.name;
        EXPECT_EQ(view.value("loadingLabel").toString(), QStringLiteral("Loading most connected")) << c.name;
    }
}

TEST(MapStartModelTest, ARowIsKeyedByItsListAndReadWithItsPlainTitleAndDetail)
{
    // The same note twice, with the data each list has: an edit time and no link count here, a
    // link count and no edit time below. Each detail function reads the one its list provides.
    // Noon in local time keeps the date on March 7 wherever the test runs.
    const MapStartItem recent{QStringLiteral("note"), QStringLiteral("n1"),
                              QStringLiteral("Trip with [@Ann](person:p1)"), DateTime::local(2019, 3, 7, 12),
                              std::nullopt};
    const MapStartItem linked{QStringLiteral("note"), QStringLiteral("n1"),
                              QStringLiteral("Trip with [@Ann](person:p1)"), std::nullopt, 1234};
    // value(0) on an empty list gives an invalid variant and toMap then an empty map, so a missing
    // row fails the checks below instead of reading out of bounds.
    const QVariantMap inRecent =
        mapStartSectionView(QStringLiteral("Recent"), AsyncValue<MapStartItems>::data({recent}),
                            mapStartRecentDetail, {})
            .value("rows")
            .toList()
            .value(0)
            .toMap();
    const QVariantMap inConnected =
        mapStartSectionView(QStringLiteral("Most connected"), AsyncValue<MapStartItems>::data({linked}),
                            mapStartConnectedDetail, {})
            .value("rows")
            .toList()
            .value(0)
            .toMap();
    // The same item in both lists keeps two keys and starts the map from one item.
    EXPECT_EQ(inRecent.value("key").toString(), QStringLiteral("map-start:Recent:note:n1"));
    // The heading is part of the key, so two lists with the same heading would give the same item
    // equal keys.
    EXPECT_EQ(inConnected.value("key").toString(), QStringLiteral("map-start:Most connected:note:n1"));
    EXPECT_EQ(inRecent.value("entityKey").toString(), QStringLiteral("note:n1"));
    EXPECT_EQ(inConnected.value("entityKey").toString(), QStringLiteral("note:n1"));

    // The mention's markup is reduced to its visible text, in the title and in the spoken label
    // alike.
    EXPECT_EQ(inRecent.value("title").toString(), QStringLiteral("Trip with @Ann"));
    EXPECT_EQ(inRecent.value("subtitle").toString(), QStringLiteral("Note · Edited Mar 7, 2019"));
    // The label uses the same detail as the second line but leaves out the kind.
    EXPECT_EQ(inRecent.value("label").toString(),
              QStringLiteral("Start the map from Trip with @Ann. Edited Mar 7, 2019"));
    EXPECT_EQ(inConnected.value("subtitle").toString(), QStringLiteral("Note · 1,234 connections"));
    EXPECT_FALSE(inConnected.value("completed").toBool());
}

TEST(MapStartModelTest, MostConnectedCountsConnectionsInWords)
{
    // One is the singular case. Called directly, the detail function returns the bare phrase; the
    // kind in front of it, as in "Note · 1,234 connections", is added by the section view.
    for (const auto &[count, text] : {std::pair{1, "1 connection"}, std::pair{3, "3 connections"}}) {
        const MapStartItem item{QStringLiteral("task"), QStringLiteral("t1"), QStringLiteral("Pack"),
                                std::nullopt, count};
        EXPECT_EQ(mapStartConnectedDetail(item), QString::fromUtf8(text));
    }
}

} // namespace
} // namespace quellory::testing
