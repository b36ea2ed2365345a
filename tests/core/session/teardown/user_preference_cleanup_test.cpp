/*
 * Checks that signing out removes the preferences kept for one user and nothing else. Each case
 * fills an in-memory store with the same keys, runs one of the two clean-ups for the user "ada",
 * and compares both the surviving keys and the log with the table. Removal can be made to fail for
 * chosen keys; the clean-up must then log the failure and still finish normally.
 */
#include "core/session/local_preferences.h"
#include "core/session/teardown/user_preference_cleanup.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace quellory {
namespace {

using testing::runToEnd;

// Preferences whose removal of chosen keys fails.
class FlakyPreferences final : public LocalPreferences {
public:
    // Open to the test, which fills and inspects the store directly, past the scripted failures.
    InMemoryLocalPreferences inner;
    std::set<QString> failingRemovals;

    QCoro::Task<std::optional<QVariant>> get(QString key) override { return inner.get(std::move(key)); }
    QCoro::Task<> set(QString key, QVariant value) override
    {
        return inner.set(std::move(key), std::move(value));
    }
    QCoro::Task<> remove(QString key) override
    {
        // This is a plain function that returns a task, so the exception leaves the call itself
        // and not a later await.
        if (failingRemovals.count(key))
            throw std::runtime_error("preferences file is read-only");
        return inner.remove(std::move(key));
    }
    QCoro::Task<QStringList> keys() override { return inner.keys(); }
};

// Holds the keys of two users, the recent searches key without a user, and a device key, so a
// clean-up that matches too widely loses a key it should keep.
const QStringList everyKey = {
    QStringLiteral("search_recent_queries_ada"), QStringLiteral("search_recent_queries_bob"),
    QStringLiteral("search_recent_queries"),     QStringLiteral("notif_alerted_overdue_ada"),
    QStringLiteral("notif_alerted_overdue_bob"), QStringLiteral("device_has_signed_in"),
};

struct CleanupCase {
    const char *name;
    bool overdue; // which clean-up runs: recent searches or overdue alerts
    QStringList failing;
    // The exact set that must be gone; the keys of everyKey not listed here must still be there.
    QStringList removed;
    QString logLine; // empty: nothing logged
};

class UserPreferenceCleanupTest : public ::testing::TestWithParam<CleanupCase> {};

TEST_P(UserPreferenceCleanupTest, removesOnlyTheUsersKeysAndLogsAFailure)
{
    const auto &param = GetParam();
    auto preferences = std::make_shared<FlakyPreferences>();
    for (const auto &key : everyKey)
        runToEnd(preferences->inner.set(key, QStringLiteral("x")));
    preferences->failingRemovals = {param.failing.begin(), param.failing.end()};

    LogCapture log;
    if (param.overdue)
        runToEnd(PreferenceOverdueAlerts(preferences).forgetUser(QStringLiteral("ada")));
    else
        runToEnd(PreferenceRecentSearches(preferences).clearForUser(QStringLiteral("ada")));

    // A key is stored at most once, so the count is 0 for a removed key and 1 for a kept one.
    for (const auto &key : everyKey)
        EXPECT_EQ(preferences->inner.values().count(key), param.removed.contains(key) ? 0u : 1u)
            << key.toStdString();
    if (param.logLine.isEmpty())
        EXPECT_TRUE(log.lines().isEmpty());
    else
        EXPECT_EQ(log.lines(), QStringList{param.logLine});
}

// In recentSearchesFailing only the user's own key refuses removal, yet nothing is expected to be
// removed: the failure ends the clean-up before the key without a user goes. Changing that order
// or carrying on after a failure changes this case.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserPreferenceCleanupTest,
    ::testing::Values(
        CleanupCase{"recentSearches",
                    false,
                    {},
                    {QStringLiteral("search_recent_queries_ada"), QStringLiteral("search_recent_queries")},
                    {}},
        CleanupCase{"recentSearchesFailing",
                    false,
                    {QStringLiteral("search_recent_queries_ada")},
                    {},
                    QStringLiteral(
                        "[RecentSearches] Failed to clear persisted history: preferences file is read-only")},
        CleanupCase{"overdueAlerts", true, {}, {QStringLiteral("notif_alerted_overdue_ada")}, {}},
        CleanupCase{"overdueAlertsFailing",
                    true,
                    {QStringLiteral("notif_alerted_overdue_ada")},
                    {},
                    QStringLiteral("[OverdueAlertStore] Failed to forget: preferences file is read-only")}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace quellory
