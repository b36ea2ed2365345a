/*
 * Checks how the desktop channels validate arguments, which back-end calls they make and what they
 * reply, with recording fakes in place of the system. SetUp registers the channels over fakes that
 * the fixture also holds, so a test can prepare a fake's state, make a call and compare both the
 * reply and the record. GoogleTest builds a new fixture for each test, but the cases of a table
 * share one, so tables that count calls per case clear the fake before each call.
 */
#include "shell/channels/shell_channels.h"

#include "shell/channels/shell_channel_codec.h"
#include "tests/shell/channels/channel_fakes.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::callChannel;
using testing::cborMap;
using testing::notImplementedCode;

class DesktopChannelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This struct is gone when SetUp returns; the fixture's shared pointers keep the fakes
        // alive and readable for the whole test.
        ShellChannelBackends backends;
        backends.badge = badge;
        backends.sharedState = std::make_shared<InMemorySharedStateStore>();
        backends.widgets = widgets;
        backends.loginItem = loginItem;
        backends.updateSettings = updateSettings;
        registerShellChannels(registry, backends);
    }

    testing::CallOutcome call(const char *channel, const char *method, const QCborValue &arguments = {})
    {
        return callChannel(registry, channel, QString::fromLatin1(method), arguments);
    }

    std::shared_ptr<testing::RecordingDockBadge> badge = std::make_shared<testing::RecordingDockBadge>();
    std::shared_ptr<testing::RecordingWidgetReloader> widgets =
        std::make_shared<testing::RecordingWidgetReloader>();
    std::shared_ptr<testing::FakeLoginItem> loginItem = std::make_shared<testing::FakeLoginItem>();
    std::shared_ptr<testing::MemoryUpdateSettings> updateSettings =
        std::make_shared<testing::MemoryUpdateSettings>();
    // Declared last and so destroyed first, while the fixture still holds the fakes that its
    // handlers use.
    MethodChannelRegistry registry;
};

TEST_F(DesktopChannelsTest, SetBadgeShowsPositiveCountsAndRemovesTheRest)
{
    struct Case {
        qint64 count;
        std::optional<qint64> shown;
        const char *label;
    };
    // Zero and negative counts both turn into nullopt, which removes the badge. A count of 1000 is
    // passed on and labelled in full, with no upper limit or shortening.
    const Case cases[] = {
        {7, 7, "7"}, {1000, 1000, "1000"}, {1, 1, "1"}, {0, std::nullopt, ""}, {-3, std::nullopt, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        badge->shown.clear();
        const auto outcome = call(shell_channels::badge, "setBadge", cborMap({{"count", c.count}}));
        ASSERT_TRUE(outcome.succeeded());
        // A reply without a result may be either undefined or null.
        EXPECT_TRUE(outcome.value.isUndefined() || outcome.value.isNull());
        ASSERT_EQ(badge->shown.size(), 1u); // the reply follows the update
        EXPECT_EQ(badge->shown.front(), c.shown);
        EXPECT_EQ(badgeLabel(badge->shown.front()), QString::fromLatin1(c.label));
    }
}

TEST_F(DesktopChannelsTest, SetBadgeWithUnusableArgumentsIsNotImplementedAndLeavesTheBadge)
{
    struct Case {
        const char *name;
        const char *method;
        QCborValue arguments;
    };
    // Values are not converted: 7.0 stays a double in a QCborValue, so even a whole number is
    // refused when its type is not integer. The last row has good arguments, so there the method
    // name alone causes the refusal.
    const Case cases[] = {
        {"count as the string \"7\"", "setBadge", cborMap({{"count", QStringLiteral("7")}})},
        {"count as a fraction", "setBadge", cborMap({{"count", 7.0}})},
        {"count null", "setBadge", cborMap({{"count", nullptr}})},
        {"no count", "setBadge", QCborMap()},
        {"no arguments", "setBadge", QCborValue()},
        {"a bare integer", "setBadge", QCborValue(7)},
        {"another method", "setBadgeCount", cborMap({{"count", 7}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A call that succeeds leaves errorCode empty, which fails this comparison too.
        EXPECT_EQ(call(shell_channels::badge, c.method, c.arguments).errorCode, notImplementedCode);
    }
    // Checked once after the loop, since none of the cases may reach the back end.
    EXPECT_TRUE(badge->shown.empty());
}

TEST_F(DesktopChannelsTest, ReloadWidgetsReloadsOneKindOnlyForAStringKind)
{
    struct Case {
        const char *name;
        QCborValue arguments;
        std::optional<QString> kind;
    };
    // Unlike setBadge, this method does not refuse unusable arguments; it falls back to reloading
    // every kind. For example, a kind of 5 succeeds and records nullopt. The array row shows that
    // a bare string outside a map is not taken as a kind.
    const Case cases[] = {
        {"string kind", cborMap({{"kind", QStringLiteral("QuelloryTodayWidget")}}),
         QStringLiteral("QuelloryTodayWidget")},
        {"no arguments", QCborValue(), std::nullopt},
        {"kind not a string", cborMap({{"kind", 5}}), std::nullopt},
        {"no kind", cborMap({{"other", QStringLiteral("x")}}), std::nullopt},
        {"not a map", QCborArray{QStringLiteral("QuelloryTodayWidget")}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        widgets->reloads.clear();
        ASSERT_TRUE(call(shell_channels::widgets, "reloadWidgets", c.arguments).succeeded());
        ASSERT_EQ(widgets->reloads.size(), 1u);
        EXPECT_EQ(widgets->reloads.front(), c.kind);
    }
}

TEST_F(DesktopChannelsTest, LaunchAtStartupIsEnabledWhileEnabledOrAwaitingApproval)
{
    struct Case {
        LoginItemStatus status;
        bool supported;
        bool enabled;
    };
    // Support is a condition on top of the status: Enabled gives true on a supported system and
    // false in the last row, where only the support differs.
    const Case cases[] = {
        {LoginItemStatus::NotRegistered, true, false},   {LoginItemStatus::Enabled, true, true},
        {LoginItemStatus::RequiresApproval, true, true}, {LoginItemStatus::NotFound, true, false},
        {LoginItemStatus::Enabled, false, false},
    };
    for (const Case &c : cases) {
        // The last digit of the trace is 1 for a supported system and 0 otherwise; the digits
        // before it are the status value.
        SCOPED_TRACE(int(c.status) * 10 + int(c.supported));
        loginItem->currentStatus = c.status;
        loginItem->supported = c.supported;
        const auto outcome = call(shell_channels::launchAtStartup, "launchAtStartupIsEnabled");
        ASSERT_TRUE(outcome.succeeded());
        // toBool gives false for anything that is not a boolean, so without this check a reply of
        // the wrong type would pass the rows that expect false.
        ASSERT_TRUE(outcome.value.isBool());
        EXPECT_EQ(outcome.value.toBool(), c.enabled);
    }
}

TEST_F(DesktopChannelsTest, LaunchAtStartupSetEnabledRegistersOnlyWhatIsNeeded)
{
    struct Case {
        const char *name;
        LoginItemStatus status;
        bool wanted;
        std::optional<QString> failure;
        int registers;
        int unregisters;
        std::optional<QString> errorCode;
    };
    const QString failed = QStringLiteral("SMAPPSERVICE_FAILED");
    // Only Enabled lets an enable request skip registerItem. An item awaiting approval is
    // registered again, although launchAtStartupIsEnabled already answers true for it. A disable
    // request calls unregisterItem even when nothing is registered.
    const Case cases[] = {
        {"enable when already enabled", LoginItemStatus::Enabled, true, std::nullopt, 0, 0, std::nullopt},
        {"enable when not registered", LoginItemStatus::NotRegistered, true, std::nullopt, 1, 0,
         std::nullopt},
        {"enable while awaiting approval", LoginItemStatus::RequiresApproval, true, std::nullopt, 1, 0,
         std::nullopt},
        {"disable whatever the state", LoginItemStatus::NotRegistered, false, std::nullopt, 0, 1,
         std::nullopt},
        {"refused registration", LoginItemStatus::NotRegistered, true,
         QStringLiteral("Operation not permitted"), 1, 0, failed},
        {"refused removal", LoginItemStatus::NotRegistered, false, QStringLiteral("Operation not permitted"),
         0, 1, failed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        *loginItem = testing::FakeLoginItem();
        // The assignment above resets the contents of the fake, not the pointer, so the channel
        // still uses the same object and the counters are back at 0. Status and failure have to be
        // set after it.
        loginItem->currentStatus = c.status;
        loginItem->failure = c.failure;
        const auto outcome = call(shell_channels::launchAtStartup, "launchAtStartupSetEnabled",
                                  cborMap({{"setEnabledValue", c.wanted}}));
        EXPECT_EQ(outcome.errorCode, c.errorCode);
        if (c.failure) {
            // The back end's text is passed on unchanged. In the refused registration,
            // registerItem counts one call and returns "Operation not permitted", which comes back
            // as the message under the code SMAPPSERVICE_FAILED.
            EXPECT_EQ(outcome.errorMessage, *c.failure);
        }
        EXPECT_EQ(loginItem->registerCalls, c.registers);
        EXPECT_EQ(loginItem->unregisterCalls, c.unregisters);
    }
}

TEST_F(DesktopChannelsTest, SwitchMethodsRejectMissingOrNonBooleanValues)
{
    struct Case {
        const char *channel;
        const char *method;
        QCborValue arguments;
        const char *code;
        const char *message;
    };
    // Neither 1 nor the string "true" passes for a boolean. Bad values get INVALID_ARGS here, not
    // the notImplemented that setBadge gives, and the message names the key that the method
    // expects: setEnabledValue for one, enabled for the other.
    const Case cases[] = {
        {shell_channels::launchAtStartup, "launchAtStartupSetEnabled", QCborValue(), "INVALID_ARGS",
         "launchAtStartupSetEnabled needs setEnabledValue: Bool"},
        {shell_channels::launchAtStartup, "launchAtStartupSetEnabled", cborMap({{"setEnabledValue", 1}}),
         "INVALID_ARGS", "launchAtStartupSetEnabled needs setEnabledValue: Bool"},
        {shell_channels::launchAtStartup, "launchAtStartupSetEnabled",
         cborMap({{"setEnabledValue", QStringLiteral("true")}}), "INVALID_ARGS",
         "launchAtStartupSetEnabled needs setEnabledValue: Bool"},
        {shell_channels::updateSettings, "setAutomaticallyDownloadsUpdates", QCborMap(), "INVALID_ARGS",
         "setAutomaticallyDownloadsUpdates needs enabled: Bool"},
        {shell_channels::updateSettings, "setAutomaticallyDownloadsUpdates", cborMap({{"enabled", nullptr}}),
         "INVALID_ARGS", "setAutomaticallyDownloadsUpdates needs enabled: Bool"},
    };
    for (const Case &c : cases) {
        // Several cases share a method, so the arguments are added to the trace to tell them
        // apart.
        SCOPED_TRACE(QStringLiteral("%1 %2")
                         .arg(QLatin1String(c.method), c.arguments.toDiagnosticNotation())
                         .toStdString());
        const auto outcome = call(c.channel, c.method, c.arguments);
        EXPECT_EQ(outcome.errorCode, QString::fromLatin1(c.code));
        EXPECT_EQ(outcome.errorMessage, QString::fromLatin1(c.message));
    }
    // Checked after the loop: no rejected call may have reached a back end, not even to store the
    // value already held.
    EXPECT_EQ(loginItem->registerCalls + loginItem->unregisterCalls, 0);
    EXPECT_EQ(updateSettings->writes, 0);
}

TEST_F(DesktopChannelsTest, LaunchAtStartupOnAnUnsupportedSystemRefusesBeforeAnyChange)
{
    // The status is still NotRegistered, which on a supported system would lead to one
    // registerItem call. The count of 0 below therefore shows that support is checked first.
    loginItem->supported = false;
    const auto outcome = call(shell_channels::launchAtStartup, "launchAtStartupSetEnabled",
                              cborMap({{"setEnabledValue", true}}));
    EXPECT_EQ(outcome.errorCode, QStringLiteral("UNSUPPORTED_OS"));
    EXPECT_EQ(outcome.errorMessage, QStringLiteral("Launch at startup requires macOS 13 or later."));
    EXPECT_EQ(loginItem->registerCalls, 0);
}

TEST_F(DesktopChannelsTest, SetAutomaticallyDownloadsUpdatesStoresTheSwitch)
{
    // The fake starts at false, so true has to come first; a lone false would pass even if nothing
    // were stored.
    for (const bool enabled : {true, false}) {
        ASSERT_TRUE(call(shell_channels::updateSettings, "setAutomaticallyDownloadsUpdates",
                         cborMap({{"enabled", enabled}}))
                        .succeeded());
        EXPECT_EQ(updateSettings->value, enabled);
    }
}

TEST_F(DesktopChannelsTest, EveryChannelAnswersUnknownMethodsWithNotImplemented)
{
    for (const char *channel : {shell_channels::badge, shell_channels::sharedState, shell_channels::widgets,
                                shell_channels::launchAtStartup, shell_channels::updateSettings}) {
        SCOPED_TRACE(channel);
        EXPECT_EQ(call(channel, "noSuchMethod", QCborMap()).errorCode, notImplementedCode);
    }
    // reloadWidgets accepts any arguments, so a handler that ignored the method name would leave a
    // reload here.
    EXPECT_TRUE(badge->shown.empty());
    EXPECT_TRUE(widgets->reloads.empty());
}

} // namespace
} // namespace quellory
