/*
 * Checks that each setOnline() call on a BridgedConnectivitySource reaches the listener of
 * changes() as a one-element result, wifi or none, and that the enum prints with its type name.
 */
#include "core/types/bridged_connectivity_source.h"
#include "core/types/enum_table.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

using namespace quellory;
using namespace std::chrono_literals;

// ---- Connectivity of a secondary window

TEST(BridgedConnectivitySource, SetOnlineAddsWifiOrNoneToTheChanges)
{
    BridgedConnectivitySource source;
    std::vector<ConnectivityResults> events;
    const auto subscription =
        source.changes().listen([&](const ConnectivityResults &e) { events.push_back(e); });

    source.setOnline(true);
    source.setOnline(false);
    // Repeated on purpose: an unchanged state is reported again, hence three events.
    source.setOnline(false);

    const std::vector<ConnectivityResults> expected{
        {ConnectivityResult::wifi}, {ConnectivityResult::none}, {ConnectivityResult::none}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(enumText(ConnectivityResult::wifi), QStringLiteral("ConnectivityResult.wifi"));
}
