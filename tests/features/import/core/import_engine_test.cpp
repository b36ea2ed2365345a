#include "features/import/core/import_engine.h"

#include "core/api/api_error.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "features/import/core/import_plan.h"
#include "core/store/entity_cache.h"
#include "features/organisation/public/project_repository.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/features/import/core/import_test_doubles.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <functional>

namespace quellory {
namespace {

using testing::runToEnd;

// The import endpoints as a script: every batch answers each item "created" unless `answerBatch`
// says otherwise.
class ImportEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        transport->setHandler([this](const RequestOptions &request) { return answer(request); });
    }

    FakeTransport::Answer answer(const RequestOptions &request)
    {
        if (request.path.endsWith(QLatin1String("imports/external-ids")))
            return FakeTransport::Answer::json(known);
        if (request.path.endsWith(QLatin1String("imports/runs"))) {
            ++runsRecorded;
            return FakeTransport::Answer::json(Json::object(), 201);
        }
        if (request.method == HttpMethod::put) {
            ++boardUpdates;
            return FakeTransport::Answer::json(Json{{"message", "board view is broken"}}, 500);
        }
        const Json body = std::get<JsonBody>(request.body).value;
        batches.push_back(body);
        keys.push_back(request.headers.value(QStringLiteral("Idempotency-Key")).value_or(QString()));
        if (answerBatch)
            if (auto scripted = answerBatch(static_cast<int>(batches.size()), body))
                return *scripted;
        Json results = Json::array();
        for (const Json &item : body["items"])
            results.push_back({{"external_id", item["external_id"]}, {"outcome", "created"}, {"reason", "created"}});
        return FakeTransport::Answer::json({{"results", results}});
    }

    ImportOutcome run(const ImportPlan &plan)
    {
        ImportEngine engine(std::make_shared<const ImportApi>(client), std::make_shared<ProjectRepository>(client),
                            connectivity, ImportEngine::Wait([this](Duration d) {
                                waits.push_back(d);
                                return testing::noWait(d);
                            }),
                            [] { return QStringLiteral("0123456789abcdef0123456789abcdef"); });
        return runToEnd(engine.run(plan, [this](const ImportProgress &p) { progress.push_back(p); },
                                   QStringLiteral("ticktick-csv"), QStringLiteral("user-1")));
    }

    static ImportPlan tasks(int count)
    {
        ImportPlan plan;
        for (int i = 0; i < count; ++i)
            plan.tasks.push_back(PlanTask{.title = QStringLiteral("T%1").arg(i), .externalId = QStringLiteral("t%1").arg(i)});
        return plan;
    }

    static int createdOf(const ImportOutcome &outcome, const char *kind)
    {
        for (const auto &[word, count] : outcome.created)
            if (word == QLatin1String(kind))
                return count;
        return -1;
    }

    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> client = std::make_shared<HttpClient>(transport);
    std::shared_ptr<testing::SwitchedConnectivity> connectivity = std::make_shared<testing::SwitchedConnectivity>();
    Json known = Json::object();
    std::function<std::optional<FakeTransport::Answer>(int, const Json &)> answerBatch;
    std::vector<Json> batches;
    std::vector<QString> keys;
    std::vector<Duration> waits;
    std::vector<ImportProgress> progress;
    int runsRecorded = 0;
    int boardUpdates = 0;
};

TEST_F(ImportEngineTest, TasksGoInBatchesOfTwoHundredWithOneKeyEach)
{
    const ImportOutcome outcome = run(tasks(450));
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0]["items"].size(), 200u);
    EXPECT_EQ(batches[2]["items"].size(), 50u);
    EXPECT_EQ(batches[0]["entity_type"], "task");
    EXPECT_EQ(batches[0]["items"][0]["external_id"], "t0");
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_TRUE(keys[0].startsWith(QStringLiteral("imp-0123456789abcdef0123456789abcdef-task-")));
    EXPECT_EQ(createdOf(outcome, "task"), 450);
    EXPECT_EQ(createdOf(outcome, "tag"), 0);
    EXPECT_EQ(progress.back().processed, 450);
    EXPECT_EQ(runsRecorded, 1);
}

TEST_F(ImportEngineTest, WhatTheServiceHoldsIsSkippedWithoutSendingButSubtasksStillGo)
{
    known = {{"tasks", {"t0", "t1"}}, {"tasks_outside_a_series", {"t1"}}, {"notes", {"n"}}};
    ImportPlan plan = tasks(2);
    plan.tasks[0].subtasks.push_back({QStringLiteral("Step"), QStringLiteral("s0")});
    plan.tasks[1].seriesExternalId = QStringLiteral("series");
    plan.notes.push_back({QStringLiteral("N"), QString(), QStringLiteral("n"), {}, {}, {}});
    const ImportOutcome outcome = run(plan);
    ASSERT_EQ(batches.size(), 1u);
    const Json &items = batches[0]["items"];
    ASSERT_EQ(items.size(), 2u) << "t0 is skipped, t1 is resent as a series copy held outside its series";
    EXPECT_EQ(items[0]["external_id"], "s0");
    EXPECT_EQ(items[1]["external_id"], "t1");
    EXPECT_EQ(items[0]["parent_id"], toJson(mintImportId(QStringLiteral("user-1"), QStringLiteral("ticktick-csv"),
                                                         QStringLiteral("task"), QStringLiteral("t0"))));
    EXPECT_EQ(outcome.skipped, 2);
    EXPECT_EQ(runsRecorded, 1);

    batches.clear();
    known = {{"tasks", {"t0", "t1", "s0"}}, {"notes", {"n"}}};
    progress.clear();
    const ImportOutcome nothingNew = run(plan);
    EXPECT_TRUE(batches.empty());
    EXPECT_EQ(nothingNew.skipped, 4);
    EXPECT_EQ(runsRecorded, 2);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().processed, 4);
}

TEST_F(ImportEngineTest, AnAnswerThatCannotBeAttributedFailsTheWholeBatch)
{
    const struct {
        std::function<Json(const Json &)> results;
        const char *message;
    } cases[] = {
        {[](const Json &items) {
             Json results = Json::array();
             for (std::size_t i = 0; i + 1 < items.size(); ++i)
                 results.push_back({{"external_id", ""}, {"outcome", "created"}, {"reason", "created"}});
             return results;
         },
         "the server answered with 2 results for 3 items, so no outcome could be attributed to this item; it may or "
         "may not have been imported"},
        {[](const Json &) {
             return Json::array({{{"external_id", ""}, {"outcome", "created"}, {"reason", "created"}},
                                 {{"external_id", "t0"}, {"outcome", "created"}, {"reason", "created"}},
                                 {{"external_id", "t2"}, {"outcome", "created"}, {"reason", "created"}}});
         },
         "the server answered out of order, result 2 named \"t0\" where \"t1\" was sent, so no outcome could be "
         "attributed to this item; it may or may not have been imported"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        answerBatch = [&](int, const Json &body) {
            return std::optional(FakeTransport::Answer::json({{"results", c.results(body["items"])}}));
        };
        const ImportOutcome outcome = run(tasks(3));
        ASSERT_EQ(outcome.failures.size(), 3u);
        EXPECT_EQ(outcome.failures[0].message, QString::fromUtf8(c.message));
        EXPECT_EQ(createdOf(outcome, "task"), 0);
    }
}

TEST_F(ImportEngineTest, SlowDownAnswersAreWaitedOutThreeTimesThenTheBatchFails)
{
    answerBatch = [](int, const Json &) {
        FakeTransport::Answer busy = FakeTransport::Answer::json(Json{{"message", "Slow down"}}, 429);
        busy.headers.set(QStringLiteral("Retry-After"), QStringLiteral("7"));
        return std::optional(busy);
    };
    const ImportOutcome outcome = run(tasks(2));
    EXPECT_EQ(batches.size(), 4u);
    EXPECT_EQ(waits, (std::vector<Duration>(3, std::chrono::seconds(7))));
    const auto paused = std::count_if(progress.begin(), progress.end(), [](const ImportProgress &p) { return p.paused; });
    EXPECT_EQ(paused, 3);
    ASSERT_EQ(outcome.failures.size(), 2u);
    EXPECT_EQ(outcome.failures[0].message, QStringLiteral("Slow down"));

    // Without a retry-after the wait is one second.
    waits.clear();
    batches.clear();
    answerBatch = [](int attempt, const Json &) -> std::optional<FakeTransport::Answer> {
        if (attempt == 1)
            return FakeTransport::Answer::json(Json::object(), 429);
        return std::nullopt;
    };
    EXPECT_EQ(createdOf(run(tasks(1)), "task"), 1);
    EXPECT_EQ(waits, (std::vector<Duration>{std::chrono::seconds(1)}));
}

TEST_F(ImportEngineTest, ALostSessionStopsTheRunAndKeepsWhatEarlierBatchesCreated)
{
    answerBatch = [](int attempt, const Json &) -> std::optional<FakeTransport::Answer> {
        if (attempt == 4)
            return FakeTransport::Answer::json(Json::object(), 401);
        return std::nullopt;
    };
    EXPECT_THROW(run(tasks(800)), ImportSessionExpired);
    EXPECT_EQ(batches.size(), 4u);
    EXPECT_EQ(runsRecorded, 0);

    connectivity->status = ConnectivityStatus::offline;
    batches.clear();
    EXPECT_THROW(run(tasks(1)), ImportOffline);
    EXPECT_TRUE(batches.empty());
}

TEST_F(ImportEngineTest, AFailedBoardUpdateIsAFailureLineOnACreatedProject)
{
    ImportPlan plan;
    plan.projects.push_back({QStringLiteral("Kanban"), QStringLiteral("p1"), std::nullopt, std::nullopt, true, false});
    plan.projects.push_back({QStringLiteral("List"), QStringLiteral("p2"), std::nullopt, std::nullopt, false, false});
    const ImportOutcome outcome = run(plan);
    EXPECT_EQ(boardUpdates, 1);
    EXPECT_EQ(createdOf(outcome, "project"), 2);
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].externalId, QStringLiteral("p1"));
    EXPECT_TRUE(outcome.failures[0].message.startsWith(QStringLiteral("created, but the board view-mode update failed: ")));
}

TEST_F(ImportEngineTest, TagsNotAddedAreGatheredOncePerNameIgnoringCase)
{
    answerBatch = [](int, const Json &body) {
        Json results = Json::array();
        for (const Json &item : body["items"])
            results.push_back({{"external_id", item["external_id"]},
                               {"outcome", "created"},
                               {"reason", "created"},
                               {"tags_not_added", item["external_id"] == "t0" ? Json{"Work"} : Json{"work", "Home"}}});
        return std::optional(FakeTransport::Answer::json({{"results", results}}));
    };
    const ImportOutcome outcome = run(tasks(2));
    EXPECT_EQ(outcome.tagsNotAdded, (QStringList{QStringLiteral("Work"), QStringLiteral("Home")}));
}

TEST_F(ImportEngineTest, AnItemTheServiceRejectsIsAFailureLineAndTheRunGoesOn)
{
    answerBatch = [](int, const Json &body) {
        Json results = Json::array();
        for (const Json &item : body["items"])
            results.push_back(item["external_id"] == "t1"
                                  ? Json{{"external_id", "t1"}, {"outcome", "failed"}, {"reason", "invalid"}}
                                  : Json{{"external_id", item["external_id"]}, {"outcome", "skipped"},
                                         {"reason", "duplicate_in_batch"}});
        return std::optional(FakeTransport::Answer::json({{"results", results}}));
    };
    ImportPlan plan = tasks(2);
    plan.tasks[0].recurrence = PlanRecurrence{QStringLiteral("hourly")};
    const ImportOutcome outcome = run(plan);
    ASSERT_EQ(outcome.failures.size(), 2u);
    EXPECT_EQ(outcome.failures[0].message,
              QStringLiteral("recurrence dropped: \"hourly\" is not a frequency the server understands"));
    EXPECT_EQ(outcome.failures[1].message, QStringLiteral("the server rejected this item without saying why"));
    EXPECT_EQ(outcome.skipped, 1);
    EXPECT_TRUE(outcome.skipReasons.isEmpty());
}

// An item the service skips with a reason (an area filed into one the user has) is counted as
// skipped, and its reason is kept for the result.
TEST_F(ImportEngineTest, TheReasonsOfSkippedItemsAreKept)
{
    answerBatch = [](int, const Json &body) {
        Json results = Json::array();
        for (const Json &item : body["items"])
            results.push_back(item["external_id"] == "a1"
                                  ? Json{{"external_id", "a1"}, {"outcome", "skipped"}, {"reason", "already_imported"},
                                         {"message", "Filed into the existing area \"Work\""}}
                                  : Json{{"external_id", item["external_id"]}, {"outcome", "skipped"},
                                         {"reason", "already_imported"}, {"message", nullptr}});
        return std::optional(FakeTransport::Answer::json({{"results", results}}));
    };
    ImportPlan plan;
    plan.areas = {{QStringLiteral("Work"), QStringLiteral("a1")}, {QStringLiteral("Home"), QStringLiteral("a2")}};
    const ImportOutcome outcome = run(plan);
    EXPECT_EQ(outcome.skipped, 2);
    EXPECT_EQ(outcome.skipReasons, QStringList{QStringLiteral("Filed into the existing area \"Work\"")});
}

} // namespace
} // namespace quellory
