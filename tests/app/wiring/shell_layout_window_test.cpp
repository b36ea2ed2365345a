// The signed-in shell's layout in a real main window over the stand-in service: no column is kept
// for a panel the window has no view for, the sidebar's badges and views follow the user's data and
// configuration, the sidebar's collapsed state and the panel switches survive a restart, and an
// unknown location shows the not-found page.
#include "tests/app/wiring/stand_in_window.h"

#include "app/pages/page_table.h"
#include "app/palette/nav_destinations.h"
#include "app/shell/panel_layout_state.h"
#include "app/shell/qml/sidebar_model.h"
#include "app/shell/shell_frame_model.h"
#include "features/sidebar/public/sidebar_config_notifier.h"
#include "features/tasks/public/task_count_providers.h"
#include "tests/support/run_task.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/theme/app_palette.h"
#include "ui/toast/toast_presenter.h"

#include <QColor>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace quellory {
namespace {

using namespace testing;

SidebarModel &sidebarOf(StandInWindow &window)
{
    return *qobject_cast<SidebarModel *>(window.context->shell()->sidebar());
}

ShellFrameModel &frameOf(StandInWindow &window)
{
    return *qobject_cast<ShellFrameModel *>(window.context->shell()->shellFrame());
}

PanelLayoutState &panelsOf(StandInWindow &window)
{
    return *qobject_cast<PanelLayoutState *>(window.context->shell()->panels());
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

TEST(ShellLayoutWindowTest, AWideWindowDocksTheDetailPanelBesideThePage)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1400, 800);
    ASSERT_TRUE(waitUntil([&] { return panelsOf(window).windowWidth() == 1400; }));
    EXPECT_TRUE(panelsOf(window).detailPanelBuilt());
    ASSERT_TRUE(panelsOf(window).detailDocked());
    EXPECT_DOUBLE_EQ(panelsOf(window).detailSlotWidth(), panelsOf(window).detailWidth());

    QQuickItem *content = window.shownItem(QStringLiteral("contentArea"));
    QQuickItem *page = window.shownItem(QStringLiteral("page"));
    ASSERT_TRUE(content && page);
    EXPECT_TRUE(waitUntil([&] { return page->width() == content->width() - panelsOf(window).detailWidth(); }))
        << "the page leaves the panel its column once it has slid open: " << page->width();
    EXPECT_DOUBLE_EQ(content->x() + content->width(), 1400);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("detailPanelHeader")) != nullptr; }));
    EXPECT_EQ(window.shownItem(QStringLiteral("detailPanelTitle"))->property("text").toString(),
              QStringLiteral("Daily note"));
    EXPECT_FALSE(window.shownItem(QStringLiteral("detailPanelBack"))) << "the daily note has no back button";
}

TEST(ShellLayoutWindowTest, SidebarBadgesEqualTheListsAndHiddenViewsLeaveTheSidebar)
{
    StandInWindow window;
    auto &entities = window.service.entities();
    const std::string noon =
        QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate).toStdString() + "T12:00:00Z";
    for (const char *id : {"t1", "t2"})
        entities.create(QStringLiteral("tasks"), window.adaId,
                        {{"id", id}, {"title", "Due"}, {"due_date", noon}});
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
    ASSERT_TRUE(sidebarRow(sidebar, QStringLiteral("tomorrow")));
    runToEnd(providers.notifier(sidebarConfigProvider).toggleItem(SidebarItem::tomorrow));
    ASSERT_TRUE(waitUntil([&] { return !sidebarRow(sidebar, QStringLiteral("tomorrow")); }));
    EXPECT_TRUE(sidebarRow(sidebar, QStringLiteral("today")));
    EXPECT_TRUE(sidebarRow(sidebar, QStringLiteral("inbox")));
}

// Rows under "Views" lead only to screens the window has: a view whose screen is not built yet is
// left out of the sidebar and the drawer, so no row opens an empty page.
TEST(ShellLayoutWindowTest, ViewsWithoutAScreenAreLeftOutOfTheSidebarAndTheDrawer)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    SidebarModel &sidebar = sidebarOf(window);
    const auto destinations = [](const QVariantList &rows) {
        QStringList names;
        for (const QVariant &row : rows)
            names.append(row.toMap().value(QStringLiteral("destination")).toString());
        return names;
    };
    for (const QString &destination : destinations(sidebar.viewRows()))
        EXPECT_TRUE(routeHasScreen(*destinationRoute(enumFromName<NavDestinationId>(destination).value())))
            << destination.toStdString();
    const QStringList drawer = destinations(sidebar.drawerRows());
    for (const char *absent : {"notes"}) {
        EXPECT_FALSE(sidebarRow(sidebar, QLatin1String(absent))) << absent;
        EXPECT_FALSE(drawer.contains(QLatin1String(absent))) << absent;
    }
    for (const char *kept : {"inbox", "today", "tomorrow", "next7Days", "goals", "people", "calendar"}) {
        EXPECT_TRUE(sidebarRow(sidebar, QLatin1String(kept))) << kept;
        EXPECT_TRUE(drawer.contains(QLatin1String(kept))) << kept;
    }
    // The "Views" heading goes with its last row.
    EXPECT_EQ(window.shownItem(QStringLiteral("viewsSection")) != nullptr, !sidebar.viewRows().isEmpty());
}

TEST(ShellLayoutWindowTest, AThemeSwitchRepaintsTheShellFrameAtOnce)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    QQuickItem *frame = window.shownItem(QStringLiteral("shellFrame"));
    ASSERT_TRUE(frame);
    const struct {
        ThemeMode mode;
        const AppPalette &palette;
    } themes[] = {{ThemeMode::dark, AppPalette::dark()}, {ThemeMode::light, AppPalette::light()}};
    for (const auto &theme : themes) {
        window.context->themeMode().set(theme.mode);
        QCoreApplication::processEvents();
        // No blend of the two palettes in between: the new background stands from the first frame.
        EXPECT_EQ(frame->property("color").value<QColor>(), theme.palette.background.color());
    }
}

// The frame is laid out by the window's size keeper: it follows every real size of the window (a
// minimised one that reports none keeps the last, see the keeper's own tests).
TEST(ShellLayoutWindowTest, TheShellFrameFollowsTheWindowThroughItsSizeKeeper)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    QQuickItem *frame = window.shownItem(QStringLiteral("shellFrame"));
    QQuickItem *keeper = window.shownItem(QStringLiteral("windowSizeKeeper"));
    ASSERT_TRUE(frame && keeper);
    QQuickWindow *shown = window.context->window();
    shown->resize(900, 700);
    ASSERT_TRUE(waitUntil([&] { return frame->width() == 900 && frame->height() == 700; }));
    EXPECT_EQ(keeper->size(), QSizeF(900, 700));
    EXPECT_FALSE(keeper->property("keeping").toBool());
    EXPECT_FALSE(frame->clip());
}

// The routed pages drawn now, in tree order, whether or not they are leaving.
void collectRoutedPages(QQuickItem *item, QList<QQuickItem *> &pages)
{
    if (item->objectName() == QLatin1String("routedPage") && item->isVisible())
        pages.append(item);
    for (QQuickItem *child : item->childItems())
        collectRoutedPages(child, pages);
}

TEST(ShellLayoutWindowTest, APoppedPagePlaysItsExitOverThePageBelowThenGoes)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    const auto shownPages = [&] {
        QList<QQuickItem *> pages;
        collectRoutedPages(window.context->window()->contentItem(), pages);
        return pages;
    };
    window.context->router()->push(QStringLiteral("/tasks/t1"));
    ASSERT_TRUE(
        waitUntil([&] { return shownPages().size() == 1 && shownPages().front()->opacity() == 1.0; }));
    window.context->router()->pop();
    EXPECT_EQ(window.location(), QStringLiteral("/tasks/today")) << "the router is back at once";

    // Both pages show while the task page leaves: it fades out over the page below and takes no input.
    QList<QQuickItem *> pages = shownPages();
    ASSERT_EQ(pages.size(), 2);
    QQuickItem *leaving = pages.front()->property("leaving").toBool() ? pages.front() : pages.back();
    EXPECT_TRUE(leaving->property("leaving").toBool());
    EXPECT_FALSE(leaving->isEnabled());
    EXPECT_TRUE(window.shownItem(QStringLiteral("todayPage")));
    // The fade runs from the pop on; a busy machine may draw none of its frames before the page
    // goes, so the test looks at the animation rather than at a frame of it.
    const QObject *exit = leaving->findChild<QObject *>(QStringLiteral("pageExitAnimation"));
    ASSERT_TRUE(exit);
    EXPECT_TRUE(exit->property("running").toBool()) << "the exit plays";
    EXPECT_TRUE(waitUntil([&] { return shownPages().size() == 1; }));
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
        window.context->themeMode().set(mode);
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
            ASSERT_TRUE(
                waitUntil([&] { return window.shownItem(QStringLiteral("notFoundPage")) != nullptr; }));
            EXPECT_EQ(toasts->property("bottomOverlayInset").toDouble(), 0.0) << "no bar outside the shell";
            save(QStringLiteral("not_found_") + size);
            window.context->router()->go(QStringLiteral("/tasks/today"));
            ASSERT_TRUE(waitUntil([&] { return window.context->shellShown(); }));
        }
    }
}

// The window's states at both widths and in both themes, each saved as a picture under build/shots:
// Today with a row's menu open (inside the window), the not-found page, the area editor in its
// surface frame (a dialog when wide, a sheet with its handle when narrow), Today's error state with
// its retry, and Today's loading skeleton.
class ScreenSet {
public:
    explicit ScreenSet(StandInWindow &window) : m_window(window) { QDir().mkpath(folder()); }

    static QString folder() { return QStringLiteral(QUELLORY_BINARY_DIR "/../shots"); }

    // Runs `draw` at 1280 and 480 wide, light and dark; `draw` brings the state up and answers
    // whether it shows, then the picture is saved as <name>_<width>x800_<theme>.png.
    void each(const QString &name, const std::function<bool()> &draw)
    {
        QQuickWindow *view = m_window.context->window();
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            m_window.context->themeMode().set(mode);
            for (const int width : {1280, 480}) {
                const QString size =
                    QString::number(width) + QStringLiteral("x800_") +
                    (mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light"));
                SCOPED_TRACE((name + QLatin1Char(' ') + size).toStdString());
                view->resize(width, 800);
                EXPECT_TRUE(waitUntil([&] { return frameOf(m_window).wide() == (width >= 600); }));
                EXPECT_TRUE(draw());
                QTest::qWait(450); // past the entrances
                EXPECT_TRUE(view->grabWindow().save(folder() + QLatin1Char('/') + name + QLatin1Char('_') +
                                                    size + QStringLiteral(".png")));
            }
        }
    }

private:
    StandInWindow &m_window;
};

QQuickItem *shownWithPrefix(QQuickItem *item, const QString &prefix)
{
    if (!item->isVisible() || StandInWindow::isLeaving(item))
        return nullptr;
    if (item->objectName().startsWith(prefix))
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = shownWithPrefix(child, prefix))
            return found;
    }
    return nullptr;
}

bool insideWindow(StandInWindow &window, QQuickItem *item)
{
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QQuickWindow *view = window.context->window();
    return box.left() >= 0 && box.top() >= 0 && box.right() <= view->width() &&
           box.bottom() <= view->height();
}

TEST(ShellLayoutWindowTest, TheScreenSetIsDrawnAtBothWidthsInBothThemes)
{
    {
        StandInWindow window;
        for (const char *title : {"Water the plants", "Send the invoice", "Book the dentist"}) {
            window.service.entities().create(
                QStringLiteral("tasks"), window.adaId,
                {{"title", title},
                 {"due_date", (QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("T00:00:00.000Z"))
                                  .toStdString()},
                 {"priority", "high"}});
        }
        ASSERT_TRUE(window.boot());
        ASSERT_TRUE(window.signIn());
        OverlayStack &overlays = window.overlays();
        ScreenSet shots(window);
        const auto closeOverlays = [&] {
            overlays.dismissAll();
            return waitUntil([&] { return overlays.rowCount() == 0; });
        };
        shots.each(QStringLiteral("today_row_menu"), [&] {
            QQuickItem *row = nullptr;
            if (!closeOverlays() || !waitUntil([&] {
                    return (row = shownWithPrefix(window.context->window()->contentItem(),
                                                  QStringLiteral("taskRow_")));
                }))
                return false;
            QTest::qWait(100); // the row settles at its new height
            window.click(row, Qt::RightButton);
            QQuickItem *entry = nullptr;
            return waitUntil(
                       [&] { return (entry = window.shownItem(QStringLiteral("choiceMenuRow_delete"))); }) &&
                   insideWindow(window, entry);
        });
        shots.each(QStringLiteral("area_editor_frame"), [&] {
            if (!closeOverlays())
                return false;
            sidebarOf(window).createArea();
            QQuickItem *close = nullptr;
            return waitUntil(
                       [&] { return (close = window.shownItem(QStringLiteral("surfaceCloseButton"))); }) &&
                   insideWindow(window, close) &&
                   (window.shownItem(QStringLiteral("sheetDragHandle")) != nullptr) ==
                       (window.context->window()->width() < 600);
        });
        shots.each(QStringLiteral("not_found"), [&] {
            if (!closeOverlays())
                return false;
            window.context->router()->go(QStringLiteral("/no/such/page"));
            return waitUntil([&] { return window.shownItem(QStringLiteral("goToToday")) != nullptr; });
        });
        closeOverlays();
        window.settleRequests();
    }
    // Today's own read fails: the error state with its retry.
    {
        StandInWindow window;
        window.armTaskReads({.kind = FaultKind::Unavailable});
        ASSERT_TRUE(window.boot());
        ASSERT_TRUE(window.signIn());
        ScreenSet(window).each(QStringLiteral("today_error"), [&] {
            return waitUntil([&] { return window.shownItem(QStringLiteral("todayError")) != nullptr; },
                             30s) &&
                   window.shownItem(QStringLiteral("cooldownRetryButton")) != nullptr;
        });
        window.service.faults().clear();
        window.settleRequests();
    }
    // Today's read is slow: the loading skeleton.
    {
        StandInWindow window;
        window.armTaskReads({.kind = FaultKind::Delay, .delay = 8s});
        ASSERT_TRUE(window.boot());
        ASSERT_TRUE(window.signIn());
        ScreenSet(window).each(QStringLiteral("today_skeleton"), [&] {
            return waitUntil([&] { return window.shownItem(QStringLiteral("todayLoading")) != nullptr; });
        });
        window.service.faults().clear();
        // The slow answers arrive and the skeleton gives way to the list.
        EXPECT_TRUE(
            waitUntil([&] { return window.shownItem(QStringLiteral("todayLoading")) == nullptr; }, 30s));
        window.settleRequests();
    }
}

} // namespace
} // namespace quellory
