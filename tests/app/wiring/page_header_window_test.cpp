// Today's page header in a real main window over the stand-in service, driven as a user would:
// the day's title and progress over the hairline, the body moving clear of a collapsed sidebar,
// and on a narrow window the icon row whose Menu opens the drawer and whose Search opens quick
// find. Screenshots of the header in both themes at 1280 x 800 and 480 x 800.
#include "app/shell/shell_frame_model.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

class PageHeaderWindowTest : public ::testing::Test {
protected:
    bool signedInOnToday()
    {
        window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
        return window.boot() && window.signIn() &&
               waitUntil([&] { return shown(QStringLiteral("taskRow_water")); });
    }

    QQuickItem *shown(const QString &name) const { return window.shownItem(name); }

    double bodyX() const
    {
        QQuickItem *body = shown(QStringLiteral("pageHeaderBody"));
        return body ? body->x() : -1;
    }

    StandInWindow window;
};

TEST_F(PageHeaderWindowTest, TodaysHeaderClearsTheCollapsedSidebarAndOffersMenuAndSearchWhenNarrow)
{
    ASSERT_TRUE(signedInOnToday());
    window.context->window()->resize(1280, 800);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("pageHeaderTitle")) != nullptr; }));
    EXPECT_EQ(shown(QStringLiteral("pageHeaderTitle"))->property("text").toString(), QStringLiteral("Today"));
    EXPECT_TRUE(shown(QStringLiteral("pageHeaderHairline")));
    EXPECT_TRUE(shown(QStringLiteral("viewOptionsButton")));
    EXPECT_FALSE(shown(QStringLiteral("headerMenuButton"))) << "wide windows have the sidebar";
    ASSERT_TRUE(waitUntil([&] { return bodyX() == 20; }));
    saveThemeShots(window, QStringLiteral("today_header"), 1280);

    // Collapsing the sidebar moves the header's content 30 px right, clear of the expand button.
    window.click(shown(QStringLiteral("collapseButton")));
    EXPECT_TRUE(waitUntil([&] { return bodyX() == 50; })) << bodyX();
    window.click(shown(QStringLiteral("expandButton")));
    EXPECT_TRUE(waitUntil([&] { return bodyX() == 20; })) << bodyX();

    // Narrow: the compact layout's icon row, no inset, and its buttons act.
    window.context->window()->resize(480, 800);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("headerMenuButton")) != nullptr; }));
    EXPECT_TRUE(shown(QStringLiteral("slottedHeader")));
    EXPECT_FALSE(shown(QStringLiteral("headerAddTask"))) << "regular windows only";
    saveThemeShots(window, QStringLiteral("today_header"), 480);
    window.click(shown(QStringLiteral("headerSearchButton")));
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("quickFindField")) != nullptr; }));
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("quickFindField")) == nullptr; }));
    QSignalSpy drawer(window.context->shell()->shellFrame(), &ShellFrameModel::drawerOpenRequested);
    window.click(shown(QStringLiteral("headerMenuButton")));
    EXPECT_EQ(drawer.count(), 1);
}

} // namespace
} // namespace quellory
