// The area menu against the stand-in service: its entries, the favourite toggle, editing, the three
// ways a deletion goes, the service refusing it, and a new project in the area.

#include "features/organisation/areas/area_menu.h"
#include "features/organisation/public/area_tree.h"
#include "features/organisation/public/favorites_notifier.h"
#include "features/organisation/public/project_mutations.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "tests/features/organisation/organisation_service_fixture.h"
#include "ui/toast/toast_controller.h"
#include "core/items/organisation/organisation_data.h"

namespace quellory::testing {
namespace {

// The value is taken by copy and so lives in the coroutine frame, which lets a seam hand over a
// member or a temporary without the task depending on it afterwards. Nothing is awaited, so the
// task is complete with its value as soon as it is called.
template <typename T> QCoro::Task<T> answer(T value)
{
    co_return value;
}

// The counterpart of answer() for a seam that returns no value: it is finished at once, so the
// code awaiting the alert goes straight on.
QCoro::Task<> nothing()
{
    co_return;
}

// The service holds Work (two projects, one archived) and Home (none) and Errands (none).
class AreaMenuTest : public OrganisationServiceTest {
protected:
    // The order matters: the rows must be in the service before the container exists, because the
    // watches load them from there. The log is cleared last, so each test starts with a list of
    // requests that holds none of the loading traffic.
    AreaMenuTest()
    {
        add("areas",
            {{"id", "a1"}, {"name", "Work"}, {"color", "#995C74"}, {"icon", "work"}, {"sort_order", 0}});
        add("areas", {{"id", "a2"}, {"name", "Home"}, {"sort_order", 1}});
        add("areas", {{"id", "a3"}, {"name", "Errands"}, {"sort_order", 2}});
        add("projects",
            {{"id", "p1"}, {"name", "Launch"}, {"color", "#995C74"}, {"area_id", "a1"}, {"sort_order", 0}});
        add("projects", {{"id", "p2"},
                         {"name", "Old"},
                         {"area_id", "a1"},
                         {"sort_order", 1},
                         {"archived_at", "2026-01-01T00:00:00Z"}});
        // The sort order starts at 4 so that appending behind this project is visible: projects
        // moved into Errands get 5 and 6, numbers that neither Launch (0) nor Old (1) had before.
        add("projects", {{"id", "p3"}, {"name", "Garden"}, {"area_id", "a3"}, {"sort_order", 4}});
        // The overrides are built by a lambda called on the spot, since the list begins with what
        // the base fixture supplies and gets the API client and the read context appended before
        // the container is made.
        m_container = std::make_unique<ProviderContainer>(m_scheduler, [this] {
            auto overrides = organisationOverrides();
            overrides.push_back(apiClientProvider.overrideWithValue(m_client));
            overrides.push_back(collectionReadContextProvider.overrideWithValue(readContext()));
            return overrides;
        }());
        m_treeWatch.emplace(container().watch(areasWithProjectsProvider));
        m_projectsWatch.emplace(container().watch(projectsProvider));
        m_favoritesWatch.emplace(container().watch(favoritesProvider));
        // All three sources must be loaded before a test opens a menu: the tree gives the areas,
        // the project list the archived projects, the favourites the first entry's label. The
        // project count is 3 because the archived Old is in the list although the tree leaves it
        // out.
        EXPECT_TRUE(
            settle([&] { return areaNames().size() == 3 && projects().size() == 3 && favoritesLoaded(); }));
        m_service.clearRequestLog();
    }

    // A tree that has no value yet reads as an empty list, so callers can't tell loading from
    // having no areas. The constructor's wait is what makes an empty result meaningful later.
    AreaWithProjectsList tree()
    {
        const auto state = container().read(areasWithProjectsProvider);
        const auto *list = state.valueOrNull();
        return list ? *list : AreaWithProjectsList{};
    }
    QStringList areaNames()
    {
        QStringList names;
        for (const auto &area : tree())
            names << area->name;
        return names;
    }
    // The tree's project names per area, as "Area: p, q".
    QStringList treeProjects()
    {
        QStringList lines;
        for (const auto &area : tree()) {
            QStringList names;
            for (const auto &node : area->projects)
                names << node->name;
            // An area without projects still gives a line, ending in a colon and a space: Home is
            // "Home: ". The expected lists in the tests spell out that trailing space.
            lines << area->name + QStringLiteral(": ") + names.join(QStringLiteral(", "));
        }
        return lines;
    }
    // The flat list, archived projects included, in the order the notifier keeps it and not by
    // sort order. A state without a value reads as empty, as in tree().
    DecodedList<Project> projects()
    {
        const auto &state = container().notifier(projectsProvider).state();
        return state.hasValue() ? state.value() : DecodedList<Project>{};
    }
    bool favoritesLoaded() { return container().notifier(favoritesProvider).state().hasValue(); }
    const std::optional<Toast> &toast() { return container().notifier(toastControllerProvider).current(); }

    // Seams that answer as scripted and record what they were shown.
    AreaMenuSeams seams()
    {
        // Each lambda captures this and reads its scripted answer when it is called, so m_choice,
        // m_edited, m_confirm and m_destination have to be set before the menu is run. The fixture
        // must outlive the task that uses these seams.
        AreaMenuSeams s;
        s.showChoiceMenu = [this](std::optional<AnchorRect> anchor, QList<ChoiceMenuItem> items) {
            m_anchor = anchor;
            m_menu = items;
            return answer(m_choice);
        };
        s.showEditor = [this](AreaProjectEditorRequest request) {
            m_editorRequests.push_back(request);
            return answer(m_edited);
        };
        s.confirmDelete = [this](DialogTexts texts) {
            m_dialogs << QStringLiteral("confirm: ") + texts.title + QStringLiteral(" | ") + texts.message;
            return answer(m_confirm);
        };
        s.alert = [this](DialogTexts texts) {
            m_dialogs << QStringLiteral("alert: ") + texts.title + QStringLiteral(" | ") + texts.message;
            return nothing();
        };
        // The candidates are recorded as ids only, in the order offered, followed by the
        // preselected one: with Errands as the sole candidate the line is "pick: a3 preselected
        // a3".
        s.pickDestination = [this](DeleteAreaDialogRequest request) {
            QStringList ids;
            for (const auto &area : request.candidates)
                ids << area->id;
            m_dialogs << QStringLiteral("pick: ") + ids.join(QLatin1Char(',')) +
                             QStringLiteral(" preselected ") + request.preselectedId;
            return answer(m_destination);
        };
        s.haptic = [this] { ++m_haptics; };
        s.openRoute = [this](QString route) { m_opened << route; };
        s.contextAlive = [] { return true; };
        // This goes into the same list as the dialogs on purpose, so that comparing m_dialogs also
        // proves that the step comes after the question and does not happen at all when the user
        // cancels.
        s.beforeDelete = [this] { m_dialogs << QStringLiteral("before delete"); };
        return s;
    }

    // Runs one whole visit to the menu, from opening it to the end of the chosen action, and
    // returns its outcome. A choice of nullopt stands for dismissing the menu. Tests that read
    // state right after this call rely on the action having finished, and use settle() for what
    // may arrive later.
    AreaMenuOutcome choose(const QString &areaId, std::optional<QString> choice)
    {
        m_choice = std::move(choice);
        return runToEnd(openAreaMenu(container(), seams(), areaId, AnchorRect(10, 20, 0, 0)));
    }

    QStringList writes() { return writesSent(); }
    // "DELETE /areas/a1?move_projects_to=a2" for every DELETE sent.
    QStringList deletesSent() const
    {
        // The question mark and query are added only when a query was sent, so "DELETE /areas/a2"
        // also asserts that no destination went along.
        QStringList sent;
        for (const auto &request : m_service.requestLog()) {
            if (request.method == QStringLiteral("DELETE"))
                sent << request.method + QLatin1Char(' ') + request.path +
                            (request.query.isEmpty() ? QString() : QLatin1Char('?') + request.query);
        }
        return sent;
    }

    // The subscriptions are optionals because they can only be made in the constructor body, once
    // the container exists. As members of the derived class they are destroyed before the members
    // of the base classes, so they are released ahead of the container.
    std::optional<ProviderSubscription<AsyncValue<AreaWithProjectsList>>> m_treeWatch;
    std::optional<ProviderSubscription<AsyncValue<DecodedList<Project>>>> m_projectsWatch;
    std::optional<ProviderSubscription<AsyncValue<FavoriteList>>> m_favoritesWatch;
    std::optional<QString> m_choice;
    std::optional<AnchorRect> m_anchor;
    QList<ChoiceMenuItem> m_menu;
    // Empty means that the editor was cancelled. A value stays in place until a test replaces it,
    // so two menu runs in a row can submit the same edit.
    std::optional<AreaProjectEditorResult> m_edited;
    std::vector<AreaProjectEditorRequest> m_editorRequests;
    // True by default, so a test that deletes an empty area gets past the confirmation without
    // setting anything.
    bool m_confirm = true;
    // Empty means that the picker was cancelled. It is consulted only when the picker is shown,
    // that is for an area that has projects and somewhere to move them.
    std::optional<QString> m_destination;
    QStringList m_dialogs;
    QStringList m_opened;
    int m_haptics = 0;
};

// "value label" per entry, "!" marking the destructive one.
QStringList entryLines(const QList<ChoiceMenuItem> &items)
{
    QStringList lines;
    for (const auto &item : items)
        lines << item.value + QLatin1Char(' ') + item.label +
                     (item.destructive ? QStringLiteral("!") : QString());
    return lines;
}

TEST_F(AreaMenuTest, TheEntriesFollowTheFavouriteStateAndDismissingChangesNothing)
{
    // The tree is captured before the menu opens and compared afterwards, which catches a local
    // change that would never show up as a request.
    const auto before = treeProjects();
    const AreaMenuOutcome dismissed = choose(QStringLiteral("a2"), std::nullopt);
    EXPECT_FALSE(dismissed.chosen);
    EXPECT_FALSE(dismissed.deleted);
    EXPECT_EQ(m_anchor, std::optional<AnchorRect>(AnchorRect(10, 20, 0, 0)));
    EXPECT_EQ(entryLines(m_menu), (QStringList{"toggle_favorite Add to favorites", "new_project New project",
                                               "edit Edit area", "delete Delete area!"}));
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(treeProjects(), before);
    EXPECT_FALSE(toast());

    // Toggling adds the favourite; the next menu offers to remove it.
    const AreaMenuOutcome toggled = choose(QStringLiteral("a2"), QStringLiteral("toggle_favorite"));
    EXPECT_EQ(toggled.chosen, std::optional<QString>(QStringLiteral("toggle_favorite")));
    EXPECT_EQ(writes(), QStringList{R"(POST /favorites {"entity_id":"a2","entity_type":"area"})"});
    // The next menu takes its label from the favourites state, so the test waits until that state
    // holds a2. Without the wait, or if it failed, the label check below would say nothing about
    // the toggle.
    ASSERT_TRUE(settle(
        [&] { return container().notifier(favoritesProvider).isFavorited("a2", FavoriteType::area); }));
    choose(QStringLiteral("a2"), std::nullopt);
    EXPECT_EQ(m_menu.value(0).label, QStringLiteral("Remove from favorites"));

    // An area the tree does not hold opens no menu.
    m_menu.clear();
    // The scripted choice is "delete", so an empty outcome can't come from a dismissal. With
    // m_menu cleared just before, its staying empty shows that showChoiceMenu was not called at
    // all.
    EXPECT_FALSE(choose(QStringLiteral("missing"), QStringLiteral("delete")).chosen);
    EXPECT_TRUE(m_menu.isEmpty());
}

TEST_F(AreaMenuTest, EditingSendsTheNewNameColourAndIconAndAFailurePutsThemBack)
{
    // The first of three edits of the same area. It raises the version from 1 to 2, which is why
    // the second request names expected_version 2. The expected bodies are compared as text, so
    // the order of the JSON fields counts too.
    m_edited = AreaProjectEditorResult{QStringLiteral("Job"), QStringLiteral("#587C5F"),
                                       QStringLiteral("home"), false};
    choose(QStringLiteral("a1"), QStringLiteral("edit"));
    ASSERT_EQ(m_editorRequests.size(), 1u);
    const AreaProjectEditorRequest &request = m_editorRequests[0];
    EXPECT_EQ(editorTitle(request), QStringLiteral("Edit area"));
    EXPECT_EQ(request.id, std::optional<QString>(QStringLiteral("a1")));
    EXPECT_EQ(request.name, QStringLiteral("Work"));
    EXPECT_EQ(request.color, std::optional<QString>(QStringLiteral("#995C74")));
    EXPECT_EQ(request.icon, std::optional<QString>(QStringLiteral("work")));
    EXPECT_EQ(m_haptics, 1);
    EXPECT_EQ(writes(), QStringList{R"(PUT /areas/a1 {"name":"Job","color":"#587C5F","icon":"home","expected_version":1})"});
    const auto edited = tree().front();
    EXPECT_EQ(edited->name, QStringLiteral("Job"));
    EXPECT_EQ(edited->color, std::optional<QString>(QStringLiteral("#587C5F")));
    EXPECT_EQ(edited->icon, std::optional<QString>(QStringLiteral("home")));
    // The answer to the edit concerns the area alone, so the projects already hanging under it in
    // the tree have to survive the replacement of its name, colour and icon.
    EXPECT_EQ(edited->projects.size(), 1u);

    // Refused: the edit is undone and shown. A cleared colour is sent as "", an icon left alone not at
    // all, with the version the store holds since the first answer.
    failNext("PUT", "/areas/a1");
    m_service.clearRequestLog();
    m_edited = AreaProjectEditorResult{QStringLiteral("Office"), QString(), std::nullopt, false};
    choose(QStringLiteral("a1"), QStringLiteral("edit"));
    EXPECT_EQ(writes(), QStringList{R"(PUT /areas/a1 {"name":"Office","color":"","expected_version":2})"});
    // Read without settle(): the rollback has to be complete when the menu's task ends. The area
    // returns to Job, the last state the service accepted, and not to the Work it was loaded with.
    EXPECT_EQ(tree().front()->name, QStringLiteral("Job"));
    EXPECT_EQ(tree().front()->color, std::optional<QString>(QStringLiteral("#587C5F")));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->tone, ToastTone::error);

    // A cancelled editor sends nothing.
    m_service.clearRequestLog();
    // The result of the refused edit is still scripted here. Resetting it is what turns the next
    // editor run into a cancelled one.
    m_edited.reset();
    choose(QStringLiteral("a1"), QStringLiteral("edit"));
    EXPECT_TRUE(writes().isEmpty());
    // The count stood at 1 after the first edit, so the refused and the cancelled run add just one
    // between them.
    EXPECT_EQ(m_haptics, 2);
}

TEST_F(AreaMenuTest, AnEditBasedOnAnOldVersionTakesTheServiceCopy)
{
    // Versions through this test: the area is loaded at 1, this edit makes it 2, and the update
    // made directly on the service makes it 3. The client is not told about the last step, so its
    // second edit is based on 2 and is turned down.
    m_edited = AreaProjectEditorResult{QStringLiteral("Job"), QStringLiteral("#587C5F"),
                                       QStringLiteral("home"), false};
    choose(QStringLiteral("a1"), QStringLiteral("edit"));
    // Someone else renames the area; this client's next edit still names version 2.
    m_service.entities().update(QStringLiteral("areas"), m_userId, QStringLiteral("a1"),
                                {{"name", "Studio"}, {"color", "#AE5F4D"}});
    m_edited = AreaProjectEditorResult{QStringLiteral("Office"), QStringLiteral("#587C5F"),
                                       QStringLiteral("home"), false};
    choose(QStringLiteral("a1"), QStringLiteral("edit"));
    const auto adopted = tree().front();
    EXPECT_EQ(adopted->name, QStringLiteral("Studio"));
    EXPECT_EQ(adopted->color, std::optional<QString>(QStringLiteral("#AE5F4D")));
    // Version 3 shows that the client took over the service's whole copy, not just its name and
    // colour, so that a further edit would be based on the current version.
    EXPECT_EQ(adopted->version, 3);
    EXPECT_EQ(adopted->projects.size(), 1u);
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->tone, ToastTone::error);
}

TEST_F(AreaMenuTest, TheServiceMovesProjectsOnlyToAnotherLiveAreaAndClearsItemsOfTheArea)
{
    // Both rows are put into the service after the client has loaded and are checked there as
    // well, so this test is about what the service does to items filed directly in the area.
    add("tasks", {{"id", "t1"}, {"title", "Call"}, {"area_id", "a3"}});
    add("notes", {{"id", "n1"}, {"title", "Idea"}, {"area_id", "a3"}});
    auto &mutations = container().notifier(areaMutationsProvider);
    // Two destinations that must be refused with 400: the area being deleted itself, and an id
    // that no area has. The unchanged tree after each one shows that Errands and its project are
    // back or never left.
    for (const char *destination : {"a3", "missing"}) {
        SCOPED_TRACE(destination);
        EXPECT_EQ(apiFailureOf(mutations.deleteArea(QStringLiteral("a3"), QString::fromLatin1(destination)))
                      .statusCode,
                  400);
        EXPECT_EQ(treeProjects(), (QStringList{"Work: Launch", "Home: ", "Errands: Garden"}));
    }
    runToEnd(mutations.deleteArea(QStringLiteral("a3"), QStringLiteral("a2")));
    for (const char *kind : {"tasks", "notes"}) {
        const auto rows = m_service.entities().all(QString::fromLatin1(kind), m_userId);
        ASSERT_EQ(rows.size(), 1u);
        // The items do not follow the projects: Garden goes to Home, while the task and the note
        // end up with no area instead of a2.
        EXPECT_TRUE(rows[0].at("area_id").is_null()) << kind;
    }
    EXPECT_TRUE(settle([&] { return treeProjects() == QStringList{"Work: Launch", "Home: Garden"}; }));
}

// One row of the deletion table: what the user answers, then what must be seen. The confirm answer
// matters only for an area without projects, and destination only for one with projects, so the
// picker rows carry a confirm value that is not asked for.
struct DeleteCase {
    const char *name;
    const char *areaId;
    bool confirm;
    std::optional<QString> destination;
    QStringList dialogs;
    QStringList deletes;
    bool deleted;
    // The rows treeProjects() must reach after the case. Since the cases share one service, this
    // is also the starting point of the next case.
    QStringList treeAfter;
};

TEST_F(AreaMenuTest, DeletionAsksWhatFitsTheAreaAndSendsTheChosenDestination)
{
    const QString emptyMessage = QStringLiteral("Delete area? | Nothing inside is deleted. Anything filed in "
                                                "this area moves out of it and stays in your "
                                                "workspace. The area itself cannot be brought back.");
    // Each case goes on from where the one before left the service: Home is gone from the third on.
    const std::vector<DeleteCase> cases = {
        {"no projects, cancelled",
         "a2",
         false,
         std::nullopt,
         {"confirm: " + emptyMessage},
         {},
         false,
         {"Work: Launch", "Home: ", "Errands: Garden"}},
        {"no projects, confirmed",
         "a2",
         true,
         std::nullopt,
         {"confirm: " + emptyMessage, "before delete"},
         {"DELETE /areas/a2"},
         true,
         {"Work: Launch", "Errands: Garden"}},
        {"projects, picker cancelled",
         "a1",
         true,
         std::nullopt,
         {"pick: a3 preselected a3"},
         {},
         false,
         {"Work: Launch", "Errands: Garden"}},
        {"projects moved to the chosen area",
         "a1",
         true,
         QStringLiteral("a3"),
         {"pick: a3 preselected a3", "before delete"},
         {"DELETE /areas/a1?move_projects_to=a3"},
         true,
         {"Errands: Garden, Launch"}},
    };
    for (const DeleteCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded dialogs and requests are cleared for each case, whereas the service and the
        // container are kept. That is why the picker offers only a3 for Work: Home was deleted by
        // the second case, and an area is not its own destination.
        m_dialogs.clear();
        m_service.clearRequestLog();
        m_confirm = c.confirm;
        m_destination = c.destination;
        const AreaMenuOutcome outcome = choose(QString::fromLatin1(c.areaId), QStringLiteral("delete"));
        EXPECT_EQ(m_dialogs, c.dialogs);
        EXPECT_EQ(deletesSent(), c.deletes);
        EXPECT_EQ(outcome.deleted, c.deleted);
        // Awaited rather than compared at once, because the tree may catch up after the deletion
        // has answered. The text behind it prints the tree that was actually reached if the wait
        // runs out.
        EXPECT_TRUE(settle([&] { return treeProjects() == c.treeAfter; }))
            << treeProjects().join(" / ").toStdString();
    }
    // The moved projects, archived one included, follow the destination's own in their old order.
    QStringList moved;
    for (const auto &project : projects())
        moved << project->id + QLatin1Char(':') + project->areaId.value_or(QString()) + QLatin1Char(':') +
                     QString::number(project->sortOrder);
    // Garden holds 4, the highest order in Errands, so Launch (0) becomes 5 and Old (1) becomes 6.
    // The archived Old is missing from the tree rows above, so this list is the only proof that it
    // moved. The entries come in the list's own order, not by sort order.
    EXPECT_EQ(moved, (QStringList{"p1:a3:5", "p2:a3:6", "p3:a3:4"}));
}

TEST_F(AreaMenuTest, AnAreaWhoseProjectsHaveNowhereToGoIsNotDeleted)
{
    // Only Work is left to the client: its projects have no other area to go to.
    m_service.entities().remove(QStringLiteral("areas"), m_userId, QStringLiteral("a2"));
    m_service.entities().remove(QStringLiteral("areas"), m_userId, QStringLiteral("a3"));
    // The areas were removed behind the client's back. Without this refresh it would still offer
    // Home and Errands as destinations and show the picker instead of the alert.
    ASSERT_TRUE(runToEnd(container().notifier(areasWithProjectsNotifierProvider).silentRefresh()));
    ASSERT_EQ(areaNames(), QStringList{"Work"});
    m_service.clearRequestLog();

    const AreaMenuOutcome outcome = choose(QStringLiteral("a1"), QStringLiteral("delete"));
    EXPECT_FALSE(outcome.deleted);
    // Comparing the whole list also shows that neither the picker nor the step before deletion was
    // reached. The count of 2 includes the archived Old, although the tree shows Launch alone.
    EXPECT_EQ(m_dialogs,
              QStringList{QStringLiteral(
                  "alert: Move its projects first | This area holds 2 projects, 1 of them archived, and "
                  "every project needs an area. Create another area to move them into, or delete those "
                  "projects, then try again.")});
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(areaNames(), QStringList{"Work"});
}

TEST_F(AreaMenuTest, TheServiceRefusingADeletionBringsTheAreaBackAndRefreshes)
{
    // The service got a project in Home that this client has not seen yet.
    add("projects", {{"id", "p9"}, {"name", "Attic"}, {"area_id", "a2"}, {"sort_order", 0}});
    // The client still believes Home is empty, so it asks for a plain confirmation, which
    // m_confirm grants, and sends no destination. That is how the request reaches a service that
    // has to refuse it.
    const AreaMenuOutcome outcome = choose(QStringLiteral("a2"), QStringLiteral("delete"));
    EXPECT_FALSE(outcome.deleted);
    EXPECT_EQ(deletesSent(), QStringList{"DELETE /areas/a2"});
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message,
              QStringLiteral("This area still holds projects. Try again to choose where they go."));
    EXPECT_EQ(toast()->tone, ToastTone::error);
    // The quiet refresh shows the project, so the next attempt asks where it goes.
    EXPECT_TRUE(settle([&] {
        // Both parts are needed, as tree and list are separate sources: Attic must appear under
        // Home, and the list must grow from 3 to 4 with the archived project counted.
        return treeProjects() == QStringList{"Work: Launch", "Home: Attic", "Errands: Garden"} &&
               projects().size() == 4;
    })) << treeProjects().join(" / ").toStdString();

    // Any other failure: the area comes back and the failure is shown as it is.
    failNext("DELETE", "/areas/a3");
    // Errands has a project, so this deletion goes through the picker and would move Garden to
    // Work.
    m_destination = QStringLiteral("a1");
    const AreaMenuOutcome failed = choose(QStringLiteral("a3"), QStringLiteral("delete"));
    EXPECT_FALSE(failed.deleted);
    EXPECT_EQ(treeProjects(), (QStringList{"Work: Launch", "Home: Attic", "Errands: Garden"}));
    ASSERT_TRUE(toast());
    EXPECT_NE(toast()->message,
              QStringLiteral("This area still holds projects. Try again to choose where they go."));
    EXPECT_EQ(projects().back()->areaId, std::optional<QString>(QStringLiteral("a2")));
    for (const auto &project : projects()) {
        // Garden was on its way to a1. Finding it in a3 shows that the failure undoes the
        // project's move along with the area's removal.
        if (project->id == QStringLiteral("p3")) {
            EXPECT_EQ(project->areaId, std::optional<QString>(QStringLiteral("a3")));
        }
    }
}

TEST_F(AreaMenuTest, ANewProjectIsCreatedInTheAreaWithItsToast)
{
    m_edited =
        AreaProjectEditorResult{QStringLiteral("Plan"), QStringLiteral("#BC8391"), std::nullopt, false};
    choose(QStringLiteral("a1"), QStringLiteral("new_project"));
    ASSERT_EQ(m_editorRequests.size(), 1u);
    EXPECT_EQ(editorTitle(m_editorRequests[0]), QStringLiteral("New project"));
    EXPECT_EQ(m_editorRequests[0].containerId, std::optional<QString>(QStringLiteral("a1")));
    EXPECT_EQ(m_editorRequests[0].containerName, std::optional<QString>(QStringLiteral("Work")));
    // Work's only top-level project uses Berry, the first palette colour; the next one is suggested.
    EXPECT_EQ(m_editorRequests[0].color, std::optional<QString>(QStringLiteral("#BC8391")));

    const QStringList sent = writes();
    ASSERT_EQ(sent.size(), 1);
    // The id is made up by the client for each new project, so only the text before and after it
    // can be compared.
    EXPECT_TRUE(sent[0].startsWith(QStringLiteral(R"(POST /projects {"id":")")));
    EXPECT_TRUE(sent[0].endsWith(QStringLiteral(R"(","name":"Plan","color":"#BC8391","area_id":"a1","parent_project_id":null})")));
    // This copies the shared pointer, so the project stays valid for the route check below even
    // though projects() returned a temporary list. A new project is expected at the end of the
    // list.
    const auto created = projects().back();
    EXPECT_EQ(created->name, QStringLiteral("Plan"));
    EXPECT_EQ(created->areaId, std::optional<QString>(QStringLiteral("a1")));
    // One past the archived Old, which holds 1. Counting only the visible Launch would give 1 and
    // collide with it.
    EXPECT_EQ(created->sortOrder, 2);
    EXPECT_TRUE(settle([&] { return treeProjects().value(0) == QStringLiteral("Work: Launch, Plan"); }));

    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message, QStringLiteral("Project \"Plan\" added to Work"));
    // The toast's action is a variant, and get_if gives null when it holds another kind of action.
    // The assertion must therefore stand before the callback is used.
    const auto *view = std::get_if<ToastLabelledAction>(&toast()->action);
    ASSERT_TRUE(view);
    view->callback();
    EXPECT_EQ(m_opened, QStringList{QStringLiteral("/projects/") + created->id});

    // Refused by the service: the local copy leaves the list and the tree again.
    failNext("POST", "/projects");
    // m_edited still holds Plan, so this attempts a second project of the same name. The list
    // staying at 4, the three loaded ones and the first Plan, shows that the refused copy was
    // removed and the accepted one kept.
    choose(QStringLiteral("a1"), QStringLiteral("new_project"));
    EXPECT_EQ(projects().size(), 4u);
    EXPECT_EQ(toast()->tone, ToastTone::error);
    EXPECT_EQ(treeProjects().value(0), QStringLiteral("Work: Launch, Plan"));
}

TEST(AreaDeletionTexts, DeleteTextsCountWhatMovesOut)
{
    struct Case {
        // The order is that of the arguments of deleteAreaTexts(): notes, projects, tasks. The
        // first case, {1, 2, 3}, therefore reads as 2 projects, 3 tasks and 1 note.
        int notes, projects, tasks;
        const char *message;
    };
    const Case cases[] = {
        {1, 2, 3,
         "Nothing inside is deleted. Its 2 projects move to the area you pick below. Its 3 tasks and 1 note "
         "move out "
         "of the area and stay in your workspace. The area itself cannot be brought back."},
        {0, 0, 1,
         "Nothing inside is deleted. Its 1 task moves out of the area and stays in your workspace. The area "
         "itself "
         "cannot be brought back."},
        {2, 1, 0,
         "Nothing inside is deleted. Its 1 project moves to the area you pick below. Its 2 notes move out of "
         "the "
         "area and stay in your workspace. The area itself cannot be brought back."},
        {0, 3, 0,
         "Nothing inside is deleted. Its 3 projects move to the area you pick below. Any tasks or notes "
         "filed "
         "directly in it move out of the area and stay in your workspace. The area itself cannot be brought "
         "back."},
    };
    for (const Case &c : cases) {
        const DialogTexts texts = deleteAreaTexts(c.notes, c.projects, c.tasks);
        EXPECT_EQ(texts.title, QStringLiteral("Delete area?"));
        EXPECT_EQ(texts.message, QString::fromUtf8(c.message));
    }
    // The first argument is the archived count and the second the total that includes it. For (1,
    // 1) all projects are archived, so the text says "1 archived project" and switches to the
    // singular "it" and "that project".
    EXPECT_EQ(
        moveProjectsFirstTexts(1, 1).message,
        QStringLiteral("This area holds 1 archived project, and every project needs an area. Create another "
                       "area to move it into, or delete that project, then try again."));
    // The first 34 characters reach just past the comma, far enough to show that with nothing
    // archived no "of them archived" part follows the count.
    EXPECT_EQ(moveProjectsFirstTexts(0, 2).message.left(34),
              QStringLiteral("This area holds 2 projects, and ev"));
}

TEST(AreaDeletionTexts, CountsTakeTheLoadedListsAndTheTree)
{
    AreaWithProjects area;
    area.id = QStringLiteral("a1");
    // p1 is put both in the tree and in the list passed below, so that a project known to both
    // sources must be counted once.
    ProjectWithSubprojects node;
    node.id = QStringLiteral("p1");
    area.projects.push_back(std::make_shared<const ProjectWithSubprojects>(node));
    const auto project = [](const char *id, const char *areaId, bool archived) {
        Project p;
        p.id = QString::fromLatin1(id);
        p.areaId = QString::fromLatin1(areaId);
        if (archived)
            p.archivedAt = DateTime::utc(2026);
        return std::make_shared<const Project>(p);
    };
    const auto task = [](const char *areaId, bool completed) {
        Task t;
        t.areaId = QString::fromLatin1(areaId);
        if (completed)
            t.completedAt = DateTime::utc(2026);
        return std::make_shared<const Task>(t);
    };
    Note note;
    note.areaId = QStringLiteral("a1");
    // The tree's node, an archived sub-project known only to the list, another area's project.
    const AreaContents contents = countAreaContents(
        area, {project("p1", "a1", false), project("p5", "a1", true), project("p7", "a2", false)},
        {task("a1", false), task("a1", true), task("a2", false)}, {std::make_shared<const Note>(note)});
    // p1 and p5 make two, and p7 belongs to a2 and is left out. Of the tasks in a1 the completed
    // one counts as well, since it too is filed in the area that goes away.
    EXPECT_EQ(contents.projects, 2);
    EXPECT_EQ(contents.archivedProjects, 1);
    EXPECT_EQ(contents.tasks, 2);
    EXPECT_EQ(contents.notes, 1);
}

TEST(AreaDeletionTexts, ThePickerPreselectsTheAreaThatFollowed)
{
    const auto areas = [](QStringList ids) {
        AreaWithProjectsList list;
        for (const QString &id : ids) {
            AreaWithProjects area;
            area.id = id;
            list.push_back(std::make_shared<const AreaWithProjects>(area));
        }
        return list;
    };
    const AreaWithProjectsList three = areas({"a", "b", "c"});
    // The area after the deleted one is preferred: b gives c and a gives b. The last area has none
    // after it, so c falls back to its neighbour b.
    EXPECT_EQ(defaultProjectDestination(three, QStringLiteral("b"))->preselectedId, QStringLiteral("c"));
    EXPECT_EQ(defaultProjectDestination(three, QStringLiteral("c"))->preselectedId, QStringLiteral("b"));
    EXPECT_EQ(defaultProjectDestination(three, QStringLiteral("a"))->preselectedId, QStringLiteral("b"));
    // A system area is not among the destinations: the first candidate.
    EXPECT_EQ(defaultProjectDestination(three, QStringLiteral("x"))->preselectedId, QStringLiteral("a"));
    // The only area has no other to hand its projects to, so there is no request at all. This is
    // the situation in which the menu shows the alert instead of a picker.
    EXPECT_FALSE(defaultProjectDestination(areas({"a"}), QStringLiteral("a")));
}

TEST(DeleteAreaDialogSurface, TheSheetAnswersOnlyAPickedCandidate)
{
    AreaWithProjectsList candidates;
    for (const char *id : {"a2", "a3"}) {
        AreaWithProjects area;
        area.id = QString::fromLatin1(id);
        area.name = QStringLiteral("Area ") + area.id;
        // Only a3 gets a colour, so the two rows of the sheet can show both a colour passed
        // through and one that is absent.
        if (area.id == QStringLiteral("a3"))
            area.color = QStringLiteral("#995C74");
        candidates.push_back(std::make_shared<const AreaWithProjects>(area));
    }
    const DeleteAreaDialogRequest request{deleteAreaTexts(0, 1, 0), candidates, QStringLiteral("a3")};
    // What the sheet is closed with, and what the caller must get. The third row closes with a
    // well-formed id, a1, that was not offered: it has to count as no choice, so that projects
    // can't be sent to an area outside the list.
    const struct {
        const char *name;
        OverlayResult closedWith;
        std::optional<QString> picked;
    } cases[] = {
        {"picked", QVariant(QStringLiteral("a2")), QStringLiteral("a2")},
        {"cancelled", std::nullopt, std::nullopt},
        {"not a candidate", QVariant(QStringLiteral("a1")), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OverlayStack stack;
        Surfaces surfaces(&stack, nullptr);
        // The task starts running when it is called, so the sheet is already on the stack before
        // anything awaits it. It then stays pending until the sheet is closed. The stack and the
        // surfaces are declared first and thus outlive it.
        auto picking = showDeleteAreaDialog(&surfaces, request);
        ASSERT_EQ(stack.count(), 1);
        const auto shown = stack.request(stack.topId());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->component, QStringLiteral("DeleteAreaDialog"));
        const QVariantMap properties = shown->properties.value(QStringLiteral("contentProperties")).toMap();
        EXPECT_EQ(properties.value(QStringLiteral("title")).toString(), QStringLiteral("Delete area?"));
        EXPECT_EQ(properties.value(QStringLiteral("preselectedId")).toString(), QStringLiteral("a3"));
        const QVariantList listed = properties.value(QStringLiteral("candidates")).toList();
        ASSERT_EQ(listed.size(), 2);
        EXPECT_EQ(listed[1].toMap().value(QStringLiteral("color")).toString(), QStringLiteral("#995C74"));
        // A colour that isn't set arrives as empty text, whether the key is absent or blank.
        EXPECT_EQ(listed[0].toMap().value(QStringLiteral("color")).toString(), QString());
        // Closing the topmost entry delivers the result the pending task waits for. It has to come
        // before runToEnd(), which would otherwise wait for an answer nobody gives.
        stack.close(stack.topId(), c.closedWith);
        EXPECT_EQ(runToEnd(std::move(picking)), c.picked);
    }
}

} // namespace
} // namespace quellory::testing
