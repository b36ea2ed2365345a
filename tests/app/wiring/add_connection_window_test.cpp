// Linking two items by hand over the stand-in service: on a task the folded connections section
// opens, "Add connection" searches, and the chosen note is linked with the chosen relation; the
// note lists the task among the links to it, and the map's overview joins their two projects by
// that link. Also the section on an item without connections.

#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/stored_links.h"
#include "tests/app/wiring/window_shots.h"

#include "features/map/screen/connections_graph_screen_model.h"
#include "platform/router/router.h"
#include "tools/stand-in-service/entity_store.h"
#include "ui/toast/toast_controller.h"

#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

struct AddConnectionWindow : StandInWindow {
    AddConnectionWindow()
    {
        create("projects", {{"id", "pr1"}, {"name", "Holiday"}});
        create("projects", {{"id", "pr2"}, {"name", "Writing"}});
        create("notes",
               {{"id", "n1"}, {"title", "Trip plan"}, {"content", "Pack bags"}, {"project_id", "pr2"}});
        create("notes", {{"id", "n2"}, {"title", "Groceries"}, {"content", "Milk"}});
        create("tasks", {{"id", "t1"}, {"title", "Book flights"}});
    }

    void create(const char *kind, nlohmann::ordered_json fields)
    {
        service.entities().create(QString::fromLatin1(kind), adaId, fields);
    }

    bool open(const QString &path)
    {
        context->router()->push(path);
        return waitUntil([&] { return location() == path; });
    }

    // The one link the user made, as the service keeps it.
    std::optional<nlohmann::ordered_json> madeLink()
    {
        for (const auto &row : service.entities().all(QStringLiteral("links"), adaId)) {
            if (row.value("source_kind", std::string()) == "manual")
                return row;
        }
        return std::nullopt;
    }

    QString toast()
    {
        const auto &current = context->providers().notifier(toastControllerProvider).current();
        return current ? current->message : QString();
    }
};

TEST(AddConnectionWindowTest, ATaskIsLinkedToANoteByHandAndTheNoteListsIt)
{
    AddConnectionWindow window;
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(window.open(QStringLiteral("/tasks/t1")));
    QQuickItem *header = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (header = window.shownItem(QStringLiteral("connectionsSectionHeader"))) != nullptr; }));
    // Nothing linked yet: folded, and it stays so.
    QTest::qWait(400);
    EXPECT_EQ(header->property("label").toString(), QStringLiteral("Connections"));
    EXPECT_FALSE(window.shownItem(QStringLiteral("addConnection")));
    window.click(header);
    QQuickItem *add = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (add = window.shownItem(QStringLiteral("addConnection"))) != nullptr; }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("connectionsEmpty")));
    QTest::qWait(300);
    window.click(add);

    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("addConnectionSearchInput")) != nullptr; }));
    window.type(QStringLiteral("Trip"));
    QQuickItem *match = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (match = window.shownItem(QStringLiteral("match:note:n1"))) != nullptr &&
               !window.shownItem(QStringLiteral("match:note:n2"));
    }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("match:task:t1"))) << "never the task itself";
    EXPECT_EQ(match->property("label").toString(), QStringLiteral("Connect to Trip plan, Note"));
    EXPECT_TRUE(unnamedControls(window.shownItem(QStringLiteral("addConnectionSheet"))).isEmpty());
    // From the search field Tab goes through the relations, then the matches, and stays in the sheet's frame.
    const TabWalk walk = walkTabs(window, window.context->window()->contentItem());
    QStringList names;
    for (QQuickItem *item : walk.visited)
        names << item->objectName();
    const qsizetype related = names.indexOf(QStringLiteral("relationRelated"));
    EXPECT_GE(related, 0) << names.join(QLatin1Char(' ')).toStdString();
    EXPECT_LT(related, names.indexOf(QStringLiteral("relationReferences")));
    EXPECT_LT(names.indexOf(QStringLiteral("relationReferences")), names.indexOf(QStringLiteral("relationSimilar")));
    EXPECT_LT(names.indexOf(QStringLiteral("relationSimilar")), names.indexOf(QStringLiteral("match:note:n1")));
    EXPECT_TRUE(walk.wrapped);
    EXPECT_TRUE(walk.unnamed.isEmpty()) << walk.unnamed.join(QLatin1Char(' ')).toStdString();
    saveThemeShots(window, QStringLiteral("add-connection-sheet"), 1280);
    saveThemeShots(window, QStringLiteral("add-connection-sheet"), 480);
    window.click(window.shownItem(QStringLiteral("relationReferences")));
    match = window.shownItem(QStringLiteral("match:note:n1"));
    window.click(match);

    ASSERT_TRUE(waitUntil([&] { return window.toast() == QStringLiteral("Connected to Trip plan"); }));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("addConnectionSheet")) == nullptr; }));
    const auto made = window.madeLink();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->at("target_id"), "n1");
    EXPECT_EQ(made->at("relation_type"), "references");
    const QString rowName = QStringLiteral("linkRow:link:") + QString::fromStdString(made->at("id").get<std::string>());
    QQuickItem *row = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (row = window.shownItem(rowName)) != nullptr; }));
    EXPECT_TRUE(row->property("label").toString().startsWith(QStringLiteral("Trip plan. You linked this")))
        << row->property("label").toString().toStdString();
    EXPECT_TRUE(waitUntil([&] { return header->property("label").toString() == QStringLiteral("1 connection"); }));
    for (const int width : {1280, 480}) {
        window.context->window()->resize(width, 800);
        QTest::qWait(300);
        StandInWindow::bringIntoView(window.shownItem(QStringLiteral("itemConnectionsSection")));
        saveThemeShots(window, QStringLiteral("connections-section"), width);
    }

    // The note lists the task among the links to it, its section open by itself.
    ASSERT_TRUE(window.open(QStringLiteral("/notes/n1")));
    const QString incoming = QStringLiteral("linkRow:backlink:") + QString::fromStdString(made->at("id").get<std::string>());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(incoming) != nullptr; }));
    EXPECT_TRUE(window.shownItem(incoming)->property("label").toString().startsWith(QStringLiteral("Book flights")));

    // "View connections" of the task's top bar opens the map on the task, the note beside it. The
    // task has been filed in a project of its own meanwhile.
    window.service.entities().update(QStringLiteral("tasks"), window.adaId, QStringLiteral("t1"),
                                     {{"project_id", "pr1"}});
    ASSERT_TRUE(window.open(QStringLiteral("/tasks/t1")));
    QQuickItem *view = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (view = window.shownItem(QStringLiteral("taskPageViewConnections"))) != nullptr; }));
    EXPECT_EQ(view->property("label").toString(), QStringLiteral("View connections"));
    window.click(view);
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/graph"); }));
    ASSERT_TRUE(waitUntil(
        [&] {
            QQuickItem *title = window.shownItem(QStringLiteral("graphSelectedTitle"));
            return title && title->property("text").toString() == QStringLiteral("Book flights");
        },
        20s));
    EXPECT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("graphPanelRow:note:n1")) != nullptr; }));

    // The overview joins the task's project to the note's by that one link.
    window.click(window.shownItem(QStringLiteral("graphOverview")));
    QQuickItem *canvas = window.shownItem(QStringLiteral("graphCanvas"));
    ASSERT_TRUE(canvas);
    auto *map = qobject_cast<ConnectionsGraphScreenModel *>(canvas->property("screen").value<QObject *>());
    ASSERT_TRUE(map);
    const auto groupLink = [&]() -> QString {
        for (const GraphEdge &edge : map->shown().links) {
            const QSet<QString> ends{edge.sourceKey(), edge.targetKey()};
            if (ends == QSet<QString>{QStringLiteral("project:pr1"), QStringLiteral("project:pr2")})
                return edge.explanation.value_or(QString());
        }
        return {};
    };
    EXPECT_TRUE(waitUntil([&] { return groupLink() == QStringLiteral("1 link between these groups"); }, 20s))
        << groupLink().toStdString();
}


// A possible match the service found: rejecting it takes it away with "Wrong person" and Undo on the
// toast; Undo brings it back; confirming makes it a connection.
TEST(AddConnectionWindowTest, APossibleMatchIsRejectedUndoneThenConfirmed)
{
    AddConnectionWindow window;
    window.create("people", {{"id", "ada"}, {"name", "Ada"}});
    const QString foundId =
        storeLink(window, "note", "n1", "person", "ada", "system", "inferred", "references");
    const QString key = QStringLiteral("suggestion:") + foundId;
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(window.open(QStringLiteral("/notes/n1")));
    // A possible match opens the section by itself.
    QQuickItem *reject = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (reject = window.shownItem(QStringLiteral("rejectMatch:") + key)) != nullptr; }));
    EXPECT_EQ(reject->property("label").toString(), QStringLiteral("Mark Ada not related"));
    EXPECT_EQ(window.shownItem(QStringLiteral("connectionsSectionHeader"))->property("label").toString(),
              QStringLiteral("1 connection"));
    StandInWindow::bringIntoView(reject);
    saveThemeShots(window, QStringLiteral("possible-matches"), 1280);
    QTest::qWait(300);
    window.click(reject);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("possibleRow:") + key) == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return window.toast() == QStringLiteral("Not related: \"Ada\""); }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("toastButton_Wrong person")));
    ASSERT_TRUE(waitUntil([&] {
        return window.service.entities()
                   .current(QStringLiteral("links"), window.adaId, foundId)
                   ->value("feedback_verdict", nlohmann::ordered_json()) == "rejected";
    }));
    window.click(window.shownItem(QStringLiteral("toastButton_Undo")));
    QQuickItem *confirm = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (confirm = window.shownItem(QStringLiteral("confirmMatch:") + key)) != nullptr; }));
    QTest::qWait(300);
    window.click(confirm);
    ASSERT_TRUE(waitUntil([&] { return window.toast() == QStringLiteral("Confirmed \"Ada\""); }));
    // Established now: it shows among the linked items.
    EXPECT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("linkRow:link:") + foundId) != nullptr; }));
}

} // namespace
} // namespace quellory::testing
