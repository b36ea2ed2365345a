// Titles that carry mention markup, as the window shows them: a quick-find result names the person
// a task mentions instead of showing the stored markup.
#include "tests/app/wiring/stand_in_window.h"

#include "app/palette/window_palettes.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

QStringList rowTitles(StandInWindow &window)
{
    QStringList titles;
    for (int row = 0;
         QQuickItem *item = window.shownItem(QStringLiteral("quickFindRow") + QString::number(row)); ++row) {
        if (QQuickItem *title = StandInWindow::shownItem(item, QStringLiteral("quickFindRowTitle")))
            titles << title->property("text").toString();
    }
    return titles;
}

TEST(MentionMarkupWindowTest, QuickFindShowsMentionsAsNames)
{
    StandInWindow window;
    window.seedTask(QStringLiteral("call"),
                    QStringLiteral("Call [@Ann Lee](person:p1) about [[[Budget]]](note:n1)"));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(window.context->palettes()->showQuickFind());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("quickFindRow0")) != nullptr; }));
    window.type(QStringLiteral("Call"));
    // The match is drawn bold; the mentions read as names.
    EXPECT_TRUE(waitUntil([&] {
        return rowTitles(window).contains(QStringLiteral("<b>Call</b> @Ann Lee about @Budget"));
    })) << rowTitles(window).join(QStringLiteral(" / ")).toStdString();
}

// Today's row of a task that mentions another: the mention reads as its name and is a link; resting
// on it opens its preview card, and a click on it opens the mentioned task's page.
TEST(MentionMarkupWindowTest, ARowsMentionPreviewsAndOpensTheMentionedTask)
{
    StandInWindow window;
    window.seedTask(QStringLiteral("call"), QStringLiteral("Call [@Prep slides](task:prep) first"));
    window.seedTask(QStringLiteral("prep"), QStringLiteral("Prep slides"));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("taskRow_call")) != nullptr; }));
    QQuickItem *title = StandInWindow::shownItem(window.shownItem(QStringLiteral("taskRow_call")),
                                                 QStringLiteral("rowTitle"));
    ASSERT_TRUE(title);
    QPoint link;
    for (double x = 1; x < title->width() && link.isNull(); x += 2) {
        QString found;
        QMetaObject::invokeMethod(title, "linkAt", Q_RETURN_ARG(QString, found), Q_ARG(qreal, x),
                                  Q_ARG(qreal, title->height() / 4));
        if (!found.isEmpty())
            link = title->mapToScene(QPointF(x + 4, title->height() / 4)).toPoint();
    }
    ASSERT_FALSE(link.isNull()) << "the mention is a link";

    QTest::mouseMove(window.context->window(), link - QPoint(1, 0));
    QTest::mouseMove(window.context->window(), link);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("rowMentionCard")) != nullptr; }));
    window.context->window()->grabWindow().save(
        QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots/row_mention_card.png"));

    QTest::mouseClick(window.context->window(), Qt::LeftButton, {}, link);
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/prep"); }))
        << window.location().toStdString();
}

} // namespace
} // namespace quellory
