// Titles that carry mention markup, as the window shows them: a quick-find result names the person
// a task mentions instead of showing the stored markup.
#include "tests/app/wiring/stand_in_window.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

QStringList rowTitles(StandInWindow &window)
{
    QStringList titles;
    for (int row = 0; QQuickItem *item = window.shownItem(QStringLiteral("quickFindRow") + QString::number(row)); ++row) {
        if (QQuickItem *title = StandInWindow::shownItem(item, QStringLiteral("quickFindRowTitle")))
            titles << title->property("text").toString();
    }
    return titles;
}

TEST(MentionMarkupWindowTest, QuickFindShowsMentionsAsNames)
{
    StandInWindow window;
    window.seedTask(QStringLiteral("call"), QStringLiteral("Call [@Ann Lee](person:p1) about [[[Budget]]](note:n1)"));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(window.context->showQuickFind());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("quickFindRow0")) != nullptr; }));
    window.type(QStringLiteral("Call"));
    // The match is drawn bold; the mentions read as names.
    EXPECT_TRUE(waitUntil([&] { return rowTitles(window).contains(QStringLiteral("<b>Call</b> @Ann Lee about @Budget")); }))
        << rowTitles(window).join(QStringLiteral(" / ")).toStdString();
}

} // namespace
} // namespace quellory
