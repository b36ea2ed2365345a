// Area, project and section records on the wire, the stored-row tree rebuild, and the reconciliation
// that carries project-list changes into the area tree.

#include "core/model/organisation.h"
#include "core/model/record_json.h"
#include "core/store/area_tree_rows.h"
#include "features/organisation/areas/area_reconcile.h"
#include "core/items/lookups/item_lookups.h"
#include "features/organisation/public/project_lists.h"
#include "features/organisation/public/project_mutations.h"
#include "features/tasks/public/detail_seams.h"
#include "platform/async/scheduler.h"
#include "platform/providers/providers.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Every row built here carries this stamp. The writer test compares a written created_at with it
// as text, so it has to be a form the writer gives back unchanged, here with three fraction digits
// and a Z.
const Json kStamp = "2026-03-04T05:06:07.123Z";

// Members are laid over a complete row: a key that is already there is replaced, a new one is
// added. Passing nullptr stores an explicit null under the key and does not remove it, so a test
// that needs a key missing must erase it from the returned row.
Json areaJson(Json members = Json::object())
{
    Json row{{"id", "a1"}, {"name", "Work"}, {"created_at", kStamp}, {"updated_at", kStamp}};
    for (const auto &[key, value] : members.items())
        row[key] = value;
    return row;
}

// The id doubles as the name. The base row has no area, parent or sort order, so projectJson("p1")
// alone is a top-level project filed nowhere, which buildAreaTree leaves out.
Json projectJson(const std::string &id, Json members = Json::object())
{
    Json row{{"id", id}, {"name", id}, {"created_at", kStamp}, {"updated_at", kStamp}};
    for (const auto &[key, value] : members.items())
        row[key] = value;
    return row;
}

// The base row includes project_id because the reader refuses a section without one.
Json sectionJson(Json members = Json::object())
{
    Json row{{"id", "s1"}, {"project_id", "p1"}, {"name", "Later"}, {"created_at", kStamp}, {"updated_at", kStamp}};
    for (const auto &[key, value] : members.items())
        row[key] = value;
    return row;
}

// Turns a refusal into a value that a case table can hold. RecordReadError alone counts as a
// refusal; another exception passes through and fails the test, so a crash of a different sort
// cannot be taken for a correct rejection.
template <typename R> bool reads(const Json &json)
{
    try {
        fromJson<R>(json);
        return true;
    } catch (const RecordReadError &) {
        return false;
    }
}

TEST(OrganisationRecordTest, ReadersTakeDefaultsAndRefuseValuesOfTheWrongKind)
{
    // Fractional sort orders are cut toward zero, so 2.9 reads as 2. The explicit null version
    // reads as the default 1, the same as an absent one.
    const Area area = fromJson<Area>(areaJson({{"sort_order", 2.9}, {"version", nullptr}}));
    EXPECT_EQ(area.sortOrder, 2);
    EXPECT_EQ(area.version, 1);
    EXPECT_EQ(area.defaultTab, QStringLiteral("tasks"));
    // The negative value tells truncation from rounding down: -3.7 becomes -3, where a floor would
    // give -4.
    const Project project = fromJson<Project>(projectJson("p1", {{"sort_order", -3.7}}));
    EXPECT_EQ(project.sortOrder, -3);
    EXPECT_EQ(project.viewMode, QStringLiteral("list"));

    // The reads run while this table is being initialised, so the loop below just checks stored
    // results. Each row has one thing wrong, named by its text.
    const struct {
        const char *name;
        bool reads;
    } cases[] = {
        {"area colour of the wrong kind", reads<Area>(areaJson({{"color", 5}}))},
        {"area archive time that is not text", reads<Area>(areaJson({{"archived_at", 12}}))},
        {"area sort order as text", reads<Area>(areaJson({{"sort_order", "1"}}))},
        {"area system flag as a number", reads<Area>(areaJson({{"is_system", 1}}))},
        {"project area id as a number", reads<Project>(projectJson("p1", {{"area_id", 4}}))},
        {"project view mode as a list", reads<Project>(projectJson("p1", {{"view_mode", Json::array()}}))},
        {"section collapse flag as text", reads<Section>(sectionJson({{"is_collapsed", "yes"}}))},
        {"tree row sub-projects that are not a list",
         reads<ProjectWithSubprojects>(Json{{"id", "p1"}, {"name", "P"}, {"subprojects", "none"}})},
        {"tree row without an id", reads<AreaWithProjects>(Json{{"name", "Work"}})},
        {"section without its project", reads<Section>([] {
             // Starting from a row that reads and erasing one key makes the missing project_id the
             // sole cause of the refusal.
             Json row = sectionJson();
             row.erase("project_id");
             return row;
         }())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.reads);
    }
    // Null stands for absent wherever a field may be absent.
    EXPECT_TRUE(reads<Area>(areaJson({{"color", nullptr}, {"icon", nullptr}, {"sort_order", nullptr}})));
}

TEST(OrganisationRecordTest, WritersPutEveryKeyAndReadBackEqual)
{
    const Area area = fromJson<Area>(areaJson({{"archived_at", nullptr}}));
    const Json written = toJson(area);
    // An ASSERT, because the next line looks the key up with at(), which throws when the key is
    // absent. An unset archive time must be written as null, not left out.
    ASSERT_TRUE(written.contains("archived_at"));
    EXPECT_TRUE(written.at("archived_at").is_null());
    EXPECT_EQ(written.at("created_at"), kStamp);
    EXPECT_EQ(written.at("default_tab"), "tasks");

    // Six fraction digits must survive reading and writing. Together with the three digits of
    // kStamp this shows that the writer keeps microseconds when there are some and stays with
    // milliseconds when there are none.
    const Project project = fromJson<Project>(projectJson("p1", {{"archived_at", "2026-03-04T05:06:07.123456Z"}}));
    EXPECT_EQ(toJson(project).at("archived_at"), "2026-03-04T05:06:07.123456Z");
    const Section section = fromJson<Section>(sectionJson({{"sort_order", 1000}}));
    // Through the store's text form and back.
    EXPECT_EQ(fromJson<Area>(parseJson(dumpJson(toJson(area)))), area);
    EXPECT_EQ(fromJson<Project>(parseJson(dumpJson(toJson(project)))), project);
    EXPECT_EQ(fromJson<Section>(parseJson(dumpJson(toJson(section)))), section);
}

// Create and update bodies treat unset fields differently: a create writes null for an unset
// colour, icon, area or parent, while an update leaves unset keys out, down to "{}" when nothing
// is set.
TEST(OrganisationRecordTest, RequestBodiesHoldExactlyTheirKeys)
{
    CreateAreaRequest area;
    area.id = QStringLiteral("a1");
    area.name = QStringLiteral("Home");
    CreateProjectRequest project;
    project.id = QStringLiteral("p1");
    project.name = QStringLiteral("Plan");
    // Copied before the flag is set, so the two bodies differ in nothing but "archived". The key
    // appears when the flag is on; the plain create has no such key, not even as false.
    CreateProjectRequest archivedProject = project;
    archivedProject.archived = true;
    UpdateProjectRequest clearColour;
    clearColour.color = QString();
    UpdateSectionRequest collapse;
    // False is a value that was set, so the key must be sent. A writer that tested the flag's
    // truth in place of its presence would produce "{}" and sections could not be expanded again.
    collapse.isCollapsed = false;
    UpdateAreaRequest rename;
    rename.name = QStringLiteral("Job");
    rename.expectedVersion = 3;
    // Filled by position as id, name, project id. All three are strings, so a swapped pair would
    // still compile and would show up just in the expected body.
    CreateSectionRequest section{QStringLiteral("s1"), QStringLiteral("Later"), QStringLiteral("p1")};

    const struct {
        const char *name;
        Json body;
        const char *expected;
    } cases[] = {
        {"area create writes null for unset keys", toJson(area),
         R"({"id":"a1","name":"Home","color":null,"icon":null})"},
        {"project create without an area", toJson(project),
         R"({"id":"p1","name":"Plan","color":null,"area_id":null,"parent_project_id":null})"},
        {"project create archived", toJson(archivedProject),
         R"({"id":"p1","name":"Plan","color":null,"area_id":null,"parent_project_id":null,"archived":true})"},
        {"an empty colour is sent as it stands", toJson(clearColour), R"({"color":""})"},
        {"section update with nothing set", toJson(UpdateSectionRequest{}), "{}"},
        {"section collapse false", toJson(collapse), R"({"is_collapsed":false})"},
        {"area update", toJson(rename), R"({"name":"Job","expected_version":3})"},
        {"section create", toJson(section), R"({"id":"s1","name":"Later","project_id":"p1"})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison is on serialised text, so key order, extra keys and null against absent
        // all count, which a check of single members would miss.
        EXPECT_EQ(dumpJsonUtf8(c.body), c.expected);
    }
}

// Flattens the tree to one entry per project, as "area:project/child/child". Areas come in the
// map's key order; projects and children keep the order the tree gives them, so sorting mistakes
// show. Every project must have a "subprojects" key, even with no children, or at() throws.
QStringList treeText(const std::map<QString, std::vector<Json>> &tree)
{
    QStringList text;
    for (const auto &[area, projects] : tree) {
        for (const Json &project : projects) {
            QString entry = area + u':' + QString::fromStdString(project.at("id").get<std::string>());
            for (const Json &sub : project.at("subprojects"))
                entry += u'/' + QString::fromStdString(sub.at("id").get<std::string>());
            text << entry;
        }
    }
    return text;
}

TEST(AreaTreeRowsTest, BuildAreaTreeGroupsLiveTopLevelProjectsWithTheirChildren)
{
    // Ties with "early" on sort order 3, so creation time has to decide. It is listed first in its
    // case, so keeping the input order would give the wrong answer.
    Json noCreated = projectJson("late", {{"area_id", "a1"}, {"sort_order", 3}});
    noCreated.erase("created_at");
    // Children carry no area_id in these rows; they are placed by their parent alone. In the first
    // case the input order is reversed on both levels: 1.8 puts p1 before p2 at 2, and 4 puts c1
    // before c2 at 5, giving "a1:p1/c1/c2" and then "a1:p2".
    const struct {
        const char *name;
        std::vector<Json> rows;
        QStringList tree;
    } cases[] = {
        {"by sort order, children under their parent",
         {projectJson("p2", {{"area_id", "a1"}, {"sort_order", 2}}), projectJson("p1", {{"area_id", "a1"}, {"sort_order", 1.8}}),
          projectJson("c2", {{"parent_project_id", "p1"}, {"sort_order", 5}}),
          projectJson("c1", {{"parent_project_id", "p1"}, {"sort_order", 4}})},
         {"a1:p1/c1/c2", "a1:p2"}},
        {"archived rows and children of archived parents are left out",
         {projectJson("p1", {{"area_id", "a1"}, {"archived_at", kStamp}}), projectJson("c1", {{"parent_project_id", "p1"}}),
          projectJson("p2", {{"area_id", "a1"}}), projectJson("c2", {{"parent_project_id", "p2"}, {"archived_at", kStamp}})},
         {"a1:p2"}},
        {"a top-level project without an area, and an orphan, are left out",
         {projectJson("p1"), projectJson("c1", {{"parent_project_id", "gone"}}), projectJson("p2", {{"area_id", "a2"}})},
         {"a2:p2"}},
        {"a missing creation time sorts after real ones",
         {noCreated, projectJson("early", {{"area_id", "a1"}, {"sort_order", 3}})},
         {"a1:early", "a1:late"}},
        {"grandchildren do not appear",
         {projectJson("p1", {{"area_id", "a1"}}), projectJson("c1", {{"parent_project_id", "p1"}}),
          projectJson("g1", {{"parent_project_id", "c1"}})},
         {"a1:p1/c1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(treeText(buildAreaTree(c.rows)), c.tree);
    }
}

TEST(AreaTreeRowsTest, ResolveMovedAreaChainFollowsDeletionsToTheirEnd)
{
    // The map leads from an area being deleted to the one that receives its content. With A to B
    // and B to C, the walk from A passes B, which is itself going, and stops at C, which has no
    // entry. In A to B, B to C, C to B the walk never comes back to A, so watching for the
    // starting area alone would not end it. An area without an entry gives no receiver, not
    // itself.
    const struct {
        const char *name;
        std::map<QString, QString> deletions;
        QString area;
        std::optional<QString> receiver;
    } cases[] = {
        {"one move", {{"A", "B"}}, "A", QStringLiteral("B")},
        {"a chain ends at its last receiver", {{"A", "B"}, {"B", "C"}}, "A", QStringLiteral("C")},
        {"a loop ends nowhere", {{"A", "B"}, {"B", "A"}}, "A", std::nullopt},
        {"a longer loop", {{"A", "B"}, {"B", "C"}, {"C", "B"}}, "A", std::nullopt},
        {"an area not being deleted", {{"A", "B"}}, "C", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolveMovedAreaChain(c.area, c.deletions), c.receiver);
    }
}

// Builds a shared project record whose fields depend on the arguments alone, so two calls with the
// same arguments give equal records in different objects. The delta test relies on this for its
// equal copy.
std::shared_ptr<const Project> project(const QString &id, std::optional<QString> area, std::optional<QString> parent,
                                       qint64 sortOrder, bool archived = false, qint64 createdSeconds = 0)
{
    Project p;
    p.id = id;
    p.name = id;
    p.areaId = std::move(area);
    p.parentProjectId = std::move(parent);
    p.sortOrder = sortOrder;
    // Seconds become microseconds, so 2 is stored as 2000000. The sub-projects use this to break
    // ties in sort order.
    p.createdAt = DateTime::fromMicrosecondsSinceEpoch(createdSeconds * 1000000, true);
    p.updatedAt = p.createdAt;
    // The creation time serves as the archive time; for these tests it matters that there is one,
    // not which.
    if (archived)
        p.archivedAt = p.createdAt;
    return std::make_shared<const Project>(std::move(p));
}

// Builds the starting tree by hand, so the reconcile tests do not depend on another tree builder.
// Areas, top-level projects and children stay in the order given and nothing is sorted, so the
// caller must pass them in the order a correct tree would have.
AreaWithProjectsList treeOf(std::initializer_list<std::pair<QString, DecodedList<Project>>> areas,
                            const DecodedList<Project> &all)
{
    AreaWithProjectsList tree;
    for (const auto &[id, top] : areas) {
        AreaWithProjects area;
        area.id = id;
        area.name = id;
        for (const auto &p : top) {
            // Just these four fields are copied; the rest of the node keeps its defaults.
            ProjectWithSubprojects node;
            node.id = p->id;
            node.name = p->name;
            node.areaId = p->areaId;
            node.sortOrder = p->sortOrder;
            // `all` is searched for children of each top-level project. Matches are shared with
            // the tree, not copied, and a record whose parent is not among the top-level projects
            // is skipped.
            for (const auto &child : all) {
                if (child->parentProjectId == p->id)
                    node.subprojects.push_back(child);
            }
            area.projects.push_back(std::make_shared<const ProjectWithSubprojects>(std::move(node)));
        }
        tree.push_back(std::make_shared<const AreaWithProjects>(std::move(area)));
    }
    return tree;
}

// Writes each area as "a1[p1:1000/s2/s1 p2:2000]": top-level projects with their sort order, then
// the ids of their sub-projects. An area left without projects still shows, as "a1[]". Names are
// not printed, so the rename case checks place and children.
QStringList shape(const AreaWithProjectsList &tree)
{
    QStringList text;
    for (const auto &area : tree) {
        QString entry = area->id + u'[';
        QStringList nodes;
        for (const auto &node : area->projects) {
            QString n = node->id + u':' + QString::number(node->sortOrder);
            for (const auto &sub : node->subprojects)
                n += u'/' + sub->id;
            nodes << n;
        }
        text << entry + nodes.join(u' ') + u']';
    }
    return text;
}

TEST(AreaReconcileTest, ChangedProjectsMoveToWhereTheyBelong)
{
    const auto p1 = project("p1", "a1", std::nullopt, 1000);
    const auto p2 = project("p2", "a1", std::nullopt, 2000);
    // s1 and s2 share sort order 1, so creation time decides: s2 at one second goes before s1 at
    // two. The base list holds them the other way round, so the expected "/s2/s1" cannot come from
    // list order.
    const auto s1 = project("s1", "a1", "p1", 1, false, 2);
    const auto s2 = project("s2", "a1", "p1", 1, false, 1);
    const auto q1 = project("q1", "a2", std::nullopt, 0);
    const DecodedList<Project> base{p1, p2, s1, s2, q1};
    const AreaWithProjectsList tree = treeOf({{"a1", {p1, p2}}, {"a2", {q1}}}, {s2, s1});

    // Gives the whole project list as it stands after one change, with the entry of the same id
    // swapped in place. An id that is not in the base list changes nothing, which is why the
    // new-project case appends its entry instead.
    const auto replaced = [&](const std::shared_ptr<const Project> &changed) {
        DecodedList<Project> list = base;
        for (auto &entry : list) {
            if (entry->id == changed->id)
                entry = changed;
        }
        return list;
    };
    const auto newProject = project("n1", "a1", std::nullopt, 999);
    // s1 and s2 stay active in the list; they leave the tree because their parent does.
    const auto archivedP1 = project("p1", "a1", std::nullopt, 1000, true);
    // The sub-projects still name a1 as their area after this move, yet they must appear under p1
    // in a2.
    const auto movedP1 = project("p1", "a2", std::nullopt, 5);
    // Its own area a3 is not in the tree at all, so the sub-project can be placed only through its
    // parent q1.
    const auto subToQ1 = project("s1", "a3", "q1", 0);
    const auto promoted = project("s1", "a1", std::nullopt, 1500);
    // Shared records are const, so an edit means copying the project, changing the copy and
    // wrapping it in a new pointer.
    const auto renamedP2 = [] {
        Project p = *project("p2", "a1", std::nullopt, 2000);
        p.name = QStringLiteral("Renamed");
        return std::make_shared<const Project>(std::move(p));
    }();
    const auto unknownArea = project("p2", "zz", std::nullopt, 2000);

    // Each case gives the full list after the change, the records that changed and the ids that
    // went. In the last case just p1 is named as removed, although s1 and s2 are missing from the
    // list too: they must go with their parent's node.
    const struct {
        const char *name;
        DecodedList<Project> list;
        DecodedList<Project> changed;
        QStringList removed;
        QStringList shape;
    } cases[] = {
        {"a new project with 999 goes before 1000",
         [&] { auto l = base; l.push_back(newProject); return l; }(), {newProject}, {},
         {"a1[n1:999 p1:1000/s2/s1 p2:2000]", "a2[q1:0]"}},
        {"archiving drops the project with its sub-projects", replaced(archivedP1), {archivedP1}, {},
         {"a1[p2:2000]", "a2[q1:0]"}},
        {"another area takes the project with its sub-projects", replaced(movedP1), {movedP1}, {},
         {"a1[p2:2000]", "a2[q1:0 p1:5/s2/s1]"}},
        {"a sub-project follows its new parent, not its own area", replaced(subToQ1), {subToQ1}, {},
         {"a1[p1:1000/s2 p2:2000]", "a2[q1:0/s1]"}},
        {"clearing the parent makes a top-level project", replaced(promoted), {promoted}, {},
         {"a1[p1:1000/s2 promoted p2:2000]", "a2[q1:0]"}},
        {"a change in place keeps the sub-projects", replaced(renamedP2), {renamedP2}, {},
         {"a1[p1:1000/s2/s1 p2:2000]", "a2[q1:0]"}},
        {"an area not in the tree hides the project", replaced(unknownArea), {unknownArea}, {},
         {"a1[p1:1000/s2/s1]", "a2[q1:0]"}},
        {"a removed top-level project goes with its sub-projects", {p2, q1}, {}, {"p1"},
         {"a1[p2:2000]", "a2[q1:0]"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList expected = c.shape;
        // The row for the promoted sub-project has a placeholder in its expected text, filled in
        // here as "s1:1500", which falls between 1000 and 2000. Rows without the placeholder pass
        // through unchanged.
        expected.replaceInStrings(QStringLiteral(" promoted"), QStringLiteral(" s1:1500"));
        // Every case starts from the same tree, so none depends on the result of the one before.
        EXPECT_EQ(shape(reconcileAreaTree(tree, c.list, c.changed, c.removed)), expected);
    }

    // Restoring an archived project brings back its active children by sort order, then creation time.
    const AreaWithProjectsList without = reconcileAreaTree(tree, replaced(archivedP1), {archivedP1}, {});
    // The tree without p1 no longer holds its sub-projects, and p1 is the one record named as
    // changed, so s2 and s1 have to be found again in the full list.
    EXPECT_EQ(shape(reconcileAreaTree(without, base, {p1}, {})), (QStringList{"a1[p1:1000/s2/s1 p2:2000]", "a2[q1:0]"}));
}

TEST(AreaReconcileTest, ProjectListDeltaNamesChangedAndRemovedProjects)
{
    const auto a = project("a", "x", std::nullopt, 0);
    const auto b = project("b", "x", std::nullopt, 1);
    const auto bMoved = project("b", "x", std::nullopt, 9);
    const auto c = project("c", "x", std::nullopt, 2);
    // Projects are matched by id and then compared by content. a is equal on both sides and is not
    // named; b went from sort order 1 to 9 and d is new, so both count as changed; c is in the old
    // list alone, so its id is reported as removed.
    const ProjectListDelta delta = projectListDelta({a, b, c}, {a, bMoved, project("d", "x", std::nullopt, 3)});
    // Stops here on a wrong count, since the next lines index into the list.
    ASSERT_EQ(delta.changed.size(), 2u);
    EXPECT_EQ(delta.changed[0]->id, QStringLiteral("b"));
    EXPECT_EQ(delta.changed[1]->id, QStringLiteral("d"));
    EXPECT_EQ(delta.removedIds, QStringList{"c"});
    // An equal copy is not a change.
    EXPECT_TRUE(projectListDelta({a}, {project("a", "x", std::nullopt, 0)}).changed.empty());
}

TEST(ProjectNotesTest, AreaAndProjectNotesListTheOneUpdatedLastFirst)
{
    const auto note = [](const char *id, std::optional<QString> area, std::optional<QString> project, int day) {
        Note n;
        n.id = QString::fromLatin1(id);
        n.areaId = std::move(area);
        n.projectId = std::move(project);
        // Every note has the same creation day, so the expected order can come from the update
        // time alone.
        n.createdAt = DateTime::utc(2026, 1, 1);
        n.updatedAt = DateTime::utc(2026, 1, day);
        return std::make_shared<const Note>(std::move(n));
    };
    // n2 has both an area and a project and must show in both lists. For a1 that gives n2 (day 5)
    // before n1 (day 2); for p1 it gives n2 before n3 (day 3), whose area a2 makes no difference
    // there.
    const NoteList notes{note("n1", "a1", std::nullopt, 2), note("n2", "a1", "p1", 5), note("n3", "a2", "p1", 3)};
    // Declared before the container that is given a reference to it, so it is destroyed after it.
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler, {activeNotesProvider.overrideWithValue(notes)});
    const auto ids = [](const DecodedList<Note> &list) {
        QStringList text;
        for (const auto &n : list)
            text << n->id;
        return text;
    };
    EXPECT_EQ(ids(container.read(areaNotesProvider(QStringLiteral("a1"))).notes), (QStringList{"n2", "n1"}));
    EXPECT_EQ(ids(container.read(projectNotesProvider(QStringLiteral("p1"))).notes), (QStringList{"n2", "n3"}));
    EXPECT_TRUE(container.read(areaNotesProvider(QStringLiteral("a9"))).notes.empty());
}

// The source the next test writes to. The override of activeNotesProvider watches it, so each
// set() travels through the active notes to the selection under test.
const StateProvider<NoteList> shownNotes(QStringLiteral("shownNotes"), [](Ref &) { return NoteList(); });

// A selection of notes tells its watchers of a change of its own notes only: the same notes read
// again as new objects, or edits of notes outside it, tell them nothing; an edit of one of its own
// notes does.
TEST(ProjectNotesTest, NoteSelectionsTellTheirWatchersOnlyWhenTheirNotesChange)
{
    // An inbox note "i", an area note "a" and a project note "p", titled "<id><edit>".
    const auto notes = [](std::map<QString, QString> edits) {
        // The edits come in by value because indexing the map with an unlisted id adds an entry
        // for it, and that id then gets an unedited title. Each call makes new objects, so
        // notes({}) twice gives equal content behind different pointers.
        NoteList list;
        for (const char *id : {"i", "a", "p"}) {
            Note n;
            n.id = QString::fromLatin1(id);
            n.title = n.id + edits[n.id];
            if (n.id == u"a")
                n.areaId = QStringLiteral("a1");
            if (n.id == u"p")
                n.projectId = QStringLiteral("p1");
            list.push_back(std::make_shared<const Note>(std::move(n)));
        }
        return list;
    };
    // Runs the same three steps against one selection, where `own` is the id of the single note
    // that belongs to it. The scheduler and container are made anew each time, so the selections
    // cannot affect each other's counts.
    const auto watch = [&](const char *name, const auto &selection, const QString &own) {
        SCOPED_TRACE(name);
        VirtualScheduler scheduler;
        ProviderContainer container(
            scheduler, {activeNotesProvider.overrideWith([](Ref &ref) { return ref.watch(shownNotes); })});
        // Set before listening starts, so the first load is not counted as a change.
        container.notifier(shownNotes).set(notes({}));
        int told = 0;
        auto watched = container.listen(selection, [&told](const auto &, const auto &) { ++told; });
        std::map<QString, QString> others;
        for (const QString &id : {QStringLiteral("i"), QStringLiteral("a"), QStringLiteral("p")})
            if (id != own)
                others[id] = QStringLiteral(" edited");
        // The expected counts are running totals, as `told` is not reset between steps. For "i",
        // step two edits "a" and "p" and the count stays 0; step three edits "i" while "a" and "p"
        // go back to their plain titles, and the count must rise by one, not more.
        const struct {
            const char *what;
            std::map<QString, QString> edits;
            int told;
        } steps[] = {
            {"read again as new objects", {}, 0},
            {"the other notes edited", others, 0},
            {"its own note edited", {{own, QStringLiteral(" edited")}}, 1},
        };
        for (const auto &step : steps) {
            container.notifier(shownNotes).set(notes(step.edits));
            // Pending work runs out and the selection is read before the count is checked, so a
            // late notification is charged to the step that caused it.
            scheduler.runUntilIdle();
            watched.read();
            EXPECT_EQ(told, step.told) << step.what;
        }
        // The listener holds a reference to `told`, so the container is shut down while that
        // variable still exists.
        container.dispose();
    };
    watch("the inbox's", inboxNotesProvider, QStringLiteral("i"));
    watch("an area's", areaNotesProvider(QStringLiteral("a1")), QStringLiteral("a"));
    watch("a project's", projectNotesProvider(QStringLiteral("p1")), QStringLiteral("p"));
}

TEST(ProjectDeletionCopyTest, TheConfirmationNamesWhatGoesWithTheProject)
{
    const struct {
        const char *name;
        // Filled by position as sub-projects, sections, tasks, notes. Zero counts drop out of the
        // text. In the deletion sentence the verb follows the whole list, so one sub-project and
        // one section "are" deleted; in the other, each noun has its own verb, as in "1 task
        // moves" and "3 notes stay". All zeros select a separate message.
        ProjectDeletionCounts counts;
        const char *message;
    } cases[] = {
        {"nothing else", {},
         "Any sections go with it. Nothing else is deleted: its tasks move to Inbox and its notes stay in Notes. "
         "This cannot be undone."},
        {"one section", {0, 1, 0, 0}, "Its 1 section is deleted with it. This cannot be undone."},
        {"a sub-project and two sections", {1, 2, 0, 0},
         "Its 1 sub-project and 2 sections are deleted with it. This cannot be undone."},
        {"two sub-projects", {2, 0, 0, 0}, "Its 2 sub-projects are deleted with it. This cannot be undone."},
        {"one task and three notes", {0, 0, 1, 3},
         "Its 1 task moves to Inbox and 3 notes stay in Notes. This cannot be undone."},
        {"everything", {1, 1, 2, 1},
         "Its 1 sub-project and 1 section are deleted with it. Its 2 tasks move to Inbox and 1 note stays in Notes. "
         "This cannot be undone."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DeleteConfirmCopy copy = deleteProjectDialogText(c.counts);
        EXPECT_EQ(copy.title, QStringLiteral("Delete project?"));
        EXPECT_EQ(copy.message, QString::fromUtf8(c.message));
    }
}

} // namespace
} // namespace quellory::testing
