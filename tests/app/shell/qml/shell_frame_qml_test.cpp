/*
 * Loads the real shell frame QML into a window, wires it to live C++ models and drives it with
 * simulated mouse input. Each test calls load() first or after preparing the models, then looks
 * items up by object name and checks geometry, visibility and the signals or callbacks that reach
 * the models. The models belong to the fixture and outlive each window, so state set before or
 * between loads carries over to the next window. Animated changes are awaited with a time limit,
 * while state that must change at once is checked directly. Two tests also save screenshots to a
 * directory given by the build.
 */
#include "app/shell/bottom_bar.h"
#include "app/shell/bottom_bar_model.h"
#include "app/shell/panel_layout_state.h"
#include "app/shell/qml/sidebar_model.h"
#include "app/shell/shell_frame_model.h"
#include "app/shell/shell_preferences.h"

#include "platform/async/scheduler.h"
#include "ui/theme/theme.h"

#include <QPointer>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// Statically linked QML modules have to be pulled in by name; without this the imports in the QML
// text below could not be resolved.
Q_IMPORT_QML_PLUGIN(Quellory_App_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Quellory_Ui_WidgetsPlugin)

namespace quellory {
namespace {

// The root is a Window, which lets load() cast the created object to QQuickWindow. Its required
// properties must all be supplied at creation or creation fails. The banner has no height and is
// hidden until a test sets bannerShown, and the plain Column at the end stands for page content.
const char *const windowQml = R"(
import QtQuick
import Quellory.App.Shell
import Quellory.Ui.Theme

Window {
    id: window

    required property ShellFrameModel frameModel
    required property PanelLayoutState panelState
    required property SidebarModel sidebar
    required property BottomBarModel bottomBar
    required property WindowTheme shellTheme
    property bool bannerShown: false

    ShellFrame {
        anchors.fill: parent
        frame: window.frameModel
        panels: window.panelState
        sidebarModel: window.sidebar
        bottomBarModel: window.bottomBar
        theme: window.shellTheme
        statusBanner: Component {
            Rectangle {
                objectName: "banner"
                implicitHeight: window.bannerShown ? 28 : 0
                visible: window.bannerShown
                color: "#F6E7B0"

                Text {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: "You are offline. Changes will sync when you reconnect."
                    color: "#5C4400"
                }
            }
        }
        aiPanel: Component {
            Text {
                objectName: "assistantPanel"
                padding: 16
                text: "Assistant"
                color: window.shellTheme.ink
            }
        }
        scratchPad: Component {
            Item {
                Rectangle {
                    objectName: "scratchPadView"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 16
                    width: 320
                    height: 240
                    radius: 12
                    color: window.shellTheme.surface
                    border.color: window.shellTheme.border

                    Text {
                        x: 16
                        y: 12
                        text: "Scratch pad"
                        color: window.shellTheme.ink
                    }
                }
            }
        }

        Column {
            objectName: "placeholder"
            x: 24
            y: 16
            width: parent.width - 48
            spacing: 8

            Text {
                text: "Today"
                font: window.shellTheme.fonts.headlineSmall
                color: window.shellTheme.ink
            }

            Repeater {
                model: 6

                Rectangle {
                    required property int index

                    width: parent.width
                    height: 36
                    radius: 6
                    color: window.shellTheme.surface
                    border.color: window.shellTheme.border

                    Text {
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Placeholder task " + (parent.index + 1)
                        color: window.shellTheme.inkSecondary
                    }
                }
            }
        }
    }
}
)";

// The first shown item of that name (the hidden layout keeps its items).
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    // isVisible() is false for an item inside a hidden parent too, so a hidden branch is skipped
    // whole. A null result therefore means either absent or not shown, and the tests use it for
    // both.
    if (!root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    // Depth first in sibling order, so the first match wins when a name such as navRow_today
    // exists in more than one layout.
    for (auto *child : root->childItems()) {
        if (auto *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// GoogleTest builds a new fixture for each test, so models start afresh there, but they are shared
// by all loads within one test.
class ShellFrameQmlTest : public ::testing::Test {
public:
    ShellFrameQmlTest()
    {
        // The modules are compiled into resources under this prefix, and the engine finds them
        // only if it is on the import path.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Both navigation models start on Today, so that row is the active one until a test says
        // otherwise.
        sidebar.setLocation(*destinationRoute(NavDestinationId::today));
        bottomBar.setLocation(*destinationRoute(NavDestinationId::today));
        sidebar.setCounts({.today = 4, .overdue = 2, .inbox = 7});
    }

    // Builds and shows a window of the given size, replacing the previous one. Item pointers taken
    // from the earlier window dangle afterwards and must be looked up again. Returns false if
    // creation fails or the window is not exposed in time, so callers wrap it in ASSERT_TRUE.
    bool load(int width, int height)
    {
        // Set before creation so that the bindings already see the right width when they are first
        // evaluated.
        theme.setWindowWidth(width);
        QQmlComponent component(&engine);
        component.setData(windowQml, QUrl(QStringLiteral("qrc:/shell_frame_test.qml")));
        // The new window is created before reset() deletes the old one, so for a moment both are
        // bound to the same models.
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("frameModel"), QVariant::fromValue(&frame)},
             {QStringLiteral("panelState"), QVariant::fromValue(&panels)},
             {QStringLiteral("sidebar"), QVariant::fromValue(&sidebar)},
             {QStringLiteral("bottomBar"), QVariant::fromValue(&bottomBar)},
             {QStringLiteral("shellTheme"), QVariant::fromValue(&theme)},
             {QStringLiteral("width"), width},
             {QStringLiteral("height"), height}})));
        if (!window) {
            // Reports the QML errors here, because the caller's assertion would only say that
            // load() was false.
            ADD_FAILURE() << component.errorString().toStdString();
            return false;
        }
        window->show();
        // Mouse events and grabbing need a window that is really on screen, and show() alone does
        // not wait for that.
        const bool exposed = QTest::qWaitForWindowExposed(window.get());
        QCoreApplication::processEvents(); // calls the frame deferred to after its first layout
        return exposed;
    }

    QQuickItem *item(const QString &name) { return findItem(window->contentItem(), name); }
    // Maps to scene coordinates, which are also window coordinates, so the centre can be passed
    // straight to the mouse functions. The target must not be null.
    QRectF sceneRect(QQuickItem *target)
    {
        return target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
    }
    void clickOn(QQuickItem *target)
    {
        // The click lands at a point, not on the item: whatever lies on top at the target's centre
        // receives it. Animated items must therefore have settled first.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, sceneRect(target).center().toPoint());
    }
    QPoint centreOf(const QString &name)
    {
        // A missing or hidden item gives the point (0, 0) instead of a crash.
        auto *target = item(name);
        return target ? sceneRect(target).center().toPoint() : QPoint();
    }
    // Holds the pointer past the slot's hold time, then drags it over to `to` in small steps.
    void holdAndDrag(QPoint from, QPoint to)
    {
        // The button stays down when this returns, so a test can inspect the drag in progress and
        // must send the release itself.
        QTest::mousePress(window.get(), Qt::LeftButton, {}, from);
        // qWait keeps the event loop running, which the hold timer needs in order to fire.
        QTest::qWait(kBottomBarDragHoldMs + 80);
        // Multiplying before dividing makes the eighth step land exactly on `to`; from 0 to 100
        // the third step is at 300 / 8, rounded to 38.
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(window.get(), from + (to - from) * step / 8);
    }
    // Where `name` stands among its siblings, bottom to top.
    int stackIndex(const QString &name)
    {
        // Uses findAny because overlay layers are hidden while closed but still have a place in
        // the order. Indexes compare only between items with the same parent, and a missing item
        // gives -1.
        auto *target = findAny(window->contentItem(), name);
        return target ? static_cast<int>(target->parentItem()->childItems().indexOf(target)) : -1;
    }
    // Shown or not.
    static QQuickItem *findAny(QQuickItem *root, const QString &name)
    {
        if (root->objectName() == name)
            return root;
        for (auto *child : root->childItems()) {
            if (auto *found = findAny(child, name))
                return found;
        }
        return nullptr;
    }

    VirtualScheduler scheduler;
    // Members are destroyed in reverse order, so the window goes before the engine and both go
    // before the models that its bindings read. `panels` needs the preferences and scheduler above
    // it, and `frame` holds a pointer to `panels`; keep this order.
    std::shared_ptr<InMemoryShellPreferences> preferences = std::make_shared<InMemoryShellPreferences>();
    PanelLayoutState panels{preferences, scheduler, 0, false};
    ShellFrameModel frame{&panels};
    SidebarModel sidebar;
    BottomBarModel bottomBar;
    Theme theme;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(ShellFrameQmlTest, WideAndCompactLayoutsPlaceSidebarPageAndBottomBar)
{
    const struct {
        int width;
        bool wide;
        double contentX;
        double contentWidth;
        double contentBottom;
    } cases[] = {
        // Sidebar and its divider take 261; no bottom bar.
        {1280, true, 261, 1280 - 261, 800},
        // No sidebar; the page ends above the 56-high bar.
        {480, false, 0, 480, 800 - 56},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        ASSERT_TRUE(load(c.width, 800));
        // The width was never given to the model by the test, so this shows that the QML passes it
        // on.
        EXPECT_EQ(frame.windowWidth(), c.width) << "the frame reports the window width";
        EXPECT_EQ(frame.wide(), c.wide);

        auto *sidebarBox = item(QStringLiteral("sidebarBox"));
        auto *bar = item(QStringLiteral("bottomBar"));
        auto *content = item(QStringLiteral("contentArea"));
        auto *page = item(QStringLiteral("page"));
        ASSERT_TRUE(content && page);
        // One check covers both layouts: the box must be found when wide and must be absent or
        // hidden when compact, and the reverse for the bar.
        EXPECT_EQ(sidebarBox != nullptr, c.wide);
        EXPECT_EQ(bar != nullptr, !c.wide);
        EXPECT_FALSE(item(QStringLiteral("compactHeader"))) << "the page's own header carries its title";
        EXPECT_EQ(item(QStringLiteral("navRow_today")) != nullptr, c.wide) << "sidebar rows only when wide";
        if (c.wide)
            EXPECT_EQ(sidebarBox->width(), 260) << "shown at once, not animated in";
        else
            EXPECT_EQ(sceneRect(bar), QRectF(0, 800 - 56, 480, 56));

        const QRectF contentRect = sceneRect(content);
        EXPECT_EQ(contentRect.x(), c.contentX);
        EXPECT_EQ(contentRect.y(), frame.titleStripHeight()) << "the page starts under the title strip";
        EXPECT_EQ(contentRect.width(), c.contentWidth);
        EXPECT_EQ(contentRect.bottom(), c.contentBottom);
        EXPECT_EQ(page->width(), frame.pageWidth());
        // Children written inside ShellFrame are reparented, so the Column's parent must be the
        // page and not the frame itself.
        EXPECT_EQ(findItem(page, QStringLiteral("placeholder"))->parentItem(), page)
            << "content goes in the page";

        // A drawer is a popup and not a visual item, so walking childItems() cannot find it;
        // findChild follows QObject ownership instead.
        auto *drawer = window->findChild<QObject *>(QStringLiteral("drawer"));
        ASSERT_TRUE(drawer);
        EXPECT_FALSE(drawer->property("opened").toBool());
        // On a wide window the sidebar is already there, so the drawer must not respond to swipes.
        EXPECT_EQ(drawer->property("interactive").toBool(), !c.wide);
    }
}

TEST_F(ShellFrameQmlTest, CollapseButtonShrinksTheSidebarBoxAndTheExpandButtonBringsItBack)
{
    ASSERT_TRUE(load(1280, 800));
    auto *sidebarBox = item(QStringLiteral("sidebarBox"));
    auto *content = item(QStringLiteral("contentArea"));
    ASSERT_TRUE(sidebarBox && content);

    clickOn(item(QStringLiteral("collapseButton")));
    EXPECT_TRUE(panels.sidebarCollapsed());
    // Checked without waiting: the model has already changed, but the box must still have some
    // width left.
    EXPECT_GT(sidebarBox->width(), 0) << "the box animates rather than jumping";
    EXPECT_TRUE(QTest::qWaitFor([&] { return sidebarBox->width() == 0; }, 2000));
    EXPECT_EQ(content->x(), 0);
    // The full 1280 shows that the divider's one pixel has been given back as well as the 260 of
    // the sidebar.
    EXPECT_EQ(content->width(), 1280);
    EXPECT_EQ(item(QStringLiteral("sidebarDivider")), nullptr);

    auto *expand = item(QStringLiteral("expandButton"));
    ASSERT_TRUE(expand && expand->isVisible());
    clickOn(expand);
    EXPECT_FALSE(panels.sidebarCollapsed());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sidebarBox->width() == 260; }, 2000));
    // 260 for the box and 1 for the divider.
    EXPECT_EQ(content->x(), 261);
    EXPECT_FALSE(expand->isVisible());
}

TEST_F(ShellFrameQmlTest, TapsOnSidebarDrawerAndBottomBarReachTheModels)
{
    QStringList visited;
    // The callbacks stand in for the router. `visited` is captured by reference, so it has to live
    // as long as taps can arrive.
    sidebar.setTapSeams({.currentLocation = [] { return *destinationRoute(NavDestinationId::today); },
                         .go = [&visited](const QString &location) { visited.append(location); },
                         .pop = [] {},
                         .toggleScratchPadVisibility = [] {},
                         .toggleAiPanelIfEnabled = [] {}});
    // Attached to the model and not to a window, so it keeps counting across both loads below.
    QSignalSpy opened(&sidebar, &SidebarModel::destinationOpened);

    ASSERT_TRUE(load(1280, 800));
    auto *inboxRow = item(QStringLiteral("navRow_inbox"));
    ASSERT_TRUE(inboxRow);
    EXPECT_FALSE(inboxRow->property("active").toBool());
    EXPECT_TRUE(item(QStringLiteral("navRow_today"))->property("active").toBool());
    clickOn(inboxRow);
    EXPECT_EQ(visited, QStringList{*destinationRoute(NavDestinationId::inbox)}) << "the router is asked";

    // This replaces the wide window, so `inboxRow` must not be used from here on.
    ASSERT_TRUE(load(480, 800));
    auto *drawer = window->findChild<QObject *>(QStringLiteral("drawer"));
    frame.openDrawer(); // what a page header's menu button asks for
    // Position 1.0 is fully open. Clicking earlier would aim at a row that is still sliding.
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawer->property("position").toDouble() == 1.0; }, 2000));
    // The sidebar's own rows are hidden at this width, so the row found is the one in the drawer.
    auto *calendarRow = item(QStringLiteral("navRow_calendar"));
    ASSERT_TRUE(calendarRow) << "the drawer lists the views";
    clickOn(calendarRow);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !drawer->property("visible").toBool(); }, 2000))
        << "a tap closes the drawer";
    EXPECT_EQ(visited.last(), *destinationRoute(NavDestinationId::calendar));
    // One from the sidebar tap on the wide window and one from the drawer tap on the compact one.
    ASSERT_EQ(opened.size(), 2);

    QSignalSpy tapped(&bottomBar, &BottomBarModel::destinationTapped);
    clickOn(item(QStringLiteral("bottomSlot_inbox")));
    ASSERT_EQ(tapped.size(), 1);
    EXPECT_EQ(tapped.at(0).at(0).value<NavDestinationId>(), NavDestinationId::inbox);
}

TEST_F(ShellFrameQmlTest, EditModeDragsReorderTheBar)
{
    struct Case {
        const char *from;
        const char *to;
        std::optional<QStringList> expected;
    };
    // The bar starts as today, inbox, notes, settings. The dragged slot is taken out and put in at
    // the target's old index: settings dropped on inbox goes to index 1, giving today, settings,
    // inbox, notes. The model only emits a request and nothing here applies it, so each row starts
    // from the same order. A drop on the slot itself must request nothing.
    const Case cases[] = {
        {"today", "settings", QStringList{"inbox", "notes", "settings", "today"}},
        {"settings", "inbox", QStringList{"today", "settings", "inbox", "notes"}},
        {"notes", "notes", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        bottomBar.setEditMode(true);
        ASSERT_TRUE(load(480, 800));
        std::optional<QStringList> requested;
        // The slot writes to a variable of this loop pass, so it is disconnected at the end;
        // otherwise the next pass would call it with a dead reference.
        auto connection = QObject::connect(&bottomBar, &BottomBarModel::orderChangeRequested,
                                           [&](const QStringList &order) { requested = order; });
        const QString from = QStringLiteral("bottomSlot_") + QLatin1String(c.from);
        const QString to = QStringLiteral("bottomSlot_") + QLatin1String(c.to);
        holdAndDrag(centreOf(from), centreOf(to));

        // The button is still held here, and the copy exists only during the drag.
        auto *copy = item(QStringLiteral("dragCopy_") + QLatin1String(c.from));
        ASSERT_TRUE(copy) << "the dragged copy shows";
        EXPECT_EQ(copy->width(), item(from)->width());
        auto *target = item(to);
        // findItem skips hidden items, so a highlight that exists but is not shown counts as
        // absent.
        EXPECT_EQ(findItem(target, QStringLiteral("dropHighlight")) != nullptr, c.expected.has_value())
            << "only a slot that takes the drop lights up";
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, centreOf(to));
        EXPECT_EQ(requested, c.expected);
        EXPECT_EQ(item(QStringLiteral("dragCopy_") + QLatin1String(c.from)), nullptr);
        QObject::disconnect(connection);
    }
}

TEST_F(ShellFrameQmlTest, AQuickTapInEditModeNeitherDragsNorNavigates)
{
    bottomBar.setEditMode(true);
    ASSERT_TRUE(load(480, 800));
    QSignalSpy tapped(&bottomBar, &BottomBarModel::destinationTapped);
    QSignalSpy reordered(&bottomBar, &BottomBarModel::orderChangeRequested);
    const QPoint from = centreOf(QStringLiteral("bottomSlot_today"));
    // No wait follows the press, so the hold time has not passed when the pointer moves and the
    // slot must not be picked up.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, from);
    QTest::mouseMove(window.get(), centreOf(QStringLiteral("bottomSlot_settings")));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, centreOf(QStringLiteral("bottomSlot_settings")));
    EXPECT_EQ(tapped.count(), 0);
    EXPECT_EQ(reordered.count(), 0) << "no drag before the hold";
}

// The window manager's title bar moves the window; the frame's own strip is there only while it
// holds the expand button, and then it moves and maximises the window too.
TEST_F(ShellFrameQmlTest, TheTitleStripShowsOnlyWithTheExpandButtonAndMovesTheWindow)
{
    int moves = 0;
    int toggles = 0;
    // The callbacks only count calls, as a real move or maximise would change the window under
    // test.
    frame.setWindowControls({.startMove = [&] { ++moves; }, .toggleMaximized = [&] { ++toggles; }});
    ASSERT_TRUE(load(1280, 800));
    EXPECT_EQ(item(QStringLiteral("titleStrip")), nullptr) << "no empty strip over a shown sidebar";
    EXPECT_EQ(sceneRect(item(QStringLiteral("contentArea"))).top(), 0);

    // Collapses through the model instead of a click, to keep the button out of this part of the
    // test.
    panels.toggleSidebarCollapsed();
    ASSERT_TRUE(item(QStringLiteral("titleStrip")));
    EXPECT_EQ(sceneRect(item(QStringLiteral("contentArea"))).top(), 32);
    // Halfway down the 32-high strip and well to the right of the expand button.
    const QPoint inStrip(700, 16);
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, inStrip);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(moves, 0) << "a double click does not move the window";

    QTest::mousePress(window.get(), Qt::LeftButton, {}, inStrip);
    // Two moves are sent so that asking for a window move on every mouse event would give 2
    // instead of 1.
    QTest::mouseMove(window.get(), inStrip + QPoint(30, 4));
    QTest::mouseMove(window.get(), inStrip + QPoint(60, 8));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, inStrip + QPoint(60, 8));
    EXPECT_EQ(moves, 1) << "one move per drag";

    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, QPoint(20, 16));
    EXPECT_EQ(toggles, 1) << "the gap before the expand button is not a drag area";
    clickOn(item(QStringLiteral("expandButton")));
    EXPECT_FALSE(panels.sidebarCollapsed()) << "the expand button still works over the drag area";
    // The strip may stay while the sidebar slides back in, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("titleStrip")) == nullptr; }, 2000));
}

TEST_F(ShellFrameQmlTest, OverlayLayersStackAboveTheLayoutInOrder)
{
    ASSERT_TRUE(load(1280, 800));
    // The layers are compared by sibling order: page, bottom bar, assistant, then scratch pad on
    // top.
    const int content = stackIndex(QStringLiteral("contentArea"));
    const int bar = stackIndex(QStringLiteral("bottomBarLayer"));
    const int assistant = stackIndex(QStringLiteral("aiOverlay"));
    const int scratch = stackIndex(QStringLiteral("scratchPadLayer"));
    EXPECT_LT(content, bar);
    EXPECT_LT(bar, assistant);
    EXPECT_LT(assistant, scratch);

    // Changes a property of the QML root on a live window, so the layout must move down by 28
    // without a reload.
    window->setProperty("bannerShown", true);
    EXPECT_EQ(sceneRect(item(QStringLiteral("banner"))), QRectF(0, 0, 1280, 28)) << "no title strip above it";
    EXPECT_EQ(sceneRect(item(QStringLiteral("contentArea"))).top(), 28) << "the page starts below it";
    EXPECT_EQ(sceneRect(item(QStringLiteral("sidebarBox"))).top(), 28);

    frame.setScratchPadRequested(true);
    ASSERT_TRUE(item(QStringLiteral("scratchPadView")));
    frame.setScratchPadRequested(false);
    EXPECT_EQ(item(QStringLiteral("scratchPadView")), nullptr);
}

TEST_F(ShellFrameQmlTest, AssistantThatCannotDockFloatsOverADimmedBackdropThatClosesIt)
{
    panels.setAiAvailable(true);
    // 480 is below the 700 that docking needs, so opening the assistant has to use the overlay.
    ASSERT_TRUE(load(480, 800));
    EXPECT_EQ(item(QStringLiteral("aiOverlay")), nullptr);
    panels.openAiPanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("aiOverlay")) != nullptr; }, 2000));
    auto *overlay = item(QStringLiteral("aiOverlay"));
    auto *panel = item(QStringLiteral("aiOverlayPanel"));
    auto *backdrop = item(QStringLiteral("aiBackdrop"));
    ASSERT_TRUE(overlay && panel && backdrop);
    // It comes in over 300 ms, the backdrop darkening with it to 0.4.
    EXPECT_LT(backdrop->opacity(), 0.4);
    EXPECT_TRUE(QTest::qWaitFor([&] { return overlay->property("motion").toDouble() == 1.0; }, 2000));
    EXPECT_DOUBLE_EQ(backdrop->opacity(), 0.4);
    // The panel keeps its 420 width and sits at the right edge, leaving 60 of backdrop uncovered
    // on the left.
    EXPECT_EQ(sceneRect(panel), QRectF(480 - 420, 0, 420, 800)) << "from the top: no title strip";
    // QPointer turns null when the item is destroyed, which lets the last check tell destroyed
    // from merely hidden.
    QPointer<QQuickItem> built = findItem(panel, QStringLiteral("assistantPanel"));
    ASSERT_TRUE(built) << "the panel host builds the panel";

    clickOn(panel);
    EXPECT_TRUE(panels.aiOpen()) << "taps on the panel stay in it";
    // x = 20 is inside the 60 left beside the panel, so the backdrop gets the click.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(20, 400));
    // The model closes at once, while the overlay stays until its exit animation has ended.
    EXPECT_FALSE(panels.aiOpen()) << "the backdrop closes it";
    // It slides out, still built and as wide as it was, and is taken down at the end.
    EXPECT_NE(item(QStringLiteral("aiOverlay")), nullptr);
    EXPECT_EQ(panel->width(), 420);
    EXPECT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("aiOverlay")) == nullptr; }, 2000));
    EXPECT_TRUE(built.isNull()) << "no panel built once closed";
}

TEST_F(ShellFrameQmlTest, ScratchPadOnACompactWindowOpensTheScratchPage)
{
    QSignalSpy opened(&frame, &ShellFrameModel::openLocationRequested);
    // Starts away from the scratch page, so that opening it is a real change of location.
    frame.setLocation(QStringLiteral("/tasks/today"));
    ASSERT_TRUE(load(480, 800));
    frame.setScratchPadRequested(true);
    EXPECT_EQ(item(QStringLiteral("scratchPadView")), nullptr) << "nothing floats on a compact window";
    // The frame withdraws the request itself once the event loop runs; if it stayed set, the pad
    // would still count as wanted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.scratchPadRequested(); }, 2000));
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), QStringLiteral("/scratch"));
}

TEST_F(ShellFrameQmlTest, ScreenshotsOfTheOverlayLayers)
{
    // The directory is a macro set by the build. mkpath creates missing parents and also succeeds
    // if the directory exists.
    const QString dir = QStringLiteral(QUELLORY_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(dir));
    panels.setAiAvailable(true);
    const struct {
        int width;
        bool dark;
        bool assistant;
        const char *name;
    } shots[] = {
        {1280, false, false, "shell_layers_1280x800_light.png"},
        {1280, true, false, "shell_layers_1280x800_dark.png"},
        {480, false, true, "shell_layers_480x800_light.png"},
        {480, true, true, "shell_layers_480x800_dark.png"},
        {480, false, false, "shell_bar_editing_480x800_light.png"},
        {480, true, false, "shell_bar_editing_480x800_dark.png"},
    };
    for (const auto &shot : shots) {
        SCOPED_TRACE(shot.name);
        theme.setDark(shot.dark);
        // Only separates the two widths in the table, 1280 and 480.
        const bool wide = shot.width >= 600;
        // Wide: the banner and the floating scratch pad. Compact: the banner, the bar in edit mode
        // and, in some, the assistant floating over its backdrop.
        bottomBar.setEditMode(!wide);
        ASSERT_TRUE(load(shot.width, 800));
        // Each load creates a window whose bannerShown is false again, so it is set for every
        // shot.
        window->setProperty("bannerShown", true);
        if (wide)
            frame.setScratchPadRequested(true);
        if (shot.assistant)
            panels.openAiPanel();
        // The editing shots catch Today mid-drag over Notes.
        const bool dragging = !wide && !shot.assistant;
        if (dragging)
            holdAndDrag(centreOf(QStringLiteral("bottomSlot_today")),
                        centreOf(QStringLiteral("bottomSlot_notes")));
        QTest::qWait(50);
        const QImage image = window->grabWindow();
        // Released only after the picture is taken, since the release removes the dragged copy.
        if (dragging)
            QTest::mouseRelease(window.get(), Qt::LeftButton, {},
                                centreOf(QStringLiteral("bottomSlot_notes")));
        // The picture is measured in device pixels, so this holds at a scale factor of 1.
        EXPECT_EQ(image.size(), QSize(shot.width, 800));
        EXPECT_TRUE(image.save(dir + QLatin1Char('/') + QLatin1String(shot.name)));
        // The models outlive the window, so both overlays are switched off to keep them out of the
        // next shot.
        frame.setScratchPadRequested(false);
        panels.closeAiPanel();
    }
}

TEST_F(ShellFrameQmlTest, ScreenshotsOfBothLayoutsInBothThemes)
{
    const QString dir = QStringLiteral(QUELLORY_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(dir));
    const struct {
        int width;
        bool dark;
        const char *name;
    } shots[] = {
        {1280, false, "shell_frame_1280x800_light.png"},
        {1280, true, "shell_frame_1280x800_dark.png"},
        {480, false, "shell_frame_480x800_light.png"},
        {480, true, "shell_frame_480x800_dark.png"},
    };
    for (const auto &shot : shots) {
        SCOPED_TRACE(shot.name);
        // Set before loading so that the window is drawn in the right colours from its first
        // frame.
        theme.setDark(shot.dark);
        ASSERT_TRUE(load(shot.width, 800));
        const QImage image = window->grabWindow();
        EXPECT_EQ(image.size(), QSize(shot.width, 800));
        EXPECT_TRUE(image.save(dir + QLatin1Char('/') + QLatin1String(shot.name)));
    }
}

} // namespace
} // namespace quellory
