// The "Sign in with Apple" row of the account settings: which row each account shows, and what a tap
// may do, from how Apple is offered, the account's ways in, its address and the link flow's state.

#include "features/account/public/apple_account_row.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using Action = AppleAccountRow::Action;

// Builds the ways into an account: whether it has a password, and the ids of its connected
// providers.
SignInMethods methods(bool password, std::set<QString> providers)
{
    SignInMethods made;
    made.password = password;
    made.providers = std::move(providers);
    return made;
}

// An unknown set of methods and an Apple that isn't offered both give the default row. Otherwise
// the row depends on whether "apple" is among the providers. An unverified address blocks
// connecting but not disconnecting, and disconnecting needs another way in, either a password or a
// second provider. With Apple alone the row offers no action.
TEST(AppleAccountRowTest, EachAccountShowsItsRow)
{
    const auto browser = std::optional<AppleSignInMode>(AppleSignInMode::browser);
    // With no flow running, neither the ring nor Cancel shows in these rows, so only the account's
    // own data decides.
    const ProviderFlowState idle;
    const struct {
        const char *name;
        std::optional<AppleSignInMode> mode;
        std::optional<SignInMethods> methods;
        bool verified;
        AppleAccountRow row;
    } cases[] = {
        {"methods not known yet", browser, std::nullopt, true, {}},
        {"Apple not offered", std::nullopt, methods(true, {}), true, {}},
        {"not connected", browser, methods(true, {"google"}), true,
         {true, "Connect Apple", "", "", Action::connect, false, false}},
        {"not connected, address unverified", browser, methods(true, {}), false,
         {true, "Connect Apple", "Verify your email first.", "", Action::none, false, false}},
        {"connected with a password", browser, methods(true, {"apple"}), true,
         {true, "Disconnect Apple", "", "Connected", Action::disconnect, false, false}},
        {"connected beside another provider", browser, methods(false, {"apple", "google"}), false,
         {true, "Disconnect Apple", "", "Connected", Action::disconnect, false, false}},
        {"Apple the only way in", browser, methods(false, {"apple"}), true,
         {true, "Sign in with Apple", "", "Connected", Action::none, false, false}},
    };
    for (const auto &c : cases) {
        // Names the failing case, as the comparison below covers the whole row at once.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(appleAccountRow(c.mode, c.methods, c.verified, idle), c.row);
    }
}

TEST(AppleAccountRowTest, AConnectionUnderWayShowsItsRingAndCancelOnlyOutsideTheSheet)
{
    const auto browser = std::optional<AppleSignInMode>(AppleSignInMode::browser);
    const auto notConnected = std::optional<SignInMethods>(methods(true, {}));
    // Both states are busy and differ only in where the user is. With the sheet open the title
    // stays and the row offers no Cancel.
    ProviderFlowState sheet{.busy = true, .waitingInBrowser = false, .sheetOpen = true, .error = std::nullopt};
    AppleAccountRow row = appleAccountRow(browser, notConnected, true, sheet);
    EXPECT_EQ(row.title, QStringLiteral("Connect Apple"));
    EXPECT_TRUE(row.busy);
    EXPECT_FALSE(row.cancelShown);

    // In the browser the row itself must offer the way out, and its title tells the user where to
    // go on.
    const ProviderFlowState waiting{.busy = true, .waitingInBrowser = true, .sheetOpen = false, .error = std::nullopt};
    row = appleAccountRow(browser, notConnected, true, waiting);
    EXPECT_EQ(row.title, QStringLiteral("Continue in your browser"));
    EXPECT_TRUE(row.busy);
    EXPECT_TRUE(row.cancelShown);
}

} // namespace
} // namespace quellory
