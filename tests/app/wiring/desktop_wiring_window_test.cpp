// The main window with the desktop pieces a shell lends it (quit coordinator, quick capture, tray),
// over the stand-in service: what the tray offers a signed-in user, and what quitting does to the
// store.
#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/stand_in_window.h"

#include "app/desktop/hotkeys/hotkey_bindings.h"
#include "app/desktop/hotkeys/hotkey_preset.h"
#include "app/desktop/hotkeys/hotkey_service.h"
#include "app/desktop/hotkeys/quick_capture_service.h"
#include "app/desktop/quit/quit_coordinator.h"
#include "app/desktop/tray/quick_capture_tray.h"
#include "app/desktop/tray/tray_service.h"
#include "core/store/entity_cache.h"
#include "core/sync/connectivity/connectivity_providers.h"
#include "core/sync/connectivity/connectivity_service.h"
#include "core/sync/outbox/offline_queue_service.h"
#include "core/sync/wiring/sync_overrides.h"
#include "platform/async/detach.h"
#include "platform/router/router.h"
#include "platform/sqlite/connection.h"
#include "tests/app/desktop/hotkeys/hotkey_fakes.h"
#include "tests/app/desktop/tray/fake_tray_host.h"
#include "tests/app/wiring/pad_windows.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

namespace quellory {
namespace {

using testing::padWindows;
using testing::StandInWindow;
using testing::waitUntil;

// The main window as quick capture drives it; none until the boot has made it.
class LateWindow final : public MainWindowControl {
public:
    explicit LateWindow(std::function<QWindow *()> window) : m_window(std::move(window)) {}
    bool isVisible() const override { return m_window() && m_window()->isVisible(); }
    bool isFocused() const override { return m_window() && m_window()->isActive(); }
    void showAndFocus() override
    {
        if (QWindow *window = m_window()) {
            window->show();
            window->requestActivate();
        }
    }
    void minimize() override
    {
        if (QWindow *window = m_window())
            window->showMinimized();
    }

private:
    std::function<QWindow *()> m_window;
};

QCoro::Task<> keepAnswer(QCoro::Task<bool> writing, std::shared_ptr<std::optional<bool>> answer)
{
    *answer = co_await std::move(writing);
}

QCoro::Task<> quitRun(QuitCoordinator *quit)
{
    co_await quit->run();
}

class DesktopWiringWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.shellServices.quit = &quit;
        app.shellServices.quickCapture = &quickCapture;
        app.shellServices.tray = tray.get();
        ASSERT_TRUE(app.boot());
        ASSERT_TRUE(app.signIn());
        // As the shell starts the desktop once the window exists: quick capture's start empties its
        // slots, and the root view fills them again.
        quickCapture.initialize(createTaskHotkeyPresets()[0], true, scratchPadHotkeyPresets()[0]);
        app.context->refillQuickCaptureActions();
    }

    SystemScheduler scheduler;
    QStringList exits;
    QuitCoordinator quit{scheduler, {}, ApplicationExit{[this](AppExitType) { exits << QStringLiteral("exit"); }, {}}};
    std::shared_ptr<testing::FakeTrayHost> host = std::make_shared<testing::FakeTrayHost>();
    std::shared_ptr<TrayService> tray = std::make_shared<TrayService>(host);
    std::shared_ptr<testing::FakeHotkeyGrabber> grabber = std::make_shared<testing::FakeHotkeyGrabber>();
    QuickCaptureService quickCapture{
        std::make_shared<HotkeyService>(grabber), std::make_shared<TrayServiceForQuickCapture>(tray),
        std::make_shared<LateWindow>([this]() -> QWindow * { return app.context ? app.context->window() : nullptr; })};
    // Last, so that the window goes before what it was lent.
    StandInWindow app;
};

TEST_F(DesktopWiringWindowTest, TheTrayOffersWhatTheWindowCanDoAndShowBringsItBack)
{
    ASSERT_TRUE(host->iconShown);
    EXPECT_TRUE(tray->hasTray());
    // The quick-add composer and the scratch pad are there: both items and both system-wide
    // shortcuts.
    EXPECT_TRUE(host->isEnabled(QStringLiteral("quick_add_task")));
    EXPECT_TRUE(host->isEnabled(QStringLiteral("scratch_pad")));
    EXPECT_TRUE(host->isEnabled(QStringLiteral("show_app")));
    EXPECT_TRUE(host->isEnabled(QStringLiteral("quit")));
    EXPECT_EQ(quickCapture.hotkeys().status(), (HotkeyRegistrationStatus{true, true}));
    EXPECT_EQ(grabber->held.size(), 2u);

    host->listener.onMenuItemClicked(host->idOf(QStringLiteral("scratch_pad")));
    app.context->window()->hide();
    host->listener.onMenuItemClicked(host->idOf(QStringLiteral("show_app")));
    EXPECT_TRUE(waitUntil([&] { return app.context->window()->isVisible(); }));
    EXPECT_EQ(app.location(), QStringLiteral("/tasks/today"));
    EXPECT_TRUE(exits.isEmpty());
}

// From outside the window the scratch pad opens in a window of its own: the system-wide shortcut
// shows it over the main window, which keeps its size and stays up, and hides it again when it is
// in front; the tray's "Scratch Pad" brings it back.
TEST_F(DesktopWiringWindowTest, TheScratchPadShortcutAndTrayItemOpenThePadsOwnWindow)
{
    QQuickWindow *main = app.context->window();
    main->resize(1200, 760);
    main->requestActivate();
    ASSERT_TRUE(waitUntil([&] { return main->isActive(); }));
    ASSERT_TRUE(grabber->press(scratchPadHotkeyPresets()[0].key));
    ASSERT_TRUE(waitUntil([&] { return padWindows().size() == 1 && padWindows().front()->isVisible(); }));
    QQuickWindow *pad = padWindows().front();
    EXPECT_TRUE(main->isVisible());
    EXPECT_NE(main->windowState(), Qt::WindowMinimized);
    EXPECT_EQ(main->size(), QSize(1200, 760));
    EXPECT_FALSE(app.shownItem(QStringLiteral("scratchPadPanel"))) << "no pad over the main window";

    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *body = StandInWindow::shownItem(pad->contentItem(), QStringLiteral("scratchPadBody"));
        return body && body->isVisible();
    })) << "the pad loads in its window";
    pad->requestActivate();
    ASSERT_TRUE(waitUntil([&] { return pad->isActive(); }));
    ASSERT_TRUE(grabber->press(scratchPadHotkeyPresets()[0].key));
    EXPECT_TRUE(waitUntil([&] { return !pad->isVisible(); })) << "pressed again it goes";

    host->listener.onMenuItemClicked(host->idOf(QStringLiteral("scratch_pad")));
    EXPECT_TRUE(waitUntil([&] { return pad->isVisible(); }));
    EXPECT_EQ(padWindows().size(), 1u);
    EXPECT_EQ(main->size(), QSize(1200, 760));
    EXPECT_TRUE(main->isVisible());
}

// The tray follows the window's connectivity: a request failing for lack of network shows it
// offline, the next answer brings it back.
TEST_F(DesktopWiringWindowTest, TheTrayFollowsTheConnectivity)
{
    const auto connectivity = app.context->providers().read(connectivityServiceProvider);
    ASSERT_TRUE(connectivity);
    const auto lastTip = [&] { return host->toolTips.isEmpty() ? QString() : host->toolTips.last(); };
    ASSERT_TRUE(waitUntil([&] { return lastTip().startsWith(QStringLiteral("Quellory")); }));
    // A sync answer arriving meanwhile may report the connection back at once, so any tip after the
    // failure counts.
    const qsizetype before = host->toolTips.size();
    connectivity->reportNetworkFailure();
    EXPECT_TRUE(waitUntil([&] {
        return std::any_of(host->toolTips.begin() + before, host->toolTips.end(),
                           [](const QString &tip) { return tip.startsWith(QStringLiteral("Quellory (offline")); });
    })) << lastTip().toStdString();
    connectivity->reportSuccess();
    EXPECT_TRUE(waitUntil([&] { return !lastTip().contains(QStringLiteral("offline")); })) << lastTip().toStdString();
}

// The tray's "Quick Add Task" opens the quick-add composer over the window.
TEST_F(DesktopWiringWindowTest, TheTraysQuickAddOpensTheComposer)
{
    host->listener.onMenuItemClicked(host->idOf(QStringLiteral("quick_add_task")));
    EXPECT_TRUE(waitUntil([&] { return app.shownItem(QStringLiteral("composerTitle")) != nullptr; }));
}

// The quit run's last step closes the store, and only once the outbox's writes queued before it
// have landed; a write still waiting its turn would otherwise find the store gone.
TEST_F(DesktopWiringWindowTest, QuitClosesTheStoreAfterTheQueuedOutboxWrites)
{
    ProviderContainer &providers = app.context->providers();
    const auto queue = providers.read(offlineQueueServiceProvider);
    EntityCache *cache = providers.read(syncEntityCacheProvider);
    ASSERT_TRUE(queue);
    ASSERT_TRUE(cache);
    ASSERT_TRUE(cache->storeHandle());

    auto slow = std::make_shared<std::optional<bool>>();
    auto waiting = std::make_shared<std::optional<bool>>();
    detach(keepAnswer(queue->runWrite([](Connection &) { QThread::msleep(800); }), slow), QStringLiteral("test"));
    detach(keepAnswer(queue->runWrite([](Connection &) {}), waiting), QStringLiteral("test"));
    host->listener.onMenuItemClicked(host->idOf(QStringLiteral("quit")));
    ASSERT_TRUE(waitUntil([&] { return !exits.isEmpty(); }));

    EXPECT_EQ(*slow, true);
    EXPECT_EQ(*waiting, true) << "the waiting outbox write landed before the store closed";
    EXPECT_EQ(cache->storeHandle(), nullptr) << "the store is closed";
    EXPECT_FALSE(host->iconShown) << "the quit steps disposed the tray";
    EXPECT_EQ(exits, QStringList{QStringLiteral("exit")});
    QCoro::waitFor(quitRun(&quit));
}


// The settings' system-wide shortcut drop-downs (shown once quick capture is lent) work from the
// keyboard: Space or Enter opens the menu on the current preset, Escape closes it, the arrows move
// and Enter picks; the keys come back to the drop-down every time.
TEST_F(DesktopWiringWindowTest, TheShortcutDropDownsOpenMoveAndPickFromTheKeyboard)
{
    app.context->window()->resize(1280, 800);
    app.context->router()->go(QStringLiteral("/settings"));
    QQuickItem *row = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (row = app.shownItem(QStringLiteral("scratchPadShortcutRow"))) != nullptr; }));
    EXPECT_TRUE(app.shownItem(QStringLiteral("createTaskShortcutRow")));
    auto *dropdown = row->findChild<QQuickItem *>(QStringLiteral("hotkeyPresetDropdown"));
    ASSERT_TRUE(dropdown);
    QTest::qWait(400);
    ASSERT_TRUE(testing::tabTo(app, QStringLiteral("hotkeyPresetDropdown")));
    ASSERT_EQ(testing::focused(app), dropdown) << "the scratch pad's drop-down comes first";
    const int current = row->property("currentIndex").toInt();
    const QString currentEntry = QStringLiteral("dropdownEntry") + QString::number(current);
    const QString nextEntry = QStringLiteral("dropdownEntry") + QString::number(current + 1);
    const auto focusedName = [&] { return testing::auditName(testing::focused(app)); };

    for (const int key : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(key == Qt::Key_Space ? "Space" : "Enter");
        app.press(key);
        EXPECT_TRUE(waitUntil([&] { return focusedName() == currentEntry; })) << focusedName().toStdString();
        app.press(Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !app.shownItem(currentEntry); })) << "Escape closes the menu";
        EXPECT_TRUE(waitUntil([&] { return testing::focused(app) == dropdown; })) << focusedName().toStdString();
    }

    app.press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return focusedName() == currentEntry; }));
    app.press(Qt::Key_Down);
    EXPECT_TRUE(waitUntil([&] { return focusedName() == nextEntry; })) << focusedName().toStdString();
    app.press(Qt::Key_Up);
    EXPECT_TRUE(waitUntil([&] { return focusedName() == currentEntry; })) << focusedName().toStdString();
    app.press(Qt::Key_Down);
    app.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] {
        return app.context->providers().read(hotkeyBindingProvider(HotkeyTarget::scratchPad))
               == scratchPadHotkeyPresets()[std::size_t(current + 1)];
    })) << "Enter picks the preset under the keys";
    EXPECT_TRUE(waitUntil([&] { return row->property("currentIndex").toInt() == current + 1; }));
    EXPECT_TRUE(waitUntil([&] { return !app.shownItem(nextEntry); })) << "picking closes the menu";
    EXPECT_EQ(testing::focused(app), dropdown);
}

} // namespace
} // namespace quellory
