/*
 * Drives the tray service through a fake host and checks the icons, tooltips and menu it sets, and
 * the handlers it runs when the host reports clicks. The first tests cover the pure functions that
 * turn connectivity and counts into a status, a text and a path. The fixture tests then go through
 * initialize, status changes, failures and dispose. The switch tests turn the tray on and off
 * through applyTraySwitch and its hooks, and the last ones use the real Qt host.
 */
#include "app/desktop/tray/qt_tray_host.h"
#include "app/desktop/tray/tray_service.h"

#include "platform/log/log.h"
#include "tests/app/desktop/tray/fake_tray_host.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace quellory {
namespace {

using testing::FakeTrayHost;

// Host and service are built in the order they are declared, so host has to stay above tray, which
// takes it in its initializer. The log capture lets a test check failures that the service reports
// without throwing.
struct TrayFixture : ::testing::Test {
    std::shared_ptr<FakeTrayHost> host = std::make_shared<FakeTrayHost>();
    TrayService tray{host};
    QStringList calls;
    LogCapture log;

    // The handlers are given by position: quick add, scratch pad, show, quit. They hold this, so
    // they are valid as long as the fixture.
    TrayHandlers handlers()
    {
        return {[this] { calls << QStringLiteral("quickAdd"); },
                [this] { calls << QStringLiteral("scratchPad"); },
                [this] { calls << QStringLiteral("showApp"); }, [this] { calls << QStringLiteral("quit"); }};
    }
};

QString logo(const char *suffix)
{
    return QStringLiteral("assets/images/logo") + QLatin1String(suffix) + QStringLiteral(".png");
}

TEST(TrayText, StatusAndTooltipFollowConnectivityQueueAndDueCount)
{
    using enum ConnectivityStatus;
    struct Case {
        ConnectivityStatus connectivity;
        qint64 queued;
        qint64 due;
        TrayIconStatus status;
        const char *tooltip;
    };
    // Offline outranks queued changes, and an unknown connection is treated like an online one.
    // The due count alters the text but not the status: online with 1 queued and 3 due is syncing,
    // "Quellory (syncing 1 change), 3 due". Negative counts read as zero, so -1 and -3 give the
    // plain name.
    const Case cases[] = {
        {offline, 0, 0, TrayIconStatus::offline, "Quellory (offline)"},
        {offline, 1, 0, TrayIconStatus::offline, "Quellory (offline, 1 change queued)"},
        {offline, 1, 4, TrayIconStatus::offline, "Quellory (offline, 1 change queued), 4 due"},
        {offline, 0, 2, TrayIconStatus::offline, "Quellory (offline), 2 due"},
        {online, 0, 0, TrayIconStatus::synced, "Quellory"},
        {online, 2, 0, TrayIconStatus::syncing, "Quellory (syncing 2 changes)"},
        {online, 1, 3, TrayIconStatus::syncing, "Quellory (syncing 1 change), 3 due"},
        {online, 0, 1, TrayIconStatus::synced, "Quellory, 1 due"},
        {unknown, 0, 0, TrayIconStatus::synced, "Quellory"},
        {unknown, 5, 2, TrayIconStatus::syncing, "Quellory (syncing 5 changes), 2 due"},
        {online, -1, -3, TrayIconStatus::synced, "Quellory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tooltip);
        EXPECT_EQ(trayStatusFor({c.connectivity, c.queued, c.due}), c.status);
        EXPECT_EQ(trayTooltipText(c.connectivity, c.queued, c.due), QString::fromUtf8(c.tooltip));
    }
}

TEST(TrayText, IconPathsCarryTheStatusSuffix)
{
    EXPECT_EQ(trayIconAssetPath(TrayIconStatus::synced), logo(""));
    EXPECT_EQ(trayIconAssetPath(TrayIconStatus::syncing), logo("_syncing"));
    EXPECT_EQ(trayIconAssetPath(TrayIconStatus::offline), logo("_offline"));
    EXPECT_EQ(trayIconAssetPath(TrayIconStatus::error), logo("_error"));
    // With true as second argument the path is absolute, below the data folder beside the
    // executable, and ends in the same asset path as the first choice.
    const QString fallback = trayIconAssetPath(TrayIconStatus::offline, true);
    EXPECT_TRUE(fallback.startsWith(QCoreApplication::applicationDirPath() + QStringLiteral("/data/")));
    EXPECT_TRUE(fallback.endsWith(QStringLiteral("/") + logo("_offline")));
}

// The second initialize must change nothing: with one icon and one tooltip recorded, a repeated
// setup would show as a second entry in either list.
TEST_F(TrayFixture, InitializeShowsIconTooltipAndMenuOnce)
{
    tray.initialize(handlers());
    tray.initialize(handlers());
    EXPECT_TRUE(tray.hasTray());
    EXPECT_EQ(host->iconsSet, QStringList{logo("")});
    EXPECT_EQ(host->toolTips, QStringList{QStringLiteral("Quellory")});
    ASSERT_EQ(host->menu.size(), 6u);
    const QStringList labels{QStringLiteral("Quick Add Task"),
                             QStringLiteral("Scratch Pad"),
                             QString(),
                             QStringLiteral("Show Quellory"),
                             QString(),
                             QStringLiteral("Quit")};
    for (std::size_t i = 0; i < host->menu.size(); ++i) {
        const TrayMenuItem &item = host->menu[i].item;
        EXPECT_EQ(item.label, labels[static_cast<qsizetype>(i)]);
        // The empty labels mark the two separators, at index 2 and 4. They are disabled and carry
        // no key, so a click on one has nothing to dispatch by.
        EXPECT_EQ(item.enabled(), !labels[static_cast<qsizetype>(i)].isEmpty());
        EXPECT_EQ(item.key.has_value(), item.type == TrayMenuItemType::normal);
    }
}

TEST_F(TrayFixture, StatusBeforeTheIconIsAppliedAtInitializeAndEqualStatusSetsIconOnce)
{
    // A status set this early is remembered and used for the first icon, while a tooltip set this
    // early is dropped.
    tray.setStatus(TrayIconStatus::offline);
    tray.setTooltip(QStringLiteral("ignored before the icon exists"));
    EXPECT_TRUE(host->iconsSet.isEmpty());
    EXPECT_TRUE(host->toolTips.isEmpty());
    tray.initialize(handlers());
    tray.setStatus(TrayIconStatus::offline);
    tray.setStatus(TrayIconStatus::syncing);
    tray.setStatus(TrayIconStatus::syncing);
    // Five steps, two icons: initialize applies the remembered offline status, the equal status
    // after it is skipped, and syncing is set once though asked for twice.
    EXPECT_EQ(host->iconsSet, (QStringList{logo("_offline"), logo("_syncing")}));
}

TEST_F(TrayFixture, EmptyingOutboxReturnsToPlainLogo)
{
    tray.initialize(handlers());
    tray.applySyncStatus({ConnectivityStatus::online, 2, 0});
    tray.applySyncStatus({ConnectivityStatus::online, 0, 0});
    // The first plain logo comes from initialize, the second from the queue going from 2 to 0. The
    // tooltips run in step, so index 1 holds the syncing text.
    EXPECT_EQ(host->iconsSet, (QStringList{logo(""), logo("_syncing"), logo("")}));
    EXPECT_EQ(host->toolTips.last(), QStringLiteral("Quellory"));
    EXPECT_EQ(host->toolTips.at(1), QStringLiteral("Quellory (syncing 2 changes)"));
}

TEST_F(TrayFixture, IconFallsBackSilentlyAndLogsWhenBothPathsFail)
{
    // Just the asset path fails here, so the fallback path is taken and nothing is logged. Below,
    // both paths fail for syncing, and then there is a log line.
    host->failingIconPaths = {logo("_offline")};
    tray.setStatus(TrayIconStatus::offline);
    tray.initialize(handlers());
    EXPECT_EQ(host->iconsSet, QStringList{trayIconAssetPath(TrayIconStatus::offline, true)});
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(u'\n').toStdString();

    host->failingIconPaths.insert(trayIconAssetPath(TrayIconStatus::syncing));
    host->failingIconPaths.insert(trayIconAssetPath(TrayIconStatus::syncing, true));
    tray.setStatus(TrayIconStatus::syncing);
    // The fake throws before recording, so the size stays at 1 and the offline icon is still the
    // one shown.
    EXPECT_EQ(host->iconsSet.size(), 1);
    // The expected text stops after the second "missing", where the fallback path would follow.
    EXPECT_TRUE(log.contains(QStringLiteral("[TrayService] setIcon failed at both ") + logo("_syncing") +
                             QStringLiteral(" and ") + trayIconAssetPath(TrayIconStatus::syncing, true) +
                             QStringLiteral(": primary=missing ") + logo("_syncing") +
                             QStringLiteral(" fallback=missing ")));
}

TEST_F(TrayFixture, TooltipAndMenuFailuresAreLoggedAndInitializationGoesOn)
{
    // Neither the tooltip nor the menu is needed for the tray to count as initialized. The same
    // tooltip refusal is logged with "(init)" during setup and without it from setTooltip.
    host->failToolTip = true;
    host->failMenu = true;
    tray.initialize(handlers());
    EXPECT_TRUE(tray.isInitialized());
    EXPECT_TRUE(log.contains(QStringLiteral("[TrayService] setToolTip (init) failed: tooltip refused")));
    EXPECT_TRUE(log.contains(QStringLiteral("[TrayService] setContextMenu failed: menu refused")));
    tray.setTooltip(QStringLiteral("later"));
    EXPECT_TRUE(log.contains(QStringLiteral("[TrayService] setTooltip failed: tooltip refused")));
}

TEST_F(TrayFixture, NoStatusAreaLeavesItUninitializedAndALaterCallRetries)
{
    // A failed initialize must leave the service as if it had not been called; otherwise the guard
    // against a second initialize would block the retry.
    host->available = false;
    tray.initialize(handlers());
    EXPECT_FALSE(tray.hasTray());
    EXPECT_TRUE(log.contains(QStringLiteral("[TrayService] initialize failed: ")));
    host->available = true;
    tray.initialize(handlers());
    EXPECT_TRUE(tray.hasTray());
}

TEST_F(TrayFixture, MenuClicksDispatchByKeyAndIgnoreSeparatorsAndUnknownIds)
{
    tray.initialize(handlers());
    const struct {
        int id;
        const char *expected; // nullptr: nothing runs
    } clicks[] = {
        {host->idOf(QStringLiteral("quick_add_task")), "quickAdd"},
        {host->idOf(QStringLiteral("scratch_pad")), "scratchPad"},
        {host->idOf(QStringLiteral("show_app")), "showApp"},
        {host->idOf(QStringLiteral("quit")), "quit"},
        {host->menu.at(2).id, nullptr},
        {9999, nullptr},
    };
    for (const auto &click : clicks) {
        calls.clear();
        host->listener.onMenuItemClicked(click.id);
        EXPECT_EQ(calls, click.expected ? QStringList{QString::fromLatin1(click.expected)} : QStringList{})
            << click.id;
    }
}

TEST_F(TrayFixture, LeftReleaseAndRightPressPopUpTheMenu)
{
    tray.initialize(handlers());
    // Of the three events, the release of the left button and the press of the right one open the
    // menu; any other event must leave the count at 2.
    host->listener.onIconEvent(TrayIconEvent::leftMouseUp);
    host->listener.onIconEvent(TrayIconEvent::rightMouseDown);
    host->listener.onIconEvent(TrayIconEvent::other);
    EXPECT_EQ(host->popUps, 2);
}

TEST_F(TrayFixture, QuitHandlerMayDisposeTheTrayWhileDispatching)
{
    TrayHandlers h = handlers();
    // Disposing empties the handlers while one of them is still running. The append after dispose
    // reads the captured this, so the dispatch has to keep the running handler alive until it
    // returns.
    h.onQuit = [this] {
        tray.dispose();
        calls << QStringLiteral("quit");
    };
    tray.initialize(std::move(h));
    host->listener.onMenuItemClicked(host->idOf(QStringLiteral("quit")));
    EXPECT_EQ(calls, QStringList{QStringLiteral("quit")});
    EXPECT_FALSE(tray.isInitialized());
}

TEST_F(TrayFixture, DisposeEmptiesHandlersKeepsStatusAndSurvivesFailure)
{
    tray.initialize(handlers());
    tray.setStatus(TrayIconStatus::offline);
    const int quitId = host->idOf(QStringLiteral("quit"));
    // A copy of the listener stands for an event that arrives after dispose. The quit id is taken
    // beforehand as well, so the click is a valid one and is ignored just because the handlers are
    // gone.
    TrayEventListener stale = host->listener;
    host->failDestroy = true;
    tray.dispose();
    EXPECT_FALSE(tray.isInitialized());
    EXPECT_TRUE(log.contains(QStringLiteral("[TrayService] dispose failed: destroy refused")));
    stale.onMenuItemClicked(quitId);
    EXPECT_TRUE(calls.isEmpty());

    host->failDestroy = false;
    host->iconsSet.clear();
    tray.initialize(handlers());
    // The remembered status outlives dispose: the first icon after the new start is the offline
    // one, not the plain logo.
    EXPECT_EQ(host->iconsSet, QStringList{logo("_offline")});
}

TEST(TraySwitch, SwitchRecreatesTheTrayAndCloseQuitsWithoutOne)
{
    struct Case {
        bool available;
        bool iconLoads;
        bool enabled;
        bool closeHides;
        bool iconShown;
    };
    // Closing may hide the window just when an icon is really there to bring it back. The setting,
    // the status area and the icon image must all be present, so closeHides is true in the first
    // case alone.
    const Case cases[] = {
        {true, true, true, true, true},
        {true, true, false, false, false},
        {false, true, true, false, false}, // setting on, but no status area: closing must quit
        {false, true, false, false, false},
        {true, false, true, false, false}, // a status area, but no icon image: nothing to click
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "available=" << c.available << " iconLoads=" << c.iconLoads
                                          << " enabled=" << c.enabled);
        auto host = std::make_shared<FakeTrayHost>();
        host->available = c.available;
        // The asset path and the fallback must fail for each status; if one path still loaded, the
        // tray would come up after all.
        if (!c.iconLoads) {
            for (const TrayIconStatus status : {TrayIconStatus::synced, TrayIconStatus::syncing,
                                                TrayIconStatus::offline, TrayIconStatus::error}) {
                host->failingIconPaths.insert(trayIconAssetPath(status));
                host->failingIconPaths.insert(trayIconAssetPath(status, true));
            }
        }
        TrayService tray(host);
        // Starts from a status other than the expected one, so the syncing icon checked below must
        // come from the state that the hook returns.
        tray.setStatus(TrayIconStatus::offline);
        // Empty until the hook runs, so a switch that doesn't report the close behaviour differs
        // from one that reports false.
        std::optional<bool> closeHides;
        const TraySwitchHooks hooks{
            [&](bool hides) { closeHides = hides; },
            [&] { tray.initialize({}); },
            [] {
                return TraySyncState{ConnectivityStatus::online, 3, 2};
            },
        };
        // Going through the opposite state makes the second call a real change. With enabled true
        // the tray goes off and then on; with false it is created and then taken away.
        applyTraySwitch(tray, !c.enabled, hooks); // the opposite state first
        applyTraySwitch(tray, c.enabled, hooks);
        EXPECT_EQ(closeHides, c.closeHides);
        EXPECT_EQ(tray.hasTray(), c.closeHides);
        EXPECT_EQ(host->iconShown, c.iconShown);
        if (c.iconShown) {
            EXPECT_EQ(host->iconsSet.last(), logo("_syncing"));
            EXPECT_EQ(host->toolTips.last(), QStringLiteral("Quellory (syncing 3 changes), 2 due"));
        }
    }
}

TEST(TraySwitch, OnOffOnShowsTheLastStatusAtOnce)
{
    auto host = std::make_shared<FakeTrayHost>();
    TrayService tray(host);
    TraySyncState state{ConnectivityStatus::offline, 0, 0};
    // The first hook is left empty, so the switch has to cope without anyone listening for the
    // close behaviour.
    const TraySwitchHooks hooks{{}, [&] { tray.initialize({}); }, [&] { return state; }};
    applyTraySwitch(tray, true, hooks);
    applyTraySwitch(tray, false, hooks);
    EXPECT_FALSE(host->iconShown);
    host->iconsSet.clear();
    host->toolTips.clear();
    applyTraySwitch(tray, true, hooks);
    // The offline status was remembered across the off state, so initialize sets that icon at once
    // and the equal status from the hook adds no second one. The tooltip isn't remembered: it
    // starts as the plain name and is then replaced.
    EXPECT_EQ(host->iconsSet, QStringList{logo("_offline")});
    EXPECT_EQ(host->toolTips,
              (QStringList{QStringLiteral("Quellory"), QStringLiteral("Quellory (offline)")}));
}

TEST_F(TrayFixture, ItemsWithoutAnActionShowDisabledAndIgnoreClicks)
{
    tray.setUnavailableItems({QStringLiteral("scratch_pad")});
    tray.initialize(handlers());
    EXPECT_FALSE(host->isEnabled(QStringLiteral("scratch_pad")));
    EXPECT_TRUE(host->isEnabled(QStringLiteral("quick_add_task")));
    EXPECT_TRUE(host->isEnabled(QStringLiteral("show_app")));
    // The fake delivers clicks on disabled entries too, so the service itself has to refuse them.
    host->listener.onMenuItemClicked(host->idOf(QStringLiteral("scratch_pad")));
    EXPECT_TRUE(calls.isEmpty());

    // A shown menu is rebuilt when the window gains or loses an action.
    tray.setUnavailableItems({QStringLiteral("quick_add_task")});
    // The new set replaces the earlier one instead of adding to it, so the scratch pad is enabled
    // again.
    EXPECT_TRUE(host->isEnabled(QStringLiteral("scratch_pad")));
    EXPECT_FALSE(host->isEnabled(QStringLiteral("quick_add_task")));
    host->listener.onMenuItemClicked(host->idOf(QStringLiteral("quick_add_task")));
    host->listener.onMenuItemClicked(host->idOf(QStringLiteral("scratch_pad")));
    EXPECT_EQ(calls, QStringList{QStringLiteral("scratchPad")});
}

// Installed elsewhere and started from another folder, with no asset folder beside the
// executable: the icons still load, since they are compiled in.
TEST(QtTrayHost, IconsResolveWhereverTheApplicationRuns)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    for (const TrayIconStatus status :
         {TrayIconStatus::synced, TrayIconStatus::syncing, TrayIconStatus::offline, TrayIconStatus::error}) {
        const QString asset = trayIconAssetPath(status);
        SCOPED_TRACE(asset.toStdString());
        EXPECT_FALSE(QFile::exists(asset));
        EXPECT_FALSE(QFile::exists(trayIconAssetPath(status, true)));
        const QString file = trayIconFile(asset);
        ASSERT_FALSE(file.isEmpty());
        const QImage image(file);
        EXPECT_FALSE(image.isNull());
        EXPECT_GE(image.width(), 16);
    }
    // An unknown asset gives an empty name, which a caller can tell apart from a file that exists.
    EXPECT_TRUE(trayIconFile(QStringLiteral("assets/images/no_such_logo.png")).isEmpty());
    QDir::setCurrent(before);
}

TEST(QtTrayHost, WithoutAStatusAreaTheServiceReportsNoTray)
{
    // The real host asks the desktop, so this can be checked just where no status area exists.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "this desktop has a status area";
    auto host = std::make_shared<QtTrayHost>();
    EXPECT_FALSE(host->isAvailable());
    TrayService tray(host);
    std::optional<bool> closeHides;
    // The sync state hook is empty here, and the switch still completes when no tray comes up.
    applyTraySwitch(tray, true, {[&](bool hides) { closeHides = hides; }, [&] { tray.initialize({}); }, {}});
    EXPECT_FALSE(tray.hasTray());
    EXPECT_EQ(closeHides, false);
    EXPECT_THROW(host->setToolTip(QStringLiteral("x")), std::runtime_error);
}

} // namespace
} // namespace quellory
