/*
 * Runs a connectivity service over a probe whose first answer comes from a callback and whose
 * later ones come from a relay source. Each table row supplies its own callback, so one loop
 * covers a reply, an empty reply and a throwing call. The status is read after init and again
 * after a relayed change.
 */
#include "core/sync/connectivity/bridged_connectivity_probe.h"
#include "core/sync/connectivity/connectivity_service.h"

#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

QCoro::Task<std::optional<bool>> replyWith(std::optional<bool> reply)
{
    co_return reply;
}

QCoro::Task<std::optional<bool>> failToReply()
{
    throw std::runtime_error("no main window");
    // Never reached, but a co_ keyword in the body is what makes this a coroutine, so the
    // exception surfaces when the task is awaited.
    co_return std::nullopt;
}

TEST(BridgedConnectivityProbeTest, theMainWindowsReplyDecidesAndSilenceCountsAsOnline)
{
    struct Case {
        const char *name;
        BridgedConnectivityProbe::Ask ask;
        ConnectivityStatus expected;
        bool logged;
    };
    const std::vector<Case> cases = {
        {"online", [] { return replyWith(true); }, ConnectivityStatus::online, false},
        {"offline", [] { return replyWith(false); }, ConnectivityStatus::offline, false},
        {"no reply", [] { return replyWith(std::nullopt); }, ConnectivityStatus::online, false},
        {"failed call", [] { return failToReply(); }, ConnectivityStatus::online, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        VirtualScheduler scheduler;
        auto relays = std::make_shared<BridgedConnectivitySource>();
        ConnectivityService service(std::make_shared<BridgedConnectivityProbe>(relays, c.ask), scheduler);
        testing::runToEnd(service.init());
        EXPECT_EQ(service.effectiveStatus(), c.expected);
        EXPECT_EQ(log.contains(QStringLiteral(
                      "[SyncBridge] get_connectivity failed, assuming online: no main window")),
                  c.logged);

        // Later relays from the main window are followed.
        relays->setOnline(c.expected != ConnectivityStatus::online);
        // The relayed value is the opposite of the row's expectation: the offline row relays true
        // and must leave offline.
        EXPECT_NE(service.effectiveStatus(), c.expected);
    }
}

} // namespace
} // namespace quellory
