// The page of one date in a real main window over the stand-in: today's tasks and notes grouped by
// kind, a task selected for the bulk bar, a note opened and Back; a text that is no date, a failed
// load with its retry, and a day on which nothing was made.

#include "tests/app/wiring/stand_in_window.h"

#include "core/time/date_labels.h"
#include "core/time/timezone_service.h"
#include "tools/stand-in-service/fault_injection.h"

#include <QDir>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

class DatePageWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto &entities = window.service.entities();
        entities.create(QStringLiteral("notes"), window.adaId, {{"id", "n1"}, {"title", "Kickoff notes"}});
        entities.create(QStringLiteral("tasks"), window.adaId, {{"id", "t1"}, {"title", "Write the report"}});
        entities.create(QStringLiteral("tasks"), window.adaId, {{"id", "t2"}, {"title", "Book the room"}});
        ASSERT_TRUE(window.boot());
        window.context->window()->resize(1280, 800);
        ASSERT_TRUE(window.signIn());
    }

    QQuickItem *shown(const QString &name) { return window.shownItem(name); }
    bool waitShown(const QString &name) { return waitUntil([&] { return shown(name) != nullptr; }); }
    QString textOf(const QString &name)
    {
        QQuickItem *item = shown(name);
        return item ? item->property("text").toString() : QString();
    }
    int fetches(const QString &date)
    {
        int count = 0;
        for (const auto &request : window.service.requestLog())
            count += request.path == QStringLiteral("/dates/") + date + QStringLiteral("/entities") ? 1 : 0;
        return count;
    }

    StandInWindow window;
    // The day the service dates the items above by: today in the application's zone.
    const DateTime now = inUserZone(DateTime::fromQDateTime(QDateTime::currentDateTimeUtc()));
    const QDate today{now.year(), now.month(), now.day()};
};

TEST_F(DatePageWindowTest, TodaysItemsAreGroupedSelectableAndOpen)
{
    const QString key = today.toString(Qt::ISODate);
    window.context->router()->go(QStringLiteral("/tasks/today"));
    ASSERT_TRUE(waitUntil([&] { return window.location() == u"/tasks/today"; }));
    window.context->router()->push(QStringLiteral("/dates/") + key);
    ASSERT_TRUE(waitShown(QStringLiteral("dateEntity_n1"))) << window.location().toStdString();
    EXPECT_EQ(textOf(QStringLiteral("datePageTitle")), monthName(today.month()) + u' ' + QString::number(today.day()) +
                                                           QStringLiteral(", ") + QString::number(today.year()));
    EXPECT_EQ(textOf(QStringLiteral("datePageSubtitle")), formatWeekdayLong(today.dayOfWeek()));
    QQuickItem *tasks = shown(QStringLiteral("dateGroupHeader_task"));
    QQuickItem *notes = shown(QStringLiteral("dateGroupHeader_note"));
    ASSERT_TRUE(tasks && notes);
    EXPECT_LT(tasks->mapToScene({0, 0}).y(), notes->mapToScene({0, 0}).y()) << "tasks before notes";
    EXPECT_EQ(tasks->property("title").toString(), QStringLiteral("Tasks created"));
    EXPECT_EQ(tasks->property("count").toInt(), 2);
    QDir().mkpath(QStringLiteral("/work/shots/s19-meetingnotes"));
    window.photograph(QStringLiteral("/work/shots/s19-meetingnotes"), QStringLiteral("date_page"));

    // A long press selects a task; the bar offers the bulk actions over the page's tasks.
    const QPoint at = StandInWindow::centreOf(shown(QStringLiteral("dateEntity_t2")));
    QTest::mousePress(window.context->window(), Qt::LeftButton, {}, at);
    QTest::qWait(900);
    QTest::mouseRelease(window.context->window(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(waitShown(QStringLiteral("multiSelectBar")));
    ASSERT_TRUE(waitShown(QStringLiteral("dateEntityMark_t1")));
    EXPECT_EQ(shown(QStringLiteral("dateEntityMark_n1")), nullptr) << "notes take no part";
    window.click(shown(QStringLiteral("dateEntity_t1")));
    QObject *selection = shown(QStringLiteral("multiSelectBar"))->property("selection").value<QObject *>();
    ASSERT_TRUE(selection);
    EXPECT_TRUE(waitUntil([&] { return selection->property("selectedCount").toInt() == 2; }));
    QMetaObject::invokeMethod(selection, "exit");
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("multiSelectBar")) == nullptr; }));

    // A note opens its page; Back returns to the date, and Back again to Today.
    window.click(shown(QStringLiteral("dateEntity_n1")));
    ASSERT_TRUE(waitUntil([&] { return window.location() == u"/notes/n1"; })) << window.location().toStdString();
    window.context->router()->pop();
    ASSERT_TRUE(waitShown(QStringLiteral("dateEntity_n1")));
    window.click(shown(QStringLiteral("backButton")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == u"/tasks/today"; })) << window.location().toStdString();
}

TEST_F(DatePageWindowTest, ANonDateAFailedLoadAndAnEmptyDay)
{
    // Opened directly: its text is the title, and Back goes to Today.
    window.context->router()->go(QStringLiteral("/dates/someday"));
    ASSERT_TRUE(waitShown(QStringLiteral("datePageTitle")));
    EXPECT_EQ(textOf(QStringLiteral("datePageTitle")), QStringLiteral("someday"));
    EXPECT_EQ(shown(QStringLiteral("datePageSubtitle")), nullptr);
    EXPECT_TRUE(waitUntil([&] { return fetches(QStringLiteral("someday")) >= 1; })) << "the text is sent as it is";
    EXPECT_TRUE(waitShown(QStringLiteral("dateFailed")));
    window.click(shown(QStringLiteral("backButton")));
    ASSERT_TRUE(waitUntil([&] { return window.location() == u"/tasks/today"; })) << window.location().toStdString();

    // A day whose load fails shows the failure; its retry asks for the same day again.
    const QString past = today.addYears(-3).toString(Qt::ISODate);
    FaultRule unavailable;
    unavailable.kind = FaultKind::Unavailable;
    unavailable.count = 0;
    unavailable.path = QStringLiteral("/dates/") + past + QStringLiteral("/entities");
    window.service.faults().arm(unavailable);
    window.context->router()->push(QStringLiteral("/dates/") + past);
    ASSERT_TRUE(waitShown(QStringLiteral("dateFailed")));
    QQuickItem *retry = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        retry = StandInWindow::shownItem(shown(QStringLiteral("dateFailed")), QStringLiteral("cooldownRetryButton"));
        return retry != nullptr;
    }));
    window.service.faults().clear();
    window.click(retry);
    ASSERT_TRUE(waitShown(QStringLiteral("dateEmpty")));
    EXPECT_EQ(textOf(QStringLiteral("dateEmptyText")), QStringLiteral("Nothing was created on this day"));
    EXPECT_EQ(shown(QStringLiteral("dateGroups")), nullptr);
}

} // namespace
} // namespace quellory
