// The task views and counts, the link answers, the daily-note reads and the habits' figures read what
// the service keeps of the stored rows (their facts, the links by their ends, what each row gives for
// links, the notes' days, the check-ins by habit).
// After any kind of write the answers are byte for byte those of routes that have kept nothing yet and read
// every row afresh.

#include "tests/tools/stand-in-service/service_api_fixture.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/habit_routes.h"
#include "tools/stand-in-service/link_routes.h"
#include "tools/stand-in-service/note_routes.h"
#include "tools/stand-in-service/service_store.h"
#include "tools/stand-in-service/task_routes.h"

#include <functional>
#include <string>

namespace quellory {
namespace {

using nlohmann::ordered_json;

// The reads compared; every one names its "today", so the routes' clocks do not matter.
const char *const kReads[] = {
    "/tasks?project_id=p1&status=open",
    "/tasks?project_id=p1&status=all&sort=due_date&order=desc",
    "/tasks?project_id=p1&status=all&sort=updated_at&limit=2&offset=1",
    "/tasks?project_id=p2&status=completed&sort=completed_at",
    "/tasks?parent_id=t1&status=all",
    "/tasks?view=today&today=2026-03-01",
    "/tasks?view=overdue&today=2026-03-02&sort=due_date",
    "/tasks?view=next_7_days&today=2026-03-01&limit=3",
    "/tasks?view=inbox&today=2026-03-01",
    "/tasks?view=someday&today=2026-03-01",
    "/tasks?status=all&due_from=2026-03-01&due_to=2026-03-03&sort=created_at&order=desc",
    "/tasks?status=completed&completed_before=2026-03-01T10:00:00Z",
    "/tasks/count?project_id=p1",
    "/tasks/count?parent_id=t1",
    "/tasks/counts/projects",
    "/links/entity/task/t1",
    "/links/entity/task/t7",
    "/links/entity/note/n1",
    "/links/entity/person/per1",
    "/links/entity/project/p1",
    "/links/backlinks/task/t1",
    "/links/backlinks/project/p1",
    "/links/backlinks/person/per1?limit=1&offset=1",
    "/links/backlinks/organization/o1",
    "/links/suggestions?entity_type=task&entity_id=t1&all=true",
    "/links/suggestions/count?entity_type=task&entity_id=t2",
    "/habits?include_archived=true&limit=10000",
    "/habits/h1/checkins?from=2026-02-25&to=2026-03-01",
    "/habits/h2/checkins/records?from=2026-02-01&to=2026-03-01",
};

// Asks the same question twice over one entity store: once of the service's long-lived router and
// once of routes built for that call. A difference means the long-lived routes missed a write.
class KeptAnswersTest : public ServiceApiFixture {
protected:
    // Equality covers the status and the exact text, so even a change in the order of rows or keys
    // shows.
    struct Answer {
        int status;
        std::string body;
        friend bool operator==(const Answer &, const Answer &) = default;
    };

    // Hands the request straight to a router without a network, so the service's routes and the
    // fresh ones are asked in the same way. A null body, which is also what {} gives, sends none.
    static Answer ask(const ServiceRouter &router, const Session &session, const char *method,
                      const QString &pathAndQuery, const ordered_json &body = nullptr)
    {
        // QUrl splits the text, so callers can write the query into the path, as the DELETE of a
        // check-in by date does.
        const QUrl url(pathAndQuery);
        ServiceRequest request;
        request.method = QString::fromLatin1(method);
        request.path = url.path(QUrl::FullyEncoded);
        request.query = QUrlQuery(url);
        request.headers = session.bearer();
        if (!body.is_null())
            request.body = QByteArray::fromStdString(body.dump());
        const ServiceResponse response = router.dispatch(request);
        return {response.status, response.body.toStdString()};
    }

    // The answer of routes that keep nothing yet: they read every row for it.
    Answer afresh(const Session &session, const char *method, const QString &pathAndQuery)
    {
        // Router and routes are local, so whatever they gather while answering is gone on return
        // and cannot help the next call.
        ServiceRouter router;
        // The clock returns the fixture's current time when called; the habit routes below get the
        // local date of that same time.
        TaskRoutes tasks(service.entities(), service.accounts(), [this] { return now; });
        LinkRoutes links(service.entities(), service.accounts());
        NoteRoutes notes(service.entities(), service.accounts());
        HabitRoutes habits(service.entities(), service.accounts(),
                           [this] { return now.toLocalTime().date(); });
        // Only these four groups are registered, so a path compared through this method must
        // belong to one of them.
        tasks.registerRoutes(router);
        links.registerRoutes(router);
        notes.registerRoutes(router);
        habits.registerRoutes(router);
        return ask(router, session, method, pathAndQuery);
    }

    // The daily notes go by the real today, as the roll-over does.
    static QString daysAgo(int days)
    {
        // The ISO form serves both as the last part of a daily-note path and as the stored
        // "daily_note_date".
        return QDateTime::currentDateTimeUtc().date().addDays(-days).toString(Qt::ISODate);
    }

    // Compares and also warms: in the first call of a round these reads give the service's routes
    // something to keep before the change is made.
    void expectKeptAnswersAsFresh(const Session &session)
    {
        for (const char *read : kReads) {
            SCOPED_TRACE(read);
            const Answer kept = ask(service.router(), session, "GET", QString::fromLatin1(read));
            // Needed beside the comparison, since two equal error answers would otherwise pass.
            EXPECT_EQ(kept.status, 200) << kept.body;
            EXPECT_EQ(kept, afresh(session, "GET", QString::fromLatin1(read)));
        }
        // A day with two notes, one with an archived note, one with none.
        for (const int days : {0, 1, 2, 3}) {
            // In the data as first filled, today has d4, one day ago d1 and d2, two days ago
            // nothing, and three days ago the archived d3.
            const QString read = QStringLiteral("/notes/daily/") + daysAgo(days);
            SCOPED_TRACE(read.toStdString());
            // Demands equal answers without fixing a status, as these days differ in whether they
            // have a note to give.
            EXPECT_EQ(ask(service.router(), session, "GET", read), afresh(session, "GET", read));
        }
    }

    // The roll-over as fresh routes take it, undone, then as the service's routes take it.
    void expectRollOverAsFresh(const Session &session)
    {
        const QString path = QStringLiteral("/notes/daily-rollover");
        Answer fresh;
        {
            // The roll-over writes, so its first run is taken back when this scope ends. Without
            // that the service's routes would start from days already rolled over and the two
            // answers could not be compared.
            StoreTransaction undone(service.entities().serviceStore());
            fresh = afresh(session, "POST", path);
        }
        // This second run is not undone, so nothing that expects the earlier rows may follow it in
        // a round.
        EXPECT_EQ(ask(service.router(), session, "POST", path), fresh);
    }

    static QString idOf(const Session &session)
    {
        return QString::fromStdString(session.user.at("id").get<std::string>());
    }

    // Projects p1 and p2, an area, two organisations and a person at the first, tasks in and out of
    // the projects (a subtask, a completed one, a repeating one, one naming the person), a note that
    // names a task and the person, and stored links in force and suggested.
    void fill(const Session &session)
    {
        EntityStore &store = service.entities();
        const QString user = idOf(session);
        store.create(QStringLiteral("projects"), user, {{"id", "p1"}, {"name", "Launch"}});
        // A second project gives the cases somewhere to move tasks to, as "o2" below does for the
        // person.
        store.create(QStringLiteral("projects"), user, {{"id", "p2"}, {"name", "Move"}});
        store.create(QStringLiteral("areas"), user, {{"id", "a1"}, {"name", "Home"}});
        store.create(QStringLiteral("organizations"), user, {{"id", "o1"}, {"name", "Acme"}});
        store.create(QStringLiteral("organizations"), user, {{"id", "o2"}, {"name", "Initech"}});
        store.create(QStringLiteral("people"), user,
                     {{"id", "per1"}, {"name", "Jo"}, {"organization_id", "o1"}});
        // "t1" has sort order 2 and "t2" has 1, so the two sort the other way round from how they
        // were made. The due dates mix plain days with times, and three fall on 1 March at 07:00,
        // 08:00 and 10:00, the day several reads call today.
        const ordered_json tasks[] = {
            {{"id", "t1"},
             {"title", "Plan"},
             {"project_id", "p1"},
             {"sort_order", 2},
             {"due_date", "2026-03-01T10:00:00Z"}},
            {{"id", "t2"},
             {"title", "Book"},
             {"project_id", "p1"},
             {"sort_order", 1},
             {"due_date", "2026-03-03"}},
            {{"id", "t3"}, {"title", "Call"}, {"due_date", "2026-03-01T08:00:00Z"}},
            {{"id", "t4"}, {"title", "Step"}, {"project_id", "p1"}, {"parent_id", "t1"}},
            {{"id", "t5"},
             {"title", "Done"},
             {"project_id", "p2"},
             {"completed_at", "2026-02-20T09:00:00.000Z"}},
            {{"id", "t6"},
             {"title", "Daily"},
             {"project_id", "p1"},
             {"due_date", "2026-03-01T07:00:00Z"},
             {"recurrence", {{"frequency", "daily"}}}},
            {{"id", "t7"}, {"title", "Ask [@Jo](person:per1)"}, {"area_id", "a1"}},
        };
        // Tasks go through the service's own route while the other rows are put into the store
        // directly. A failed ASSERT leaves just this method, so the test would go on with the rows
        // made so far.
        for (const ordered_json &task : tasks)
            ASSERT_EQ(ask(service.router(), session, "POST", QStringLiteral("/tasks"), task).status, 201);
        // Names "t1" and "per1" in its text alone, so these ends have to be found by reading the
        // content and not from a stored link.
        store.create(QStringLiteral("notes"), user,
                     {{"id", "n1"},
                      {"title", "Notes"},
                      {"project_id", "p1"},
                      {"content", "See [[[Plan]]](task:t1) with [@Jo](person:per1)"}});
        // "d1" and "d2" share a day on purpose, and "d3" is archived, so a day can hold two notes
        // or one out of use.
        const struct {
            const char *id;
            int daysAgo;
            const char *content;
            bool archived;
        } dailyNotes[] = {{"d1", 1, "- [ ] carry\nkept", false},
                          {"d2", 1, "- [ ] twin", false},
                          {"d3", 3, "- [ ] old", true},
                          {"d4", 0, "Today", false}};
        // Both habits get check-ins on the same three days, with identifiers such as
        // "h1-2026-02-27" that later cases use to pick one out.
        for (const char *habit : {"h1", "h2"}) {
            store.create(QStringLiteral("habits"), user,
                         {{"id", habit}, {"title", habit}, {"habit_kind", "boolean"}});
            for (const char *day : {"2026-02-27", "2026-02-28", "2026-03-01"})
                store.create(QStringLiteral("habit_checkins"), user,
                             {{"id", std::string(habit) + "-" + day},
                              {"habit_id", habit},
                              {"value", 1},
                              {"skipped", false},
                              {"local_date", day},
                              {"checked_at", std::string(day) + "T08:00:00.000Z"}});
        }
        for (const auto &note : dailyNotes)
            store.create(QStringLiteral("notes"), user,
                         {{"id", note.id},
                          {"title", "Day"},
                          {"content", note.content},
                          {"is_daily_note", true},
                          {"daily_note_date", daysAgo(note.daysAgo).toStdString()},
                          {"is_archived", note.archived}});
        // "L1" and "L3" are manual and established, while "L2" is inferred by the system, so the
        // reads have both links in force and a suggestion to tell apart.
        for (const ordered_json &link : {ordered_json{{"id", "L1"},
                                                      {"source_type", "task"},
                                                      {"source_id", "t1"},
                                                      {"target_type", "note"},
                                                      {"target_id", "n1"},
                                                      {"source_kind", "manual"},
                                                      {"relationship_state", "established"},
                                                      {"link_type", "related"}},
                                         ordered_json{{"id", "L2"},
                                                      {"source_type", "task"},
                                                      {"source_id", "t2"},
                                                      {"target_type", "task"},
                                                      {"target_id", "t1"},
                                                      {"source_kind", "system"},
                                                      {"relationship_state", "inferred"},
                                                      {"weight", 0.7},
                                                      {"link_type", "related"}},
                                         ordered_json{{"id", "L3"},
                                                      {"source_type", "project"},
                                                      {"source_id", "p1"},
                                                      {"target_type", "person"},
                                                      {"target_id", "per1"},
                                                      {"source_kind", "manual"},
                                                      {"relationship_state", "established"},
                                                      {"link_type", "related"}}})
            store.create(QStringLiteral("links"), user, link);
    }
};

// Each kind of write, through the routes or the store, after every read has been answered once.
TEST_F(KeptAnswersTest, AnswersAfterEveryKindOfWriteAreThoseOfAFreshRead)
{
    // `write` calls a route as the user, `asOther` as another user.
    using Write = std::function<Answer(const char *method, const QString &path, const ordered_json &body)>;
    using Change =
        std::function<void(EntityStore &, const QString &user, const Write &write, const Write &asOther)>;
    // Lambdas that capture by reference use this name, so it must live as long as the table of
    // cases.
    const QString tasks = QStringLiteral("tasks");
    // Each case runs on newly filled accounts, so none depends on what another one wrote.
    const struct {
        const char *name;
        Change change;
    } cases[] = {
        {"a task made in a project",
         [](EntityStore &, const QString &, const Write &write, const Write &) {
             // One new task touches several reads: the lists and counts of p1 and the views for 1
             // March.
             write("POST", "/tasks",
                   {{"id", "t8"}, {"project_id", "p1"}, {"due_date", "2026-03-01T12:00:00Z"}});
         }},
        {"a subtask made",
         [](EntityStore &, const QString &, const Write &write, const Write &) {
             // Tied to "t1" in two ways, as its subtask and by naming it in the title, so both the
             // task reads and the link reads are affected.
             write("POST", "/tasks", {{"id", "t9"}, {"title", "[[[Plan]]](task:t1)"}, {"parent_id", "t1"}});
         }},
        {"a task moved to another project",
         [](EntityStore &, const QString &, const Write &write, const Write &) {
             // Has to leave the answers for p1 as well as enter those for p2; missing either half
             // would show it twice or nowhere.
             write("PATCH", "/tasks/t2", {{"project_id", "p2"}});
         }},
        {"a task filed in an area",
         [](EntityStore &, const QString &, const Write &write, const Write &) {
             // Until now "t3" has had no project, parent or area.
             write("PATCH", "/tasks/t3", {{"area_id", "a1"}});
         }},
        {"sort keys and dates changed",
         [](EntityStore &, const QString &, const Write &write, const Write &) {
             // The due date goes from 1 March to 27 February, so the task leaves the day that the
             // view reads call today.
             write("PATCH", "/tasks/t1", {{"sort_order", 9}, {"due_date", "2026-02-27"}});
             // A null parent makes "t4" stop being a subtask, so the reads for the children of
             // "t1" must lose it.
             write("PATCH", "/tasks/t4", {{"deadline", "2026-03-09"}, {"parent_id", nullptr}});
         }},
        {"tasks reordered into a project",
         [](EntityStore &, const QString &, const Write &write, const Write &) {
             // "t3" comes from no project and "t1" from p1, so one request changes both where
             // tasks belong and how they are ordered.
             write("POST", "/tasks/reorder", {{"task_ids", {"t3", "t1"}}, {"project_id", "p2"}});
         }},
        {"a task completed and another reopened",
         [](EntityStore &, const QString &, const Write &write, const Write &) {
             // Opposite changes in one case: "t2" was open and "t5" was completed, so both the
             // open and the completed lists gain and lose a task.
             write("POST", "/tasks/t2/complete", {});
             write("POST", "/tasks/t5/uncomplete", {});
         }},
        {"a repeating task completed and undone",
         [](EntityStore &, const QString &, const Write &write, const Write &) {
             // Two completions against one un-advance, so the calls do not cancel out one for one.
             write("POST", "/tasks/t6/complete", {});
             write("POST", "/tasks/t6/complete", {});
             write("POST", "/tasks/t6/un-advance", {});
         }},
        {"a task deleted", [](EntityStore &, const QString &, const Write &write,
                              const Write &) { write("DELETE", "/tasks/t1", {}); }},
        {"a deleted task restored",
         [](EntityStore &, const QString &, const Write &write, const Write &) {
             // The task must go from every answer and come back in the same place, with its
             // project, due date and suggested link.
             write("DELETE", "/tasks/t2", {});
             write("POST", "/tasks/t2/restore", {});
         }},
        {"an earlier version restored",
         [&](EntityStore &store, const QString &user, const Write &, const Write &) {
             // Written to the store without a route, so the routes cannot rely on having seen the
             // request. Going back to version 1 must undo both the move to p2 and the mention in
             // the title.
             store.update(tasks, user, "t2", {{"project_id", "p2"}, {"title", "[@Jo](person:per1)"}});
             store.restoreVersion(tasks, user, "t2", 1, std::nullopt);
         }},
        {"a pruned id made again in another project",
         [&](EntityStore &store, const QString &user, const Write &write, const Write &) {
             write("DELETE", "/tasks/t1", {});
             // Pruning lets the identifier be used again. What was kept for the old "t1" in p1
             // must not be taken for the new one in p2.
             store.pruneDeleted(tasks, user);
             write("POST", "/tasks", {{"id", "t1"}, {"project_id", "p2"}});
         }},
        {"writes undone",
         [&](EntityStore &store, const QString &user, const Write &write, const Write &) {
             // The writes below go through the service's routes while the transaction is open and
             // are taken back when the lambda returns. Whatever the routes noted in between has to
             // go back too, or they would answer from rows that no longer exist.
             StoreTransaction undone(store.serviceStore());
             write("PATCH", "/tasks/t1", {{"project_id", "p2"}});
             write("DELETE", "/tasks/t2", {});
             write("POST", "/tasks", {{"id", "t10"}, {"project_id", "p1"}});
             write("POST", "/links",
                   {{"source_type", "task"},
                    {"source_id", "t3"},
                    {"target_type", "project"},
                    {"target_id", "p1"}});
             // Removes both mentions from the note inside the transaction, so the undo has to
             // bring back links found in text as well as task rows.
             store.update(QStringLiteral("notes"), user, "n1", {{"content", "nothing named"}});
         }},
        {"another user's writes under the same ids",
         [](EntityStore &, const QString &, const Write &, const Write &asOther) {
             // Both users hold rows with the same identifiers, so something kept by identifier
             // alone would let these writes leak into the first user's answers.
             asOther("POST", "/tasks", {{"id", "t11"}, {"project_id", "p1"}, {"parent_id", "t1"}});
             asOther("PATCH", "/tasks/t2", {{"project_id", "p2"}});
             asOther("DELETE", "/tasks/t1", {});
             asOther("DELETE", "/links/L3", {});
         }},
        {"a note comes to mention the project and stops mentioning the task",
         [](EntityStore &store, const QString &user, const Write &, const Write &) {
             // The new text replaces the old, so the mentions of "t1" and "per1" go at the same
             // moment as the one of "p1" comes.
             store.update(QStringLiteral("notes"), user, "n1", {{"content", "[[[Launch]]](project:p1)"}});
         }},
        {"a mention taken out of a task",
         [](EntityStore &, const QString &, const Write &write, const Write &) {
             // The mention in the title was this task's tie to the person, so the person's links
             // must lose it although no link row is touched.
             write("PATCH", "/tasks/t7", {{"title", "Ask"}});
         }},
        {"a project deleted and its task filed elsewhere",
         [](EntityStore &store, const QString &user, const Write &write, const Write &) {
             // "t1", "t4" and "t6" are not refiled here, so the reads also cover tasks filed in a
             // project that has been removed.
             store.remove(QStringLiteral("projects"), user, "p1");
             write("PATCH", "/tasks/t2", {{"project_id", "p2"}});
         }},
        {"a person moved to another organisation",
         [](EntityStore &store, const QString &user, const Write &, const Write &) {
             // The tie between person and organisation is a field of the person's row, so the
             // answer for "o1" changes without a write to any organisation or link.
             store.update(QStringLiteral("people"), user, "per1", {{"organization_id", "o2"}});
         }},
        {"links made and deleted",
         [](EntityStore &, const QString &, const Write &write, const Write &) {
             write("POST", "/links",
                   {{"source_type", "task"},
                    {"source_id", "t3"},
                    {"target_type", "project"},
                    {"target_id", "p1"}});
             write("POST", "/links",
                   {{"source_type", "task"},
                    {"source_id", "t1"},
                    {"target_type", "person"},
                    {"target_id", "per1"}});
             // "L1" joins "t1" and "n1", so its removal has to show in the answers for both ends.
             write("DELETE", "/links/L1", {});
         }},
        {"a suggestion confirmed and another rejected",
         [](EntityStore &store, const QString &user, const Write &write, const Write &) {
             // Adds a second suggestion for "t1" beside "L2", so one can be confirmed and the
             // other rejected.
             store.create(QStringLiteral("links"), user,
                          {{"id", "L4"},
                           {"source_type", "task"},
                           {"source_id", "t1"},
                           {"target_type", "task"},
                           {"target_id", "t3"},
                           {"source_kind", "system"},
                           {"relationship_state", "inferred"}});
             write("POST", "/graph/relationships/L2/feedback", {{"verdict", "confirmed"}});
             write("POST", "/graph/relationships/L4/feedback", {{"verdict", "rejected"}});
             // "L3" is a manual link already in force, so a rejection is tried on more than
             // suggestions.
             write("POST", "/graph/relationships/L3/feedback", {{"verdict", "rejected"}});
         }},
        {"daily notes made, moved to another day, unarchived and deleted",
         [](EntityStore &store, const QString &user, const Write &write, const Write &) {
             // Fills the day that had no note. Then "d1" joins it there, "d3" leaves the archive
             // and "d2" is removed, so one day ago ends up empty and two days ago holds two notes.
             write("POST", QStringLiteral("/notes/daily/") + daysAgo(2),
                   {{"id", "d5"}, {"content", "- [ ] new"}});
             store.update(QStringLiteral("notes"), user, "d1",
                          {{"daily_note_date", daysAgo(2).toStdString()}});
             store.update(QStringLiteral("notes"), user, "d3", {{"is_archived", false}});
             store.remove(QStringLiteral("notes"), user, "d2");
         }},
        {"habits checked in, a day skipped, a day cleared and a check-in deleted",
         [](EntityStore &, const QString &, const Write &write, const Write &) {
             // Four ways to change check-ins: a new day, a skip on a day that already has a
             // check-in, a removal by date and a removal by identifier.
             write("POST", "/habits/h2/checkin", {{"date", "2026-02-26"}});
             write("POST", "/habits/h1/skip", {{"date", "2026-03-01"}});
             write("DELETE", "/habits/h1/checkin?date=2026-02-28", {});
             write("DELETE", "/habits/h2/checkins/h2-2026-02-27", {});
         }},
        {"a check-in moved to another habit",
         [](EntityStore &store, const QString &user, const Write &, const Write &) {
             // Both habits are affected: "h1" loses the day, while "h2" already has a check-in on
             // 27 February and now has two.
             store.update(QStringLiteral("habit_checkins"), user, "h1-2026-02-27", {{"habit_id", "h2"}});
         }},
        {"the roll-over taken", [](EntityStore &, const QString &, const Write &write,
                                   const Write &) { write("POST", "/notes/daily-rollover", {}); }},
    };
    // The cases share one service, so the number in each address keeps the sign-ups from clashing.
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Session ada = signUp("ada" + std::to_string(round) + "@example.com");
        const Session bob = signUp("bob" + std::to_string(round++) + "@example.com");
        // Gives the other user the same identifiers as the first, which the case with the other
        // user's writes depends on.
        fill(bob);
        fill(ada);
        // Read once first, so the change meets what the routes keep.
        expectKeptAnswersAsFresh(ada);
        const auto writer = [&](const Session &session) -> Write {
            // Holds its own copy of the session, because the function lives on after the reference
            // passed to the outer lambda.
            return [this, session](const char *method, const QString &path, const ordered_json &body) {
                const Answer answer = ask(service.router(), session, method, path, body);
                // A refused write would change nothing, and the comparison after it would pass
                // without having tested the case.
                EXPECT_LT(answer.status, 300) << method << ' ' << path.toStdString() << ": " << answer.body;
                return answer;
            };
        };
        // Store calls get the first user's identifier, while the two writers carry their own user
        // in the session.
        c.change(service.entities(), idOf(ada), writer(ada), writer(bob));
        expectKeptAnswersAsFresh(ada);
        // The second user is compared in every case, so a change by one that disturbs what is kept
        // for the other is caught.
        expectKeptAnswersAsFresh(bob);
        // Comes last because it leaves its writes in place. In the case that has already taken the
        // roll-over it compares a second one.
        expectRollOverAsFresh(ada);
    }
}

} // namespace
} // namespace quellory
