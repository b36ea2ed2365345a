/*
 * Checks that panel state is loaded from a key/value store into PanelLayoutState and written back
 * when it changes. The store's coroutines are run to completion with runToEnd, so each test reads
 * as a straight sequence: seed, load, change, compare. A store that throws for one key shows that
 * a failure stays with that key.
 */
#include "app/shell/session_shell_preferences.h"

#include "app/shell/panel_layout_state.h"
#include "core/session/local_preferences.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

// A store whose reads and writes of one key fail.
class OneBrokenKey final : public LocalPreferences {
public:
    explicit OneBrokenKey(QString key) : m_key(std::move(key)) {}
    QCoro::Task<std::optional<QVariant>> get(QString key) override
    {
        // Inside a coroutine the exception is held by the returned task and reaches the caller
        // when it awaits, not at the call itself.
        if (key == m_key)
            throw std::runtime_error("disk gone");
        co_return co_await m_values.get(key);
    }
    QCoro::Task<> set(QString key, QVariant value) override
    {
        if (key == m_key)
            throw std::runtime_error("disk gone");
        co_await m_values.set(key, value);
    }
    QCoro::Task<> remove(QString key) override { co_await m_values.remove(key); }
    QCoro::Task<QStringList> keys() override { co_return co_await m_values.keys(); }

    // Public so that a test can seed values without passing through set, which throws for the
    // broken key.
    InMemoryLocalPreferences m_values;

private:
    QString m_key;
};

TEST(SessionShellPreferencesTest, PanelStateComesBackFromTheStoreAndChangesGoBackToIt)
{
    auto store = std::make_shared<InMemoryLocalPreferences>();
    testing::runToEnd(store->set(QString::fromLatin1(kSidebarCollapsedKey), true));
    testing::runToEnd(store->set(QString::fromLatin1(kDetailPanelVisibleKey), false));
    testing::runToEnd(store->set(QString::fromLatin1(kDetailPanelWidthKey), 500.0));

    VirtualScheduler scheduler;
    // Starts on a separate, unseeded store; the assertion below ties the sidebar's later change to
    // adoptPreferences.
    PanelLayoutState state(std::make_shared<InMemoryShellPreferences>(), scheduler, 1600, false);
    ASSERT_FALSE(state.sidebarCollapsed());
    state.adoptPreferences(testing::runToEnd(SessionShellPreferences::load(store)));
    EXPECT_TRUE(state.sidebarCollapsed());
    EXPECT_FALSE(state.detailVisible());
    EXPECT_DOUBLE_EQ(state.detailWidth(), 500);
    EXPECT_DOUBLE_EQ(state.windowWidth(), 1600) << "the window's width is kept";

    // The seeded value was true, so finding false straight after the toggle shows that the write
    // does not wait for the scheduler to advance.
    state.toggleSidebarCollapsed();
    EXPECT_EQ(store->values().at(QString::fromLatin1(kSidebarCollapsedKey)), QVariant(false));
}

TEST(SessionShellPreferencesTest, AFailedReadOrWriteIsLoggedAsThePanelsOwnAndTheDefaultHolds)
{
    auto store = std::make_shared<OneBrokenKey>(QString::fromLatin1(kDetailPanelVisibleKey));
    testing::runToEnd(store->m_values.set(QString::fromLatin1(kSidebarCollapsedKey), true));
    // Capture has to begin before load, because that is where the failed read is logged.
    LogCapture log;
    VirtualScheduler scheduler;
    PanelLayoutState state(testing::runToEnd(SessionShellPreferences::load(store)), scheduler, 1600, false);
    EXPECT_TRUE(state.detailVisible());
    EXPECT_TRUE(state.sidebarCollapsed()) << "the other keys still load";
    EXPECT_TRUE(log.contains(QStringLiteral("[DetailPanel] Visibility read failed: disk gone")));

    state.closeDetailPanel(true);
    EXPECT_FALSE(state.detailVisible()) << "the new value is kept";
    EXPECT_TRUE(log.contains(QStringLiteral("[DetailPanel] Visibility write failed: disk gone")));
}

} // namespace
} // namespace quellory
