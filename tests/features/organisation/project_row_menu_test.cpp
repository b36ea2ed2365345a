// A project row of the sidebar tree against the stand-in service: its menu (favourite, edit or
// archive, delete), "Add sub-project", and dropping a project or sub-project on a slot of its list.

#include "features/organisation/public/area_tree.h"
#include "features/organisation/public/favorites_notifier.h"
#include "features/organisation/public/project_menu.h"
#include "features/organisation/public/project_mutations.h"
#include "core/store/collections/collection_providers.h"
#include "core/items/organisation/organisation_data.h"
#include "features/tasks/public/completed_tasks.h"
#include "tests/features/organisation/organisation_service_fixture.h"
#include "ui/toast/toast_controller.h"

namespace quellory::testing {
namespace {

// Wraps a ready value in a coroutine that awaits nothing, so a seam can reply at once from a
// fixture member where the application would wait for the user.
template <typename T> QCoro::Task<T> answer(T value)
{
    co_return value;
}

// Work holds Launch (sub-projects Beds and Pond) and Hiring; Home holds Garden.
class ProjectRowMenuTest : public OrganisationServiceTest {
protected:
    // The rows go in before open(), so the container's first load already finds them. The wait
    // ends at two areas, five projects (the two sub-projects count) and loaded favourites. It is
    // an EXPECT because GoogleTest's fatal ASSERT macros return from the function, which a
    // constructor cannot do.
    ProjectRowMenuTest()
    {
        add("areas", {{"id", "a1"}, {"name", "Work"}, {"sort_order", 0}});
        add("areas", {{"id", "a2"}, {"name", "Home"}, {"sort_order", 1}});
        add("projects", {{"id", "p1"}, {"name", "Launch"}, {"area_id", "a1"}, {"sort_order", 0}});
        add("projects", {{"id", "p2"}, {"name", "Hiring"}, {"area_id", "a1"}, {"sort_order", 1}});
        add("projects", {{"id", "p3"}, {"name", "Garden"}, {"area_id", "a2"}, {"sort_order", 0}});
        // The colours of the two sub-projects matter: the "Add sub-project" test expects a
        // suggestion that is neither of them.
        add("projects", {{"id", "s1"},
                         {"name", "Beds"},
                         {"color", "#995C74"},
                         {"area_id", "a1"},
                         {"parent_project_id", "p1"},
                         {"sort_order", 0}});
        add("projects", {{"id", "s2"},
                         {"name", "Pond"},
                         {"color", "#BC8391"},
                         {"area_id", "a1"},
                         {"parent_project_id", "p1"},
                         {"sort_order", 1}});
        open();
        EXPECT_TRUE(settle([&] {
            return tree().size() == 2 && projects().size() == 5 && favoritesLoaded();
        }));
        // Drops the requests of the first load, so that a test counts its own traffic from zero.
        m_service.clearRequestLog();
    }

    // A new container over the service, with `extra` overrides, watching the tree, the projects and
    // the favourites.
    void open(std::vector<Override> extra = {})
    {
        // The subscriptions came from the old container, so they are released before it is
        // destroyed and before the new one takes its place.
        m_treeWatch.reset();
        m_projectsWatch.reset();
        m_favoritesWatch.reset();
        m_container.reset();
        auto overrides = organisationOverrides();
        overrides.push_back(apiClientProvider.overrideWithValue(m_client));
        overrides.push_back(collectionReadContextProvider.overrideWithValue(readContext()));
        // The extra overrides come after the fixture's own. The vector is taken by value, so its
        // elements can be moved out.
        for (auto &override : extra)
            overrides.push_back(std::move(override));
        m_container = std::make_unique<ProviderContainer>(m_scheduler, std::move(overrides));
        // The subscriptions are kept in members, so the three providers stay watched for the whole
        // test and not just while open() runs.
        m_treeWatch.emplace(container().watch(areasWithProjectsProvider));
        m_projectsWatch.emplace(container().watch(projectsProvider));
        m_favoritesWatch.emplace(container().watch(favoritesProvider));
    }

    // Gives an empty list while there is no value yet, so a settle() condition can poll it without
    // a check of its own.
    AreaWithProjectsList tree()
    {
        const auto state = container().read(areasWithProjectsProvider);
        const auto *list = state.valueOrNull();
        return list ? *list : AreaWithProjectsList{};
    }
    // "Work: Launch (Beds, Pond), Hiring".
    QString treeOf(int area)
    {
        // One snapshot serves the whole text. An index past the last area gives a null string, so
        // a comparison made too early fails and settle() tries again. One level of sub-projects is
        // printed; a project nested deeper does not show here.
        const auto areas = tree();
        if (area >= int(areas.size()))
            return {};
        QStringList nodes;
        for (const auto &node : areas[std::size_t(area)]->projects) {
            QStringList subs;
            for (const auto &sub : node->subprojects)
                subs << sub->name;
            nodes << node->name + (subs.isEmpty() ? QString() : QStringLiteral(" (") + subs.join(u", ") + u')');
        }
        return areas[std::size_t(area)]->name + QStringLiteral(": ") + nodes.join(QStringLiteral(", "));
    }
    DecodedList<Project> projects()
    {
        const auto &state = container().notifier(projectsProvider).state();
        return state.hasValue() ? state.value() : DecodedList<Project>{};
    }
    // A menu opened before this is true could not tell whether the row is a favourite, so the
    // set-up waits for it.
    bool favoritesLoaded() { return container().notifier(favoritesProvider).state().hasValue(); }
    const std::optional<Toast> &toast() { return container().notifier(toastControllerProvider).current(); }

    // Each lambda reads or writes the fixture's members when it is called, not when seams() runs.
    // A test therefore sets m_choice, m_edited, m_confirm, m_alive and m_location before the
    // action, and afterwards looks at what was recorded in m_menu, m_editorRequests, m_dialogs,
    // m_haptics and m_routes.
    ProjectMenuSeams seams()
    {
        ProjectMenuSeams s;
        // Keeps the entries of the latest menu for menuLabels() and ignores where the menu was to
        // open.
        s.showChoiceMenu = [this](std::optional<AnchorRect>, QList<ChoiceMenuItem> items) {
            m_menu = items;
            return answer(m_choice);
        };
        s.showEditor = [this](AreaProjectEditorRequest request) {
            m_editorRequests.push_back(request);
            return answer(m_edited);
        };
        // Title and message are joined into one string, so a single comparison covers both.
        s.confirmDelete = [this](DialogTexts texts) {
            m_dialogs << texts.title + QStringLiteral(" | ") + texts.message;
            return answer(m_confirm);
        };
        s.haptic = [this] { ++m_haptics; };
        s.currentLocation = [this] { return m_location; };
        // The count of writes is taken at the moment of navigation. "go /tasks/today after 0
        // writes" thus proves that the page was left before the request went out, which comparing
        // the final state could not show.
        s.go = [this](QString route) { m_routes << QStringLiteral("go ") + route + QStringLiteral(" after ") +
                                                        QString::number(writesSent().size()) + QStringLiteral(" writes"); };
        s.push = [this](QString route) { m_routes << QStringLiteral("push ") + route; };
        // Tells the menu code whether its row still exists once the user has answered.
        s.contextAlive = [this] { return m_alive; };
        return s;
    }

    // An empty choice stands for a menu that was dismissed. The coroutine is run to its end, but
    // the write it starts may still be on its way, which is why the tests wait with settle()
    // before they look at a request.
    std::optional<QString> choose(const QString &projectId, std::optional<QString> choice)
    {
        m_choice = std::move(choice);
        return runToEnd(showProjectRowMenu(container(), seams(), projectId, AnchorRect(10, 20, 1, 1)));
    }
    // The navigation drawer's menu of the row; closing the drawer is noted among the routes.
    std::optional<QString> chooseInDrawer(const QString &projectId, std::optional<QString> choice)
    {
        m_choice = std::move(choice);
        // The same seams with a way to close the drawer added. It writes to m_routes too, so the
        // order of closing and navigating can be compared in one list.
        ProjectMenuSeams drawer = seams();
        drawer.closeDrawer = [this] { m_routes << QStringLiteral("close drawer"); };
        return runToEnd(showDrawerProjectRowMenu(container(), std::move(drawer), projectId, AnchorRect(10, 20, 1, 1)));
    }

    // A divider is tested first and prints as a dash whatever its label holds; a destructive entry
    // gets a suffix, as in "Delete (destructive)".
    QStringList menuLabels() const
    {
        QStringList labels;
        for (const auto &item : m_menu)
            labels << (item.divider ? QStringLiteral("—")
                                    : item.label + (item.destructive ? QStringLiteral(" (destructive)") : QString()));
        return labels;
    }

    // As members of the derived class, the three subscriptions are destroyed before the inherited
    // m_container, which they depend on.
    std::optional<ProviderSubscription<AsyncValue<AreaWithProjectsList>>> m_treeWatch;
    std::optional<ProviderSubscription<AsyncValue<DecodedList<Project>>>> m_projectsWatch;
    std::optional<ProviderSubscription<AsyncValue<FavoriteList>>> m_favoritesWatch;
    QList<ChoiceMenuItem> m_menu;
    std::optional<QString> m_choice;
    std::vector<AreaProjectEditorRequest> m_editorRequests;
    // What the editor hands back; empty means that the user cancelled it.
    std::optional<AreaProjectEditorResult> m_edited;
    // Deletions are declined until a test sets this, so one that forgets to do so sends nothing.
    bool m_confirm = false;
    bool m_alive = true;
    // Adds up over the whole test; clearing the request log does not reset it.
    int m_haptics = 0;
    // Not the page of a project, so archiving or deleting does not navigate away unless a test
    // first moves here to /projects/<id>.
    QString m_location = QStringLiteral("/tasks/today");
    QStringList m_dialogs;
    // Navigation and drawer events in the order they happened.
    QStringList m_routes;
};

// The menu is opened for p1 and dismissed, then used twice on s1 to see the entry change, and last
// answered after its row has gone.
TEST_F(ProjectRowMenuTest, TheFavouriteEntryFollowsTheStateAndDismissingOrLeavingChangesNothing)
{
    EXPECT_EQ(choose("p1", std::nullopt), std::nullopt);
    EXPECT_EQ(menuLabels(), (QStringList{"Add to favorites", "—", "Edit", "—", "Delete (destructive)"}))
        << "a divider between each two entries";
    EXPECT_TRUE(writesSent().isEmpty());

    // The label of the second menu is checked only after the write has gone out, so it reflects
    // the new state of the favourites and not the seeded one.
    choose("s1", QStringLiteral("toggle_favorite"));
    EXPECT_TRUE(settle([&] { return writesSent().size() == 1; }));
    EXPECT_TRUE(writesSent().value(0).startsWith(QStringLiteral("POST /favorites")));
    choose("s1", std::nullopt);
    EXPECT_EQ(menuLabels().value(0), QStringLiteral("Remove from favorites"));

    // The row went while the menu was open: the choice does nothing.
    m_service.clearRequestLog();
    // The choice is "delete" and the confirmation would be given, so the vanished row is the one
    // thing that can stop this deletion. It has to be noticed before the dialog, hence the empty
    // m_dialogs.
    m_alive = false;
    m_confirm = true;
    EXPECT_EQ(choose("p2", QStringLiteral("delete")), std::nullopt);
    EXPECT_TRUE(m_dialogs.isEmpty());
    EXPECT_TRUE(writesSent().isEmpty());
    EXPECT_EQ(choose("gone", QStringLiteral("delete")), std::nullopt) << "a project not in the tree has no menu";
}

// One editor serves two outcomes: a plain result sends the new name and colour, while a result
// with `archive` set sends the archiving alone.
TEST_F(ProjectRowMenuTest, EditSendsNameAndColourAndArchiveLeavesTheOpenPageFirst)
{
    m_edited = AreaProjectEditorResult{.name = "Launch v2", .color = QStringLiteral("#587C5F")};
    choose("p1", QStringLiteral("edit"));
    ASSERT_EQ(m_editorRequests.size(), 1u);
    EXPECT_EQ(m_editorRequests[0].id, std::optional<QString>("p1"));
    EXPECT_EQ(m_editorRequests[0].kind, ContainerKind::project);
    EXPECT_TRUE(settle([&] { return writesSent().size() == 1; }));
    EXPECT_TRUE(writesSent().value(0).startsWith(QStringLiteral("PUT /projects/p1")));
    EXPECT_TRUE(writesSent().value(0).contains(QStringLiteral(R"("name":"Launch v2")")));
    // Saving a name must not touch the archived state, so the key has to be absent and not merely
    // false.
    EXPECT_FALSE(writesSent().value(0).contains(QStringLiteral("archived")));

    // Without this the earlier PUT would still be in the log, and both the "after 0 writes" below
    // and the wait for exactly one write would fail.
    m_service.clearRequestLog();
    // The open page belongs to the project being archived, so it has to be left; on another page
    // no "go" would be recorded.
    m_location = QStringLiteral("/projects/s2");
    m_edited = AreaProjectEditorResult{.name = "Pond", .archive = true};
    choose("s2", QStringLiteral("edit"));
    EXPECT_EQ(m_routes, QStringList{"go /tasks/today after 0 writes"});
    EXPECT_TRUE(settle([&] { return writesSent().size() == 1; }));
    EXPECT_TRUE(writesSent().value(0).contains(QStringLiteral(R"("archived":true)")));
    // The editor result does carry the name "Pond", yet archiving must not send it. The search
    // covers the whole logged request, path and body.
    EXPECT_FALSE(writesSent().value(0).contains(QStringLiteral("name")));
    // The total of both menus above, as the counter runs on.
    EXPECT_EQ(m_haptics, 3);
}

TEST_F(ProjectRowMenuTest, DeletingATopLevelProjectCountsItsSubprojectsAndAsksFirst)
{
    // m_confirm is still false, so the dialog opens, is declined, and no request follows.
    choose("p1", QStringLiteral("delete"));
    ASSERT_EQ(m_dialogs.size(), 1);
    EXPECT_TRUE(m_dialogs[0].startsWith(QStringLiteral("Delete project? | ")));
    // Launch has two direct sub-projects, Beds and Pond. The expected text comes from the
    // application's own function, so this test checks the count and leaves the wording to others.
    const DeleteConfirmCopy expected = deleteProjectDialogText({.subprojects = 2});
    EXPECT_EQ(m_dialogs[0], expected.title + QStringLiteral(" | ") + expected.message);
    EXPECT_TRUE(writesSent().isEmpty()) << "not confirmed";

    m_confirm = true;
    choose("s2", QStringLiteral("delete"));
    // Pond has no sub-projects, so its dialog is the one for empty counts. Index 1, because the
    // declined dialog for Launch is still in the list.
    EXPECT_EQ(m_dialogs.value(1), deleteProjectDialogText({}).title + QStringLiteral(" | ") + deleteProjectDialogText({}).message);
    EXPECT_TRUE(settle([&] { return writesSent().size() == 1; }));
    EXPECT_TRUE(writesSent().value(0).startsWith(QStringLiteral("DELETE /projects/s2")));
    EXPECT_TRUE(settle([&] { return treeOf(0) == QStringLiteral("Work: Launch (Beds), Hiring"); })) << treeOf(0).toStdString();
}

// The counts are first taken with lists that have not loaded, then in a new container whose tasks
// and notes are fixed while the sections still come from the service.
TEST_F(ProjectRowMenuTest, DeletionCountsTheProjectAndItsDirectSubprojectsButNothingDeeper)
{
    // Launch holds a section and a task; its sub-project Beds a section, an open and a completed task
    // and a note; Beds' own sub-project Seeds (deeper) has a section, a task and a note.
    add("projects", {{"id", "g1"}, {"name", "Seeds"}, {"area_id", "a1"}, {"parent_project_id", "s1"}, {"sort_order", 0}});
    add("sections", {{"id", "x1"}, {"name", "Now"}, {"project_id", "p1"}, {"sort_order", 0}});
    add("sections", {{"id", "x2"}, {"name", "Soon"}, {"project_id", "s1"}, {"sort_order", 0}});
    add("sections", {{"id", "x3"}, {"name", "Deep"}, {"project_id", "g1"}, {"sort_order", 0}});
    // The lists hold shared pointers to const items, so each helper fills a local object and then
    // copies it into one. The title repeats the id, since only the project matters here.
    const auto task = [](const char *id, const char *project) {
        Task made;
        made.id = QString::fromLatin1(id);
        made.title = made.id;
        made.projectId = QString::fromLatin1(project);
        return std::make_shared<const Task>(made);
    };
    const auto note = [](const char *id, const char *project) {
        Note made;
        made.id = QString::fromLatin1(id);
        made.projectId = QString::fromLatin1(project);
        return std::make_shared<const Note>(made);
    };

    // Lists still loading count as none.
    EXPECT_EQ(deleteProjectDialogText(projectDeletionCounts(container(), "p1", {"s1", "s2"})).message,
              QStringLiteral("Its 2 sub-projects are deleted with it. This cannot be undone."));

    // Each list also has items that must be left out: t4 and n2 lie in Seeds, t5 in Hiring. t3 is
    // in the completed list alone, so the total is right only if both task lists are read.
    open({tasksProvider.overrideWithValue(
              AsyncValue<DecodedList<Task>>::data({task("t1", "p1"), task("t2", "s1"), task("t4", "g1"), task("t5", "p2")})),
          completedTasksProvider.overrideWithValue(CompletedState::data({task("t3", "s1")})),
          notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data({note("n1", "s1"), note("n2", "g1")}))});
    // open() watches just the tree, the projects and the favourites, so the lists needed for
    // counting are watched here. The locals end with the test body, before the container goes.
    auto tasks = container().watch(tasksProvider);
    auto completed = container().watch(completedTasksProvider);
    auto notes = container().watch(notesProvider);
    auto launch = container().watch(projectSectionsProvider(QStringLiteral("p1")));
    auto beds = container().watch(projectSectionsProvider(QStringLiteral("s1")));
    auto seeds = container().watch(projectSectionsProvider(QStringLiteral("g1")));
    // A list without a value counts as none, so counting too early would give fewer sections.
    // Those of Seeds are awaited as well: leaving them out proves something only once they are
    // there.
    ASSERT_TRUE(settle([&] {
        return tree().size() == 2 && favoritesLoaded() && launch.read().hasValue() && beds.read().hasValue() &&
               seeds.read().hasValue();
    }));
    m_service.clearRequestLog();
    // Sections: x1 of Launch and x2 of Beds make 2, without x3. Tasks: t1, t2 and the completed t3
    // make 3. Notes: n1 makes 1. The two sub-projects are the ids passed in.
    const ProjectDeletionCounts counts = projectDeletionCounts(container(), "p1", {"s1", "s2"});
    EXPECT_EQ(counts.subprojects, 2);
    EXPECT_EQ(counts.sections, 2);
    EXPECT_EQ(counts.tasks, 3) << "open and completed, not Seeds' task";
    EXPECT_EQ(counts.notes, 1);

    // The menu asks with that count; a confirmed deletion leaves the project's open page first.
    m_location = QStringLiteral("/projects/p1");
    m_confirm = true;
    choose("p1", QStringLiteral("delete"));
    ASSERT_EQ(m_dialogs.size(), 1);
    // Sub-projects and sections go with the project, while tasks and notes outlive it. "1 note
    // stays" against "3 tasks move" also covers singular and plural.
    EXPECT_EQ(m_dialogs[0], QStringLiteral("Delete project? | Its 2 sub-projects and 2 sections are deleted with it. "
                                           "Its 3 tasks move to Inbox and 1 note stays in Notes. This cannot be undone."));
    EXPECT_EQ(m_routes, QStringList{"go /tasks/today after 0 writes"});
    EXPECT_TRUE(settle([&] { return writesSent().size() == 1; }));
    // The client does not send one deletion for each sub-project.
    EXPECT_TRUE(writesSent().value(0).startsWith(QStringLiteral("DELETE /projects/p1"))) << "only the project is sent";
}

// The drawer's menu has no dividers and a direct "Archive" entry. Each action that goes ahead
// closes the drawer before it navigates or writes.
TEST_F(ProjectRowMenuTest, TheDrawersMenuArchivesAndDeletesClosingTheDrawerFirst)
{
    EXPECT_EQ(chooseInDrawer("p2", std::nullopt), std::nullopt);
    EXPECT_EQ(menuLabels(), (QStringList{"Add to favorites", "Edit project", "Archive", "Delete (destructive)"}));
    EXPECT_TRUE(m_routes.isEmpty()) << "a dismissed menu changes nothing";

    // "Archive" on another page closes the drawer and stays there; no confirmation.
    m_location = QStringLiteral("/tasks/inbox");
    chooseInDrawer("p2", QStringLiteral("archive"));
    EXPECT_EQ(m_routes, QStringList{"close drawer"});
    EXPECT_TRUE(m_dialogs.isEmpty());
    EXPECT_TRUE(settle([&] { return writesSent().size() == 1; }));
    EXPECT_TRUE(writesSent().value(0).startsWith(QStringLiteral("PUT /projects/p2")));
    EXPECT_TRUE(writesSent().value(0).contains(QStringLiteral(R"("archived":true)")));

    // The editor's "Archive" on the project's own page takes the same path.
    m_service.clearRequestLog();
    // Clearing the service's log leaves the recorded routes alone, so they are cleared separately.
    m_routes.clear();
    m_location = QStringLiteral("/projects/p3");
    m_edited = AreaProjectEditorResult{.name = "Garden", .archive = true};
    chooseInDrawer("p3", QStringLiteral("edit"));
    EXPECT_EQ(m_editorRequests.back().id, std::optional<QString>("p3"));
    EXPECT_EQ(m_routes, (QStringList{"close drawer", "go /tasks/today after 0 writes"}));
    // Waits for the PUT to arrive before the log is cleared again; a late one would be counted in
    // the "after 0 writes" of the deletion below.
    EXPECT_TRUE(settle([&] { return writesSent().size() == 1; }));

    // Declined: nothing. Confirmed on the project's page: the drawer closes and Today opens before
    // the deletion goes, and a refused deletion does not bring the page back.
    m_service.clearRequestLog();
    m_routes.clear();
    m_location = QStringLiteral("/projects/s1");
    // m_confirm is still false: a declined deletion must not even close the drawer.
    chooseInDrawer("s1", QStringLiteral("delete"));
    EXPECT_TRUE(m_routes.isEmpty());
    m_confirm = true;
    // Armed only after the declined attempt, so that the confirmed deletion is the request that
    // meets the failure.
    failNext("DELETE", "/projects/s1");
    chooseInDrawer("s1", QStringLiteral("delete"));
    EXPECT_EQ(m_routes, (QStringList{"close drawer", "go /tasks/today after 0 writes"}));
    EXPECT_TRUE(settle([&] { return toast().has_value(); })) << "the failure toast";
    // Still the two routes from before the failure: nothing navigates back when the toast appears.
    EXPECT_EQ(m_routes.size(), 2);
    EXPECT_TRUE(settle([&] { return treeOf(0).contains(QStringLiteral("Beds")); }))
        << "the project comes back: " << treeOf(0).toStdString();

    // The shared deletion answers whether the project went.
    m_service.clearRequestLog();
    // m_confirm is still true from above, so this deletion goes ahead and answers true; the
    // declined one after it answers false.
    EXPECT_TRUE(runToEnd(confirmDeleteProject(container(), seams(), "s2", {})));
    m_confirm = false;
    EXPECT_FALSE(runToEnd(confirmDeleteProject(container(), seams(), "p2", {})));
}

// The project is created through the editor, its toast leads to the new page, and a cancelled
// editor leaves no trace.
TEST_F(ProjectRowMenuTest, AddSubprojectSuggestsTheLeastUsedColourAndOffersToViewIt)
{
    m_edited = AreaProjectEditorResult{.name = "Shed", .color = QStringLiteral("#AE5F4D")};
    // The result of the editor is set beforehand; the request it received is examined afterwards.
    const std::optional<Project> created = runToEnd(addSubprojectFromNode(container(), seams(), "p1"));
    ASSERT_EQ(m_editorRequests.size(), 1u);
    const AreaProjectEditorRequest &request = m_editorRequests[0];
    EXPECT_TRUE(request.subproject);
    // No id, because the project does not exist yet; the parent is passed as the container
    // instead.
    EXPECT_EQ(request.id, std::nullopt);
    EXPECT_EQ(request.containerId, std::optional<QString>("p1"));
    EXPECT_EQ(request.containerName, std::optional<QString>("Launch"));
    // The suggestion is made before the editor answers, so it does not come from the colour in
    // m_edited, although the two are equal here.
    EXPECT_EQ(request.color, std::optional<QString>("#AE5F4D")) << "Berry and Rose are taken";
    ASSERT_TRUE(created);
    EXPECT_EQ(created->parentProjectId, std::optional<QString>("p1"));
    EXPECT_TRUE(writesSent().value(0).startsWith(QStringLiteral("POST /projects")));
    EXPECT_TRUE(writesSent().value(0).contains(QStringLiteral(R"("parent_project_id":"p1")")));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message, QStringLiteral("Subproject \"Shed\" added"));
    // get_if gives null when the toast carries another kind of action, so the check below must
    // come before the label is read.
    const auto *view = std::get_if<ToastLabelledAction>(&toast()->action);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->label, QStringLiteral("View"));
    // Does what pressing "View" would do. The new page is pushed, not reached with "go" as when a
    // page is left.
    view->callback();
    EXPECT_EQ(m_routes, QStringList{QStringLiteral("push /projects/") + created->id});
    EXPECT_EQ(m_haptics, 1);

    // Without sub-projects the first palette colour; cancelling sends nothing.
    m_service.clearRequestLog();
    // An empty result is a cancelled editor. The editor still opens with a suggestion, but no
    // project is created.
    m_edited.reset();
    EXPECT_EQ(runToEnd(addSubprojectFromNode(container(), seams(), "p2")), std::nullopt);
    EXPECT_EQ(m_editorRequests.back().color, std::optional<QString>("#995C74"));
    EXPECT_TRUE(writesSent().isEmpty());
}

// Refused drops come first and must send nothing. Then two accepted drops are checked before and
// after the service answers, and one that the service rejects.
TEST_F(ProjectRowMenuTest, DropsMoveTheTreeAtOnceAndSendTheContainersOrder)
{
    struct Case {
        const char *area;
        std::optional<QString> parent;
        const char *dragged;
        // Slots are the gaps of the list as it stands before the drag: 0 lies above the first row
        // and n below the last of n rows. For Launch, the first of two, slots 0 and 1 both leave
        // it in place and slot 2 puts it after Hiring.
        int slot;
        bool moves;
    };
    const Case refused[] = {
        {"a1", std::nullopt, "p1", 0, false}, // the slot above itself
        {"a1", std::nullopt, "p1", 1, false}, // the slot below itself
        {"a1", std::nullopt, "p3", 0, false}, // a project of another area
        {"a1", std::nullopt, "s1", 2, false}, // a sub-project on a project slot
        {"a1", QStringLiteral("p1"), "p2", 0, false}, // a project on a sub-project slot
    };
    for (const auto &c : refused) {
        // Names the failing row of the table in the test output.
        SCOPED_TRACE(std::string(c.dragged) + " -> " + std::to_string(c.slot));
        EXPECT_FALSE(dropProjectOnSlot(container(), c.area, c.parent, c.dragged, c.slot));
    }
    EXPECT_TRUE(writesSent().isEmpty());

    EXPECT_TRUE(dropProjectOnSlot(container(), "a1", std::nullopt, "p1", 2));
    EXPECT_EQ(treeOf(0), QStringLiteral("Work: Hiring, Launch (Beds, Pond)")) << "shown before any answer";
    // Pond is second of two, so slot 0 moves it above Beds. A set parent selects that project's
    // sub-projects instead of the area's own list.
    EXPECT_TRUE(dropProjectOnSlot(container(), "a1", QStringLiteral("p1"), "s2", 0));
    EXPECT_EQ(treeOf(0), QStringLiteral("Work: Hiring, Launch (Pond, Beds)"));
    EXPECT_EQ(treeOf(1), QStringLiteral("Home: Garden"));
    EXPECT_TRUE(settle([&] { return writesSent().size() == 2; }));
    // Each request carries the complete order of one list, identified by its area or by its parent
    // project, never by both.
    EXPECT_EQ(writesSent(),
              (QStringList{R"(POST /projects/reorder {"area_id":"a1","project_ids":["p2","p1"]})",
                           R"(POST /projects/reorder {"parent_project_id":"p1","project_ids":["s2","s1"]})"}));
    // The log was emptied in the constructor and holds the two writes, so a third entry must be a
    // later request.
    EXPECT_TRUE(settle([&] { return m_service.requestLog().size() > 2; })) << "the quiet refetches follow";
    EXPECT_EQ(treeOf(0), QStringLiteral("Work: Hiring, Launch (Pond, Beds)"));

    // Refused: the tree goes back to the order it had before the drop.
    failNext("POST", "/projects/reorder");
    // The list is now Hiring, Launch; slot 2 lies below both, so Hiring moves to the end until the
    // refusal arrives.
    EXPECT_TRUE(dropProjectOnSlot(container(), "a1", std::nullopt, "p2", 2));
    EXPECT_EQ(treeOf(0), QStringLiteral("Work: Launch (Pond, Beds), Hiring"));
    EXPECT_TRUE(settle([&] { return treeOf(0) == QStringLiteral("Work: Hiring, Launch (Pond, Beds)"); }))
        << treeOf(0).toStdString();
}

} // namespace
} // namespace quellory::testing
