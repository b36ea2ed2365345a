// The connections map over the stand-in service: a note's menu opens the map focused on the note,
// a tap on a neighbour walks to it and the side panel shows it, Back steps back and then leaves
// the map for the note again. An item's connections that come in pages load the next one from the
// side panel.

#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/note_window.h"
#include "tests/app/wiring/window_shots.h"
#include "tools/stand-in-service/fault_injection.h"
#include "tools/stand-in-service/stand_in_service.h"

#include "features/map/connections_page_stack.h"
#include "features/map/screen/connections_graph_screen_model.h"
#include "platform/router/router.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kBody =
    R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Pack bags"}]}}]}})";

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

    bool openTripPlan()
    {
        return openNote("n1", "Trip plan", kBody, [&] { return shownItem(QStringLiteral("blockText")) != nullptr; });
    }

    ConnectionsGraphScreenModel *map() const
    {
        QQuickItem *canvas = shownItem(QStringLiteral("graphCanvas"));
        return canvas ? qobject_cast<ConnectionsGraphScreenModel *>(canvas->property("screen").value<QObject *>())
                      : nullptr;
    }

    // "/graph" opens on what the service found; the map is the page's other view.
    bool openWholeMap()
    {
        context->router()->go(QStringLiteral("/graph"));
        QQuickItem *mapView = nullptr;
        if (!waitUntil(
                [&] { return (mapView = shownItem(QStringLiteral("connectionsView_map"))) != nullptr; }, 20s))
            return false;
        click(mapView);
        return true;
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
    EXPECT_EQ(pages->pages(), QStringList{QStringLiteral("ConnectionsGraphScreen")});
    // The panel lists the note's neighbours on the map.
    EXPECT_TRUE(window.shownItem(QStringLiteral("graphPanelRow:note:n2")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("graphPanelRow:person:p1")));
    window.shoot(QStringLiteral("map_focused_note"));

    ConnectionsGraphScreenModel *screen = window.map();
    ASSERT_TRUE(window.tapOnMap(QStringLiteral("note:n2")));
    ASSERT_TRUE(waitUntil([&] { return window.selectedTitle() == QStringLiteral("Packing list"); }))
        << window.selectedTitle().toStdString();
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("graphPanelRow:note:n3")) != nullptr; }));

    // Back steps back to the note, then leaves the map for the note's page.
    window.click(window.shownItem(QStringLiteral("graphBack")));
    ASSERT_TRUE(waitUntil([&] { return window.selectedTitle() == QStringLiteral("Trip plan"); }))
        << window.selectedTitle().toStdString() << " at " << window.location().toStdString() << " "
        << screen->selectedKey().toStdString() << " " << screen->state().toStdString();
    window.click(window.shownItem(QStringLiteral("graphBack")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/notes/n1"); }))
        << window.location().toStdString();
}

TEST(ConnectionsMapWindowTest, TheSidebarDestinationShowsTheWholeWorkspace)
{
    MapWindow window;
    window.service.entities().create(QStringLiteral("notes"), window.adaId, {{"id", "n1"}, {"title", "Trip plan"}});
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(window.openWholeMap());
    ASSERT_TRUE(waitUntil([&] { return window.map() && window.map()->state() == QStringLiteral("map"); }, 20s));
    EXPECT_EQ(window.map()->shown().nodes.size(), 4u);
    EXPECT_TRUE(window.shownItem(QStringLiteral("graphPanelRow:note:n1")));
    ASSERT_TRUE(waitUntil([&] { return window.map()->layout().converged; }, 20s));
    window.shoot(QStringLiteral("map_start"));

    // Escape with nothing selected closes the map.
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return window.location() != QStringLiteral("/graph"); }))
        << window.location().toStdString();
}

TEST(ConnectionsMapWindowTest, TheSidePanelGroupsTheNeighboursAndAPossibleMatchIsRejected)
{
    MapWindow window;
    window.service.entities().create(QStringLiteral("people"), window.adaId,
                                     {{"id", "p2"}, {"name", "Bo Byron"}});
    const auto suspected = window.service.entities().create(QStringLiteral("links"), window.adaId,
                                                            {{"source_type", "note"},
                                                             {"source_id", "n1"},
                                                             {"target_type", "person"},
                                                             {"target_id", "p2"},
                                                             {"link_type", "related"},
                                                             {"relation_type", "references"},
                                                             {"source_kind", "system"},
                                                             {"relationship_state", "inferred"},
                                                             {"explanation", "Mentioned as 'Bo'"}});
    const QString linkId = QString::fromStdString(suspected.at("id").get<std::string>());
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
    EXPECT_EQ(text(QStringLiteral("graphPanelCount")), QStringLiteral("2"));
    const QString row = QStringLiteral("possibleRow:graph-possible:") + linkId;
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(row) != nullptr; }));
    EXPECT_TRUE(unnamedControls(window.shownItem(QStringLiteral("graphSidePanel"))).isEmpty())
        << unnamedControls(window.shownItem(QStringLiteral("graphSidePanel"))).join(u' ').toStdString();
    saveThemeShots(window, QStringLiteral("map-detail-panel"), 1280);
    saveThemeShots(window, QStringLiteral("map-detail-panel"), 480);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    // "Not related": the row goes at once and the service hears it.
    window.click(window.shownItem(QStringLiteral("rejectMatch:graph-possible:") + linkId));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(row) == nullptr; }));
    EXPECT_TRUE(waitUntil([&] {
        const auto stored = window.service.entities().current(QStringLiteral("links"), window.adaId, linkId);
        return stored && stored->value("feedback_verdict", nlohmann::ordered_json()) == "rejected";
    }));
}

TEST(ConnectionsMapWindowTest, AnItemsConnectionsLoadTheirNextPageFromThePanel)
{
    MapWindow window;
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "n1"}, {"title", "Trip plan"}});
    ASSERT_TRUE(window.boot() && window.signIn());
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
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("graphPanelRow:note:n1")) != nullptr; }, 20s));
    EXPECT_FALSE(window.shownItem(QStringLiteral("graphLoadMore")));
    // Choosing the note in the panel shows its own connections: the first page holds one of its two.
    window.click(window.shownItem(QStringLiteral("graphPanelRow:note:n1")));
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

TEST(ConnectionsMapWindowTest, AFailingGraphShowsTheErrorAndRetryLoadsIt)
{
    MapWindow window;
    window.service.entities().create(QStringLiteral("notes"), window.adaId, {{"id", "n1"}, {"title", "Trip plan"}});
    FaultRule unavailable;
    unavailable.kind = FaultKind::Unavailable;
    unavailable.method = QStringLiteral("GET");
    unavailable.path = QStringLiteral("/graph/edges");
    unavailable.count = 0;
    window.service.faults().arm(unavailable);
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(window.openWholeMap());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("graphRetry")) != nullptr; }, 40s));
    window.service.faults().clear();
    window.click(window.shownItem(QStringLiteral("graphRetry")));
    EXPECT_TRUE(waitUntil([&] { return window.map() && window.map()->state() == QStringLiteral("map"); }, 20s));
}

} // namespace
} // namespace quellory::testing
