/*
 * Checks SidebarModel twice over: first alone, by reading the rows it builds as variant maps, then
 * through a window that shows the wide sidebar and the compact drawer side by side. Tests push
 * state in through the model's setters and observe what comes out through seams, callbacks that
 * record their arguments. The screen tests set the model, call load() and then look items up by
 * object name among the shown ones. Each load() replaces the window but keeps the model, so a loop
 * can change one setting per round, and items must be looked up again after it.
 */
#include "app/shell/panel_layout_state.h"
#include "tests/app/shell/qml/sidebar_qml_harness.h"
#include "app/shell/qml/sidebar_model.h"
#include "ui/theme/material_icons.h"
#include "app/shell/shell_frame_model.h"
#include "app/shell/shell_preferences.h"
#include "app/shell/sidebar_layout.h"
#include "core/api/api_error.h"

#include "platform/async/scheduler.h"
#include "ui/theme/theme.h"

#include <QAccessible>
#include <QDir>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <QSet>

#include <gtest/gtest.h>

#include <memory>

namespace quellory {
namespace {

// ---- The model's sections, without QML.

SidebarAreaTree threeAreas()
{
    SidebarAreaTree tree;
    tree.state = SidebarAreaTree::State::ready;
    // Id and name are the same letter, so an expected order can be written as a plain list of ids.
    for (const char *id : {"a", "b", "c"})
        tree.areas.push_back({.id = QString::fromLatin1(id), .name = QString::fromLatin1(id)});
    return tree;
}

// Reads the order from the model's current tree, so it can also be called from inside a seam to
// see what the model shows at that moment.
QStringList areaIdsOf(const SidebarModel &model)
{
    QStringList ids;
    for (const auto &area : model.areaTree().areas)
        ids.append(area.id);
    return ids;
}

// Slots are the gaps between rows, counted in the order before the drag: 0 is above the first of
// three areas and 3 is below the last. An area at index i therefore stays put on slots i and i +
// 1. Dragging "a" from index 0 to slot 3 leaves b and c in front of it, giving b, c, a.
TEST(SidebarModelSections, DroppingAnAreaShowsTheNewOrderThenSendsIt)
{
    struct Case {
        const char *dragged;
        int slot;
        QStringList expected; // empty: nothing changes, nothing is sent
    };
    const Case cases[] = {
        {"a", 0, {}}, // its own slot
        {"a", 1, {}}, // the slot just below it
        {"b", 2, {}},
        {"a", 3, {"b", "c", "a"}}, // the first onto the last slot becomes third
        {"c", 0, {"c", "a", "b"}},
        {"c", 1, {"a", "c", "b"}},
        {"gone", 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.dragged) + " -> " + std::to_string(c.slot));
        // A new model for each case, so a reorder in one case does not become the starting order
        // of the next.
        SidebarModel model;
        model.setAreaTree(threeAreas());
        std::vector<QStringList> sent;
        int haptics = 0;
        QStringList shownWhenSent;
        model.setSidebarSeams({.reorderAreas =
                                   [&](const QStringList &ids) {
                                       sent.push_back(ids);
                                       // Copies the order during the call itself. Reading it after
                                       // dropArea() returned could not tell whether the tree
                                       // changed before or after the sending.
                                       shownWhenSent = areaIdsOf(model);
                                   },
                               .hapticFeedback = [&] { ++haptics; }});
        model.dropArea(QString::fromLatin1(c.dragged), c.slot);
        // The empty list marks a drop that must do nothing: the order stands, and neither the
        // sending nor the haptic seam is called. The unknown id "gone" belongs here too.
        if (c.expected.isEmpty()) {
            EXPECT_EQ(areaIdsOf(model), (QStringList{"a", "b", "c"}));
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(haptics, 0);
            continue;
        }
        EXPECT_EQ(areaIdsOf(model), c.expected);
        // An assertion that ends the test, because front() below needs an element.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent.front(), c.expected);
        EXPECT_EQ(shownWhenSent, c.expected) << "the tree shows the order before it is sent";
        EXPECT_EQ(haptics, 1);
    }
}

TEST(SidebarModelSections, FavoriteMarksAndActiveRows)
{
    struct Case {
        const char *title;
        std::optional<QString> icon;
        std::optional<QString> color;
        const char *location;
        bool drawer;
        const char *label;
        bool emojiMark; // the mark is the title's leading emoji
        bool active;
        const char *markColor;
    };
    // The first case takes the emoji off the title: "🚀 Launch" gets the mark 🚀 and the label
    // "Launch", and being active its mark colour is #E2725B, not its own #336699. A title that is
    // only an emoji keeps it as the label and gets another mark. An icon of its own wins over the
    // emoji and leaves the title whole. A colour that cannot be read gives an empty mark colour.
    const Case cases[] = {
        {"🚀 Launch", std::nullopt, QStringLiteral("#336699"), "/projects/p1", false, "Launch", true, true,
         "#E2725B"},
        {"🚀", std::nullopt, QStringLiteral("#336699"), "/inbox", false, "🚀", false, false, "#336699"},
        {"🚀 Launch", QStringLiteral("59574"), std::nullopt, "/inbox", false, "🚀 Launch", false, false, ""},
        {"Plain", std::nullopt, QStringLiteral("nonsense"), "/inbox", false, "Plain", false, false, ""},
        // Below the route: active in the sidebar only.
        {"Plain", std::nullopt, std::nullopt, "/projects/p1/tasks/t1", false, "Plain", false, true,
         "#E2725B"},
        {"Plain", std::nullopt, std::nullopt, "/projects/p1/tasks/t1", true, "Plain", false, false, ""},
        {"Plain", std::nullopt, std::nullopt, "/projects/p1", true, "Plain", false, true, "#E2725B"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.title) + " at " + c.location);
        SidebarModel model;
        model.setLocation(QString::fromLatin1(c.location));
        model.setFavorites({{.type = FavoriteType::project,
                             .entityId = QStringLiteral("p1"),
                             .title = QString::fromUtf8(c.title),
                             .icon = c.icon,
                             .color = c.color,
                             .route = QStringLiteral("/projects/p1")}});
        // The two columns judge "active" differently for the same favourite and location. At
        // /projects/p1/tasks/t1 the sidebar marks /projects/p1 active and the drawer does not; at
        // /projects/p1 itself the drawer does.
        const auto rows = c.drawer ? model.drawerFavoriteRows() : model.favoriteRows();
        ASSERT_EQ(rows.size(), 1);
        const auto row = rows.front().toMap();
        EXPECT_EQ(row.value("label").toString(), QString::fromUtf8(c.label));
        // Compares two booleans, so it also fails when the emoji turns up as the mark where it
        // should not. The next check makes sure that some mark is there in those cases as well.
        EXPECT_EQ(row.value("markText").toString() == QStringLiteral("🚀"), c.emojiMark);
        EXPECT_FALSE(row.value("markText").toString().isEmpty());
        EXPECT_EQ(row.value("active").toBool(), c.active);
        EXPECT_EQ(row.value("markColor").toString(), QString::fromLatin1(c.markColor));
        EXPECT_EQ(row.value("type").toString(), QStringLiteral("project"));
    }
}

// Without an icon or emoji of its own, each kind of favourite shows its kind's own mark: two kinds
// sharing one (a fallback glyph) could not be told apart.
TEST(SidebarModelSections, FavoritesWithoutAMarkOfTheirOwnShowTheirKindsMark)
{
    const FavoriteType kinds[] = {FavoriteType::project, FavoriteType::area,   FavoriteType::person,
                                  FavoriteType::organization, FavoriteType::filter, FavoriteType::task,
                                  FavoriteType::note};
    // The favourites share one id and one plain title and set neither icon nor colour, so the kind
    // is the only thing that can make their marks differ.
    SidebarModel model;
    std::vector<SidebarFavorite> favorites;
    for (const FavoriteType kind : kinds)
        favorites.push_back({.type = kind, .entityId = QStringLiteral("x"), .title = QStringLiteral("Plain")});
    model.setFavorites(std::move(favorites));
    QSet<QString> marks;
    for (const QVariant &row : model.favoriteRows()) {
        const QVariantMap favorite = row.toMap();
        const QString mark = favorite.value("markText").toString();
        SCOPED_TRACE(favorite.value("type").toString().toStdString());
        EXPECT_FALSE(mark.isEmpty());
        // The font matters as much as the text: the mark is a glyph of the icon font and would not
        // show as that icon in another family.
        EXPECT_EQ(favorite.value("markFont").toString(), kMaterialIconsFamily);
        EXPECT_FALSE(marks.contains(mark)) << "another kind already shows this mark";
        marks.insert(mark);
    }
    // The loop only judges rows that exist. This count catches a kind that got no row at all.
    EXPECT_EQ(marks.size(), qsizetype(std::size(kinds)));
}

// One tree covers three things: a system area to be left out, a project nested in another, and a
// location below the nested project's page.
TEST(SidebarModelSections, AreasLeaveOutSystemAreasAndCarryProjectCountsAndProgress)
{
    SidebarModel model;
    SidebarAreaTree tree;
    tree.state = SidebarAreaTree::State::ready;
    tree.areas = {
        {.id = "inbox-area", .name = "Unsorted", .isSystem = true},
        {.id = "work",
         .name = "Work",
         .projects = {{.id = "p1", .name = "Launch", .subprojects = {{.id = "p2", .name = "Docs"}}}}}};
    model.setAreaTree(tree);
    model.setLocation(QStringLiteral("/projects/p2/tasks/t9"));

    // A key missing from the badge reads as 0 through toInt(), so a project without progress would
    // come back as 0 of 0.
    const auto progressOf = [&](const char *projectId) {
        const QVariantMap badge = model.projectBadge(QString::fromLatin1(projectId));
        return std::pair{badge.value("completed").toInt(), badge.value("total").toInt()};
    };
    // The per-project progress stands in until the all-projects counts arrive.
    model.setProjectCounts({.open = {{"p1", 5}}, .fallbackProgress = {{"p1", {1, 4}}}});
    EXPECT_EQ(progressOf("p1"), std::pair(1, 4));
    // Both sources are given at once with different numbers, 3 of 6 and 1 of 4, so the result
    // shows which one wins.
    model.setProjectCounts({.open = {{"p1", 5}},
                            .allProgress = std::map<QString, SidebarProjectProgress>{{"p1", {3, 6}}},
                            .fallbackProgress = {{"p1", {1, 4}}}});
    EXPECT_EQ(progressOf("p1"), std::pair(3, 6));

    const auto areas = model.areaRows();
    // Two areas went in and one comes out, since "inbox-area" is marked as a system area.
    ASSERT_EQ(areas.size(), 1);
    const auto projects = areas.front().toMap().value("projects").toList();
    // Projects come as one flat list with the nested one after its parent: "p1" first, then "p2"
    // at depth 1.
    ASSERT_EQ(projects.size(), 2);
    const auto launch = projects.at(0).toMap();
    const auto docs = projects.at(1).toMap();
    EXPECT_EQ(launch.value("name").toString(), QStringLiteral("Launch"));
    EXPECT_EQ(model.projectBadge("p1").value("openCount").toInt(), 5);
    // "p2" has no entry among the open counts. That reads as zero, and the count text stays empty
    // so that no "0" is drawn.
    EXPECT_EQ(model.projectBadge("p2").value("openCount").toInt(), 0);
    EXPECT_EQ(model.projectBadge("p2").value("countText").toString(), QString());
    EXPECT_EQ(docs.value("depth").toInt(), 1);
    EXPECT_EQ(docs.value("route").toString(), QStringLiteral("/projects/p2"));
    EXPECT_EQ(areas.front().toMap().value("route").toString(), QStringLiteral("/areas/work"));
    // The rows select themselves from the location: a move between pages leaves the entries alone.
    model.setLocation(QStringLiteral("/projects/p2"));
    // Compares the complete row lists. "p2" is now the current page and was not before, so a
    // selection flag stored in the rows would make them differ.
    EXPECT_EQ(model.areaRows(), areas);

    // A tree that is loading carries no areas here, and the rows of the previous tree must not
    // linger beside the new state.
    model.setAreaTree({.state = SidebarAreaTree::State::loading});
    EXPECT_EQ(model.areasState(), QStringLiteral("loading"));
    EXPECT_TRUE(model.areaRows().isEmpty());
}

// Items are chosen by key. Navigation and signing out leave through two separate seams, so each
// can be checked for staying quiet while the other is used.
TEST(SidebarModelSections, AccountMenuItemsNavigateOrSignOut)
{
    SidebarModel model;
    QStringList visited;
    int signOuts = 0;
    model.setTapSeams({.go = [&](const QString &route) { visited.append(route); }});
    model.setSidebarSeams({.confirmSignOut = [&] { ++signOuts; }});
    model.setAccount({.signedIn = true, .displayName = "Ada", .email = "ada@example.com"});

    // The menu is titled with the email although a display name is set as well.
    EXPECT_EQ(model.accountMenuTitle(), QStringLiteral("ada@example.com"));
    model.chooseAccountItem(QStringLiteral("profile"));
    model.chooseAccountItem(QStringLiteral("settings"));
    EXPECT_EQ(visited, (QStringList{"/profile", "/settings"}));
    EXPECT_EQ(signOuts, 0);
    model.chooseAccountItem(QStringLiteral("signout"));
    EXPECT_EQ(signOuts, 1);
    EXPECT_EQ(visited.size(), 2) << "signing out goes nowhere by itself";
}

TEST(SidebarModelSections, FooterScratchPadTooltipCarriesTheHotkeyInSymbols)
{
    SidebarModel model;
    model.setScratchPadHotkey({{HotkeyModifier::meta, HotkeyModifier::shift}, QStringLiteral("K")});
    const auto footer = model.footerRows();
    QStringList tooltips;
    for (const auto &row : footer)
        tooltips.append(row.toMap().value("tooltip").toString());
    // Comparing the whole list pins the order and number of the footer buttons too, and shows that
    // only the scratch pad's tooltip carries a hotkey.
    EXPECT_EQ(tooltips, (QStringList{"Scratch Pad (Super+Shift+K)", "Settings", "Go to…"}));
}

// ---- The screens.

const char *const screensQml = R"(
import QtQuick
import Quellory.App.Shell
import Quellory.Ui.Theme

Window {
    id: window

    required property ShellFrameModel frameModel
    required property SidebarModel sidebarModel
    required property WindowTheme shellTheme

    color: shellTheme.background

    Sidebar {
        objectName: "wideSidebar"
        height: window.height
        model: window.sidebarModel
        frame: window.frameModel
        theme: window.shellTheme
    }

    CompactDrawer {
        objectName: "drawer"
        // Both columns side by side, both usable: the drawer's box is no wider than its panel.
        x: window.width - width
        width: panelWidth
        height: window.height
        model: window.sidebarModel
        theme: window.shellTheme
    }
}
)";

// Joins the harness to a test fixture. Each test gets its own model, theme and engine, with counts
// and a signed-in account set before any window exists.
class SidebarScreensTest : public ::testing::Test, public SidebarQmlHarness {
public:
    SidebarScreensTest()
    {
        // The inbox count comes back in the spoken name "Inbox, 7 items" that a later test
        // expects.
        model.setCounts({.today = 4, .overdue = 1, .inbox = 7});
        model.setAccount({.signedIn = true, .displayName = "Ada Quill", .email = "ada@example.com"});
    }

    // Shows a new window and returns once the drawer is fully open; false when the window does not
    // load or the drawer is not open within two seconds.
    bool load()
    {
        // Tall enough that the sidebar and the drawer show every fixture row without scrolling.
        if (!showWindow(screensQml, 600, 1600))
            return false;
        auto *drawer = window->findChild<QObject *>(QStringLiteral("drawer"));
        QMetaObject::invokeMethod(drawer, "open");
        // Position 1.0 is the end of the slide. Before that the drawer's rows are still moving,
        // and a click at a computed centre could miss them.
        return QTest::qWaitFor([&] { return drawer->property("position").toDouble() == 1.0; }, 2000);
    }

    // Needs a loaded window. Null means absent or hidden alike, which is why tests can use it to
    // check that something is not shown.
    QQuickItem *sidebarItem(const QString &name)
    {
        return findShown(window->findChild<QQuickItem *>(QStringLiteral("wideSidebar")), name);
    }
    QQuickItem *drawerItem(const QString &name)
    {
        // The drawer's rows are searched from its content item, so a name used in both columns,
        // such as "sectionHeading_Favorites", is found in the column that was asked for.
        auto *content = window->findChild<QQuickItem *>(QStringLiteral("drawerContent"));
        return content ? findShown(content, name) : nullptr;
    }

    // Fills favourites, areas, counts and saved filters. It works before load() and also with a
    // window already up, where it replaces whatever tree was shown.
    void fillFixtures()
    {
        model.setFavorites(
            {{.type = FavoriteType::project,
              .entityId = "p1",
              .title = "🚀 Launch plan",
              .color = "#3F7CAC",
              .route = "/projects/p1"},
             {.type = FavoriteType::note, .entityId = "n1", .title = "Reading list", .route = "/notes/n1"}});
        SidebarAreaTree tree;
        tree.state = SidebarAreaTree::State::ready;
        tree.areas = {
            {.id = "work",
             .name = "Work",
             .color = "#C0504D",
             .projects = {{.id = "p1", .name = "Launch plan", .color = "#3F7CAC"},
                          {.id = "p3", .name = "Hiring", .color = "#6A9F58"}}},
            {.id = "home", .name = "Home", .color = "#8064A2", .projects = {{.id = "p4", .name = "Garden"}}}};
        model.setAreaTree(tree);
        model.setProjectCounts({.open = {{"p1", 12}, {"p3", 3}, {"p4", 1}},
                                .fallbackProgress = {{"p1", {4, 16}}, {"p3", {2, 3}}, {"p4", {0, 1}}}});
        model.setSavedFilters({{.id = "f1", .name = "High priority", .color = "#E2725B"},
                               {.id = "f2", .name = "Waiting on others"}});
    }

};

TEST_F(SidebarScreensTest, FavoritesHeadingOnlyWithFavoritesInBothColumns)
{
    // The round without favourites has to come first, as fillFixtures() adds them to the model
    // that both rounds share.
    for (const bool withFavorites : {false, true}) {
        SCOPED_TRACE(withFavorites);
        if (withFavorites)
            fillFixtures();
        ASSERT_TRUE(load());
        EXPECT_EQ(sidebarItem("sectionHeading_Favorites") != nullptr, withFavorites);
        EXPECT_EQ(drawerItem("sectionHeading_Favorites") != nullptr, withFavorites);
        EXPECT_TRUE(sidebarItem("sectionHeading_Views")) << "the rest is drawn either way";
    }
}

TEST_F(SidebarScreensTest, HiddenSavedFiltersAndTagsLeaveTheSidebarButNotTheDrawer)
{
    fillFixtures();
    // Both switches move together. The sidebar's items follow them, while the drawer's are
    // expected in both rounds.
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        model.setSectionVisibility(shown, shown);
        ASSERT_TRUE(load());
        EXPECT_EQ(sidebarItem("sidebarFilterRow_f1") != nullptr, shown);
        EXPECT_EQ(sidebarItem("tagsSection") != nullptr, shown);
        EXPECT_TRUE(drawerItem("savedFilterRow_f1"));
        EXPECT_TRUE(drawerItem("drawerTagsRow"));
    }
}

TEST_F(SidebarScreensTest, AssistantEntryOnlyWhileAvailable)
{
    // The first round expects no assistant entry and the second expects one. The other entries are
    // checked in both, so a menu that failed to draw cannot pass as a missing assistant.
    for (const bool available : {false, true}) {
        SCOPED_TRACE(available);
        model.setAiAvailable(available);
        ASSERT_TRUE(load());
        EXPECT_EQ(drawerItem("navRow_aiChat") != nullptr, available);
        EXPECT_TRUE(drawerItem("navRow_scratchPad"));
        EXPECT_TRUE(drawerItem("navRow_settings"));
        EXPECT_TRUE(sidebarItem("footerButton_goTo")) << "the footer does not change";
    }
}

TEST_F(SidebarScreensTest, AccountHeaderShowsTheEmailOnlyWhenItAddsSomething)
{
    const struct {
        const char *name;
        const char *email;
        const char *title;
        // False when the title is already the email, since a second line would only repeat it.
        bool emailLine;
    } cases[] = {
        {"ada@example.com", "ada@example.com", "ada@example.com", false},
        {"Ada Quill", "ada@example.com", "Ada Quill", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        model.setAccount({.signedIn = true, .displayName = c.name, .email = c.email});
        ASSERT_TRUE(load());
        // Looked up in every round, because load() has just replaced the window and its items.
        auto *title = drawerItem("accountTitle");
        ASSERT_TRUE(title);
        EXPECT_EQ(title->property("text").toString(), QString::fromUtf8(c.title));
        EXPECT_EQ(drawerItem("accountEmail") != nullptr, c.emailLine);
    }
}

TEST_F(SidebarScreensTest, AreasSectionFollowsTheTreeState)
{
    int reloads = 0;
    // Set before the window loads, so the retry button clicked further down ends in this counter.
    model.setSidebarSeams({.reloadAreas = [&] { ++reloads; }});
    model.setAreaTree(threeAreas());
    ASSERT_TRUE(load());
    // From here the tree changes under a window that stays up, so the section has to switch its
    // content by itself.
    model.setAreaTree({.state = SidebarAreaTree::State::loading});
    EXPECT_FALSE(sidebarItem("areasPlaceholder")) << "the placeholder waits before showing";
    EXPECT_TRUE(QTest::qWaitFor([&] { return sidebarItem("areasPlaceholder") != nullptr; }, 1000));

    // The shared error view, inline, with the service's words and a retry for a retryable failure.
    ApiError failure(QStringLiteral("Could not reach the server."));
    // 503 is the HTTP status for a service that is temporarily unavailable, so trying again makes
    // sense and a retry button is expected.
    failure.statusCode = 503;
    model.setAreaTree({.state = SidebarAreaTree::State::error,
                       .error = "Could not reach the server.",
                       .failure = std::make_exception_ptr(failure)});
    auto *message = sidebarItem("errorRowMessage");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->property("text").toString(), "Could not reach the server.");
    EXPECT_TRUE(drawerItem("cooldownRetryButton")) << "the drawer shows the same error";
    // The open drawer lies over the sidebar: closed, the sidebar's retry takes the click.
    auto *drawer = window->findChild<QObject *>(QStringLiteral("drawer"));
    QMetaObject::invokeMethod(drawer, "close");
    // Waits for the drawer to turn invisible, not merely for the call to close it: it covers the
    // sidebar until its slide has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !drawer->property("visible").toBool(); }, 2000));
    auto *retry = sidebarItem("cooldownRetryButton");
    ASSERT_TRUE(retry);
    const QPointF centre = retry->mapToScene(QPointF(retry->width() / 2, retry->height() / 2));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    // Checked straight after the click without a wait, so the reload has to be asked for while the
    // click is being handled.
    EXPECT_EQ(reloads, 1);

    // Recovery in the same window: a ready tree replaces the failed one and the area and project
    // rows take the place of the error.
    fillFixtures();
    EXPECT_TRUE(sidebarItem("areaRow_work"));
    EXPECT_TRUE(sidebarItem("projectRow_p3"));
    QMetaObject::invokeMethod(drawer, "open");
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawer->property("position").toDouble() == 1.0; }, 2000));
    EXPECT_TRUE(drawerItem("drawerAreaRow_home"));
    EXPECT_FALSE(sidebarItem("areasError"));
}

// A move between pages moves the drawer's selection between the same rows (hundreds of areas and
// projects are not made again on each move); a row is selected at its own page, not below it.
TEST_F(SidebarScreensTest, TheDrawersAreaAndProjectRowsFollowTheLocationInPlace)
{
    fillFixtures();
    ASSERT_TRUE(load());
    // A QPointer turns null when its item is destroyed. A row that was made again is thus noticed
    // even if the new one landed at the old address.
    QPointer<QQuickItem> home = drawerItem("drawerAreaRow_home");
    QPointer<QQuickItem> garden = drawerItem("drawerProjectRow_p4");
    ASSERT_TRUE(home && garden);
    const struct {
        const char *location;
        bool homeSelected;
        // At /projects/p4/board neither row is selected: the page lies below the project's, and
        // the area is not selected in its place.
        bool gardenSelected;
    } moves[] = {{"/projects/p4", false, true},
                 {"/projects/p4/board", false, false},
                 {"/areas/home", true, false},
                 {"/tasks/today", false, false}};
    for (const auto &move : moves) {
        SCOPED_TRACE(move.location);
        model.setLocation(QString::fromLatin1(move.location));
        EXPECT_EQ(drawerItem("drawerAreaRow_home"), home.data());
        EXPECT_EQ(drawerItem("drawerProjectRow_p4"), garden.data());
        ASSERT_TRUE(home && garden);
        // Selection is read through the accessibility interface, so what a screen reader is told
        // is tested along with the row.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(home)->state().selected, move.homeSelected);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(garden)->state().selected, move.gardenSelected);
        EXPECT_FALSE(
            QAccessible::queryAccessibleInterface(drawerItem("drawerProjectRow_p1"))->state().selected);
    }
}

// Moving between pages keeps the wide sidebar's destination rows and footer buttons: only their
// selection and spoken names follow the location. The drawer's rows are selected as they are.
TEST_F(SidebarScreensTest, DestinationRowsFollowTheLocationInPlace)
{
    fillFixtures();
    ASSERT_TRUE(load());
    // The order matters: the checks below address the rows by index, 0 for inbox, 1 for today, 2
    // for settings and 3 for the scratch pad.
    const QString names[] = {QStringLiteral("navRow_inbox"), QStringLiteral("navRow_today"),
                             QStringLiteral("footerButton_settings"),
                             QStringLiteral("footerButton_scratchPad")};
    std::vector<QPointer<QQuickItem>> rows;
    for (const QString &name : names)
        rows.emplace_back(sidebarItem(name));
    // The rows are dereferenced from here on, so a missing one has to end the test now.
    ASSERT_TRUE(std::ranges::all_of(rows, [](const auto &row) { return bool(row); }));
    // Keys on a row stay there as the window moves.
    rows[1]->forceActiveFocus(Qt::TabFocusReason);
    const auto selected = [](QQuickItem *item) {
        return QAccessible::queryAccessibleInterface(item)->state().selected;
    };
    const auto spoken = [](QQuickItem *item) {
        return QAccessible::queryAccessibleInterface(item)->text(QAccessible::Name);
    };
    const struct {
        // /settings/account lies below the settings page and still selects its footer button,
        // unlike the area and project rows, which need their exact page.
        const char *location;
        bool inbox, today, settings;
    } moves[] = {{"/tasks/inbox", true, false, false},
                 {"/tasks/today", false, true, false},
                 {"/settings/account", false, false, true},
                 {"/scratch", false, false, false}};
    for (const auto &move : moves) {
        SCOPED_TRACE(move.location);
        model.setLocation(QString::fromLatin1(move.location));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ASSERT_TRUE(rows[i]);
            // Same name, same object: the row was kept and not replaced by an equal one.
            EXPECT_EQ(sidebarItem(names[i]), rows[i].data()) << names[i].toStdString();
        }
        EXPECT_EQ(selected(rows[0]), move.inbox);
        EXPECT_EQ(selected(rows[1]), move.today);
        EXPECT_EQ(selected(drawerItem(QStringLiteral("navRow_today"))), move.today);
        // The footer buttons are read through their own "selected" property, the navigation rows
        // through accessibility.
        EXPECT_EQ(rows[2]->property("selected").toBool(), move.settings);
        // Not selected at any of these locations, /scratch included.
        EXPECT_FALSE(rows[3]->property("selected").toBool());
        // The focus was put on the today row before the moves and has to stay there also while
        // another row is selected.
        EXPECT_TRUE(rows[1]->hasActiveFocus());
        // "Selected" goes between the name and the count, and only while the row is selected.
        EXPECT_EQ(spoken(rows[0]),
                  move.inbox ? QStringLiteral("Inbox, Selected, 7 items") : QStringLiteral("Inbox, 7 items"));
    }
}

TEST_F(SidebarScreensTest, TapsAndRemovalsOfFavoritesReachTheirSeams)
{
    QStringList visited;
    std::vector<std::pair<FavoriteType, QString>> removed;
    model.setTapSeams({.go = [&](const QString &route) { visited.append(route); }});
    model.setSidebarSeams(
        {.removeFavorite = [&](FavoriteType type, const QString &id) { removed.emplace_back(type, id); }});
    fillFixtures();
    ASSERT_TRUE(load());
    // Mouse events need window coordinates, so the centre is computed when it is needed, from
    // where the item is at that moment.
    const auto centreOf = [](QQuickItem *target) {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    };

    // The drawer first: a press outside it closes it.
    EXPECT_FALSE(drawerItem("removeFavorite_n1")) << "the drawer offers no removal";
    auto *area = drawerItem("drawerAreaRow_home");
    ASSERT_TRUE(area);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(area));
    EXPECT_EQ(visited, QStringList{"/areas/home"});
    // Its panel slides out to the left, over the sidebar here, until it has closed.
    auto *drawer = window->findChild<QObject *>(QStringLiteral("drawer"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !drawer->property("visible").toBool(); }, 2000));

    auto *row = sidebarItem("favoriteRow_n1");
    ASSERT_TRUE(row);
    EXPECT_FALSE(sidebarItem("removeFavorite_n1")) << "the remove button waits for the pointer";
    QTest::mouseMove(window.get(), centreOf(row));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sidebarItem("removeFavorite_n1") != nullptr; }, 1000))
        << "the remove button fades in under the pointer";
    // Looked up only now, since the button was not shown before the pointer was over the row.
    auto *remove = sidebarItem("removeFavorite_n1");
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(remove));
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed.front(), std::pair(FavoriteType::note, QStringLiteral("n1")));
    // The button lies on the row, so its click must not reach the row as well. The one visit is
    // the area opened from the drawer.
    EXPECT_EQ(visited.size(), 1) << "removing does not also open the favourite";

    auto *favorite = sidebarItem("favoriteRow_p1");
    ASSERT_TRUE(favorite);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(favorite));
    EXPECT_EQ(visited, (QStringList{"/areas/home", "/projects/p1"}));
}

TEST_F(SidebarScreensTest, Screenshots)
{
    // The macro has to expand to a string literal, because QStringLiteral works on literals only.
    const QString dir = QStringLiteral(QUELLORY_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(dir));
    fillFixtures();
    model.setAiAvailable(true);
    model.setScratchPadHotkey({{HotkeyModifier::meta, HotkeyModifier::shift}, QStringLiteral("S")});
    // The favourite and the project row for "p1" share this page, so the pictures show rows in
    // their selected state.
    model.setLocation(QStringLiteral("/projects/p1"));
    for (const bool dark : {false, true}) {
        theme.setDark(dark);
        ASSERT_TRUE(load());
        QTest::mouseMove(window.get(), QPoint(280, 5)); // no hover highlight in the picture
        // Runs the event loop briefly so that the pointer's move has taken effect before the
        // picture is grabbed.
        QTest::qWait(50);
        const QImage image = window->grabWindow();
        // Only the saving is checked. The pictures are not compared with anything, and each theme
        // writes to its own file.
        EXPECT_TRUE(image.save(dir + (dark ? QStringLiteral("/sidebar_and_drawer_dark.png")
                                           : QStringLiteral("/sidebar_and_drawer_light.png"))));
    }
}

} // namespace
} // namespace quellory
