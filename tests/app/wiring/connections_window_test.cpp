// The connections panel beside a note over the stand-in service: a link the user made and a note
// that mentions this one show in their sections; opening a row goes to the linked item and the
// click reaches the service in its batch; removing a link the user made asks first, then reloads.

#include "tests/app/wiring/shown_items.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "platform/router/router.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"

#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

// Seeds the service's store in its constructor, so the items and both links exist before a test
// calls boot() and signIn(). The tests use the two kept ids to build the names of the rows they
// look for.
struct ConnectionsWindow : StandInWindow {
    // From n1 to t1 with source_kind "manual": on n1's page this is the "link:" row, the one that
    // can be removed.
    QString linkId;
    // From n2 to n1 with source_kind "system": the same page shows it as a "backlink:" row,
    // because n1 is the target.
    QString backlinkId;

    ConnectionsWindow()
    {
        // p1 gets no row in "links". It is tied to n1 only by the note's project_id, and that is
        // what the Structure section counts.
        create("projects", {{"id", "p1"}, {"name", "Summer trip"}});
        create("notes", {{"id", "n1"}, {"title", "Trip plan"}, {"content", "Pack bags"}, {"project_id", "p1"}});
        create("notes", {{"id", "n2"}, {"title", "Packing list"}, {"content", "See the trip plan"}});
        create("tasks", {{"id", "t1"}, {"title", "Book flights"}});
        linkId = link("note", "n1", "task", "t1", "manual", nullptr);
        backlinkId = link("note", "n2", "note", "n1", "system", "references");
    }

    void create(const char *kind, nlohmann::ordered_json fields)
    {
        service.entities().create(QString::fromLatin1(kind), adaId, fields);
    }

    // Returns the id read back from the stored row, since none is passed in. A null `relation`
    // stores JSON null for both relation_type and context_snippet; any other value also brings the
    // fixed snippet "See the trip plan", whatever the two ends are.
    QString link(const char *sourceType, const char *sourceId, const char *targetType, const char *targetId,
                 const char *sourceKind, const char *relation)
    {
        const auto row = service.entities().create(
            QStringLiteral("links"), adaId,
            {{"source_type", sourceType}, {"source_id", sourceId}, {"target_type", targetType},
             {"target_id", targetId}, {"link_type", "related"},
             {"relation_type", relation ? nlohmann::ordered_json(relation) : nlohmann::ordered_json()},
             {"source_kind", sourceKind}, {"relationship_state", "established"}, {"explanation", nullptr},
             {"context_snippet", relation ? nlohmann::ordered_json("See the trip plan") : nlohmann::ordered_json()}});
        return QString::fromStdString(row.at("id").get<std::string>());
    }

    // `key` is the direction and the link's id, such as "link:" + linkId. The result is null while
    // no such row is shown, so tests poll it and look it up again after a reload instead of
    // keeping the pointer.
    QQuickItem *row(const QString &key) { return shownItem(QStringLiteral("linkRow:") + key); }

    // "Remove" from the actions menu `actions`, then the confirmation; false when a step never shows.
    bool removeThroughMenu(const QString &actions)
    {
        if (!clickAtRest(actions))
            return false;
        QQuickItem *remove = nullptr;
        // The condition assigns as it tests, so `remove` holds the item found by the last poll.
        if (!waitUntil([&] { return (remove = shownItem(QStringLiteral("choiceMenuRow_remove"))) != nullptr; }))
            return false;
        click(remove);
        if (!waitUntil([&] { return shownItem(QStringLiteral("dialogButton_confirm")) != nullptr; }))
            return false;
        click(shownItem(QStringLiteral("dialogButton_confirm")));
        // True says only that the confirmation was clicked. Whether the service accepted the
        // removal is for the caller to check: one test waits for the row to go, another for the
        // toast about a refusal.
        return true;
    }

    bool openNote(const QString &id)
    {
        // Pushed, not replaced, so that pop() can come back to this page from an item opened
        // later.
        context->router()->push(QStringLiteral("/notes/") + id);
        // The location changes before the links need have loaded, so callers still wait for the
        // rows they want.
        return waitUntil([&] { return location() == QStringLiteral("/notes/") + id; });
    }
};

TEST(ConnectionsWindowTest, TheNoteShowsItsLinksAndOpensThemReportingTheClick)
{
    ConnectionsWindow window;
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(window.openNote(QStringLiteral("n1")));
    ASSERT_TRUE(waitUntil([&] { return window.row(QStringLiteral("link:") + window.linkId) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return window.row(QStringLiteral("backlink:") + window.backlinkId) != nullptr; }));
    // The label is built from the seeded fields: the target's title, "You linked this" for a
    // manual source, and "Linked" where there is no relation type.
    EXPECT_EQ(window.row(QStringLiteral("link:") + window.linkId)->property("label").toString(),
              QStringLiteral("Book flights. You linked this. Linked"));
    // Here the title is that of the source, n2. "system" reads as "Found by Quellory",
    // "references" as "Mentions", and the stored snippet is added as context.
    EXPECT_EQ(window.row(QStringLiteral("backlink:") + window.backlinkId)->property("label").toString(),
              QStringLiteral("Packing list. Found by Quellory. Mentions. Context: See the trip plan"));
    // The project the note is filed in is its structure, folded at first.
    ASSERT_TRUE(window.shownItem(QStringLiteral("structureHeader")));
    EXPECT_EQ(window.shownItem(QStringLiteral("structureHeader"))->property("label").toString(),
              QStringLiteral("Structure, 1 connection"));
    saveThemeShots(window, QStringLiteral("note-connections"), 1280);

    window.click(window.row(QStringLiteral("link:") + window.linkId));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/t1"); }));
    // The click goes out with the next batch, five seconds on.
    EXPECT_TRUE(waitUntil([&] { return window.service.usage().clickedLinks().contains(window.linkId); }, 8s));

    // A note that names this one opens where it does.
    window.context->router()->pop();
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/notes/n1"); }));
    ASSERT_TRUE(waitUntil([&] { return window.row(QStringLiteral("backlink:") + window.backlinkId) != nullptr; }));
    // Events go on being processed during this pause, so the page just returned to has 300 ms more
    // before the click.
    QTest::qWait(300);
    // The location expected next names both ends: n2 is the note opened, and the `mention` query
    // carries n1, the note it was opened from.
    window.click(window.row(QStringLiteral("backlink:") + window.backlinkId));
    EXPECT_TRUE(waitUntil([&] { return window.context->router()->location() == QStringLiteral("/notes/n2?mention=n1"); }))
        << window.context->router()->location().toStdString();
}

TEST(ConnectionsWindowTest, RemovingALinkAsksFirstThenTheListReloads)
{
    ConnectionsWindow window;
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(window.openNote(QStringLiteral("n1")));
    const QString actions = QStringLiteral("connectionActions:link:") + window.linkId;
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(actions) != nullptr; }));
    // Links the service found offer no removal.
    EXPECT_FALSE(window.shownItem(QStringLiteral("connectionActions:backlink:") + window.backlinkId));

    ASSERT_TRUE(window.removeThroughMenu(actions));
    EXPECT_TRUE(waitUntil([&] { return window.row(QStringLiteral("link:") + window.linkId) == nullptr; }));
    // Checked in the store as well, so a row that had gone only from the screen would not pass.
    EXPECT_FALSE(window.service.entities().current(QStringLiteral("links"), window.adaId, window.linkId));
    // Both ends reload; the link the service found is still there.
    EXPECT_TRUE(waitUntil([&] { return window.row(QStringLiteral("backlink:") + window.backlinkId) != nullptr; }));
    EXPECT_FALSE(window.row(QStringLiteral("link:") + window.linkId));
}

// A person picked for "@" in quick add: the task shows on her page among the links to it, and she
// among the task's linked items; the organisation she is in shows as her workplace.
TEST(ConnectionsWindowTest, AMentionAndAWorkplaceShowOnTheItemsPages)
{
    // The plain window is used because no link is seeded here: the one looked for below has to
    // come from saving the task.
    StandInWindow window;
    // Made before the person, whose organization_id refers to it. That field alone gives her page
    // its one structure connection.
    window.service.entities().create(QStringLiteral("organizations"), window.adaId,
                                     {{"id", "o-acme"}, {"name", "Acme"}});
    window.service.entities().create(QStringLiteral("people"), window.adaId,
                                     {{"id", "p-jo"}, {"name", "Joanna"}, {"organization_id", "o-acme"}});
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("headerAddTask")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("headerAddTask")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("composerTextEdit")) != nullptr; }));
    window.type(QStringLiteral("Call @jo"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("searchResult_0")) != nullptr; }));
    window.press(Qt::Key_Return);
    // Return has two meanings here: the first picks the search result, the second saves the task.
    // Waiting for "@jo" to become "@Joanna" shows that the pick has landed before the second is
    // pressed.
    ASSERT_TRUE(waitUntil([&] {
        return window.shownItem(QStringLiteral("composerTextEdit"))->property("text").toString() ==
               QStringLiteral("Call @Joanna");
    }));
    window.press(Qt::Key_Return);
    QString taskId;
    // The new task's id is not known beforehand, so it is found by its title. The composer shows
    // "Call @Joanna", but the stored title keeps the person's reference, "(person:p-jo)", which is
    // what is searched for.
    ASSERT_TRUE(waitUntil([&] {
        for (const auto &task : window.service.entities().all(QStringLiteral("tasks"), window.adaId))
            if (QString::fromStdString(task.value("title", std::string()))
                    .contains(QStringLiteral("(person:p-jo)")))
                taskId = QString::fromStdString(task.at("id").get<std::string>());
        return !taskId.isEmpty();
    }));
    // The link's id is made from its two ends, source first: a task with id "t9" would give
    // "mention-task-t9-person-p-jo". Her page shows it as a backlink and the task's page as a
    // link, under the same id.
    const QString mention = QStringLiteral("mention-task-") + taskId + QStringLiteral("-person-p-jo");

    window.context->router()->push(QStringLiteral("/people/p-jo"));
    QQuickItem *incoming = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (incoming = window.shownItem(QStringLiteral("linkRow:backlink:") + mention)) != nullptr;
    }));
    EXPECT_TRUE(
        incoming->property("label").toString().startsWith(QStringLiteral("Call @Joanna. Found by Quellory")))
        << incoming->property("label").toString().toStdString();
    ASSERT_TRUE(window.shownItem(QStringLiteral("structureHeader")));
    EXPECT_EQ(window.shownItem(QStringLiteral("structureHeader"))->property("label").toString(),
              QStringLiteral("Structure, 1 connection"));
    window.bringIntoView(incoming);
    saveThemeShots(window, QStringLiteral("person-mentioned-connections"), 1280);

    window.context->router()->push(QStringLiteral("/tasks/") + taskId);
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/") + taskId; }));
    EXPECT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("linkRow:link:") + mention) != nullptr; }));
}

// Links that do not load offer "Retry"; a removal the service refuses is told and changes nothing.
TEST(ConnectionsWindowTest, FailuresAreToldAndLeaveTheListAsItWas)
{
    ConnectionsWindow window;
    FaultRule unavailable;
    unavailable.kind = FaultKind::Unavailable;
    unavailable.method = QStringLiteral("GET");
    // Only the read of n1's own links matches this path, so the incoming ones can still load.
    unavailable.path = QStringLiteral("/links/entity/note/n1");
    unavailable.count = 0; // the client retries a read the service could not answer
    // Armed before boot so that the very first read of the links already fails.
    window.service.faults().arm(unavailable);
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(window.openNote(QStringLiteral("n1")));
    QQuickItem *error = nullptr;
    // The long limit leaves time for the client's retries to run out before the error shows.
    ASSERT_TRUE(waitUntil([&] { return (error = window.shownItem(QStringLiteral("linksError"))) != nullptr; }, 30s));
    EXPECT_EQ(error->property("message").toString(), QStringLiteral("Couldn't load connections."));
    // The incoming links loaded on their own.
    EXPECT_TRUE(window.row(QStringLiteral("backlink:") + window.backlinkId));
    // The fault has to be lifted before the click, or the new read would fail like the earlier
    // ones.
    window.service.faults().clear();
    window.click(StandInWindow::shownItem(error, QStringLiteral("connectionsRetry")));
    const QString actions = QStringLiteral("connectionActions:link:") + window.linkId;
    // The row's actions appearing is the proof that the retry loaded the links; the removal below
    // needs them too.
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(actions) != nullptr; }));

    FaultRule refused;
    refused.kind = FaultKind::BadRequest;
    refused.method = QStringLiteral("DELETE");
    refused.path = QStringLiteral("/links/") + window.linkId;
    window.service.faults().arm(refused);
    // Still true with the refusal armed, because the menu and the confirmation work as usual and
    // only the DELETE fails.
    ASSERT_TRUE(window.removeThroughMenu(actions));
    ToastController &toasts = window.context->providers().notifier(toastControllerProvider);
    ASSERT_TRUE(waitUntil([&] { return toasts.current().has_value(); }));
    EXPECT_EQ(toasts.current()->message, QStringLiteral("Couldn't remove that link."));
    EXPECT_EQ(toasts.current()->duration, std::chrono::milliseconds(4000));
    EXPECT_TRUE(window.service.entities().current(QStringLiteral("links"), window.adaId, window.linkId));
    EXPECT_TRUE(window.row(QStringLiteral("link:") + window.linkId)) << "nothing is removed on the device";
}

TEST(ConnectionsWindowTest, ANoteWithoutLinksShowsTheEmptyState)
{
    ConnectionsWindow window;
    // The seeded links join n1, n2 and t1, so this extra note has none in either direction.
    window.create("notes", {{"id", "n3"}, {"title", "Loose thought"}, {"content", "Hmm"}});
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(window.openNote(QStringLiteral("n3")));
    // Folded while there is nothing to show; unfolded, the empty state.
    QQuickItem *header = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (header = window.shownItem(QStringLiteral("connectionsSectionHeader"))) != nullptr; }));
    // No item appears to say that there are no links, so a fixed wait comes before checking that
    // the section is still folded and its label has no count.
    QTest::qWait(400);
    EXPECT_EQ(header->property("label").toString(), QStringLiteral("Connections"));
    EXPECT_FALSE(window.shownItem(QStringLiteral("connectionsEmpty")));
    window.click(header);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("connectionsEmpty")) != nullptr; }));
}

} // namespace
} // namespace quellory::testing
