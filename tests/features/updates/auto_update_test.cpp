#include "features/preferences/public/auto_update.h"

#include "core/session/preference_store.h"
#include "features/preferences/public/preference_scope.h"
#include "platform/log/log.h"
#include "platform/providers/provider_container.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

class AutoUpdateEnabledTest : public ::testing::Test {
protected:
    VirtualScheduler scheduler;
    std::shared_ptr<PreferenceStore> store = std::make_shared<PreferenceStore>();
    LogCapture log;

    std::unique_ptr<ProviderContainer> open(std::vector<Override> overrides = {})
    {
        if (overrides.empty())
            overrides.push_back(sharedPreferencesProvider.overrideWithValue(store));
        return std::make_unique<ProviderContainer>(scheduler, std::move(overrides));
    }
    // What readers saw, from the first build on.
    std::vector<bool> follow(ProviderContainer &container)
    {
        std::vector<bool> seen{container.read(autoUpdateEnabledProvider)};
        m_listening.emplace(container.listen(
            autoUpdateEnabledProvider, [&seen](const auto &, const bool &next) { seen.push_back(next); }));
        scheduler.runUntilIdle();
        m_listening.reset();
        return seen;
    }

private:
    std::optional<ProviderSubscription<bool>> m_listening;
};

TEST_F(AutoUpdateEnabledTest, ReadersSeeOnFirstThenTheStoredChoice)
{
    {
        auto container = open();
        EXPECT_EQ(follow(*container), std::vector<bool>{true});
    }
    testing::runToEnd(store->setValue(QString::fromLatin1(kAutoUpdateEnabledKey), false));
    auto container = open();
    EXPECT_EQ(follow(*container), (std::vector<bool>{true, false}));
}

TEST_F(AutoUpdateEnabledTest, ASetShowsAtOnceAndIsStoredForTheNextStart)
{
    {
        auto container = open();
        container->read(autoUpdateEnabledProvider);
        setAutoUpdateEnabled(*container, false);
        EXPECT_FALSE(container->read(autoUpdateEnabledProvider));
        scheduler.runUntilIdle();
        EXPECT_FALSE(container->read(autoUpdateEnabledProvider));
    }
    EXPECT_EQ(store->getBool(QString::fromLatin1(kAutoUpdateEnabledKey)), false);
    auto container = open();
    EXPECT_EQ(follow(*container), (std::vector<bool>{true, false}));
}

TEST_F(AutoUpdateEnabledTest, AnUnreadableStoreLeavesTheSwitchOnAndAFailedWriteKeepsTheNewValue)
{
    const auto broken = sharedPreferencesProvider.overrideWith(
        [](Ref &) -> std::shared_ptr<PreferenceStore> { throw std::runtime_error("store locked"); });
    auto container = open({broken});
    EXPECT_EQ(follow(*container), std::vector<bool>{true});
    EXPECT_TRUE(log.contains(QStringLiteral("[AutoUpdate] pref read failed: store locked")));

    setAutoUpdateEnabled(*container, false);
    scheduler.runUntilIdle();
    EXPECT_FALSE(container->read(autoUpdateEnabledProvider));
    EXPECT_TRUE(log.contains(QStringLiteral("[AutoUpdate] pref write failed: store locked")));
}

} // namespace
} // namespace quellory
