// The connections map over the stand-in service: a note's menu opens the map focused on the note,
// a tap on a neighbour walks to it and the detail panel shows it, Back steps back and then leaves
// the map for its start. The Map view starts from a Recent or Most connected item, or the whole
// workspace. The detail panel sits beside the map only with a selection, keeps the selection
// centred in what it leaves visible and saves its width once a resize rests. An item's
// connections that come in pages load the next one from the panel. The minimap keeps clear of the
// map card and the detail, and the camera moves over the tiles it has drawn.

#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/note_window.h"
#include "tests/app/wiring/window_shots.h"
#include "tests/support/qml_warnings.h"
#include "tools/stand-in-service/fault_injection.h"
#include "tools/stand-in-service/stand_in_service.h"

#include "core/session/auth/auth_state_notifier.h"
#include "core/session/local_preferences.h"
#include "core/sync/connectivity/connectivity_providers.h"
#include "core/sync/connectivity/connectivity_service.h"
#include "features/map/connections_page_stack.h"
#include "features/map/public/graph_state.h"
#include "features/map/map_start_lists.h"
#include "features/map/screen/connections_graph_screen_model.h"
#include "features/map/screen/connections_page_model.h"
#include "platform/async/shared_future.h"
#include "platform/router/router.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kBody =
    R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Pack bags"}]}}]}})";

// Every item under `root` with that name, shown or not.
int itemsNamed(QQuickItem *root, const QString &name)
{
    int count = root->objectName() == name ? 1 : 0;
    for (QQuickItem *child : root->childItems())
        count += itemsNamed(child, name);
    return count;
}

// The Connections page whose map is `map`, shown or not.
QQuickItem *connectionsPageOf(QQuickItem *root, const ConnectionsGraphScreenModel *map)
{
    if (root->objectName() == u"connectionsGraphPage") {
        const auto *page = qobject_cast<ConnectionsPageModel *>(root->property("pageModel").value<QObject *>());
        if (page && page->map() == map)
            return root;
    }
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = connectionsPageOf(child, map))
            return found;
    }
    return nullptr;
}

struct MapWindow : NoteWindow {
    MapWindow()
    {
        auto &rows = service.entities();
        rows.create(QStringLiteral("notes"), adaId, {{"id", "n2"}, {"title", "Packing list"}});
        rows.create(QStringLiteral("notes"), adaId, {{"id", "n3"}, {"title", "Ferry times"}});
        rows.create(QStringLiteral("people"), adaId, {{"id", "p1"}, {"name", "Ada Byron"}});
        link("l1", "note", "n1", "note", "n2");
        link("l2", "note", "n1", "person", "p1");
        link("l3", "note", "n2", "note", "n3");
    }

    void link(const char *id, const char *sourceType, const char *sourceId, const char *targetType, const char *targetId)
    {
        service.entities().create(QStringLiteral("links"), adaId,
                                  {{"id", id},
                                   {"source_type", sourceType},
                                   {"source_id", sourceId},
                                   {"target_type", targetType},
                                   {"target_id", targetId},
                                   {"link_type", "related"},
                                   {"relation_type", nullptr},
                                   {"source_kind", "manual"},
                                   {"relationship_state", "established"},
                                   {"created_at", "2026-12-01T10:00:00Z"}});
    }

    // A possible match the service found between the trip's note and the item; its link id.
    QString possibleLink(const char *targetType, const char *targetId, const char *explanation)
    {
        const auto row = service.entities().create(QStringLiteral("links"), adaId,
                                                   {{"source_type", "note"},
                                                    {"source_id", "n1"},
                                                    {"target_type", targetType},
                                                    {"target_id", targetId},
                                                    {"link_type", "related"},
                                                    {"relation_type", "references"},
                                                    {"source_kind", "system"},
                                                    {"relationship_state", "inferred"},
                                                    {"explanation", explanation}});
        return QString::fromStdString(row.at("id").get<std::string>());
    }

    // Every GET of the path fails that way until the faults are cleared.
    void failEveryGet(FaultKind kind, const QString &path)
    {
        FaultRule rule;
        rule.kind = kind;
        rule.method = QStringLiteral("GET");
        rule.path = path;
        rule.count = 0;
        service.faults().arm(rule);
    }

    // Ninety-nine more notes after "Ferry times", each linked to the one before.
    void addNoteChain()
    {
        for (int i = 0; i < 99; ++i) {
            service.entities().create(QStringLiteral("notes"), adaId,
                                      {{"id", QStringLiteral("m%1").arg(i).toStdString()},
                                       {"title", QStringLiteral("Note %1").arg(i).toStdString()}});
            const QString from = i == 0 ? QStringLiteral("n3") : QStringLiteral("m%1").arg(i - 1);
            link(QStringLiteral("lm%1").arg(i).toUtf8().constData(), "note", from.toUtf8().constData(),
                 "note", QStringLiteral("m%1").arg(i).toUtf8().constData());
        }
    }

    // Boots and signs in with the trip's note on the service.
    bool bootWithTripPlan()
    {
        service.entities().create(QStringLiteral("notes"), adaId, {{"id", "n1"}, {"title", "Trip plan"}});
        return boot() && signIn();
    }

    bool openTripPlan()
    {
        return openNote("n1", "Trip plan", kBody, [&] { return shownItem(QStringLiteral("blockText")) != nullptr; });
    }

    // A wide window on the note's map, its detail panel open at the stored width.
    QQuickItem *openTripPlanDetail()
    {
        if (!openTripPlan())
            return nullptr;
        context->window()->resize(1280, 800);
        click(shownItem(QStringLiteral("noteViewConnections")));
        if (!waitUntil([&] { return selectedTitle() == QStringLiteral("Trip plan"); }, 20s))
            return nullptr;
        QQuickItem *panel = shownItem(QStringLiteral("resizablePanel"));
        return panel && waitUntil([&] { return panel->width() == 360; }) ? panel : nullptr;
    }

    ConnectionsGraphScreenModel *map() const
    {
        QQuickItem *canvas = shownItem(QStringLiteral("graphCanvas"));
        return canvas ? qobject_cast<ConnectionsGraphScreenModel *>(canvas->property("screen").value<QObject *>())
                      : nullptr;
    }

    // "/graph" opens on what the service found; the map is the page's other view, which starts on
    // its map start.
    bool openMapStart()
    {
        context->router()->go(QStringLiteral("/graph"));
        QQuickItem *mapView = nullptr;
        if (!waitUntil(
                [&] { return (mapView = shownItem(QStringLiteral("connectionsView_map"))) != nullptr; }, 20s))
            return false;
        click(mapView);
        return waitUntil([&] { return shownItem(QStringLiteral("mapStartPicker")) != nullptr; });
    }

    bool openWholeMap()
    {
        if (!openMapStart())
            return false;
        click(shownItem(QStringLiteral("mapStartWholeWorkspace")));
        return waitUntil([&] { return shownItem(QStringLiteral("graphCanvas")) != nullptr; });
    }

    QString selectedTitle() const
    {
        QQuickItem *title = shownItem(QStringLiteral("graphSelectedTitle"));
        return title ? title->property("text").toString() : QString();
    }

    // Waits for the layout to settle and the camera to come to rest, then taps the item on the canvas.
    bool tapOnMap(const QString &key)
    {
        ConnectionsGraphScreenModel *screen = map();
        if (!screen || !waitUntil([&] { return screen->layout().converged; }, 20s))
            return false;
        QTest::qWait(600);
        const auto position = screen->layout().positions.constFind(key);
        if (position == screen->layout().positions.cend())
            return false;
        QQuickItem *canvas = shownItem(QStringLiteral("graphCanvas"));
        const QPointF local = screen->transform().map(*position);
        const QPoint at = canvas->mapToScene(local).toPoint();
        QTest::mouseClick(context->window(), Qt::LeftButton, Qt::NoModifier, at);
        return true;
    }

    // From the page on top, the opened item's own connections: a newer connections page over it.
    bool openConnectionsOf(const std::function<void()> &openItem)
    {
        const ConnectionsGraphScreenModel *below = pageStack()->pages().isEmpty() ? nullptr : map();
        openItem();
        QQuickItem *view = nullptr;
        if (!waitUntil([&] { return (view = shownItem(QStringLiteral("noteViewConnections"))) != nullptr; }, 20s))
            return false;
        click(view);
        return waitUntil([&] { return pageStack()->pages().size() == 2 && map() && map() != below; }, 20s);
    }

    // Back from the newer connections page to the item.
    bool backToItem()
    {
        QQuickItem *header = shownItem(QStringLiteral("connectionsBackHeader"));
        if (!header)
            return false;
        click(StandInWindow::shownItem(header, QStringLiteral("backButton")));
        return waitUntil([&] {
            // The page goes in a deferred delete, which the window's own event loop runs.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return location().startsWith(QStringLiteral("/notes/")) && pageStack()->pages().size() == 1;
        });
    }

    // Back from the item to the page under it.
    bool backToConnections()
    {
        QQuickItem *back = nullptr;
        if (!waitUntil([&] { return (back = shownItem(QStringLiteral("notePageBack"))) != nullptr; }))
            return false;
        click(back);
        return waitUntil([&] { return location() == QStringLiteral("/graph"); });
    }

    std::shared_ptr<ConnectionsPageStack> pageStack() const
    {
        return context->providers().read(connectionsPageStackProvider);
    }

    bool focusIsIn(const QString &name) const
    {
        QQuickItem *region = shownItem(name);
        QQuickItem *focused = context->window()->activeFocusItem();
        return region && focused && (region == focused || region->isAncestorOf(focused));
    }

    void shoot(const QString &name)
    {
        const QString dir = QStringLiteral("/work/shots/s18-map");
        if (!QDir(QStringLiteral("/work/shots")).exists())
            return;
        QDir().mkpath(dir);
        context->window()->resize(1280, 800);
        for (const auto &[mode, theme] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
            context->themeMode().set(mode);
            QTest::qWait(600);
            context->window()->grabWindow().save(dir + QStringLiteral("/%1_1280_%2.png").arg(name, QLatin1String(theme)));
        }
        context->themeMode().set(ThemeMode::light);
    }
};

TEST(ConnectionsMapWindowTest, ANotesViewConnectionsOpensTheMapOnItAndATappedNeighbourIsSelected)
{
    MapWindow window;
    ASSERT_TRUE(window.openTripPlan());
    // "View connections" of the note page's top bar.
    window.click(window.shownItem(QStringLiteral("noteViewConnections")));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/graph"); }));
    ASSERT_TRUE(waitUntil([&] { return window.selectedTitle() == QStringLiteral("Trip plan"); }, 20s))
        << window.selectedTitle().toStdString();
    // The map page is in the register of open connections pages while it is shown.
    const auto pages = window.context->providers().read(connectionsPageStackProvider);
    ASSERT_EQ(pages->pages().size(), 1);
    EXPECT_TRUE(pages->pages().front().startsWith(u"ConnectionsGraphScreen:")) << pages->pages().front().toStdString();
    // The panel lists the note's neighbours on the map.
    EXPECT_TRUE(window.shownItem(QStringLiteral("graphPanelRow:note:n2")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("graphPanelRow:person:p1")));
    window.shoot(QStringLiteral("map_focused_note"));

    ConnectionsGraphScreenModel *screen = window.map();
    ASSERT_TRUE(window.tapOnMap(QStringLiteral("note:n2")));
    ASSERT_TRUE(waitUntil([&] { return window.selectedTitle() == QStringLiteral("Packing list"); }))
        << window.selectedTitle().toStdString();
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("graphPanelRow:note:n3")) != nullptr; }));

    // The card names the item in focus, and its way back moves beside that name.
    const auto focusedOn = [&] {
        QQuickItem *note = window.shownItem(QStringLiteral("graphFocusedOnText"));
        return note ? note->property("text").toString() : QString();
    };
    EXPECT_TRUE(waitUntil([&] { return focusedOn() == QStringLiteral("Focused on Packing list"); }))
        << focusedOn().toStdString();
    EXPECT_EQ(window.shownItem(QStringLiteral("graphBack")), nullptr);

    // Back steps back to the note, then leaves the map for its start, with nothing selected.
    window.click(window.shownItem(QStringLiteral("graphFocusBack")));
    ASSERT_TRUE(waitUntil([&] { return window.selectedTitle() == QStringLiteral("Trip plan"); }))
        << window.selectedTitle().toStdString() << " at " << window.location().toStdString() << " "
        << screen->selectedKey().toStdString() << " " << screen->state().toStdString();
    EXPECT_TRUE(waitUntil([&] { return focusedOn() == QStringLiteral("Focused on Trip plan"); }))
        << focusedOn().toStdString();
    window.click(window.shownItem(QStringLiteral("graphFocusBack")));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("mapStartPicker")) != nullptr; }));
    EXPECT_EQ(window.location(), QStringLiteral("/graph"));
    EXPECT_TRUE(screen->selectedKey().isEmpty());
    EXPECT_FALSE(window.context->providers().read(graphFocusEntityProvider).has_value());
}

TEST(ConnectionsMapWindowTest, TheSidebarDestinationShowsTheWholeWorkspace)
{
    MapWindow window;
    ASSERT_TRUE(window.bootWithTripPlan());
    ASSERT_TRUE(window.openWholeMap());
    ASSERT_TRUE(waitUntil([&] { return window.map() && window.map()->state() == QStringLiteral("map"); }, 20s));
    // The overview draws groups, not items: with no projects or areas, one group holds all four.
    ASSERT_EQ(window.map()->shown().nodes.size(), 1u);
    EXPECT_EQ(window.map()->shown().nodes.front().key(), QStringLiteral("unfiled:all"));
    EXPECT_EQ(window.map()->shown().nodes.front().subtitle, QStringLiteral("4 items"));
    // Nothing is selected: the map has the screen to itself.
    EXPECT_FALSE(window.map()->panelOpen());
    EXPECT_FALSE(window.shownItem(QStringLiteral("graphSidePanel")));
    ASSERT_TRUE(waitUntil([&] { return window.map()->layout().converged; }, 20s));
    window.shoot(QStringLiteral("map_whole_workspace"));
    // The card counts what the groups hold; Overview is the view shown.
    QQuickItem *summary = window.shownItem(QStringLiteral("graphSummary"));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->property("text").toString(), QStringLiteral("4 items across 1 group"));
    // The legend opens on its header and speaks of groups.
    EXPECT_FALSE(window.shownItem(QStringLiteral("graphLegendBody")));
    window.click(window.shownItem(QStringLiteral("graphLegendToggle")));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("graphLegendBody")) != nullptr; }));
    EXPECT_EQ(window.map()->legendKindsHeading(), QStringLiteral("Groups"));
    QQuickItem *stage = window.shownItem(QStringLiteral("connectionsGraphPage"));
    EXPECT_TRUE(unnamedControls(stage).isEmpty()) << unnamedControls(stage).join(u' ').toStdString();
    saveThemeShots(window, QStringLiteral("map-overview"), 1280);
    saveThemeShots(window, QStringLiteral("map-overview"), 480);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    // "All items" draws every item.
    window.click(window.shownItem(QStringLiteral("graphAllItems")));
    EXPECT_TRUE(waitUntil([&] { return window.map()->shown().nodes.size() == 4u; }, 20s))
        << window.map()->shown().nodes.size();
    EXPECT_EQ(summary->property("text").toString(), QStringLiteral("4 items • 3 relationships"));

    // Escape with nothing selected leaves the map for its start.
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("mapStartPicker")) != nullptr; }));
    EXPECT_EQ(window.location(), QStringLiteral("/graph"));
}

TEST(ConnectionsMapWindowTest, TheMapStartsFromARecentOrMostConnectedItem)
{
    MapWindow window;
    ASSERT_TRUE(window.bootWithTripPlan());
    ASSERT_TRUE(window.openMapStart());
    const auto text = [&](const QString &name) {
        QQuickItem *item = window.shownItem(name);
        return item ? item->property("text").toString() : QString();
    };
    EXPECT_EQ(text(QStringLiteral("mapStartTitle")), QStringLiteral("Start from an item"));
    // Recent lists the notes; Most connected counts each item's links, most first.
    const QString recentRow = QStringLiteral("map-start:Recent:note:n1");
    const QString connectedRow = QStringLiteral("map-start:Most connected:note:n2");
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(recentRow) && window.shownItem(connectedRow); }, 20s));
    EXPECT_EQ(window.shownItem(connectedRow)->property("label").toString(),
              QStringLiteral("Start the map from Packing list. 2 connections"));
    EXPECT_TRUE(window.shownItem(QStringLiteral("map-start:Most connected:person:p1")));
    // Side by side at 1280 px: both lists start at the same height.
    EXPECT_EQ(window.shownItem(QStringLiteral("mapStartRecent"))->mapToScene({}).y(),
              window.shownItem(QStringLiteral("mapStartConnected"))->mapToScene({}).y());

    QQuickItem *picker = window.shownItem(QStringLiteral("mapStartPicker"));
    EXPECT_TRUE(unnamedControls(picker).isEmpty()) << unnamedControls(picker).join(u' ').toStdString();
    window.shownItem(recentRow)->forceActiveFocus(Qt::TabFocusReason);
    const TabWalk walk = walkTabs(window, picker);
    EXPECT_TRUE(walk.unnamed.isEmpty()) << walk.unnamed.join(u' ').toStdString();
    EXPECT_TRUE(std::ranges::any_of(walk.visited, [](QQuickItem *item) {
        return item->objectName() == QStringLiteral("mapStartWholeWorkspace");
    }));
    saveThemeShots(window, QStringLiteral("map-start"), 1280);
    saveThemeShots(window, QStringLiteral("map-start"), 480);
    // Narrow, the lists stack, Recent first.
    window.context->window()->resize(480, 800);
    EXPECT_TRUE(waitUntil([&] {
        return window.shownItem(QStringLiteral("mapStartRecent"))->mapToScene({}).y() <
               window.shownItem(QStringLiteral("mapStartConnected"))->mapToScene({}).y();
    }));
    // The lists stand side by side from 720 px of room between the picker's margins.
    const auto sideBySideWithRoom = [&](int room) {
        QQuickWindow *shown = window.context->window();
        QQuickItem *shownPicker = window.shownItem(QStringLiteral("mapStartPicker"));
        for (int attempt = 0; attempt < 3 && int(shownPicker->width()) - 40 != room; ++attempt) {
            shown->resize(shown->width() + room - (int(shownPicker->width()) - 40), 800);
            QTest::qWait(100);
        }
        EXPECT_EQ(int(shownPicker->width()) - 40, room);
        return window.shownItem(QStringLiteral("mapStartRecent"))->mapToScene({}).y() ==
               window.shownItem(QStringLiteral("mapStartConnected"))->mapToScene({}).y();
    };
    EXPECT_FALSE(sideBySideWithRoom(719));
    EXPECT_TRUE(sideBySideWithRoom(720));
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    // A row starts the map from its item, selected, with its detail beside the map.
    window.click(window.shownItem(connectedRow));
    ASSERT_TRUE(waitUntil([&] { return window.selectedTitle() == QStringLiteral("Packing list"); }, 20s))
        << window.selectedTitle().toStdString();
    EXPECT_FALSE(window.shownItem(QStringLiteral("mapStartPicker")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("graphPanelRow:note:n1")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("graphPanelRow:note:n3")));
    EXPECT_EQ(text(QStringLiteral("graphSelectedSubtitle")), QStringLiteral("Note"));
    // The View chooser: started from an item, the map reaches Nearby; Direct narrows it.
    EXPECT_EQ(text(QStringLiteral("graphViewDescription")),
              QStringLiteral("Adds one step beyond direct links and possible matches."));
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("graphView_direct")));
    EXPECT_TRUE(waitUntil([&] {
        return text(QStringLiteral("graphViewDescription")) ==
               QStringLiteral("Established links directly connected to this item.");
    })) << text(QStringLiteral("graphViewDescription")).toStdString();
    EXPECT_EQ(window.context->providers().read(graphDensityProvider), GraphDensity::direct);
    saveThemeShots(window, QStringLiteral("map-view-chooser"), 1280);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    // "Close (Esc)" closes the detail; the map stays.
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("graphCloseDetail")));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("graphSidePanel")) == nullptr; }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("graphCanvas")));
}

TEST(ConnectionsMapWindowTest, FindAnItemStartsTheMapAndControlFFindsAnotherOnTheMap)
{
    MapWindow window;
    ASSERT_TRUE(window.bootWithTripPlan());
    ASSERT_TRUE(window.openMapStart());
    QQuickItem *find = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            find = window.shownItem(QStringLiteral("mapStartFind"));
            return find && find->isEnabled();
        },
        20s));
    window.click(find);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("graphItemFinder")) != nullptr; }));
    const auto text = [&](const QString &name) {
        QQuickItem *item = window.shownItem(name);
        return item ? item->property("text").toString() : QString();
    };
    EXPECT_EQ(text(QStringLiteral("graphFinderTitle")), QStringLiteral("Find an item"));
    EXPECT_EQ(text(QStringLiteral("graphFinderSubtitle")), QStringLiteral("4 visible items"));
    QQuickItem *finder = window.shownItem(QStringLiteral("graphItemFinder"));
    EXPECT_TRUE(unnamedControls(finder).isEmpty()) << unnamedControls(finder).join(u' ').toStdString();
    saveThemeShots(window, QStringLiteral("map-finder"), 1280);
    saveThemeShots(window, QStringLiteral("map-finder"), 480);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    // Typing narrows the list; Enter starts the map from the first match.
    window.type(QStringLiteral("ferry"));
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("graph-node-browser:note:n3")) != nullptr; }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("graph-node-browser:note:n1")));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return window.selectedTitle() == QStringLiteral("Ferry times"); }, 20s))
        << window.selectedTitle().toStdString();
    EXPECT_FALSE(window.shownItem(QStringLiteral("graphItemFinder")));

    // On the map, Control F opens it over the map's items, the selected one marked.
    ConnectionsGraphScreenModel *screen = window.map();
    ASSERT_TRUE(screen && waitUntil([&] { return screen->state() == QStringLiteral("map"); }));
    window.shownItem(QStringLiteral("graphCanvas"))->forceActiveFocus();
    QTest::keyClick(window.context->window(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("graph-node-browser:note:n3")) != nullptr; }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("graph-node-browser:note:n3"))
                    ->property("entry")
                    .toMap()
                    .value("selected")
                    .toBool());
    window.type(QStringLiteral("packing"));
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("graph-node-browser:note:n2")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("graph-node-browser:note:n2")));
    EXPECT_TRUE(waitUntil([&] { return window.selectedTitle() == QStringLiteral("Packing list"); }, 20s))
        << window.selectedTitle().toStdString();
}

TEST(ConnectionsMapWindowTest, OnANarrowWindowTheDetailRisesInASheetThatClosesWhenDraggedDown)
{
    MapWindow window;
    ASSERT_TRUE(window.openTripPlan());
    window.context->window()->resize(480, 800);
    QTest::qWait(300);
    // "View connections" sits in the note's menu at this width; it focuses the map on the note.
    focusEntityInGraph(window.context->providers(), QStringLiteral("note:n1"));
    window.context->router()->push(QStringLiteral("/graph"));
    QQuickItem *sheet = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (sheet = window.shownItem(QStringLiteral("graphDetailSheet"))) != nullptr; }, 20s));
    EXPECT_EQ(window.selectedTitle(), QStringLiteral("Trip plan"));
    // Half the map's height, and no panel at the side.
    ConnectionsGraphScreenModel *screen = window.map();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->panelOpen());
    EXPECT_EQ(screen->sheetFraction(), 0.5);
    EXPECT_TRUE(unnamedControls(sheet).isEmpty()) << unnamedControls(sheet).join(u' ').toStdString();
    // The floating add button steps aside while the sheet is up.
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("floatingAddTask")) == nullptr; }));
    // The map frames the selection above the sheet, not behind it.
    ASSERT_TRUE(waitUntil([&] { return screen->layout().converged; }, 20s));
    QQuickItem *canvas = window.shownItem(QStringLiteral("graphCanvas"));
    const auto itemY = [&] {
        return canvas
            ->mapToScene(screen->transform().map(screen->layout().positions.value(QStringLiteral("note:n1"))))
            .y();
    };
    EXPECT_TRUE(waitUntil([&] { return itemY() < sheet->mapToScene({}).y() - 20; }, 5s))
        << itemY() << " " << sheet->mapToScene({}).y();
    // The map's card stays in sight above the sheet, and Tab reaches its buttons.
    QQuickItem *card = window.shownItem(QStringLiteral("graphToolbar"));
    ASSERT_TRUE(card);
    const auto cardBottom = [&] { return card->mapToScene(QPointF(0, card->height())).y(); };
    EXPECT_TRUE(waitUntil([&] { return cardBottom() <= sheet->mapToScene({}).y(); }))
        << cardBottom() << " " << sheet->mapToScene({}).y();
    EXPECT_GE(card->mapToScene({}).y(), canvas->mapToScene({}).y());
    // The selection is framed above the card, not behind it.
    EXPECT_TRUE(waitUntil([&] { return itemY() < card->mapToScene({}).y(); }, 5s))
        << itemY() << " " << card->mapToScene({}).y();
    QQuickItem *settings = window.shownItem(QStringLiteral("graphSettings"));
    ASSERT_TRUE(settings);
    settings->forceActiveFocus(Qt::TabFocusReason);
    const TabWalk walk = walkTabs(window, window.context->window()->contentItem());
    for (const char *name : {"graphFind", "graphFitAll", "graphOverview", "graphAllItems", "graphFocusBack"})
        EXPECT_TRUE(std::ranges::any_of(walk.visited, [&](QQuickItem *item) {
            return item->objectName() == QLatin1String(name) && isWithin(item, card);
        })) << name;
    saveThemeShots(window, QStringLiteral("map-detail-sheet"), 480);
    // A surface opened over the sheet and closed again leaves the button hidden while the sheet stays.
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("graphSettings")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("connectionsSettings")) != nullptr; }));
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return window.overlays().isEmpty(); }));
    QTest::qWait(100);
    EXPECT_EQ(window.shownItem(QStringLiteral("floatingAddTask")), nullptr);

    // The handle by keyboard: up grows it, down past its lowest closes it and clears the selection.
    QQuickItem *handle = window.shownItem(QStringLiteral("graphSheetHandle"));
    ASSERT_TRUE(handle);
    handle->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Up);
    EXPECT_TRUE(waitUntil([&] { return std::abs(screen->sheetFraction() - 0.55) < 1e-9; }));
    for (int step = 0; step < 6 && window.shownItem(QStringLiteral("graphDetailSheet")); ++step)
        window.press(Qt::Key_Down);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("graphDetailSheet")) == nullptr; }));
    EXPECT_TRUE(screen->selectedKey().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("floatingAddTask")) != nullptr; }));
}

TEST(ConnectionsMapWindowTest, TheDetailPanelKeepsTheSelectionCentredAndSavesItsWidthOnceResized)
{
    MapWindow window;
    QQuickItem *panel = window.openTripPlanDetail();
    ASSERT_TRUE(panel);
    ConnectionsGraphScreenModel *screen = window.map();
    ASSERT_TRUE(screen && waitUntil([&] { return screen->layout().converged; }, 20s));
    QQuickItem *canvas = window.shownItem(QStringLiteral("graphCanvas"));
    ASSERT_TRUE(canvas);

    // The selected item sits in the middle of what the panel leaves of the map.
    const auto offCentre = [&] {
        const QPointF item = canvas->mapToScene(
            screen->transform().map(screen->layout().positions.value(QStringLiteral("note:n1"))));
        const double left = canvas->mapToScene({}).x();
        const double right = panel->mapToScene({}).x();
        return std::abs(item.x() - (left + right) / 2);
    };
    EXPECT_TRUE(waitUntil([&] { return offCentre() < 8; }, 5s)) << offCentre();

    // Widening the panel by keyboard saves the last width once, 300 ms after the last step.
    QQuickItem *handle = window.shownItem(QStringLiteral("panelResizeHandle"));
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->property("accessibleValue").toString(), QStringLiteral("360 pixels"));
    handle->forceActiveFocus(Qt::TabFocusReason);
    for (int step = 0; step < 3; ++step)
        window.press(Qt::Key_Left);
    EXPECT_TRUE(waitUntil([&] { return panel->width() == 408; })) << panel->width();
    EXPECT_TRUE(waitUntil([&] {
        const auto preferences = window.context->providers().read(sessionPreferencesProvider);
        const std::optional<QVariant> stored =
            preferences ? QCoro::waitFor(preferences->get(QStringLiteral("graph_panel_width")))
                        : std::nullopt;
        return stored && stored->toDouble() == 408;
    }));
    saveThemeShots(window, QStringLiteral("map-detail-resizable"), 1280);
}

TEST(ConnectionsMapWindowTest, TheClosingDetailPanelKeepsShowingTheItemUntilItIsShut)
{
    MapWindow window;
    QQuickItem *panel = window.openTripPlanDetail();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("graphPanelRow:note:n2")) != nullptr; }));

    // "Close (Esc)": while the panel shrinks it still names the item and lists its neighbours.
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("graphCloseDetail")));
    int closingFrames = 0;
    QStringList blank;
    while (waitUntil([&] { return panel->width() < 360; }, 2s) && panel->width() > 0) {
        ++closingFrames;
        if (window.selectedTitle() != QStringLiteral("Trip plan"))
            blank << QStringLiteral("title '%1' at %2").arg(window.selectedTitle()).arg(panel->width());
        if (!window.shownItem(QStringLiteral("graphPanelRow:note:n2")))
            blank << QStringLiteral("no neighbour at %1").arg(panel->width());
        QTest::qWait(10);
    }
    EXPECT_GT(closingFrames, 0);
    EXPECT_TRUE(blank.isEmpty()) << blank.join(u", ").toStdString();
    EXPECT_TRUE(waitUntil([&] { return panel->width() == 0; }));
    EXPECT_TRUE(window.map()->selectedKey().isEmpty());

    // Another item selected opens the panel on that one.
    ASSERT_TRUE(window.tapOnMap(QStringLiteral("note:n2")));
    EXPECT_TRUE(waitUntil([&] { return window.selectedTitle() == QStringLiteral("Packing list"); }))
        << window.selectedTitle().toStdString();
}

TEST(ConnectionsMapWindowTest, TheSidePanelGroupsTheNeighboursAndAPossibleMatchIsRejectedAnotherConfirmed)
{
    MapWindow window;
    window.service.entities().create(QStringLiteral("people"), window.adaId,
                                     {{"id", "p2"}, {"name", "Bo Byron"}});
    const QString linkId = window.possibleLink("person", "p2", "Mentioned as 'Bo'");
    ASSERT_TRUE(window.openTripPlan());
    window.click(window.shownItem(QStringLiteral("noteViewConnections")));
    ASSERT_TRUE(waitUntil([&] { return window.selectedTitle() == QStringLiteral("Trip plan"); }, 20s));

    // The neighbours under their kinds, then the possible match.
    const auto text = [&](const QString &name) {
        QQuickItem *item = window.shownItem(name);
        return item ? item->property("text").toString() : QString();
    };
    EXPECT_TRUE(waitUntil([&] {
        return text(QStringLiteral("graphGroup:note")) == QStringLiteral("Notes (1)");
    })) << text(QStringLiteral("graphGroup:note")).toStdString();
    EXPECT_EQ(text(QStringLiteral("graphGroup:person")), QStringLiteral("People (1)"));
    EXPECT_EQ(text(QStringLiteral("graphPanelTitleCount")), QStringLiteral("2"));
    const QString row = QStringLiteral("possibleRow:graph-possible:") + linkId;
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(row) != nullptr; }));
    EXPECT_TRUE(unnamedControls(window.shownItem(QStringLiteral("graphSidePanel"))).isEmpty())
        << unnamedControls(window.shownItem(QStringLiteral("graphSidePanel"))).join(u' ').toStdString();
    // Narrowing and widening the window moves the panel between its two places without a binding
    // going round in a loop.
    QmlWarnings loops(QStringLiteral("Binding loop"));
    QmlWarnings::messages().clear();
    saveThemeShots(window, QStringLiteral("map-detail-panel"), 1280);
    saveThemeShots(window, QStringLiteral("map-detail-panel"), 480);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);
    EXPECT_TRUE(QmlWarnings::messages().isEmpty()) << QmlWarnings::messages().join(u'\n').toStdString();

    // "Not related": the row goes at once and the service hears it.
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("rejectMatch:graph-possible:") + linkId));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(row) == nullptr; }));
    EXPECT_TRUE(waitUntil([&] {
        const auto stored = window.service.entities().current(QStringLiteral("links"), window.adaId, linkId);
        return stored && stored->value("feedback_verdict", nlohmann::ordered_json()) == "rejected";
    }));

    // "Related" on another: its dashed line on the map turns solid.
    const QString otherId = window.possibleLink("note", "n3", "Mentioned as 'ferry'");
    ConnectionsGraphScreenModel *screen = window.map();
    ASSERT_TRUE(screen);
    const auto drawnLink = [&]() -> std::optional<GraphEdge> {
        for (const GraphEdge &edge : screen->shown().links) {
            if (edge.id == otherId)
                return edge;
        }
        return std::nullopt;
    };
    reloadGraphData(window.context->providers());
    ASSERT_TRUE(waitUntil([&] { return drawnLink() && drawnLink()->inferred(); }, 10s));
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("confirmMatch:graph-possible:") + otherId));
    EXPECT_TRUE(waitUntil([&] { return drawnLink() && !drawnLink()->inferred(); }, 10s))
        << (drawnLink() ? "still dashed" : "gone");
}

// A link the service found and the user let stand: its row names the kind and says who made it,
// and its menu takes a verdict ("Wrong person" only for a mention of a person). The grouped view
// says what its lines stand for.
TEST(ConnectionsMapWindowTest, AFoundNeighbourExplainsItselfAndTakesAVerdictFromItsMenu)
{
    MapWindow window;
    window.service.entities().create(QStringLiteral("people"), window.adaId, {{"id", "p2"}, {"name", "Bo Byron"}});
    window.service.entities().create(QStringLiteral("links"), window.adaId,
                                     {{"id", "lf"},
                                      {"source_type", "note"},
                                      {"source_id", "n1"},
                                      {"target_type", "person"},
                                      {"target_id", "p2"},
                                      {"link_type", "related"},
                                      {"relation_type", "references"},
                                      {"source_kind", "system"},
                                      {"relationship_state", "established"},
                                      {"explanation", "Mentioned as 'Bo'"}});
    ASSERT_TRUE(window.openTripPlanDetail());
    ConnectionsGraphScreenModel *screen = window.map();
    ASSERT_TRUE(screen);
    const auto rowOf = [&](const QString &key) {
        for (const QVariant &row : screen->panelItems()) {
            if (row.toMap().value(QStringLiteral("key")) == key)
                return row.toMap();
        }
        return QVariantMap();
    };
    ASSERT_TRUE(waitUntil([&] { return !rowOf(QStringLiteral("person:p2")).isEmpty(); }, 10s));
    const struct {
        const char *key;
        const char *kindLabel;
        const char *reason;
        bool verdictMenu;
    } cases[] = {
        {"person:p2", "Mentions", "Found by Quellory", true},
        {"note:n2", "Linked", "You linked this", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const QVariantMap row = rowOf(QString::fromLatin1(c.key));
        EXPECT_EQ(row.value(QStringLiteral("kindLabel")).toString(), QString::fromUtf8(c.kindLabel));
        EXPECT_EQ(row.value(QStringLiteral("reason")).toString(), QString::fromUtf8(c.reason));
        EXPECT_EQ(window.shownItem(QStringLiteral("connectionFeedback:") + QString::fromLatin1(c.key)) != nullptr,
                  c.verdictMenu);
    }

    ASSERT_TRUE(window.clickAtRest(QStringLiteral("connectionFeedback:person:p2")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_rejected")) != nullptr; }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("choiceMenuRow_confirmed")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("choiceMenuRow_wrong_person")));
    window.click(window.shownItem(QStringLiteral("choiceMenuRow_rejected")));
    EXPECT_TRUE(waitUntil([&] {
        const auto stored = window.service.entities().current(QStringLiteral("links"), window.adaId, QStringLiteral("lf"));
        return stored && stored->value("feedback_verdict", nlohmann::ordered_json()) == "rejected";
    }));

    const auto text = [&](const char *name) {
        QQuickItem *item = window.shownItem(QString::fromLatin1(name));
        return item ? item->property("text").toString() : QString();
    };
    window.context->providers().notifier(graphViewModeProvider).set(GraphViewMode::constellation);
    EXPECT_TRUE(waitUntil([&] {
        return text("graphPanelExplanation") ==
               QStringLiteral("Lines summarise links between groups and their items. Open a group to explore its "
                              "connections.");
    }));
    EXPECT_EQ(screen->panelTitle(), QStringLiteral("Linked groups"));
    window.context->providers().notifier(graphViewModeProvider).set(GraphViewMode::items);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("graphPanelExplanation")) == nullptr; }));
}

// A verdict given on the map takes the match out of the page's Found list as well.
TEST(ConnectionsMapWindowTest, AVerdictOnTheMapLeavesFoundOnTheSamePage)
{
    MapWindow window;
    window.service.entities().create(QStringLiteral("people"), window.adaId, {{"id", "p2"}, {"name", "Bo Byron"}});
    const QString linkId = window.possibleLink("person", "p2", "Mentioned as 'Bo'");
    ASSERT_TRUE(window.bootWithTripPlan());
    window.context->window()->resize(1280, 800);
    window.context->router()->go(QStringLiteral("/graph"));
    const QString foundRow = QStringLiteral("possibleRow:found:") + linkId;
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(foundRow) != nullptr; }, 20s));

    window.click(window.shownItem(QStringLiteral("connectionsView_map")));
    const QString recentRow = QStringLiteral("map-start:Recent:note:n1");
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(recentRow) != nullptr; }, 20s));
    window.click(window.shownItem(recentRow));
    const QString mapRow = QStringLiteral("possibleRow:graph-possible:") + linkId;
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(mapRow) != nullptr; }, 20s));
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("rejectMatch:graph-possible:") + linkId));
    EXPECT_TRUE(waitUntil([&] {
        const auto stored = window.service.entities().current(QStringLiteral("links"), window.adaId, linkId);
        return stored && stored->value("feedback_verdict", nlohmann::ordered_json()) == "rejected";
    }));

    window.click(window.shownItem(QStringLiteral("connectionsView_found")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("foundView")) != nullptr; }));
    QTest::qWait(300);
    EXPECT_FALSE(window.shownItem(foundRow));
}

TEST(ConnectionsMapWindowTest, AnItemsConnectionsLoadTheirNextPageFromThePanel)
{
    MapWindow window;
    ASSERT_TRUE(window.bootWithTripPlan());
    // One link a page of an item's connections.
    ServiceRequest paging;
    paging.method = QStringLiteral("POST");
    paging.path = QStringLiteral("/test-control/graph/connections-page");
    paging.headers.append(qMakePair(
        QByteArray("Authorization"),
        (QStringLiteral("Bearer ") + window.service.accounts().signIn(kAdaEmail, kAdaPassword).accessToken)
            .toUtf8()));
    paging.headers.append(
        qMakePair(QByteArray(StandInService::kControlSecretHeader), window.service.controlSecret()));
    paging.body = R"({"size": 1})";
    ASSERT_EQ(window.service.handle(paging).status, 204);

    ASSERT_TRUE(window.openWholeMap());
    ASSERT_TRUE(waitUntil([&] { return window.map() && window.map()->state() == QStringLiteral("map"); }, 20s));
    EXPECT_FALSE(window.shownItem(QStringLiteral("graphLoadMore")));
    // Finding the note on the map shows its own connections: the first page holds one of its two.
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("graphFind")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("graphItemFinder")) != nullptr; }));
    window.type(QStringLiteral("Trip"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("graph-node-browser:note:n1")) != nullptr; }));
    window.press(Qt::Key_Return);
    QQuickItem *more = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (more = window.shownItem(QStringLiteral("graphLoadMore"))) != nullptr; }, 20s));
    EXPECT_EQ(more->property("text").toString(), QStringLiteral("Load more relationships"));
    ConnectionsGraphScreenModel *screen = window.map();
    ASSERT_TRUE(screen);
    const std::size_t before = screen->shown().nodes.size();

    // By keyboard: the next page joins the map, and with no further page the row goes.
    more->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("graphLoadMore")) == nullptr; }, 20s));
    EXPECT_GT(screen->shown().nodes.size(), before);
}

TEST(ConnectionsMapWindowTest, TheWholeMapOpensOfflineFromTheLastAnswerAfterARestart)
{
    MapWindow window;
    window.keptKeyStore = std::make_shared<InMemoryKeyStore>();
    ASSERT_TRUE(window.openTripPlan());
    ASSERT_TRUE(window.openWholeMap());
    ConnectionsGraphScreenModel *screen = window.map();
    ASSERT_TRUE(screen && waitUntil([&] { return screen->state() == QStringLiteral("map"); }, 20s));
    window.settleRequests();

    // The same device starts again without a connection: the map draws what the service last said.
    window.context.reset();
    window.network->setOnline(false);
    ASSERT_TRUE(window.bootWith(std::nullopt));
    const auto connectivity = window.context->providers().read(connectivityServiceProvider);
    ASSERT_TRUE(waitUntil([&] { return !connectivity->isOnline(); }));
    ASSERT_TRUE(waitUntil([&] { return window.context->shellShown(); }, 10s));
    ASSERT_TRUE(window.openWholeMap());
    screen = window.map();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(waitUntil([&] { return screen->state() == QStringLiteral("map"); }, 10s))
        << screen->state().toStdString() << " " << screen->errorText().toStdString();
    // The overview groups it; the items and links under it are the ones loaded before.
    const auto loaded = [&] {
        const AsyncValue<GraphData> graph = window.context->providers().read(graphDataProvider);
        return graph.hasValue() ? graph.value() : GraphData{};
    };
    const auto keys = [&] {
        QStringList shown;
        for (const GraphNode &node : loaded().nodes)
            shown << node.key();
        return shown;
    };
    EXPECT_TRUE(keys().contains(QStringLiteral("note:n1")) && keys().contains(QStringLiteral("person:p1")))
        << keys().join(u' ').toStdString();
    EXPECT_EQ(loaded().links.size(), 3u);

    // Back online, a sync asks the service again instead of the kept copy: a link made on another
    // device shows on the open map.
    window.link("l4", "note", "n3", "person", "p1");
    window.network->setOnline(true);
    ASSERT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    SharedFuture<QString> synced(window.context->syncNow());
    ASSERT_TRUE(waitUntil([&] { return synced.isReady(); }, 30s));
    EXPECT_EQ(synced.value(), QString());
    EXPECT_TRUE(waitUntil(
        [&] {
            const GraphData graph = loaded();
            return std::ranges::any_of(graph.links,
                                       [](const GraphEdge &edge) { return edge.id == QStringLiteral("l4"); });
        },
        10s));
}

TEST(ConnectionsMapWindowTest, AFailingGraphShowsTheErrorAndRetryLoadsIt)
{
    MapWindow window;
    window.service.entities().create(QStringLiteral("notes"), window.adaId, {{"id", "n1"}, {"title", "Trip plan"}});
    window.failEveryGet(FaultKind::Unavailable, QStringLiteral("/graph/edges"));
    ASSERT_TRUE(window.boot() && window.signIn());
    // The map start's Most connected fails on its own: Recent still lists the note.
    ASSERT_TRUE(window.openMapStart());
    EXPECT_TRUE(waitUntil(
        [&] { return window.shownItem(QStringLiteral("mapStartConnectedError")) != nullptr; }, 40s));
    EXPECT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("map-start:Recent:note:n1")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("mapStartWholeWorkspace")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("graphRetry")) != nullptr; }, 40s));
    window.service.faults().clear();
    window.click(window.shownItem(QStringLiteral("graphRetry")));
    EXPECT_TRUE(waitUntil([&] { return window.map() && window.map()->state() == QStringLiteral("map"); }, 20s));
}

// A map that failed to load keeps its card: Back, Settings and Find stay, Tab reaches Back and
// Return on it leaves the map for its start.
// Opened over the note, the page's header leads back to it; leaving the page lets go of the
// item the map was on, so the next visit starts afresh on Found.
TEST(ConnectionsMapWindowTest, LeavingTheConnectionsPageLetsGoOfTheMapsItem)
{
    MapWindow window;
    ASSERT_TRUE(window.openTripPlanDetail());
    ProviderContainer &providers = window.context->providers();
    EXPECT_TRUE(providers.read(graphContextEntityProvider).has_value());
    QQuickItem *header = window.shownItem(QStringLiteral("connectionsBackHeader"));
    ASSERT_TRUE(header);
    EXPECT_FALSE(window.shownItem(QStringLiteral("connectionsHeader")));
    window.click(StandInWindow::shownItem(header, QStringLiteral("backButton")));
    ASSERT_TRUE(waitUntil([&] { return !window.location().startsWith(QStringLiteral("/graph")); }));
    EXPECT_TRUE(waitUntil([&] {
        // The page goes in a deferred delete, which the window's own event loop runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !providers.read(graphContextEntityProvider) && !providers.read(graphSelectedNodeProvider) &&
               providers.read(graphDensityProvider) == GraphDensity::all;
    }));

    window.context->router()->go(QStringLiteral("/graph"));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("foundView")) != nullptr; }, 20s));
    EXPECT_TRUE(window.shownItem(QStringLiteral("connectionsHeader"))) << "nothing to go back to";
}

// An item opened from the map, then that item's own connections: the newer connections page
// covers the first, which keeps no map meanwhile (neither the map nor its start). Back on the
// first page, the map lets go of what it showed and the Map view is made afresh: its start again,
// nothing selected, and the keys on the start.
TEST(ConnectionsMapWindowTest, BackOnACoveredConnectionsPageItsMapStartsAfresh)
{
    MapWindow window;
    ASSERT_TRUE(window.openTripPlanDetail());
    ConnectionsGraphScreenModel *first = window.map();
    ASSERT_TRUE(first);
    ASSERT_TRUE(window.tapOnMap(QStringLiteral("note:n2")));
    ASSERT_TRUE(waitUntil([&] { return window.selectedTitle() == QStringLiteral("Packing list"); }));
    ASSERT_TRUE(window.openConnectionsOf([&] { window.click(window.shownItem(QStringLiteral("graphOpenItem"))); }));
    EXPECT_TRUE(waitUntil([&] { return window.selectedTitle() == QStringLiteral("Packing list"); }, 20s));

    QQuickItem *covered = connectionsPageOf(window.context->window()->contentItem(), first);
    ASSERT_TRUE(covered);
    EXPECT_TRUE(waitUntil([&] {
        return itemsNamed(covered, QStringLiteral("graphCanvas")) == 0 &&
               itemsNamed(covered, QStringLiteral("mapStartPicker")) == 0;
    })) << "a covered page keeps no map";

    // Under the item's page it is the newest connections page again, but not shown: still covered.
    ASSERT_TRUE(window.backToItem());
    QTest::qWait(200);
    EXPECT_EQ(itemsNamed(covered, QStringLiteral("mapStartPicker")), 0);
    EXPECT_TRUE(window.pageStack()->isCovered(window.pageStack()->pages().constFirst()));

    ASSERT_TRUE(window.backToConnections());
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("mapStartPicker")) != nullptr; }, 20s));
    EXPECT_FALSE(window.shownItem(QStringLiteral("graphCanvas")));
    EXPECT_EQ(first->selectedKey(), QString());
    ProviderContainer &providers = window.context->providers();
    EXPECT_FALSE(providers.read(graphSelectedNodeProvider));
    EXPECT_FALSE(providers.read(graphContextEntityProvider));
    EXPECT_TRUE(waitUntil([&] { return window.focusIsIn(QStringLiteral("mapStartPicker")); }));

    // The whole map opens from the start with nothing selected.
    window.click(window.shownItem(QStringLiteral("mapStartWholeWorkspace")));
    ASSERT_TRUE(waitUntil([&] { return window.map() == first && first->state() == QStringLiteral("map"); }, 20s));
    EXPECT_FALSE(first->panelOpen());
}

// A page left on Found keeps its list through the cover: back on it, Found shows the same match,
// and its Map view is there again for when the user turns to it.
TEST(ConnectionsMapWindowTest, BackOnACoveredConnectionsPageFoundIsAsItWas)
{
    MapWindow window;
    const QString match = window.possibleLink("note", "n2", "Both plan the trip");
    ASSERT_TRUE(window.bootWithTripPlan());
    window.click(window.shownItem(QStringLiteral("navRow_graph")));
    const QString open = QStringLiteral("openMatch:found:") + match;
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(open) != nullptr; }, 20s));
    QQuickItem *page = window.shownItem(QStringLiteral("connectionsGraphPage"));
    ASSERT_TRUE(page);
    const auto *pageModel = qobject_cast<ConnectionsPageModel *>(page->property("pageModel").value<QObject *>());
    ASSERT_TRUE(pageModel);

    ASSERT_TRUE(window.openConnectionsOf([&] { window.click(window.shownItem(open)); }));
    EXPECT_TRUE(waitUntil([&] { return itemsNamed(page, QStringLiteral("mapStartPicker")) == 0; }))
        << "a covered page keeps no map start";
    EXPECT_EQ(itemsNamed(page, QStringLiteral("possibleRow:found:") + match), 1) << "but keeps its Found view";

    ASSERT_TRUE(window.backToItem() && window.backToConnections());
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(open) != nullptr; }));
    EXPECT_EQ(pageModel->view(), QStringLiteral("found"));
    EXPECT_TRUE(waitUntil([&] { return itemsNamed(page, QStringLiteral("mapStartPicker")) == 1; }));
    window.click(window.shownItem(QStringLiteral("connectionsView_map")));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("mapStartPicker")) != nullptr; }, 20s));
}

// Chosen again in the sidebar while it is open under an item it opened, Connections comes anew:
// the page taken down lets go of what its map showed, so the new page's Map view starts on its
// start with nothing selected.
TEST(ConnectionsMapWindowTest, ConnectionsChosenAgainInTheSidebarKeepsNothingOfTheOldMap)
{
    MapWindow window;
    ASSERT_TRUE(window.openTripPlanDetail());
    window.click(window.shownItem(QStringLiteral("graphOpenItem")));
    ASSERT_TRUE(waitUntil([&] {
        return window.location() == QStringLiteral("/notes/n1") &&
               window.shownItem(QStringLiteral("noteViewConnections")) != nullptr;
    }));
    window.click(window.shownItem(QStringLiteral("navRow_graph")));
    ASSERT_TRUE(waitUntil([&] {
        return window.location() == QStringLiteral("/graph") && window.shownItem(QStringLiteral("foundView"));
    }, 20s));
    ProviderContainer &providers = window.context->providers();
    EXPECT_FALSE(providers.read(graphContextEntityProvider));
    EXPECT_FALSE(providers.read(graphSelectedNodeProvider));

    window.click(window.shownItem(QStringLiteral("connectionsView_map")));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("mapStartPicker")) != nullptr; }, 20s));
    EXPECT_FALSE(window.shownItem(QStringLiteral("graphCanvas")));
}

// Opened on an item, the page shows the map and leaves Found unmade: what the service found is
// asked for only once the user turns to Found.
TEST(ConnectionsMapWindowTest, OpenedOnAnItemThePageAsksWhatWasFoundOnlyOnceFoundIsChosen)
{
    MapWindow window;
    ASSERT_TRUE(window.openTripPlanDetail());
    QTest::qWait(300);
    EXPECT_EQ(window.requestsTo(QStringLiteral("GET"), QStringLiteral("/graph/discoveries")), 0);
    window.click(window.shownItem(QStringLiteral("connectionsView_found")));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("foundView")) != nullptr; }));
    EXPECT_TRUE(waitUntil(
        [&] { return window.requestsTo(QStringLiteral("GET"), QStringLiteral("/graph/discoveries")) >= 1; }));
}

TEST(ConnectionsMapWindowTest, AFailedMapKeepsItsCardWhoseBackLeavesByKeyboard)
{
    MapWindow window;
    window.failEveryGet(FaultKind::Unavailable, QStringLiteral("/graph/edges"));
    ASSERT_TRUE(window.bootWithTripPlan());
    ASSERT_TRUE(window.openMapStart());
    window.click(window.shownItem(QStringLiteral("mapStartWholeWorkspace")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("graphRetry")) != nullptr; }, 40s));
    for (const char *name : {"graphBack", "graphSettings", "graphFind", "graphOverview"})
        EXPECT_TRUE(window.shownItem(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(window.shownItem(QStringLiteral("graphCanvas")));

    window.shownItem(QStringLiteral("graphRetry"))->forceActiveFocus(Qt::TabFocusReason);
    const TabWalk walk = walkTabs(window, window.shownItem(QStringLiteral("graphStage"))->parentItem());
    QQuickItem *back = window.shownItem(QStringLiteral("graphBack"));
    EXPECT_TRUE(std::ranges::any_of(walk.visited, [&](const QPointer<QQuickItem> &item) { return item == back; }));
    back->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("mapStartPicker")) != nullptr; }));
}

TEST(ConnectionsMapWindowTest, AHundredItemsBringTheMinimapClearOfTheCardWhoseTapMovesTheMap)
{
    MapWindow window;
    window.addNoteChain();
    ASSERT_TRUE(window.bootWithTripPlan());
    ASSERT_TRUE(window.openWholeMap());
    // The overview's one group brings none; all the items do.
    ASSERT_TRUE(
        waitUntil([&] { return window.map() && window.map()->state() == QStringLiteral("map"); }, 20s));
    EXPECT_FALSE(window.shownItem(QStringLiteral("graphMinimap")));
    window.click(window.shownItem(QStringLiteral("graphAllItems")));
    ConnectionsGraphScreenModel *screen = window.map();
    ASSERT_TRUE(waitUntil([&] { return screen->shown().nodes.size() == 103u; }, 20s))
        << screen->shown().nodes.size();
    QQuickItem *minimap = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (minimap = window.shownItem(QStringLiteral("graphMinimap"))) != nullptr; }, 20s));
    ASSERT_TRUE(waitUntil([&] { return screen->layout().converged; }, 40s));
    QTest::qWait(700);
    saveThemeShots(window, QStringLiteral("map-minimap"), 1280);
    window.context->window()->resize(1280, 800);
    QTest::qWait(700);

    // A tap near the card's corner moves the map.
    const QTransform before = screen->transform();
    QTest::mouseClick(window.context->window(), Qt::LeftButton, Qt::NoModifier,
                      minimap->mapToScene(QPointF(20, 20)).toPoint());
    EXPECT_TRUE(waitUntil([&] { return screen->transform() != before; }));

    // Wide or narrow, the minimap and the map's card never overlap and both stay on the map: side
    // by side where there is room, the minimap above the card where there is not.
    QQuickItem *stage = window.shownItem(QStringLiteral("graphStage"));
    QQuickItem *card = window.shownItem(QStringLiteral("graphToolbar"));
    ASSERT_TRUE(stage && card);
    const auto onScene = [](QQuickItem *item) { return QRectF(item->mapToScene({}), item->size()); };
    const auto separate = [&](const QRectF &area) {
        const QRectF map = onScene(minimap), panel = onScene(card);
        return !map.intersects(panel) && area.contains(map) && area.contains(panel);
    };
    for (const int width : {1280, 480}) {
        SCOPED_TRACE(width);
        window.context->window()->resize(width, 800);
        EXPECT_TRUE(waitUntil([&] {
            return window.shownItem(QStringLiteral("graphMinimap")) && separate(onScene(stage));
        })) << width
            << ": minimap " << onScene(minimap).x() << "," << onScene(minimap).y() << " card "
            << onScene(card).right() << "," << onScene(card).y();
        saveThemeShots(window, QStringLiteral("map-minimap-card"), width);
    }
    // Narrow with an item's detail in the sheet, both sit above the sheet. An item in sight, clear
    // of the two, is tapped.
    QString inSight;
    for (auto it = screen->layout().positions.cbegin();
         it != screen->layout().positions.cend() && inSight.isEmpty(); ++it) {
        const QPointF at =
            window.shownItem(QStringLiteral("graphCanvas"))->mapToScene(screen->transform().map(*it));
        if (onScene(stage).adjusted(40, 120, -40, -40).contains(at) &&
            !onScene(card).adjusted(-20, -20, 20, 20).contains(at) &&
            !onScene(minimap).adjusted(-20, -20, 20, 20).contains(at))
            inSight = it.key();
    }
    ASSERT_FALSE(inSight.isEmpty());
    ASSERT_TRUE(window.tapOnMap(inSight));
    QQuickItem *sheet = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (sheet = window.shownItem(QStringLiteral("graphDetailSheet"))) != nullptr; }, 5s));
    QRectF aboveSheet = onScene(stage);
    aboveSheet.setBottom(sheet->mapToScene({}).y());
    EXPECT_TRUE(waitUntil([&] {
        return window.shownItem(QStringLiteral("graphMinimap")) && separate(aboveSheet);
    })) << "minimap bottom "
        << onScene(minimap).bottom() << " card bottom " << onScene(card).bottom() << " sheet top "
        << aboveSheet.bottom();
    saveThemeShots(window, QStringLiteral("map-minimap-sheet"), 480);
    // Wide, the item's detail moves into the panel over the map's right edge; the minimap keeps
    // clear of it.
    window.context->window()->resize(1280, 800);
    QQuickItem *panel = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        panel = window.shownItem(QStringLiteral("resizablePanel"));
        return panel && screen->panelOpen() && panel->width() == screen->shownPanelWidth();
    }));
    QRectF leftOfPanel = onScene(stage);
    leftOfPanel.setRight(panel->mapToScene({}).x());
    EXPECT_TRUE(waitUntil([&] {
        return window.shownItem(QStringLiteral("graphMinimap")) && separate(leftOfPanel);
    })) << "minimap right "
        << onScene(minimap).right() << " panel left " << leftOfPanel.right();
}

// The camera over the tiles it has drawn: a wheel step shows them stretched at once, and once the
// wheel has rested 150 ms the map is drawn sharp at the zoom it came to. Fit all's animated move
// and a pinch show them moved and scaled too, and are drawn sharp where they rest.
TEST(ConnectionsMapWindowTest, AWheelZoomFitAllOrAPinchStretchesTheTilesDrawnAndRestsSharp)
{
    MapWindow window;
    ASSERT_TRUE(window.bootWithTripPlan());
    ASSERT_TRUE(window.openWholeMap());
    window.click(window.shownItem(QStringLiteral("graphAllItems")));
    ConnectionsGraphScreenModel *screen = window.map();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(
        waitUntil([&] { return screen->shown().nodes.size() == 4u && screen->layout().converged; }, 20s));
    QTest::qWait(700); // the camera's fit and the map's entrance come to rest
    QQuickWindow *view = window.context->window();
    QQuickItem *canvas = window.shownItem(QStringLiteral("graphCanvas"));
    QQuickItem *card = window.shownItem(QStringLiteral("graphToolbar"));
    ASSERT_TRUE(canvas && card);
    // The pointer rests on the card, away from the map's items: no hover card.
    QTest::mouseMove(view, card->mapToScene(QPointF(card->width() / 2, 4)).toPoint());
    const GraphFrameCache &frames = screen->frames();
    // Renders the window as it stands: the map paints again only when it has asked to.
    const auto render = [&] { view->grabWindow(); };
    EXPECT_TRUE(waitUntil([&] {
        render();
        return !frames.stretched() && frames.tilesDrawn() > 0;
    }));
    const int sharp = frames.tilesDrawn();
    const double zoom = screen->transform().m11();
    const QPointF middle = canvas->mapToScene(QPointF(canvas->width() / 2, canvas->height() / 2));
    QWheelEvent wheel(middle, view->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &wheel);
    ASSERT_GT(screen->transform().m11(), zoom);
    render();
    EXPECT_TRUE(frames.stretched());
    EXPECT_EQ(frames.tilesDrawn(), sharp);
    EXPECT_TRUE(waitUntil([&] {
        render();
        return !frames.stretched();
    }));
    EXPECT_GT(frames.tilesDrawn(), sharp);

    const int zoomed = frames.tilesDrawn();
    window.click(window.shownItem(QStringLiteral("graphFitAll")));
    EXPECT_TRUE(waitUntil(
        [&] {
            render();
            return frames.stretched();
        },
        2s));
    EXPECT_TRUE(waitUntil(
        [&] {
            render();
            return !frames.stretched() && std::abs(screen->transform().m11() - zoom) < zoom * 0.01;
        },
        2s))
        << screen->transform().m11() << " " << zoom;
    EXPECT_GT(frames.tilesDrawn(), zoomed);

    // Two fingers spreading apart zoom in about their middle over the same tiles, and the map is
    // drawn sharp once they rest. They touch the empty margin Fit all leaves above the items.
    static QPointingDevice *touchscreen = QTest::createTouchDevice();
    const QPoint centre = canvas->mapToScene(QPointF(canvas->width() / 2, 100)).toPoint();
    const auto apart = [&](int half) {
        return std::pair{centre - QPoint(half, 0), centre + QPoint(half, 0)};
    };
    QTest::touchEvent(view, touchscreen).press(0, apart(40).first).press(1, apart(40).second);
    for (int half = 50; half <= 120; half += 10) {
        QTest::touchEvent(view, touchscreen).move(0, apart(half).first).move(1, apart(half).second);
        QTest::qWait(16);
    }
    render();
    EXPECT_GT(screen->transform().m11(), zoom * 1.2);
    EXPECT_TRUE(frames.stretched());
    QTest::touchEvent(view, touchscreen).release(0, apart(120).first).release(1, apart(120).second);
    EXPECT_TRUE(waitUntil([&] {
        render();
        return !frames.stretched();
    }));
}

TEST(ConnectionsMapWindowTest, ConnectionsSettingsHideAKindAtOnceAndResetBringsItBack)
{
    MapWindow window;
    ASSERT_TRUE(window.bootWithTripPlan());
    ASSERT_TRUE(window.openWholeMap());
    ConnectionsGraphScreenModel *screen = window.map();
    ASSERT_TRUE(screen && waitUntil([&] { return screen->state() == QStringLiteral("map"); }, 20s));
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("graphAllItems")));
    ASSERT_TRUE(waitUntil([&] { return screen->shown().nodes.size() == 4u; }, 20s));
    EXPECT_FALSE(screen->settingsMarked());

    ASSERT_TRUE(window.clickAtRest(QStringLiteral("graphSettings")));
    QQuickItem *settings = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (settings = window.shownItem(QStringLiteral("connectionsSettings"))) != nullptr; }));
    EXPECT_TRUE(unnamedControls(settings).isEmpty()) << unnamedControls(settings).join(u' ').toStdString();
    EXPECT_EQ(window.shownItem(QStringLiteral("settingsKind:person"))->property("label").toString(),
              QStringLiteral("People"));
    saveThemeShots(window, QStringLiteral("map-settings"), 1280);
    saveThemeShots(window, QStringLiteral("map-settings"), 480);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    // Hiding people takes Ada off the map at once and marks the settings.
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("settingsKind:person")));
    EXPECT_TRUE(waitUntil([&] { return screen->shown().nodes.size() == 3u; }))
        << screen->shown().nodes.size();
    EXPECT_TRUE(screen->settingsMarked());
    // Items without links shown: marked too; "Reset filters" turns only-connected back on.
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("settingsOnlyConnected")));
    EXPECT_FALSE(window.context->providers().read(graphShowOnlyConnectedProvider));
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("settingsReset")));
    EXPECT_TRUE(waitUntil([&] { return screen->shown().nodes.size() == 4u; }));
    EXPECT_TRUE(window.context->providers().read(graphShowOnlyConnectedProvider));
    EXPECT_FALSE(screen->settingsMarked());
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("settingsDone")));
    EXPECT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("connectionsSettings")) == nullptr; }));
    EXPECT_EQ(window.shownItem(QStringLiteral("graphFiltersNote")), nullptr);

    // A kind hidden, the card says filters are active; its Reset brings the kind back.
    toggleGraphKind(window.context->providers(), QStringLiteral("person"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("graphFiltersNote")) != nullptr; }));
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("graphFiltersNoteAction")));
    EXPECT_TRUE(waitUntil([&] { return screen->shown().nodes.size() == 4u; }));
    EXPECT_EQ(window.shownItem(QStringLiteral("graphFiltersNote")), nullptr);
}

TEST(ConnectionsMapWindowTest, AServiceWithoutItemConnectionsSaysSoAndKeepsTheMap)
{
    MapWindow window;
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "n1"}, {"title", "Trip plan"}});
    window.failEveryGet(FaultKind::MissingRoute, QStringLiteral("/graph/connections"));
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(window.openWholeMap());
    ConnectionsGraphScreenModel *screen = window.map();
    ASSERT_TRUE(screen && waitUntil([&] { return screen->state() == QStringLiteral("map"); }, 20s));
    // Finding the note asks for its own connections, which this service answers with 405.
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("graphFind")));
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("graph-node-browser:note:n1")) != nullptr; }));
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("graph-node-browser:note:n1")));
    QQuickItem *notice = nullptr;
    EXPECT_TRUE(waitUntil(
        [&] {
            notice = window.shownItem(QStringLiteral("graphNoticeText"));
            return notice &&
                   notice->property("text").toString().startsWith(QStringLiteral(
                       "Item connections are not available yet. You can still browse the overview."));
        },
        20s))
        << (notice ? notice->property("text").toString().toStdString() : std::string("no notice"));
    EXPECT_EQ(screen->state(), QStringLiteral("map"));
}

TEST(ConnectionsMapWindowTest, TheDetailListsFivePossibleMatchesUntilShowAll)
{
    MapWindow window;
    for (int i = 0; i < 7; ++i) {
        const std::string person = "q" + std::to_string(i);
        window.service.entities().create(QStringLiteral("people"), window.adaId,
                                         {{"id", person}, {"name", "Possible " + std::to_string(i)}});
        window.service.entities().create(QStringLiteral("links"), window.adaId,
                                         {{"source_type", "note"},
                                          {"source_id", "n1"},
                                          {"target_type", "person"},
                                          {"target_id", person},
                                          {"link_type", "related"},
                                          {"relation_type", "references"},
                                          {"source_kind", "system"},
                                          {"relationship_state", "inferred"}});
    }
    ASSERT_TRUE(window.openTripPlan());
    window.click(window.shownItem(QStringLiteral("noteViewConnections")));
    ASSERT_TRUE(waitUntil([&] { return window.selectedTitle() == QStringLiteral("Trip plan"); }, 20s));
    const auto shownMatches = [&] {
        int count = 0;
        QQuickItem *list = window.shownItem(QStringLiteral("graphPossibleMatches"));
        for (QQuickItem *child : list ? list->childItems() : QList<QQuickItem *>())
            count += child->isVisible() && child->objectName().startsWith(QStringLiteral("possibleRow:"));
        return count;
    };
    QQuickItem *toggle = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (toggle = window.shownItem(QStringLiteral("graphPossibleToggle"))) != nullptr; }, 20s));
    EXPECT_EQ(shownMatches(), 5);
    EXPECT_EQ(toggle->property("label").toString(), QStringLiteral("Show all 7 possible matches"));
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("graphPossibleToggle")));
    EXPECT_TRUE(waitUntil([&] { return shownMatches() == 7; })) << shownMatches();
    EXPECT_EQ(toggle->property("label").toString(), QStringLiteral("Show fewer possible matches"));
}

} // namespace
} // namespace quellory::testing
