// The sidebar's area and project tree: ring levels, spoken labels, counts and folding in the model,
// and the rows on screen: hover, fold, typed drag slots and the rows' actions.

#include "app/shell/panel_layout_state.h"
#include "app/shell/qml/sidebar_model.h"
#include "app/shell/shell_frame_model.h"
#include "app/shell/shell_preferences.h"
#include "app/shell/sidebar_layout.h"
#include "platform/async/scheduler.h"
#include "tests/app/shell/qml/sidebar_qml_harness.h"
#include "tests/support/qml_items.h"
#include "ui/theme/theme.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

// Pulls the statically linked QML modules into the program, so that the imports in the QML text
// resolve. The macros declare functions of the global namespace and therefore have to stand
// outside quellory.
Q_IMPORT_QML_PLUGIN(Quellory_App_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Quellory_Ui_WidgetsPlugin)

namespace quellory {
namespace {

// While something is left to do the ring stops at two thirds: 8 of 10 would be 0.8 but gives 2/3,
// while 6 of 10 is below that and stays 0.6. Only 10 of 10 fills it. A total of zero gives an
// empty ring, not a division by zero.
TEST(SidebarTreePieces, RingLevelFollowsCompletedButLooksFullOnlyWhenEverythingIsDone)
{
    struct Case {
        int completed;
        int total;
        double fill;
    };
    const Case cases[] = {
        {9, 10, 2.0 / 3.0}, {8, 10, 2.0 / 3.0}, {10, 10, 1.0}, {0, 0, 0.0},
        {3, 10, 0.3},       {6, 10, 0.6},       {0, 5, 0.0},   {1, 1, 1.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.completed) + "/" + std::to_string(c.total));
        EXPECT_DOUBLE_EQ(projectRingFraction(c.completed, c.total), c.fill);
    }
}

TEST(SidebarTreePieces, SpokenLabelsNameSelectionAndCounts)
{
    // The parts come in a fixed order, name, kind, selection, count, and a part that does not
    // apply is left out together with its comma.
    EXPECT_EQ(areaRowLabel("Work", true, 2), "Work, Area, Selected, 2 projects");
    EXPECT_EQ(areaRowLabel("Home", false, 1), "Home, Area, 1 projects");
    EXPECT_EQ(areaRowLabel("Empty", false, 0), "Empty, Area");
    EXPECT_EQ(projectRowLabel("Garden", true, 3), "Garden, Selected, 3 tasks");
    EXPECT_EQ(projectRowLabel("Garden", false, 1), "Garden, 1 task");
    // Zero is not spoken: without open tasks the label is the bare name.
    EXPECT_EQ(projectRowLabel("Garden", false, 0), "Garden");
}

// The smallest tree with every shape needed: an area with two projects, one of which has two
// sub-projects, and an area with none. The model tests and the screen tests both build on it.
SidebarAreaTree gardenTree()
{
    SidebarAreaTree tree;
    tree.state = SidebarAreaTree::State::ready;
    tree.areas = {
        {.id = "home",
         .name = "Home",
         .color = "#8064A2",
         .projects = {{.id = "garden",
                       .name = "Garden",
                       .color = "#6A9F58",
                       .subprojects = {{.id = "beds", .name = "Raised beds"}, {.id = "pond", .name = "Pond"}}},
                      {.id = "kitchen", .name = "Kitchen"}}},
        {.id = "work", .name = "Work"}};
    return tree;
}

// Searches one level only, so nested projects are reached by calling it again on a node's own
// list. An unknown id gives an empty map, whose values read as empty or zero and fail the caller's
// expectations without a crash.
QVariantMap nodeOf(const QVariantList &nodes, const QString &id)
{
    for (const QVariant &node : nodes) {
        if (node.toMap().value("id") == id)
            return node.toMap();
    }
    return {};
}

TEST(SidebarTreeModel, AreaCountSumsItsOwnTasksAndEveryProjectAlsoWhileFolded)
{
    SidebarModel model;
    model.setAreaTree(gardenTree());
    // "elsewhere" is not in the tree, so its 9 tasks must not end up in any area's sum.
    model.setProjectCounts({.open = {{"garden", 3}, {"beds", 2}, {"kitchen", 1}, {"elsewhere", 9}},
                            .fallbackProgress = {{"garden", {9, 10}}},
                            .areaOwn = {{"home", 4}}});
    model.setLocation("/projects/garden");
    for (const bool folded : {false, true}) {
        SCOPED_TRACE(folded ? "folded" : "expanded");
        // Areas and projects are folded through the same set of ids.
        model.setCollapsedNodes(folded ? std::set<QString>{"home", "garden"} : std::set<QString>{});
        const QVariantMap home = nodeOf(model.areaNodes(), "home");
        // The area's own 4 tasks, "garden" 3, its sub-project "beds" 2 and "kitchen" 1 make 10,
        // whether folded or not.
        EXPECT_EQ(model.areaTaskCount("home"), 4 + 3 + 2 + 1);
        EXPECT_EQ(home.value("expanded").toBool(), !folded);
        // Counts the area's direct projects, "garden" and "kitchen"; the two sub-projects are not
        // included. Both spoken forms are ready in the node, and the row picks one by its
        // selection.
        EXPECT_EQ(home.value("label").toString(), "Home, Area, 2 projects");
        EXPECT_EQ(home.value("selectedLabel").toString(), "Home, Area, Selected, 2 projects");
        const QVariantMap garden = nodeOf(home.value("projects").toList(), "garden");
        EXPECT_EQ(garden.value("expanded").toBool(), !folded);
        const QVariantMap badge = model.projectBadge("garden");
        // A project's badge covers its own tasks only. The 2 of "beds" go into the area's sum but
        // not into its parent's count.
        EXPECT_EQ(badge.value("count").toInt(), 3);
        EXPECT_EQ(badge.value("label").toString(), "Garden, 3 tasks");
        EXPECT_EQ(badge.value("selectedLabel").toString(), "Garden, Selected, 3 tasks");
        // 9 of 10 done is capped at two thirds, as in the ring test above.
        EXPECT_DOUBLE_EQ(badge.value("fill").toDouble(), 2.0 / 3.0);
        EXPECT_EQ(model.projectBadge("beds").value("label").toString(), "Raised beds, 2 tasks")
            << "a sub-project";
        EXPECT_EQ(garden.value("subprojects").toList().size(), 2) << "folding hides rows, not data";
    }
    // The tree is the same wherever the window is: its rows take the selection from the location.
    const QVariantList nodes = model.areaNodes();
    model.setLocation("/areas/work");
    EXPECT_EQ(model.areaNodes(), nodes);
    EXPECT_EQ(model.areaTaskCount("work"), 0);
}

TEST(SidebarTreeModel, NewCountsReachTheRowsWithoutMakingTheTreeAgain)
{
    SidebarModel model;
    model.setAreaTree(gardenTree());
    model.setProjectCounts({.open = {{"garden", 3}}});
    // The spies start after the first tree and counts are set, so they record only what the later
    // calls announce.
    QSignalSpy tree(&model, &SidebarModel::areaTreeChanged);
    QSignalSpy drawer(&model, &SidebarModel::drawerAreasChanged);
    QSignalSpy sections(&model, &SidebarModel::sectionsChanged);
    QSignalSpy counts(&model, &SidebarModel::countsChanged);
    const int revision = model.countsRevision();

    model.setProjectCounts({.open = {{"garden", 4}, {"kitchen", 1}}, .areaOwn = {{"work", 2}}});
    // The three signals that would rebuild rows are summed, so zero means that none of them was
    // sent.
    EXPECT_EQ(tree.count() + drawer.count() + sections.count(), 0) << "the rows stay made";
    // Several numbers changed, but one call gives one signal.
    EXPECT_EQ(counts.count(), 1);
    // Only a different revision is asked for, not a particular value.
    EXPECT_NE(model.countsRevision(), revision);
    EXPECT_EQ(model.projectBadge("garden").value("count").toInt(), 4);
    // The new counts replace the old ones: "garden" 4 plus "kitchen" 1, with no tasks of the
    // area's own this time.
    EXPECT_EQ(model.areaTaskCount("home"), 5);
    EXPECT_EQ(model.areaTaskCount("work"), 2);

    // A change of the tree itself is announced.
    SidebarAreaTree renamed = gardenTree();
    renamed.areas[1].name = "Office";
    model.setAreaTree(renamed);
    EXPECT_EQ(tree.count(), 1);
    EXPECT_EQ(nodeOf(model.areaNodes(), "work").value("name").toString(), "Office");
}

TEST(SidebarTreeModel, ToggleStoresTheOppositeFoldAndOnlyAMovingDropPlaysFeedback)
{
    SidebarModel model;
    model.setAreaTree(gardenTree());
    // One node starts folded and the other open, so the two toggles below have to ask for opposite
    // states.
    model.setCollapsedNodes({"garden"});
    std::vector<std::pair<QString, bool>> stored;
    std::vector<std::tuple<QString, QString, QString, int>> drops;
    int haptics = 0;
    model.setSidebarSeams({.hapticFeedback = [&] { ++haptics; },
                           .setNodeCollapsed = [&](const QString &id, bool collapsed) { stored.emplace_back(id, collapsed); },
                           .dropProject =
                               [&](const QString &area, const QString &parent, const QString &project, int slot) {
                                   drops.emplace_back(area, parent, project, slot);
                                   // The seam's answer tells the model whether the drop moved
                                   // anything. Slot 1 stands for a drop that did not, and must
                                   // stay without feedback.
                                   return slot != 1;
                               }});
    model.toggleNode("home");
    model.toggleNode("garden");
    EXPECT_EQ(stored, (std::vector<std::pair<QString, bool>>{{"home", true}, {"garden", false}}));
    model.dropProject("home", "", "garden", 1);
    EXPECT_EQ(haptics, 0);
    model.dropProject("home", "garden", "beds", 2);
    EXPECT_EQ(haptics, 1);
    // Both drops reached the seam, including the one without feedback: the model passes the drop
    // on and only the answer decides about the haptics.
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops.back(), std::make_tuple(QString("home"), QString("garden"), QString("beds"), 2));
}

// ---- On screen.


QPoint centreOf(QQuickItem *item)
{
    // Maps to scene coordinates, which are the window's own and so fit QTest's mouse events.
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Shows the wide sidebar alone over gardenTree(). Its seams play the part of the shell: each
// request is recorded, and a fold is also handed back to the model, so that the rows really
// change.
class SidebarTreeQmlTest : public ::testing::Test {
public:
    SidebarTreeQmlTest()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        theme.setWindowWidth(1280);
        model.setLocation("/projects/garden");
        model.setAreaTree(gardenTree());
        model.setProjectCounts({.open = {{"garden", 3}, {"kitchen", 1}}, .areaOwn = {{"home", 2}}});
        SidebarSeams seams;
        seams.setNodeCollapsed = [this](const QString &id, bool collapsed) {
            stored.emplace_back(id, collapsed);
            // Builds the new set from a copy and gives it to the model, closing the circle from
            // chevron to seam to model to rows.
            std::set<QString> nodes = collapsedNodes;
            if (collapsed)
                nodes.insert(id);
            else
                nodes.erase(id);
            collapsedNodes = nodes;
            model.setCollapsedNodes(nodes);
        };
        // Records the drop and reports it as a move, but leaves the tree as it is. Later drags in
        // the same test therefore find the rows where they were.
        seams.dropProject = [this](const QString &area, const QString &parent, const QString &project, int slot) {
            drops.emplace_back(area, parent, project, slot);
            return true;
        };
        // The prefix tells the two kinds of add button apart in one list, which also keeps the
        // order of the clicks.
        seams.addProjectToArea = [this](const QString &area) { added.append("area:" + area); };
        seams.addSubproject = [this](const QString &project) { added.append("project:" + project); };
        seams.openProjectMenu = [this](const QString &project, const QRectF &) { menus.append(project); };
        model.setSidebarSeams(std::move(seams));
    }

    bool load()
    {
        QQmlComponent component(&engine);
        component.setData(kWideSidebarQml, QUrl(QStringLiteral("qrc:/sidebar_tree_test.qml")));
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("frameModel"), QVariant::fromValue(&frame)},
             {QStringLiteral("sidebarModel"), QVariant::fromValue(&model)},
             {QStringLiteral("shellTheme"), QVariant::fromValue(&theme)},
             {QStringLiteral("width"), 400},
             {QStringLiteral("height"), 1300}})));
        if (!window) {
            ADD_FAILURE() << component.errorString().toStdString();
            return false;
        }
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }

    // Needs a loaded window; null when no shown item has that name.
    QQuickItem *shown(const QString &name)
    {
        return testing::findShownItem(window->findChild<QQuickItem *>(QStringLiteral("wideSidebar")), name);
    }

    // Presses the row's grip, moves in small steps to the target and lets go.
    void drag(QQuickItem *row, QQuickItem *handleOf, QQuickItem *target)
    {
        // The pointer enters the row before the grip is pressed, as it would by hand.
        QTest::mouseMove(window.get(), centreOf(row));
        QPoint at = centreOf(handleOf);
        QTest::mousePress(window.get(), Qt::LeftButton, {}, at);
        const QPoint to = centreOf(target);
        for (int step = 1; step <= 10; ++step) {
            // Multiplies before dividing, so the last step lands exactly on the target: from y 100
            // to 200 the steps are 110, 120 and so on up to 200.
            QTest::mouseMove(window.get(), at + (to - at) * step / 10);
            // Lets the event loop run between the moves, so the drag advances step by step and the
            // drop areas see the pointer arrive.
            QTest::qWait(10);
        }
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, to);
    }

    VirtualScheduler scheduler;
    std::shared_ptr<InMemoryShellPreferences> preferences = std::make_shared<InMemoryShellPreferences>();
    PanelLayoutState panels{preferences, scheduler, 0, false};
    ShellFrameModel frame{&panels};
    SidebarModel model;
    Theme theme;
    QQmlEngine engine;
    // Comes after the engine, theme and models and is destroyed before them, as its items use
    // them.
    std::unique_ptr<QQuickWindow> window;
    // The folds as they stand now, while "stored" keeps every request in order.
    std::set<QString> collapsedNodes;
    std::vector<std::pair<QString, bool>> stored;
    std::vector<std::tuple<QString, QString, QString, int>> drops;
    QStringList added;
    QStringList menus;
};

TEST_F(SidebarTreeQmlTest, RowsSpeakTheirStateAndHoverSwapsTheCountForTheAddButton)
{
    ASSERT_TRUE(load());
    auto *garden = shown("projectRow_garden");
    ASSERT_TRUE(garden);
    // Fetched once and used through the whole test, which works only because the row is never
    // replaced.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(garden);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Garden, Selected, 3 tasks");
    EXPECT_TRUE(accessible->state().selected);

    // Moving to another page moves the selection between the same rows (a tree of hundreds of
    // projects is not made again on each move); a page below the project's selects no row.
    const struct {
        const char *location;
        const char *gardenName;
        bool homeSelected;
    } moves[] = {{"/areas/home", "Garden, 3 tasks", true},
                 {"/projects/garden/board", "Garden, 3 tasks", false},
                 {"/projects/garden", "Garden, Selected, 3 tasks", false}};
    for (const auto &move : moves) {
        SCOPED_TRACE(move.location);
        model.setLocation(QString::fromLatin1(move.location));
        EXPECT_EQ(shown("projectRow_garden"), garden);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromLatin1(move.gardenName));
        // The QStringLiteral makes this a comparison of text; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(accessible->state().selected,
                  move.gardenName == QStringLiteral("Garden, Selected, 3 tasks"));
        QAccessibleInterface *area = QAccessible::queryAccessibleInterface(shown("areaRow_home"));
        EXPECT_EQ(area->state().selected, move.homeSelected);
        EXPECT_EQ(area->text(QAccessible::Name),
                  move.homeSelected ? "Home, Area, Selected, 2 projects" : "Home, Area, 2 projects");
    }

    // New counts reach the same rows: their count, their ring and what a reader hears of them.
    model.setProjectCounts({.open = {{"garden", 7}, {"kitchen", 1}}, .areaOwn = {{"home", 2}}});
    // The same pointer as before the new counts, so the row was updated in place.
    EXPECT_EQ(shown("projectRow_garden"), garden);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Garden, Selected, 7 tasks");
    // "garden" 7, "kitchen" 1 and the area's own 2 make 10.
    EXPECT_EQ(shown("areaCount_home")->property("text").toString(), "10");

    EXPECT_TRUE(shown("areaToggle_home"));
    EXPECT_FALSE(shown("areaToggle_work")) << "an area without projects has no chevron";
    EXPECT_TRUE(shown("projectToggle_garden"));
    EXPECT_FALSE(shown("projectToggle_kitchen"));

    auto *home = shown("areaRow_home");
    ASSERT_TRUE(home);
    EXPECT_TRUE(shown("areaCount_home"));
    QTest::mouseMove(window.get(), centreOf(home));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown("areaCount_home"); }, 1000)) << "hover hides the count";
    auto *add = shown("addProject_home");
    ASSERT_TRUE(add);
    QTest::qWait(200);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(add));
    EXPECT_EQ(added, QStringList{"area:home"});

    QTest::mouseMove(window.get(), centreOf(garden));
    auto *addSub = shown("addSubproject_garden");
    // Each try looks the button up again and keeps the result, so addSub points at the shown
    // button once the wait succeeds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (addSub = shown("addSubproject_garden")) != nullptr; }, 1000));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(addSub));
    EXPECT_EQ(added, (QStringList{"area:home", "project:garden"}));

    // The right button asks for the menu of the row under the pointer, here a sub-project and not
    // its parent.
    QTest::mouseClick(window.get(), Qt::RightButton, {}, centreOf(shown("projectRow_beds")));
    EXPECT_EQ(menus, QStringList{"beds"});
}

TEST_F(SidebarTreeQmlTest, FoldingHidesChildrenAndTheirSlotsButKeepsTheRowAndCount)
{
    ASSERT_TRUE(load());
    ASSERT_TRUE(shown("projectRow_beds"));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(shown("projectToggle_garden")));
    EXPECT_EQ(stored, (std::vector<std::pair<QString, bool>>{{"garden", true}}));
    // Waits, because the rows may take a moment to go after the fold has been stored.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown("projectRow_beds"); }, 1000));
    // A slot that stayed behind would still take drops between rows nobody can see.
    EXPECT_FALSE(shown("subprojectSlot_garden_0"));

    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(shown("areaToggle_home")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown("projectRow_garden"); }, 1000));
    EXPECT_FALSE(shown("projectSlot_home_0"));
    EXPECT_TRUE(shown("areaRow_home"));
    // Hovering hides the count, and the pointer is still on the area's row after the click. The
    // far corner of the 400 by 1300 window brings the count back.
    QTest::mouseMove(window.get(), QPoint(395, 1290));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("areaCount_home") != nullptr; }, 1000));
    // "garden" 3, "kitchen" 1 and the area's own 2, although none of the projects is on screen.
    EXPECT_EQ(shown("areaCount_home")->property("text").toString(), "6");

    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(shown("areaToggle_home")));
    EXPECT_EQ(stored.back(), std::pair(QString("home"), false));
    // "garden" has its row again but stays folded itself, as only "home" was taken out of the set.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown("projectRow_garden") != nullptr; }, 1000));
}

TEST_F(SidebarTreeQmlTest, SlotsTakeOnlyTheirOwnKindOfRow)
{
    ASSERT_TRUE(load());
    // A project onto the slot below the last project of its area.
    auto *kitchenSlot = shown("projectSlot_home_2");
    ASSERT_TRUE(kitchenSlot);
    drag(shown("projectRow_garden"), shown("projectHandle_garden"), kitchenSlot);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !drops.empty(); }, 1000));
    // The area has two projects, so slot 2 is the gap below the last. The empty parent says that
    // the project lies directly in the area.
    EXPECT_EQ(drops.front(), std::make_tuple(QString("home"), QString(), QString("garden"), 2));

    // A sub-project dropped on a project slot, and a project on a sub-project slot, are refused.
    drops.clear();
    drag(shown("projectRow_pond"), shown("projectHandle_pond"), shown("projectSlot_home_0"));
    drag(shown("projectRow_kitchen"), shown("projectHandle_kitchen"), shown("subprojectSlot_garden_0"));
    // Gives a late drop time to arrive; without it the empty list would prove little.
    QTest::qWait(100);
    EXPECT_TRUE(drops.empty());

    // The same row that was just refused now lands on a slot of its own kind, which shows that the
    // refusal came from the slot and not from a drag that never started.
    drag(shown("projectRow_pond"), shown("projectHandle_pond"), shown("subprojectSlot_garden_0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !drops.empty(); }, 1000));
    EXPECT_EQ(drops.front(), std::make_tuple(QString("home"), QString("garden"), QString("pond"), 0));

    // An area's grip carries it to the area slots only.
    drops.clear();
    drag(shown("areaRow_work"), shown("areaHandle_work"), shown("projectSlot_home_0"));
    QTest::qWait(100);
    EXPECT_TRUE(drops.empty());
    // Makes sure that "work" is not first already, as the wait below would then pass without any
    // drop.
    ASSERT_EQ(model.areaTree().areas.front().id, "home");
    drag(shown("areaRow_work"), shown("areaHandle_work"), shown("areaDropSlot_0"));
    // Areas are reordered in the model's own tree, so the result is read there and not from the
    // recorded project drops.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.areaTree().areas.front().id == "work"; }, 1000));
}

} // namespace
} // namespace quellory
