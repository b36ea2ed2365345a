#include "features/account/web/session_ready.h"

#include "tests/support/run_task.h"

#include <gtest/gtest.h>

using namespace quellory;
using namespace quellory::testing;

namespace {

QCoro::Task<> ready()
{
    co_return;
}

QCoro::Task<> count(int *runs)
{
    ++*runs;
    co_return;
}

TEST(RunWhenSessionReady, runsOnlyInASignedInMountedWindowPastTheStartRoutes)
{
    const struct {
        const char *name;
        bool mounted;
        bool signedIn;
        const char *location;
        bool runs;
    } cases[] = {
        {"signed in on a page", true, true, "/today", true},
        {"signed in on a task", true, true, "/tasks/1", true},
        {"the start route", true, true, "/", false},
        {"onboarding", true, true, "/onboarding", false},
        {"signed out", true, false, "/login", false},
        {"the root view is gone", false, true, "/today", false},
    };
    for (const auto &row : cases) {
        int runs = 0;
        SessionReadySeams seams{[] { return ready(); }, [] { return ready(); }, [&row] { return row.mounted; },
                                [&row] { return row.signedIn; },
                                [&row] { return QString::fromLatin1(row.location); }};
        runToEnd(runWhenSessionReady(seams, [&runs] { return count(&runs); }));
        EXPECT_EQ(runs, row.runs ? 1 : 0) << row.name;
    }
}

TEST(RunWhenSessionReady, aSignOutWhileWaitingForTheRouterStopsTheAction)
{
    bool signedIn = true;
    int runs = 0;
    SessionReadySeams seams{[] { return ready(); },
                            [&signedIn] {
                                signedIn = false;
                                return ready();
                            },
                            [] { return true; }, [&signedIn] { return signedIn; },
                            [] { return QStringLiteral("/today"); }};
    runToEnd(sessionReadyRunner(seams)([&runs] { return count(&runs); }));
    EXPECT_EQ(runs, 0);
}

} // namespace
