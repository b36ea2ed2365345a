#include "app/shell/bottom_bar_model.h"
#include "app/shell/panel_layout_state.h"
#include "app/shell/qml/sidebar_model.h"
#include "app/shell/shell_frame_model.h"
#include "app/shell/shell_preferences.h"

#include "platform/async/scheduler.h"
#include "ui/theme/theme.h"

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

Q_IMPORT_QML_PLUGIN(Quellory_App_ShellPlugin)

namespace quellory {
namespace {

const char *const windowQml = R"(
import QtQuick
import Quellory.App.Shell

Window {
    id: window

    required property ShellFrameModel frameModel
    required property PanelLayoutState panelState
    required property SidebarModel sidebar
    required property BottomBarModel bottomBar
    required property ShellTheme shellTheme

    ShellFrame {
        anchors.fill: parent
        frame: window.frameModel
        panels: window.panelState
        sidebarModel: window.sidebar
        bottomBarModel: window.bottomBar
        theme: window.shellTheme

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
    if (!root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (auto *child : root->childItems()) {
        if (auto *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

class ShellFrameQmlTest : public ::testing::Test {
public:
    ShellFrameQmlTest()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        sidebar.setLocation(*destinationRoute(NavDestinationId::today));
        bottomBar.setLocation(*destinationRoute(NavDestinationId::today));
        sidebar.setCounts({.today = 4, .overdue = 2, .inbox = 7});
    }

    bool load(int width, int height)
    {
        theme.setWindowWidth(width);
        QQmlComponent component(&engine);
        component.setData(windowQml, QUrl(QStringLiteral("qrc:/shell_frame_test.qml")));
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("frameModel"), QVariant::fromValue(&frame)},
             {QStringLiteral("panelState"), QVariant::fromValue(&panels)},
             {QStringLiteral("sidebar"), QVariant::fromValue(&sidebar)},
             {QStringLiteral("bottomBar"), QVariant::fromValue(&bottomBar)},
             {QStringLiteral("shellTheme"), QVariant::fromValue(&theme)},
             {QStringLiteral("width"), width},
             {QStringLiteral("height"), height}})));
        if (!window) {
            ADD_FAILURE() << component.errorString().toStdString();
            return false;
        }
        window->show();
        const bool exposed = QTest::qWaitForWindowExposed(window.get());
        QCoreApplication::processEvents(); // calls the frame deferred to after its first layout
        return exposed;
    }

    QQuickItem *item(const QString &name) { return findItem(window->contentItem(), name); }
    QRectF sceneRect(QQuickItem *target)
    {
        return target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
    }
    void clickOn(QQuickItem *target)
    {
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, sceneRect(target).center().toPoint());
    }

    VirtualScheduler scheduler;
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
        EXPECT_EQ(frame.windowWidth(), c.width) << "the frame reports the window width";
        EXPECT_EQ(frame.wide(), c.wide);

        auto *sidebarBox = item(QStringLiteral("sidebarBox"));
        auto *bar = item(QStringLiteral("bottomBar"));
        auto *content = item(QStringLiteral("contentArea"));
        auto *page = item(QStringLiteral("page"));
        ASSERT_TRUE(content && page);
        EXPECT_EQ(sidebarBox != nullptr, c.wide);
        EXPECT_EQ(bar != nullptr, !c.wide);
        EXPECT_EQ(item(QStringLiteral("compactHeader")) != nullptr, !c.wide);
        EXPECT_EQ(item(QStringLiteral("navRow_today")) != nullptr, c.wide) << "sidebar rows only when wide";
        if (c.wide)
            EXPECT_EQ(sidebarBox->width(), 260) << "shown at once, not animated in";
        else
            EXPECT_EQ(sceneRect(bar), QRectF(0, 800 - 56, 480, 56));

        const QRectF contentRect = sceneRect(content);
        EXPECT_EQ(contentRect.x(), c.contentX);
        EXPECT_EQ(contentRect.width(), c.contentWidth);
        EXPECT_EQ(contentRect.bottom(), c.contentBottom);
        EXPECT_EQ(page->width(), frame.pageWidth());
        EXPECT_EQ(findItem(page, QStringLiteral("placeholder"))->parentItem(), page)
            << "content goes in the page";

        auto *drawer = window->findChild<QObject *>(QStringLiteral("drawer"));
        ASSERT_TRUE(drawer);
        EXPECT_FALSE(drawer->property("opened").toBool());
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
    EXPECT_GT(sidebarBox->width(), 0) << "the box animates rather than jumping";
    EXPECT_TRUE(QTest::qWaitFor([&] { return sidebarBox->width() == 0; }, 2000));
    EXPECT_EQ(content->x(), 0);
    EXPECT_EQ(content->width(), 1280);
    EXPECT_EQ(item(QStringLiteral("sidebarDivider")), nullptr);

    auto *expand = item(QStringLiteral("expandButton"));
    ASSERT_TRUE(expand && expand->isVisible());
    clickOn(expand);
    EXPECT_FALSE(panels.sidebarCollapsed());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sidebarBox->width() == 260; }, 2000));
    EXPECT_EQ(content->x(), 261);
    EXPECT_FALSE(expand->isVisible());
}

TEST_F(ShellFrameQmlTest, TapsOnSidebarDrawerAndBottomBarReachTheModels)
{
    QStringList visited;
    sidebar.setTapSeams({.currentLocation = [] { return *destinationRoute(NavDestinationId::today); },
                         .go = [&visited](const QString &location) { visited.append(location); },
                         .pop = [] {},
                         .toggleScratchPadVisibility = [] {},
                         .toggleAiPanelIfEnabled = [] {}});
    QSignalSpy opened(&sidebar, &SidebarModel::destinationOpened);

    ASSERT_TRUE(load(1280, 800));
    auto *inboxRow = item(QStringLiteral("navRow_inbox"));
    ASSERT_TRUE(inboxRow);
    EXPECT_FALSE(inboxRow->property("active").toBool());
    EXPECT_TRUE(item(QStringLiteral("navRow_today"))->property("active").toBool());
    clickOn(inboxRow);
    EXPECT_EQ(visited, QStringList{*destinationRoute(NavDestinationId::inbox)}) << "the router is asked";

    ASSERT_TRUE(load(480, 800));
    auto *drawer = window->findChild<QObject *>(QStringLiteral("drawer"));
    clickOn(item(QStringLiteral("drawerButton")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawer->property("position").toDouble() == 1.0; }, 2000));
    auto *calendarRow = item(QStringLiteral("navRow_calendar"));
    ASSERT_TRUE(calendarRow) << "the drawer lists the views";
    clickOn(calendarRow);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !drawer->property("visible").toBool(); }, 2000))
        << "a tap closes the drawer";
    EXPECT_EQ(visited.last(), *destinationRoute(NavDestinationId::calendar));
    ASSERT_EQ(opened.size(), 2);

    QSignalSpy tapped(&bottomBar, &BottomBarModel::destinationTapped);
    clickOn(item(QStringLiteral("bottomSlot_inbox")));
    ASSERT_EQ(tapped.size(), 1);
    EXPECT_EQ(tapped.at(0).at(0).value<NavDestinationId>(), NavDestinationId::inbox);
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
        theme.setDark(shot.dark);
        ASSERT_TRUE(load(shot.width, 800));
        const QImage image = window->grabWindow();
        EXPECT_EQ(image.size(), QSize(shot.width, 800));
        EXPECT_TRUE(image.save(dir + QLatin1Char('/') + QLatin1String(shot.name)));
    }
}

} // namespace
} // namespace quellory
