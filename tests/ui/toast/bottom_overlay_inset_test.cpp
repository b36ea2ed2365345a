/*
 * Checks that the heights reported by the views at the bottom of the window add up to one
 * published inset, and that reporters may outlive the container they report to.
 */
#include "ui/toast/bottom_overlay_inset.h"

#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace quellory {
namespace {

TEST(BottomOverlayInset, SumsTheRegisteredViewsAndPublishesOnlyChanges)
{
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler);
    std::vector<double> published;
    auto subscription = container.listen(
        bottomOverlayInsetProvider, [&](const auto &, double inset) { published.push_back(inset); },
        ListenOptions{.fireImmediately = true});
    {
        // The scope ends before the check so that both destructors count. They run in reverse
        // order: player leaves first (86 to 56), then bottomBar (56 to 0).
        BottomInsetReporter bottomBar(container);
        BottomInsetReporter player(container);
        bottomBar.report(56);
        bottomBar.report(56);
        player.report(20);
        player.withdraw();
        player.withdraw();
        player.report(30);
    }
    EXPECT_EQ(published, (std::vector<double>{0, 56, 76, 56, 86, 56, 0}))
        << "the same height twice and a second withdrawal publish nothing; leaving views withdraw";
}

TEST(BottomOverlayInset, ReportsAfterTheContainerIsGoneAreIgnored)
{
    VirtualScheduler scheduler;
    std::optional<ProviderContainer> container(std::in_place, scheduler);
    BottomInsetReporter early(*container);
    BottomInsetReporter late(*container);
    early.report(56);
    // At this point early has a height registered and late has none, so both cases are covered.
    container.reset();
    late.report(20);
    early.withdraw();
    SUCCEED() << "nothing touched the disposed notifier";
}

} // namespace
} // namespace quellory
