// The signed-in shell's layout in a real main window over the stand-in service: no column is kept
// for a panel the window has no view for, the sidebar's badges and views follow the user's data and
// configuration, the sidebar's collapsed state and the panel switches survive a restart, and an
// unknown location shows the not-found page.
#include "tests/app/wiring/stand_in_window.h"

#include "app/shell/panel_layout_state.h"
#include "app/shell/qml/sidebar_model.h"
#include "app/shell/shell_frame_model.h"
#include "features/sidebar/sidebar_config_notifier.h"
#include "features/tasks/detail/task_count_providers.h"
#include "tests/support/run_task.h"
#include "ui/toast/toast_presenter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

SidebarModel &sidebarOf(StandInWindow &window)
{
    return *qobject_cast<SidebarModel *>(window.context->sidebarObject());
}

ShellFrameModel &frameOf(StandInWindow &window)
{
    return *qobject_cast<ShellFrameModel *>(window.context->shellFrameObject());
}

PanelLayoutState &panelsOf(StandInWindow &window)
{
    return *qobject_cast<PanelLayoutState *>(window.context->panelsObject());
}

// The sidebar row of `destination` among the rows above the divider and under "Views".
std::optional<QVariantMap> sidebarRow(const SidebarModel &sidebar, const QString &destination)
{
    for (const QVariantList &rows : {sidebar.topRows(), sidebar.viewRows()}) {
        for (const QVariant &row : rows) {
            if (row.toMap().value(QStringLiteral("destination")).toString() == destination)
                return row.toMap();
        }
    }
    return std::nullopt;
}

int badgeOf(const SidebarModel &sidebar, const QString &destination)
{
    const auto row = sidebarRow(sidebar, destination);
    return row ? row->value(QStringLiteral("badgeCount")).toInt() : -1;
}

// Sent straight to the window: QTest's mouse helpers take this GUI-only application for a widgets one.
void click(QQuickWindow *window, QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    const QPointF global = window->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
}

TEST(ShellLayoutWindowTest, AWideWindowKeepsNoColumnForAPanelWithoutAView)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1400, 800);
    // Wide enough that the detail panel would dock beside the page.
    ASSERT_TRUE(waitUntil([&] { return panelsOf(window).windowWidth() == 1400; }));
    EXPECT_TRUE(panelsOf(window).detailDocked());
    EXPECT_FALSE(panelsOf(window).detailPanelBuilt());
    EXPECT_DOUBLE_EQ(panelsOf(window).detailSlotWidth(), 0);

    QQuickItem *content = window.shownItem(QStringLiteral("contentArea"));
    QQuickItem *page = window.shownItem(QStringLiteral("page"));
    ASSERT_TRUE(content && page);
    EXPECT_DOUBLE_EQ(page->width(), content->width()) << "the page fills the content area";
    EXPECT_DOUBLE_EQ(content->x() + content->width(), 1400);
}

TEST(ShellLayoutWindowTest, SidebarBadgesEqualTheListsAndHiddenViewsLeaveTheSidebar)
{
    StandInWindow window;
    auto &entities = window.service.entities();
    const std::string noon =
        QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate).toStdString() + "T12:00:00Z";
    for (const char *id : {"t1", "t2"})
        entities.create(QStringLiteral("tasks"), window.adaId, {{"id", id}, {"title", "Due"}, {"due_date", noon}});
    for (const char *id : {"t3", "t4", "t5"})
        entities.create(QStringLiteral("tasks"), window.adaId, {{"id", id}, {"title", "Loose"}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    SidebarModel &sidebar = sidebarOf(window);
    ProviderContainer &providers = window.context->providers();

    ASSERT_TRUE(waitUntil([&] { return badgeOf(sidebar, QStringLiteral("inbox")) == 5; }))
        << badgeOf(sidebar, QStringLiteral("inbox"));
    EXPECT_EQ(badgeOf(sidebar, QStringLiteral("inbox")), providers.read(inboxCountProvider));
    // Due today or, in a zone already past that day, overdue: the Today badge is the list's count.
    const int today = providers.read(todayCountProvider);
    EXPECT_EQ(badgeOf(sidebar, QStringLiteral("today")), today > 0 ? today : 0);

    // Hiding a view in the sidebar configuration takes its row away; Today and Inbox always stay.
    ASSERT_TRUE(sidebarRow(sidebar, QStringLiteral("calendar")));
    runToEnd(providers.notifier(sidebarConfigProvider).toggleItem(SidebarItem::calendar));
    ASSERT_TRUE(waitUntil([&] { return !sidebarRow(sidebar, QStringLiteral("calendar")); }));
    EXPECT_TRUE(sidebarRow(sidebar, QStringLiteral("today")));
    EXPECT_TRUE(sidebarRow(sidebar, QStringLiteral("inbox")));
}

TEST(ShellLayoutWindowTest, TheCollapsedSidebarAndThePanelSwitchesSurviveARestart)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1400, 800);
    ASSERT_TRUE(waitUntil([&] { return frameOf(window).sidebarShown(); }));
    frameOf(window).toggleSidebar();
    panelsOf(window).closeDetailPanel(true);
    ASSERT_FALSE(frameOf(window).sidebarShown());

    // Quit and start again over the same preference file.
    window.settleRequests();
    window.context.reset();
    ASSERT_TRUE(window.bootWith(std::nullopt));
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1400, 800);
    ASSERT_TRUE(waitUntil([&] { return frameOf(window).wide(); }));
    EXPECT_TRUE(panelsOf(window).sidebarCollapsed());
    EXPECT_FALSE(frameOf(window).sidebarShown());
    EXPECT_FALSE(panelsOf(window).detailVisible());

    // Expanding it is kept too.
    frameOf(window).toggleSidebar();
    window.settleRequests();
    window.context.reset();
    ASSERT_TRUE(window.bootWith(std::nullopt));
    ASSERT_TRUE(window.signIn());
    EXPECT_FALSE(panelsOf(window).sidebarCollapsed());
}

TEST(ShellLayoutWindowTest, AnUnknownLocationShowsTheNotFoundPageAndItsButtonGoesToToday)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->push(QStringLiteral("/Tasks/today"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("goToToday")) != nullptr; }));
    EXPECT_FALSE(window.context->shellShown()) << "the not-found page stands outside the shell";
    QQuickItem *title = window.shownItem(QStringLiteral("emptyStateTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Page not found"));

    click(window.context->window(), window.shownItem(QStringLiteral("goToToday")));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }));
    EXPECT_FALSE(window.context->router()->canPop()) << "the button replaces the stack";
}

// A narrow window swaps to the bottom bar and registers its inset with the toasts; a wide one
// withdraws it. Each layout is saved as a picture, light and dark, with the not-found page beside it.
TEST(ShellLayoutWindowTest, TheCompactBarLiftsTheToastsAndBothLayoutsAreDrawn)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    QQuickWindow *view = window.context->window();
    QObject *toasts = window.context->toasts();
    ASSERT_TRUE(toasts);
    const QString folder = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(folder);
    const auto save = [&](const QString &name) {
        QTest::qWait(450); // past the page and empty-state entrances
        view->grabWindow().save(folder + QStringLiteral("/") + name + QStringLiteral(".png"));
    };
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        window.context->setThemeMode(mode);
        const QString theme = mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (const int width : {1280, 480}) {
            SCOPED_TRACE(width);
            view->resize(width, 800);
            const bool compact = width < 600;
            ASSERT_TRUE(waitUntil([&] { return frameOf(window).wide() == !compact; }));
            ASSERT_TRUE(waitUntil([&] {
                return toasts->property("bottomOverlayInset").toDouble() == (compact ? 56.0 : 0.0);
            })) << toasts->property("bottomOverlayInset").toDouble();
            const QString size = QString::number(width) + QStringLiteral("x800_") + theme;
            save(QStringLiteral("shell_") + size);
            window.context->router()->push(QStringLiteral("/no/such/page"));
            ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("notFoundPage")) != nullptr; }));
            EXPECT_EQ(toasts->property("bottomOverlayInset").toDouble(), 0.0) << "no bar outside the shell";
            save(QStringLiteral("not_found_") + size);
            window.context->router()->go(QStringLiteral("/tasks/today"));
            ASSERT_TRUE(waitUntil([&] { return window.context->shellShown(); }));
        }
    }
}

} // namespace
} // namespace quellory
