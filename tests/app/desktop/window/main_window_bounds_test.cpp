/*
 * Checks both directions of window bounds: how saved values come back onto a window, and how
 * window events lead to saved values. The restore tests fill preferences and displays, run restore
 * to its end and compare the whole list of window calls, so order counts as well as content. The
 * listener tests fire events on the fake window, move a virtual clock and compare the list of
 * preference writes. One test uses a real QWindow instead of the fake.
 */
#include "app/desktop/window/main_window_bounds.h"
#include "app/desktop/window/main_window_listener.h"
#include "app/desktop/window/main_window_manager.h"
#include "fake_main_window.h"
#include "platform/async/scheduler.h"
#include "platform/log/log.h"

#include <QCoro/QCoroTask>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace quellory;
using quellory::testing::FakeMainWindow;

namespace {

// In-memory preferences that also list every write, in order.
class RecordingPreferences final : public LocalPreferences {
public:
    QStringList writes;
    InMemoryLocalPreferences values;

    QCoro::Task<std::optional<QVariant>> get(QString key) override { return values.get(std::move(key)); }
    QCoro::Task<> set(QString key, QVariant value) override
    {
        // Has to run before the moves below, which may leave key and value empty. Numbers are
        // listed in QVariant's text form, so a double 30.0 reads as 30.
        writes.append(key + QLatin1Char('=') + value.toString());
        return values.set(std::move(key), std::move(value));
    }
    QCoro::Task<> remove(QString key) override { return values.remove(std::move(key)); }
    QCoro::Task<QStringList> keys() override { return values.keys(); }
};

const DisplayReport fullHd{QPointF(0, 0), QSizeF(1920, 1080), QSizeF(1920, 1080)};

// expectedCalls is the complete list in order: an extra window call fails a case just as a missing
// one does.
struct RestoreCase {
    const char *name;
    std::map<QString, QVariant> saved;
    std::vector<DisplayReport> displays;
    // Makes reading the displays fail, and also says whether the log line about it is expected.
    bool displaysFail;
    QStringList expectedCalls;
};

class RestoreTable : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(RestoreTable, RestoresSizePlaceAndMaximizedState)
{
    const RestoreCase &c = GetParam();
    auto preferences = std::make_shared<RecordingPreferences>();
    for (const auto &[key, value] : c.saved)
        QCoro::waitFor(preferences->set(key, value));
    FakeMainWindow window;
    FixedDisplayInfo displays;
    displays.reports = c.displays;
    displays.failing = c.displaysFail;
    MainWindowBounds bounds(preferences, window, displays);

    // Has to exist before restore runs, or the line about unreadable displays would be missed.
    LogCapture log;
    QCoro::waitFor(bounds.restore());

    EXPECT_EQ(window.calls, c.expectedCalls);
    // Compares both ways: the line must be there when reading fails and must be absent when it
    // does not.
    EXPECT_EQ(log.contains(QStringLiteral("[DesktopProviders] Failed to read connected displays: ")), c.displaysFail);
}

// These come from the constants of the code under test, so the saved values are found whatever the
// keys are called. boundsWrites below spells the names out and so pins them.
const QString w = QString::fromLatin1(windowWidthKey);
const QString h = QString::fromLatin1(windowHeightKey);
const QString x = QString::fromLatin1(windowXKey);
const QString y = QString::fromLatin1(windowYKey);
const QString m = QString::fromLatin1(windowMaximizedKey);

// The overlap rows work on an 800 × 600 window and a 1920 × 1080 display. x 1800 leaves 1920 −
// 1800 = 120 px in view and y 1040 leaves 1080 − 1040 = 40 px, which is enough; x 1801 leaves 119
// px and the window is centred. A place is also held within limits before any display is looked
// at: −5000 becomes −1000 and 20000 becomes 10000. With no displays listed, or none readable, the
// place is taken as it is after that.
INSTANTIATE_TEST_SUITE_P(
    MainWindowBounds, RestoreTable,
    ::testing::Values(
        RestoreCase{"tooSmallComesBackAsMinimum", {{w, 250.0}, {h, 200.0}, {x, 100.0}, {y, 80.0}}, {fullHd}, false,
                    {"setSize 400x300", "setPosition 100,80"}},
        RestoreCase{"nothingSavedCentres", {}, {fullHd}, false, {"center"}},
        RestoreCase{"yMissingCentresButKeepsSize", {{w, 900.0}, {h, 700.0}, {x, 100.0}}, {fullHd}, false,
                    {"setSize 900x700", "center"}},
        RestoreCase{"onADisconnectedDisplayCentres", {{w, 800.0}, {h, 600.0}, {x, 3000.0}, {y, 100.0}}, {fullHd},
                    false, {"setSize 800x600", "center"}},
        // 120 × 40 of the window is on the display: it stays, mostly off-screen.
        RestoreCase{"overlapOf120By40Stays", {{w, 800.0}, {h, 600.0}, {x, 1800.0}, {y, 1040.0}}, {fullHd}, false,
                    {"setSize 800x600", "setPosition 1800,1040"}},
        RestoreCase{"overlapOf119Centres", {{w, 800.0}, {h, 600.0}, {x, 1801.0}, {y, 1040.0}}, {fullHd}, false,
                    {"setSize 800x600", "center"}},
        RestoreCase{"secondDisplayAccepted", {{w, 800.0}, {h, 600.0}, {x, 2000.0}, {y, 100.0}},
                    {fullHd, {QPointF(1920, 0), std::nullopt, QSizeF(1280, 1024)}}, false,
                    {"setSize 800x600", "setPosition 2000,100"}},
        RestoreCase{"farLeftClampedThenUncheckedWithoutDisplays", {{w, 800.0}, {h, 600.0}, {x, -5000.0}, {y, 20000.0}},
                    {}, false, {"setSize 800x600", "setPosition -1000,10000"}},
        RestoreCase{"unreadableDisplaysAcceptThePlace", {{w, 800.0}, {h, 600.0}, {x, 5000.0}, {y, 100.0}}, {}, true,
                    {"setSize 800x600", "setPosition 5000,100"}},
        RestoreCase{"maximizedLast", {{w, 800.0}, {h, 600.0}, {x, 10.0}, {y, 20.0}, {m, true}}, {fullHd}, false,
                    {"setSize 800x600", "setPosition 10,20", "maximize"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The first start, nothing saved: a window larger than its screen's work area (an 800 px screen
// with a panel) shrinks to fit, never below the minimum; one that fits keeps its size.
TEST(MainWindowBounds, TheFirstWindowFitsItsScreensWorkArea)
{
    // Each side is cut on its own: 1280 × 740 only brings the height down from 800 to 740, and
    // 1024 × 900 only the width from 1200 to 1024. For 350 × 250 the 400 × 300 minimum wins over
    // the room. When nothing needs to change, no setSize is made at all.
    const struct {
        const char *name;
        QSizeF room;
        QStringList expectedCalls;
    } cases[] = {
        {"an 800 px screen less its panel", QSizeF(1280, 740), {"setSize 1200x740", "center"}},
        {"a narrow screen", QSizeF(1024, 900), {"setSize 1024x800", "center"}},
        {"a work area below the minimum", QSizeF(350, 250), {"setSize 400x300", "center"}},
        {"room enough", QSizeF(1920, 1050), {"center"}},
        {"an unknown screen", QSizeF(), {"center"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeMainWindow window;
        // Written directly rather than through setSize, so that calls holds only what restore did.
        window.geometry = QRectF(0, 0, 1200, 800);
        window.room = c.room;
        FixedDisplayInfo displays;
        MainWindowBounds bounds(std::make_shared<RecordingPreferences>(), window, displays);
        QCoro::waitFor(bounds.restore());
        EXPECT_EQ(window.calls, c.expectedCalls);
    }
}

// The same over a real window on the test screen: the first window of 1200 × 800 comes up inside
// the work area, title bar included.
TEST(MainWindowBounds, ARealFirstWindowLandsInsideItsScreen)
{
    QWindow shown;
    shown.resize(1200, 800);
    // Works on the window through a pointer, so shown is declared first and outlives it.
    QWindowMainWindowManager window(&shown);
    FixedDisplayInfo displays;
    MainWindowBounds bounds(std::make_shared<RecordingPreferences>(), window, displays);
    QCoro::waitFor(bounds.restore());
    const QRect area = shown.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(shown.frameGeometry())) << area.width() << "x" << area.height();
    // Guards the other end: fitting must not take the width below the minimum of 400.
    EXPECT_GE(shown.width(), 400);
}

TEST(MainWindowBounds, RestoreFailureIsLoggedAndKeepsWhatWasDone)
{
    auto preferences = std::make_shared<InMemoryLocalPreferences>();
    QCoro::waitFor(preferences->set(w, 900.0));
    QCoro::waitFor(preferences->set(h, 700.0));
    FakeMainWindow window;
    // With no position saved, centring is the step after the size, so the failure comes when part
    // of the work is done.
    window.failing = {QStringLiteral("center")};
    FixedDisplayInfo displays;
    MainWindowBounds bounds(preferences, window, displays);

    LogCapture log;
    // restore has to catch the refusal itself; an exception leaving the task would be rethrown
    // here and fail the test.
    QCoro::waitFor(bounds.restore());

    EXPECT_EQ(window.geometry.size(), QSizeF(900, 700));
    EXPECT_TRUE(log.contains(QStringLiteral("[DesktopProviders] Failed to restore window bounds: center refused")));
}

// Members are built from top to bottom and destroyed in reverse, so the listener goes first, while
// the window, bounds, close handler and scheduler it was given still exist. Keep that order when
// adding members.
struct ListenerFixture {
    VirtualScheduler scheduler;
    std::shared_ptr<RecordingPreferences> preferences = std::make_shared<RecordingPreferences>();
    FakeMainWindow window;
    FixedDisplayInfo displays;
    MainWindowBounds bounds{preferences, window, displays};
    int quits = 0;
    bool trayHost = true;
    // Both lambdas read the fixture when they are called, so a test may change trayHost after
    // construction.
    MainWindowCloseHandler closeHandler{window, [this] { return trayHost; }, [this] { ++quits; }};
    MainWindowListener listener{window, bounds, closeHandler, scheduler};

    ListenerFixture()
    {
        window.geometry = QRectF(30, 40, 1000, 700);
        listener.attach(true);
    }
};

// The fixture's geometry in the order it is saved; the tests compare list with list, so that order
// is part of the check.
const QStringList boundsWrites{"window_x=30", "window_y=40", "window_width=1000", "window_height=700"};

TEST(MainWindowListener, BurstOfMovesWritesTheBoundsOnce500msAfterTheLast)
{
    ListenerFixture f;
    for (int i = 0; i < 5; ++i) {
        // Alternates the two events, starting with moved, to show that they share one delay.
        f.window.fire(i % 2 ? MainWindowEvent::resized : MainWindowEvent::moved);
        f.scheduler.advance(std::chrono::milliseconds(100));
    }
    // 400 ms after the last event: still nothing.
    f.scheduler.advance(std::chrono::milliseconds(399));
    // The events came at 0, 100, 200, 300 and 400 ms and the clock now stands at 899, so 499 ms
    // have passed since the last.
    EXPECT_TRUE(f.preferences->writes.isEmpty());

    f.scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(f.preferences->writes, boundsWrites);
    // Runs whatever is still scheduled, to show that the burst left no second save behind.
    f.scheduler.runUntilIdle();
    EXPECT_EQ(f.preferences->writes, boundsWrites);
}

TEST(MainWindowListener, MaximizedWindowWritesOnlyItsFlagUntilUnmaximized)
{
    ListenerFixture f;
    // fire only passes the event on, so the state that goes with it has to be set by hand first.
    f.window.maximized = true;
    f.window.fire(MainWindowEvent::maximized);
    f.window.fire(MainWindowEvent::resized);
    f.window.fire(MainWindowEvent::moved);
    f.scheduler.runUntilIdle();
    // The resize and move were fired too, but saving them would put the maximized bounds in place
    // of the normal ones.
    EXPECT_EQ(f.preferences->writes, QStringList{"window_maximized=true"});

    f.window.maximized = false;
    f.window.fire(MainWindowEvent::unmaximized);
    f.scheduler.runUntilIdle();
    // The flag is written first and the bounds follow. The outer parentheses keep the macro from
    // splitting the braced list at its comma.
    EXPECT_EQ(f.preferences->writes, (QStringList{"window_maximized=true", "window_maximized=false"} + boundsWrites));
}

TEST(MainWindowListener, MinimizedWindowWritesNothing)
{
    ListenerFixture f;
    f.window.minimized = true;
    f.window.fire(MainWindowEvent::moved);
    f.scheduler.runUntilIdle();
    EXPECT_TRUE(f.preferences->writes.isEmpty());
}

TEST(MainWindowListener, CloseHidesOnlyWithTrayOnAndAnIcon)
{
    struct Case {
        bool trayEnabled;
        bool trayHost;
        bool hides;
    };
    // Takes away one condition at a time; without either of them the close request quits once and
    // the window stays visible.
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        ListenerFixture f;
        f.window.visible = true;
        f.trayHost = c.trayHost;
        // The fixture has attached with the tray on, so this replaces that setting for the row.
        f.listener.setTrayEnabled(c.trayEnabled);
        f.window.fire(MainWindowEvent::closeRequested);
        EXPECT_EQ(f.window.visible, !c.hides) << c.trayEnabled << c.trayHost;
        EXPECT_EQ(f.quits, c.hides ? 0 : 1) << c.trayEnabled << c.trayHost;
    }
}

TEST(MainWindowListener, AttachesOnceAndLetsGoWhenDestroyed)
{
    // Declared outside the block so that it outlives the listener and its calls can be read after
    // the listener's destructor has run.
    FakeMainWindow window;
    {
        VirtualScheduler scheduler;
        auto preferences = std::make_shared<InMemoryLocalPreferences>();
        FixedDisplayInfo displays;
        MainWindowBounds bounds(preferences, window, displays);
        // Empty functions will do, as no close request is fired here.
        MainWindowCloseHandler closeHandler(window, {}, {});
        MainWindowListener listener(window, bounds, closeHandler, scheduler);
        listener.attach(true);
        // A second attach takes over the new tray setting but does not set the window's listener
        // again.
        listener.attach(false);
        EXPECT_FALSE(listener.trayEnabled());
        window.fire(MainWindowEvent::moved);
        // This save is still pending when the block ends, so the listener is destroyed with work
        // scheduled.
        EXPECT_TRUE(listener.saveScheduled());
    }
    EXPECT_EQ(window.calls, (QStringList{"setListener", "clearListener"}));
}

} // namespace
