// The sidebar's area and project tree in a real main window over the stand-in service: folding an
// area is kept in the sidebar configuration, dragging a project by its grip reorders it on the
// service, and a project row's menu opens at the pointer.
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"
#include "tests/support/qml_warnings.h"

#include "app/shell/qml/sidebar_model.h"
#include "features/sidebar/public/sidebar_config_notifier.h"
#include "platform/ui/overlay_stack.h"

#include <QDir>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

SidebarModel &sidebarOf(StandInWindow &window)
{
    return *qobject_cast<SidebarModel *>(window.context->shell()->sidebar());
}

QStringList projectIdsOf(SidebarModel &sidebar, const QString &areaId)
{
    QStringList ids;
    for (const QVariant &area : sidebar.areaNodes()) {
        if (area.toMap().value(QStringLiteral("id")) != areaId)
            continue;
        for (const QVariant &project : area.toMap().value(QStringLiteral("projects")).toList())
            ids << project.toMap().value(QStringLiteral("id")).toString();
    }
    return ids;
}

// The service's projects of an area by their stored sort order.
QStringList storedOrder(StandInWindow &window, const std::string &areaId)
{
    std::vector<std::pair<qint64, QString>> rows;
    for (const auto &row : window.service.entities().all(QStringLiteral("projects"), window.adaId)) {
        if (row.value("area_id", std::string()) == areaId && row.value("parent_project_id", Json()).is_null())
            rows.emplace_back(row.value("sort_order", qint64(0)),
                              QString::fromStdString(row.at("id").get<std::string>()));
    }
    std::ranges::sort(rows);
    QStringList ids;
    for (const auto &[order, id] : rows)
        ids << id;
    return ids;
}

void seedGarden(StandInWindow &window)
{
    auto &entities = window.service.entities();
    entities.create(QStringLiteral("areas"), window.adaId,
                    {{"id", "home"}, {"name", "Home"}, {"sort_order", 0}});
    entities.create(QStringLiteral("areas"), window.adaId,
                    {{"id", "work"}, {"name", "Work"}, {"sort_order", 1}});
    int order = 0;
    for (const char *id : {"garden", "kitchen", "attic"})
        entities.create(QStringLiteral("projects"), window.adaId,
                        {{"id", id}, {"name", id}, {"area_id", "home"}, {"sort_order", order++}});
    entities.create(QStringLiteral("projects"), window.adaId,
                    {{"id", "launch"}, {"name", "Launch"}, {"area_id", "work"}, {"sort_order", 0}});
    entities.create(QStringLiteral("projects"), window.adaId,
                    {{"id", "beds"},
                     {"name", "Raised beds"},
                     {"color", "#587C5F"},
                     {"area_id", "home"},
                     {"parent_project_id", "garden"},
                     {"sort_order", 0}});
    for (const char *id : {"t1", "t2", "t3"})
        entities.create(QStringLiteral("tasks"), window.adaId,
                        {{"id", id}, {"title", "Weed"}, {"project_id", "garden"}});
    entities.create(QStringLiteral("tasks"), window.adaId,
                    {{"id", "t4"}, {"title", "Fix the door"}, {"project_id", "kitchen"}});
}

TEST(SidebarTreeWindowTest, FoldDragAndMenuAsAUserWould)
{
    StandInWindow window;
    seedGarden(window);
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    SidebarModel &sidebar = sidebarOf(window);
    ProviderContainer &providers = window.context->providers();
    ASSERT_TRUE(waitUntil([&] { return projectIdsOf(sidebar, "home").size() == 3; }));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("projectRow_attic")) != nullptr; }));
    // Tall enough that both areas stand above the sidebar's footer, where the pointer can reach them.
    window.context->window()->resize(1280, 1000);
    QTest::qWait(200);

    // Folding an area hides its projects and keeps the fold in the sidebar configuration.
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("areaToggle_work")));
    ASSERT_TRUE(waitUntil([&] { return providers.read(sidebarConfigProvider).isNodeCollapsed("work"); }));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("projectRow_launch")); }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("areaRow_work")));

    // Dragging the first project by its grip below the last one moves it there, then on the service.
    QQuickItem *slot = window.shownItem(QStringLiteral("projectSlot_home_3"));
    ASSERT_TRUE(slot);
    StandInWindow::bringIntoView(slot); // the sidebar scrolls both ends of the drag into view
    QQuickItem *garden = window.shownItem(QStringLiteral("projectRow_garden"));
    ASSERT_TRUE(garden);
    StandInWindow::bringIntoView(garden);
    window.hover(garden);
    QTest::qWait(100); // the tree lays out again after the fold
    QQuickItem *grip = window.shownItem(QStringLiteral("projectHandle_garden"));
    slot = window.shownItem(QStringLiteral("projectSlot_home_3"));
    ASSERT_TRUE(grip && slot);
    QQuickWindow *shown = window.context->window();
    const QPoint from = StandInWindow::centreOf(grip);
    const QPoint to = StandInWindow::centreOf(slot);
    QTest::mousePress(shown, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(shown, from + (to - from) * step / 10);
        QTest::qWait(10);
    }
    QTest::mouseRelease(shown, Qt::LeftButton, {}, to);
    EXPECT_TRUE(waitUntil([&] {
        return projectIdsOf(sidebar, "home") == QStringList{"kitchen", "attic", "garden"};
    })) << projectIdsOf(sidebar, "home").join(u' ').toStdString();
    EXPECT_TRUE(waitUntil([&] {
        return storedOrder(window, "home") == QStringList{"kitchen", "attic", "garden"};
    })) << storedOrder(window, "home").join(u' ').toStdString();

    QTest::mouseMove(shown, QPoint(700, 700)); // no hover highlight in the pictures
    saveThemeShots(window, QStringLiteral("sidebar_tree"), 1280);

    // A secondary click on a project row opens its menu; "Add to favorites" makes it a favourite.
    OverlayStack &overlays = window.overlays();
    const int before = overlays.topId();
    window.click(window.shownItem(QStringLiteral("projectRow_kitchen")), Qt::RightButton);
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != before; })) << "the menu shows";
    QTest::qWait(200);
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    shown->grabWindow().save(dir + QStringLiteral("/sidebar_project_menu.png"));
    overlays.closeWithValue(overlays.topId(), QStringLiteral("toggle_favorite"));
    EXPECT_TRUE(waitUntil([&] {
        const auto rows = window.service.entities().all(QStringLiteral("favorites"), window.adaId);
        return std::ranges::any_of(rows, [](const Json &row) {
            return row.value("entity_id", std::string()) == "kitchen" &&
                   row.value("entity_type", std::string()) == "project";
        });
    }));
    EXPECT_TRUE(waitUntil([&] {
        return std::ranges::any_of(sidebar.favoriteRows(), [](const QVariant &row) {
            return row.toMap().value(QStringLiteral("entityId")) == QStringLiteral("kitchen");
        });
    }));
}

// How many of the named rows are made.
int madeRows(StandInWindow &window, const QStringList &names)
{
    return int(
        std::ranges::count_if(names, [&](const QString &name) { return window.shownItem(name) != nullptr; }));
}

// From `first`, presses Tab until `last` has the keys: whether every one of `rows` had them on the
// way, each shown inside `scroller` as it took them.
void tabThroughEveryRow(StandInWindow &window, const QString &first, const QStringList &rows,
                        const QString &last, const QString &scroller)
{
    QQuickItem *list = window.shownItem(scroller);
    ASSERT_TRUE(list);
    const QRectF view = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    window.shownItem(first)->forceActiveFocus(Qt::TabFocusReason);
    QSet<QString> reached{first};
    for (int step = 0; step < 12 * rows.size() && !reached.contains(last); ++step) {
        window.press(Qt::Key_Tab);
        QTest::qWait(20);
        QQuickItem *now = window.context->window()->activeFocusItem();
        ASSERT_TRUE(now);
        const QString name = now->objectName();
        if (!rows.contains(name) && name != last)
            continue;
        EXPECT_TRUE(view.contains(now->mapRectToScene(QRectF(0, 0, now->width(), now->height()))))
            << name.toStdString() << " took the keys out of view";
        reached.insert(name);
    }
    EXPECT_TRUE(reached.contains(last)) << last.toStdString() << " was never reached by Tab";
    for (const QString &row : rows)
        EXPECT_TRUE(reached.contains(row)) << row.toStdString() << " was never reached by Tab";
}

// However many areas there are, the sidebar and the narrow window's drawer make only those over
// their view and a little around it; Tab still goes through every area in turn, the list scrolling
// to the row that takes the keys, and on to the add-area row below the last.
TEST(SidebarTreeWindowTest, AreasAreMadeAsTheyComeIntoViewAndTabReachesEveryOne)
{
    const QmlWarnings warnings(QStringLiteral(".qml"));
    QmlWarnings::messages().clear();
    StandInWindow window;
    constexpr int kAreas = 24;
    QStringList sidebarRows;
    QStringList drawerRows;
    auto &entities = window.service.entities();
    for (int a = 0; a < kAreas; ++a) {
        const std::string area = "area-" + std::to_string(a);
        sidebarRows << QStringLiteral("areaRow_") + QString::fromStdString(area);
        drawerRows << QStringLiteral("drawerAreaRow_") + QString::fromStdString(area);
        entities.create(QStringLiteral("areas"), window.adaId,
                        {{"id", area}, {"name", "Area " + std::to_string(a)}, {"sort_order", a}});
        for (int p = 0; p < 4; ++p)
            entities.create(QStringLiteral("projects"), window.adaId,
                            {{"id", area + "-project-" + std::to_string(p)},
                             {"name", "Project " + std::to_string(p)},
                             {"area_id", area},
                             {"sort_order", p}});
    }
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    SidebarModel &sidebar = sidebarOf(window);
    ASSERT_TRUE(waitUntil([&] { return sidebar.areaNodes().size() == kAreas; }));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(sidebarRows.first()) != nullptr; }));
    QTest::qWait(300);
    EXPECT_LT(madeRows(window, sidebarRows), kAreas / 2) << "areas far below the view are made too";
    tabThroughEveryRow(window, sidebarRows.first(), sidebarRows, QStringLiteral("addAreaButton"),
                       QStringLiteral("sidebarList"));
    saveThemeShots(window, QStringLiteral("sidebar_many_areas"), 1280);

    window.context->window()->resize(480, 800);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("headerMenuButton")) != nullptr; }));
    QTest::qWait(300);
    window.shownItem(QStringLiteral("headerMenuButton"))->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(drawerRows.first()) != nullptr; }));
    QTest::qWait(300);
    EXPECT_LT(madeRows(window, drawerRows), kAreas / 2) << "the drawer makes areas far below its view";
    tabThroughEveryRow(window, drawerRows.first(), drawerRows, QStringLiteral("drawerNewArea"),
                       QStringLiteral("drawerContent"));
    saveThemeShots(window, QStringLiteral("drawer_many_areas"), 480);
    EXPECT_TRUE(QmlWarnings::messages().isEmpty()) << QmlWarnings::messages().join(u'\n').toStdString();
}

} // namespace
} // namespace quellory
