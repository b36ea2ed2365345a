// The stand-in service's search routes: who may call them and what they refuse.

#include "tests/tools/stand-in-service/service_api_fixture.h"

#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/service_store.h"

#include <functional>
#include <string>
#include <vector>

namespace quellory {
namespace {

class SearchRoutesTest : public ServiceApiFixture {};

TEST_F(SearchRoutesTest, SearchesNeedASignedInUserAndAQuery)
{
    const Session ada = signUp("ada@example.com");
    ASSERT_EQ(callAs("POST", QStringLiteral("/tasks"), ada, {{"title", "Budget"}}).status, 201);

    const struct {
        const char *name;
        QString path;
        bool signedIn;
        int status;
    } cases[] = {
        {"keyword without a token", "/search?q=bu", false, 401},
        {"hybrid without a token", "/search/hybrid?q=bud", false, 401},
        {"keyword without q", "/search?limit=20", true, 400},
        {"hybrid with a bad limit", "/search/hybrid?q=bud&limit=none", true, 400},
        {"keyword", "/search?q=bu&limit=20&status=active", true, 200},
        {"mentions without a token", "/search/mentions?q=bu", false, 401},
        {"mentions without q", "/search/mentions?limit=8", true, 400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResult result = c.signedIn ? callAs("GET", c.path, ada) : call("GET", c.path);
        EXPECT_EQ(result.status, c.status) << result.body.toStdString();
    }
}

TEST_F(SearchRoutesTest, ResultsAreTheCallersOwnAndCutAtTheLimit)
{
    const Session ada = signUp("ada@example.com");
    const Session bob = signUp("bob@example.com");
    for (const char *title : {"Plan A", "Plan B", "Plan C"})
        callAs("POST", QStringLiteral("/tasks"), ada, {{"title", title}});
    callAs("POST", QStringLiteral("/tasks"), bob, {{"title", "Plan Z"}});

    const json hybrid = bodyOf(callAs("GET", QStringLiteral("/search/hybrid?q=plan&limit=2"), ada));
    ASSERT_EQ(hybrid.at("results").size(), 2u);
    EXPECT_EQ(hybrid.at("results")[0].at("title"), "Plan A");
    EXPECT_EQ(hybrid.at("total_keyword_matches"), 3);
    EXPECT_FALSE(hybrid.at("results")[0].contains("matched_alias"));

    const json keyword = bodyOf(callAs("GET", QStringLiteral("/search?q=plan"), bob));
    ASSERT_EQ(keyword.at("results").size(), 1u);
    EXPECT_EQ(keyword.at("results")[0].at("name"), "Plan Z");
    EXPECT_EQ(keyword.at("query"), "plan");
}

// The searches answer from what they keep of the searched rows: after any write to them (a rename in
// or out of the match, a new row, a field change, completing, archiving, a delete, a restore, an
// earlier version, a row made again under a pruned id, writes undone, another user's writes), the
// next answer lists what a search over the stored rows would, in creation order, with the stored
// fields.
TEST_F(SearchRoutesTest, AnswersFollowEveryWriteToTheSearchedRows)
{
    using Ids = std::vector<std::string>;
    using Change = std::function<void(EntityStore &, const QString &user, const QString &other)>;
    const QString tasks = QStringLiteral("tasks");
    const QString notes = QStringLiteral("notes");
    const struct {
        const char *name;
        Change change;
        Ids active; // listed for "plan" by default
        Ids all;    // and with completed and archived rows asked for
    } cases[] = {
        {"a rename out of the match",
         [&](EntityStore &store, const QString &user, const QString &) {
             store.update(tasks, user, "t1", {{"title", "Budget"}});
         },
         {"t2", "n1"},
         {"t2", "n1"}},
        {"a rename into the match",
         [&](EntityStore &store, const QString &user, const QString &) {
             store.update(tasks, user, "t3", {{"title", "Plan groceries"}});
         },
         {"t1", "t2", "t3", "n1"},
         {"t1", "t2", "t3", "n1"}},
        {"a new task",
         [&](EntityStore &store, const QString &user, const QString &) {
             store.create(tasks, user, {{"id", "t4"}, {"title", "Plan later"}});
         },
         {"t1", "t2", "t4", "n1"},
         {"t1", "t2", "t4", "n1"}},
        {"a change of the listed fields",
         [&](EntityStore &store, const QString &user, const QString &) {
             store.update(tasks, user, "t2",
                          {{"due_date", "2026-03-05"}, {"has_due_time", true}, {"priority", 3}});
         },
         {"t1", "t2", "n1"},
         {"t1", "t2", "n1"}},
        {"a task completed",
         [&](EntityStore &store, const QString &user, const QString &) {
             store.update(tasks, user, "t2", {{"completed_at", "2026-03-01T09:00:00.000Z"}});
         },
         {"t1", "n1"},
         {"t1", "t2", "n1"}},
        {"a note archived",
         [&](EntityStore &store, const QString &user, const QString &) {
             store.update(notes, user, "n1", {{"is_archived", true}});
         },
         {"t1", "t2"},
         {"t1", "t2", "n1"}},
        {"a task deleted",
         [&](EntityStore &store, const QString &user, const QString &) { store.remove(tasks, user, "t2"); },
         {"t1", "n1"},
         {"t1", "n1"}},
        {"a note deleted",
         [&](EntityStore &store, const QString &user, const QString &) { store.remove(notes, user, "n1"); },
         {"t1", "t2"},
         {"t1", "t2"}},
        {"a deleted task restored to its place",
         [&](EntityStore &store, const QString &user, const QString &) {
             store.remove(tasks, user, "t1");
             store.restore(tasks, user, "t1");
         },
         {"t1", "t2", "n1"},
         {"t1", "t2", "n1"}},
        {"an earlier version restored",
         [&](EntityStore &store, const QString &user, const QString &) {
             store.update(tasks, user, "t1", {{"title", "Budget"}});
             store.restoreVersion(tasks, user, "t1", 1, std::nullopt);
         },
         {"t1", "t2", "n1"},
         {"t1", "t2", "n1"}},
        {"a pruned id made again, last",
         [&](EntityStore &store, const QString &user, const QString &) {
             store.remove(tasks, user, "t1");
             store.pruneDeleted(tasks, user);
             store.create(tasks, user, {{"id", "t1"}, {"title", "Plan again"}});
         },
         {"t2", "t1", "n1"},
         {"t2", "t1", "n1"}},
        {"the newest row pruned and its place given to a new one",
         [&](EntityStore &store, const QString &user, const QString &) {
             store.remove(notes, user, "n1");
             store.pruneDeleted(notes, user);
             store.create(notes, user, {{"id", "n2"}, {"title", "Plan anew"}});
         },
         {"t1", "t2", "n2"},
         {"t1", "t2", "n2"}},
        {"writes undone",
         [&](EntityStore &store, const QString &user, const QString &) {
             StoreTransaction undone(store.serviceStore());
             store.update(tasks, user, "t1", {{"title", "Budget"}});
             store.remove(notes, user, "n1");
             store.create(tasks, user, {{"id", "t5"}, {"title", "Plan undone"}});
         },
         {"t1", "t2", "n1"},
         {"t1", "t2", "n1"}},
        {"another user's writes",
         [&](EntityStore &store, const QString &, const QString &other) {
             store.create(tasks, other, {{"id", "t2"}, {"title", "Plan Y"}});
             store.update(tasks, other, "t1", {{"title", "Budget"}});
         },
         {"t1", "t2", "n1"},
         {"t1", "t2", "n1"}},
    };
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Session ada = signUp("ada" + std::to_string(round) + "@example.com");
        const Session bob = signUp("bob" + std::to_string(round++) + "@example.com");
        const QString adaId = QString::fromStdString(ada.user.at("id").get<std::string>());
        const QString bobId = QString::fromStdString(bob.user.at("id").get<std::string>());
        EntityStore &store = service.entities();
        store.create(tasks, bobId, {{"id", "t1"}, {"title", "Plan Z"}});
        store.create(tasks, adaId, {{"id", "t1"}, {"title", "Plan budget"}});
        store.create(tasks, adaId, {{"id", "t2"}, {"title", "Plan trip"}});
        store.create(tasks, adaId, {{"id", "t3"}, {"title", "Groceries"}});
        // The newest row of all.
        store.create(notes, adaId, {{"id", "n1"}, {"title", "Plan notes"}});
        // The ids both searches list, each entry checked against the stored row.
        const auto listed = [&](const QString &switches) -> Ids {
            const json hybrid =
                bodyOf(callAs("GET", QStringLiteral("/search/hybrid?q=plan") + switches, ada));
            const json keyword = bodyOf(callAs("GET", QStringLiteral("/search?q=plan") + switches, ada));
            Ids ids;
            const json &results = hybrid.at("results");
            for (std::size_t i = 0; i < results.size(); ++i) {
                const json &entry = results[i];
                ids.push_back(entry.at("id").get<std::string>());
                SCOPED_TRACE(ids.back());
                const json stored = json::parse(store
                                                    .get(entry.at("entity_type") == "task" ? tasks : notes,
                                                         adaId, QString::fromStdString(ids.back()))
                                                    .dump());
                EXPECT_EQ(entry.at("title"), stored.at("title"));
                EXPECT_EQ(entry.at("due_date"), stored.value("due_date", json()));
                EXPECT_EQ(entry.at("has_due_time"), stored.value("has_due_time", false));
                EXPECT_EQ(entry.at("priority"), stored.value("priority", json()));
                EXPECT_EQ(entry.at("completed_at"), stored.value("completed_at", json()));
                EXPECT_EQ(entry.at("archived"), stored.value("is_archived", false));
                if (i < keyword.at("results").size()) {
                    EXPECT_EQ(keyword.at("results")[i].at("id"), entry.at("id"));
                    EXPECT_EQ(keyword.at("results")[i].at("name"), entry.at("title"));
                }
            }
            EXPECT_EQ(keyword.at("results").size(), results.size());
            EXPECT_EQ(hybrid.at("total_keyword_matches"), results.size());
            return ids;
        };
        const QString everything = QStringLiteral("&status=all&include_archived=true");
        // Searched once before the change, so the change meets what the searches keep.
        ASSERT_EQ(listed({}), (Ids{"t1", "t2", "n1"}));
        ASSERT_EQ(listed(everything), (Ids{"t1", "t2", "n1"}));
        c.change(store, adaId, bobId);
        EXPECT_EQ(listed({}), c.active);
        EXPECT_EQ(listed(everything), c.all);
    }
}

// A title matches regardless of case as Qt's case folding decides, for ASCII titles and queries as for
// any others: the expected titles are those QString::contains finds ignoring case.
TEST_F(SearchRoutesTest, TitlesMatchRegardlessOfCaseAsQtFoldsIt)
{
    const Session ada = signUp("ada@example.com");
    const QString adaId = QString::fromStdString(ada.user.at("id").get<std::string>());
    EntityStore &store = service.entities();
    const QString titles[] = {QStringLiteral("Plan budget"),    QStringLiteral("PLAN B"),
                              QStringLiteral("Éclair plan"),    QStringLiteral("ÉCLAIR"),
                              QStringLiteral("Kelvin scale"),   QStringLiteral("\u212Aelvin sign"),
                              QStringLiteral("Straße"),         QStringLiteral("STRASSE"),
                              QStringLiteral("\u017Ftraw hat"), QStringLiteral("Ünder the sea")};
    int number = 0;
    for (const QString &title : titles)
        store.create(QStringLiteral("tasks"), adaId,
                     {{"id", "t" + std::to_string(number++)}, {"title", title.toStdString()}});
    store.create(QStringLiteral("notes"), adaId, {{"id", "n1"}, {"title", "Kelvin notes"}});

    const QString queries[] = {
        QStringLiteral("plan"),        QStringLiteral("PLAN b"),     QStringLiteral("  plan  "),
        QStringLiteral("éclair"),      QStringLiteral("ÉCLAIR PL"),  QStringLiteral("kelvin"),
        QStringLiteral("\u212Aelvin"), QStringLiteral("straße"),     QStringLiteral("strasse"),
        QStringLiteral("STRAW"),       QStringLiteral("\u017Ftraw"), QStringLiteral("üNDER"),
        QStringLiteral("s"),           QStringLiteral("  "),         QStringLiteral("zzz")};
    for (const QString &query : queries) {
        SCOPED_TRACE(query.toStdString());
        std::vector<std::string> expected;
        for (const QString &kind : {QStringLiteral("tasks"), QStringLiteral("notes")}) {
            for (const auto &row : store.all(kind, adaId)) {
                const QString title = QString::fromStdString(row.value("title", std::string()));
                if (title.contains(query.trimmed(), Qt::CaseInsensitive))
                    expected.push_back(title.toStdString());
            }
        }
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(query));
        for (const QString &path :
             {QStringLiteral("/search/hybrid?limit=50&q="), QStringLiteral("/search?limit=50&q=")}) {
            const json body = bodyOf(callAs("GET", path + encoded, ada));
            std::vector<std::string> found;
            for (const json &entry : body.at("results"))
                found.push_back(entry.value("title", entry.value("name", std::string())));
            EXPECT_EQ(found, expected) << path.toStdString();
        }
    }
}

// A search inside an open transaction sees the transaction's writes, and once they are undone the
// next search no longer does.
TEST_F(SearchRoutesTest, ASearchInsideATransactionKeepsNothingOfItsWrites)
{
    const Session ada = signUp("ada@example.com");
    const QString adaId = QString::fromStdString(ada.user.at("id").get<std::string>());
    EntityStore &store = service.entities();
    store.create(QStringLiteral("tasks"), adaId, {{"id", "t1"}, {"title", "Plan budget"}});
    const auto titles = [&] {
        std::vector<std::string> found;
        const json body = bodyOf(callAs("GET", QStringLiteral("/search/hybrid?q=plan"), ada));
        for (const json &entry : body.at("results"))
            found.push_back(entry.at("title").get<std::string>());
        return found;
    };
    ASSERT_EQ(titles(), std::vector<std::string>{"Plan budget"});
    {
        StoreTransaction undone(store.serviceStore());
        store.update(QStringLiteral("tasks"), adaId, QStringLiteral("t1"), {{"title", "Plan trip"}});
        store.create(QStringLiteral("tasks"), adaId, {{"id", "t2"}, {"title", "Plan more"}});
        EXPECT_EQ(titles(), (std::vector<std::string>{"Plan trip", "Plan more"}));
    }
    EXPECT_EQ(titles(), std::vector<std::string>{"Plan budget"});
}

// Mentions: people first, then the other kinds in their order, by name or title; archived items
// and other kinds than "types" names are left out; a person's subtitle is its organisation or
// e-mail, a task's its state.
TEST_F(SearchRoutesTest, MentionsListThePeopleFirstAndKeepToTheAskedKinds)
{
    const Session ada = signUp("ada@example.com");
    const QString adaId = QString::fromStdString(ada.user.at("id").get<std::string>());
    callAs("POST", QStringLiteral("/tasks"), ada, {{"title", "Call Joanna"}});
    service.entities().create(QStringLiteral("people"), adaId,
                              {{"id", "p-jo"}, {"name", "Joanna"}, {"email", "jo@example.com"}});
    service.entities().create(QStringLiteral("people"), adaId,
                              {{"id", "p-old"}, {"name", "Jo Old"}, {"archived_at", "2026-01-01T00:00:00Z"}});
    service.entities().create(QStringLiteral("projects"), adaId, {{"id", "pr-jo"}, {"name", "Jokes"}});

    const json all = bodyOf(callAs("GET", QStringLiteral("/search/mentions?q=jo&limit=8"), ada));
    ASSERT_EQ(all.at("results").size(), 3u) << all.dump();
    EXPECT_EQ(all.at("results")[0].at("id"), "p-jo");
    EXPECT_EQ(all.at("results")[0].at("subtitle"), "jo@example.com");
    EXPECT_EQ(all.at("results")[1].at("entity_type"), "task");
    EXPECT_EQ(all.at("results")[1].at("subtitle"), "Active");
    EXPECT_EQ(all.at("results")[2].at("entity_type"), "project");

    const json some = bodyOf(callAs("GET", QStringLiteral("/search/mentions?q=jo&limit=1&types=task,project"), ada));
    ASSERT_EQ(some.at("results").size(), 1u);
    EXPECT_EQ(some.at("results")[0].at("name"), "Call Joanna");
}

} // namespace
} // namespace quellory
