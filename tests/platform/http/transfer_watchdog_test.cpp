#include "platform/http/transfer_watchdog.h"

#include <gtest/gtest.h>

using namespace quellory;
using namespace std::chrono_literals;

namespace {

// Drives the watchdog through scripted progress events on virtual time.
class WatchdogTest : public ::testing::Test {
protected:
    void make(TransferTimeouts timeouts)
    {
        watchdog = std::make_unique<TransferWatchdog>(scheduler, timeouts, [this](HttpErrorKind kind) {
            expired.push_back({kind, scheduler.now() - start});
        });
    }

    struct Expiry {
        HttpErrorKind kind;
        Duration after;
    };
    VirtualScheduler scheduler;
    TimePoint start = scheduler.now();
    std::unique_ptr<TransferWatchdog> watchdog;
    std::vector<Expiry> expired;
};

TEST_F(WatchdogTest, eachPhaseHasItsOwnClock)
{
    struct Case {
        const char *name;
        bool hasBody;
        std::function<void(TransferWatchdog &, VirtualScheduler &)> script;
        HttpErrorKind kind;
        Duration after;
    };
    const std::vector<Case> cases = {
        {"no connection", false, [](auto &, auto &) {}, HttpErrorKind::connectTimeout, 100ms},
        {"connected, no answer", false,
         [](TransferWatchdog &w, VirtualScheduler &s) {
             s.advance(60ms);
             w.requestSent();
         },
         HttpErrorKind::receiveTimeout, 60ms + 300ms},
        {"upload stalls", true,
         [](TransferWatchdog &w, VirtualScheduler &s) {
             s.advance(50ms);
             for (int i = 1; i <= 3; ++i) {
                 w.uploadProgressed(i * 10, 100);
                 s.advance(150ms);
             }
         },
         HttpErrorKind::sendTimeout, 50ms + 300ms + 200ms},
        {"upload completes, answer stalls between chunks", true,
         [](TransferWatchdog &w, VirtualScheduler &s) {
             w.uploadProgressed(100, 100);
             for (int i = 0; i < 4; ++i) {
                 s.advance(250ms);
                 w.responseProgressed();
             }
         },
         HttpErrorKind::receiveTimeout, 1000ms + 300ms},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expired.clear();
        start = scheduler.now();
        make({100ms, 200ms, 300ms});
        watchdog->start(c.hasBody);
        c.script(*watchdog, scheduler);
        scheduler.advance(5s);
        ASSERT_EQ(expired.size(), 1u);
        EXPECT_EQ(expired[0].kind, c.kind);
        EXPECT_EQ(expired[0].after, c.after);
    }
}

TEST_F(WatchdogTest, zeroTimeoutsAndStopNeverFire)
{
    make({0ms, 0ms, 0ms});
    watchdog->start(true);
    scheduler.advance(1h);
    make({100ms, 100ms, 100ms});
    watchdog->start(false);
    scheduler.advance(50ms);
    watchdog->stop();
    scheduler.advance(1h);
    EXPECT_TRUE(expired.empty());
    EXPECT_FALSE(watchdog->isWatching());
}

} // namespace
