// The wide sidebar's stored section flags and its pull to refresh, on screen.

#include "tests/app/shell/qml/sidebar_qml_harness.h"

#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Keeps the statically linked QML modules in the test binary, so that the sidebar's imports
// resolve.
Q_IMPORT_QML_PLUGIN(Quellory_App_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Quellory_Ui_WidgetsPlugin)

namespace quellory {
namespace {

// Gives Favorites and Areas one row each. Whether that row is shown is how the tests tell an open
// section from a folded one, which an empty section could not reveal.
class SidebarSectionsQmlTest : public ::testing::Test, public SidebarQmlHarness {
public:
    SidebarSectionsQmlTest()
    {
        model.setFavorites({{.type = FavoriteType::note,
                             .entityId = QStringLiteral("n1"),
                             .title = QStringLiteral("Reading list"),
                             .route = QStringLiteral("/notes/n1")}});
        SidebarAreaTree tree;
        tree.state = SidebarAreaTree::State::ready;
        tree.areas = {{.id = QStringLiteral("work"), .name = QStringLiteral("Work")}};
        model.setAreaTree(tree);
    }

    bool load() { return showWindow(kWideSidebarQml, 400, 1000); }

    QQuickItem *shown(const QString &name) { return findShown(sidebar(), name); }
    // Replaces the whole map, as the app does when stored flags arrive. An empty map removes each
    // earlier entry, so a section tested before has no influence on the next.
    void setStored(const QVariantMap &flags) { sidebar()->setProperty("collapsedSections", flags); }
};

TEST_F(SidebarSectionsQmlTest, SectionsFollowTheStoredFlagsAndAskToStoreTaps)
{
    ASSERT_TRUE(load());
    const struct {
        const char *key;
        const char *heading;
        const char *content; // a row inside the section
    } sections[] = {
        {"favorites", "sectionHeading_Favorites", "favoriteRow_n1"},
        {"areas", "sectionHeading_Areas", "areaRow_work"},
    };
    // The signal is declared in QML and has no C++ member pointer, so the spy needs the SIGNAL
    // string, with the argument types spelled exactly.
    QSignalSpy requests(sidebar(), SIGNAL(sectionCollapseRequested(QString, bool)));
    for (const auto &s : sections) {
        SCOPED_TRACE(s.key);
        const QString key = QString::fromLatin1(s.key);
        const QString content = QString::fromLatin1(s.content);
        setStored({{key, true}});
        EXPECT_FALSE(shown(content)) << "a stored collapsed flag folds the section";
        setStored({});
        ASSERT_TRUE(shown(content)) << "no entry means expanded";

        // One spy serves both sections, so earlier requests must go before the tap is counted.
        requests.clear();
        auto *heading = shown(QString::fromLatin1(s.heading));
        ASSERT_TRUE(heading);
        click(heading);
        // The row stays visible while the section slides shut, hence a wait and not an immediate
        // check.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown(content); }, 1000))
            << "the tap folds the section (sliding shut), before the flag is stored";
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0][0].toString(), key);
        EXPECT_TRUE(requests[0][1].toBool());

        // The store takes the value, then puts the old one back (a refused save): the section follows.
        setStored({{key, true}});
        // Coming after the true above, this is a real change from collapsed to expanded. Straight
        // after the empty map it would still mean expanded and prove nothing.
        setStored({{key, false}});
        EXPECT_TRUE(shown(content));
    }
}

TEST_F(SidebarSectionsQmlTest, PullingPastTheTopAsksForOneRefresh)
{
    ASSERT_TRUE(load());
    QSignalSpy refreshes(sidebar(), SIGNAL(refreshRequested()));
    auto *list = shown(QStringLiteral("sidebarList"));
    ASSERT_TRUE(list);
    // Mouse events are sent to the window, so the point is converted to scene coordinates: the
    // middle of the list, 20 pixels below its top edge.
    const QPoint start = list->mapToScene(QPointF(list->width() / 2, 20)).toPoint();

    const auto drag = [&](int distance) {
        QTest::mousePress(window.get(), Qt::LeftButton, {}, start);
        // A drag needs several moves to be recognised, so the way is split into ten steps with a
        // pause at each. Multiplying before dividing keeps the integer steps even: step 3 of 260
        // lands at 78.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window.get(), start + QPoint(0, distance * step / 10), 10);
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, start + QPoint(0, distance), 10);
        QTest::qWait(50);
    };
    const struct {
        const char *name;
        int distance;
        bool refreshing;
        int expected;
    } cases[] = {
        {"a short pull", 40, false, 0},
        {"a long pull", 260, false, 1},
        {"while a refresh runs", 260, true, 0},
        {"a drag upwards", -260, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        refreshes.clear();
        // Set before the drag, because a pull that starts during a running refresh must not ask
        // for another.
        sidebar()->setProperty("refreshing", c.refreshing);
        drag(c.distance);
        EXPECT_EQ(refreshes.size(), c.expected);
        // The indicator follows the refreshing property and not the pull: the long pull asks for a
        // refresh but shows nothing, since nobody sets the property in this test.
        EXPECT_EQ(shown(QStringLiteral("pullRefreshIndicator")) != nullptr, c.refreshing);
        // A pull leaves contentY below zero until the list springs back. The next case must start
        // from a resting list, or its distance would add to what is left of this one.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return list->property("contentY").toDouble() >= 0 && !list->property("moving").toBool(); },
            3000))
            << "the list settles back";
    }
}

} // namespace
} // namespace quellory
