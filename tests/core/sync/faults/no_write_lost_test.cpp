// Two windows of one user make random task writes while the service drops connections (before and
// after applying), answers 503, answers late and restarts; after both settle, their stores and the
// service hold the same tasks and every acknowledged write is there exactly once.
#include "tests/core/sync/faults/fault_window.h"
#include "tests/core/sync/faults/task_digests.h"

#include "core/api/api_error.h"
#include "tools/stand-in-service/fault_injection.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;

namespace {

const QString kPassword = QStringLiteral("correct horse");
const QString kTask = QStringLiteral("task");

// What the acknowledged writes say a task must look like at the end.
struct Expected {
    QString title;
    int creator = 0;
    std::set<int> editors; // windows that edited or completed it
    std::optional<QString> description;
    bool completed = false;
    bool deleted = false;
};

bool acknowledged(const std::exception_ptr &failure)
{
    return !failure || ApiError::isOfflineQueued(failure);
}

std::string describe(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return error.what();
    }
}

class NoWriteLost : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override
    {
        service.start();
        config = std::make_shared<ApiConfig>(ApiConfig::Dependencies{}, service.baseUrl().toString());
        rng.seed(GetParam());
        elapsed.start();
    }

    int roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng); }

    QString newId()
    {
        std::uniform_int_distribution<quint32> word;
        const quint32 a = word(rng), b = word(rng), c = word(rng), d = word(rng);
        return QUuid(a, quint16(b), quint16((b >> 16 & 0x0fff) | 0x4000), uchar(c | 0x80), uchar(c >> 8),
                     uchar(c >> 16), uchar(c >> 24), uchar(d), uchar(d >> 8), uchar(d >> 16), uchar(d >> 24))
            .toString(QUuid::WithoutBraces);
    }

    void armRandomFault()
    {
        static const QStringList methods = {QString(), QStringLiteral("POST"), QStringLiteral("PUT"),
                                            QStringLiteral("DELETE"), QStringLiteral("GET")};
        FaultRule rule;
        rule.kind = FaultKind(roll(4));
        rule.count = 1 + roll(2);
        rule.method = methods[roll(int(methods.size()))];
        if (rule.kind == FaultKind::Unavailable)
            rule.retryAfterSeconds = roll(2);
        if (rule.kind == FaultKind::Delay)
            rule.delay = std::chrono::milliseconds(100 + roll(300));
        service.faults().arm(rule);
        log << "fault " << int(rule.kind) << " x" << rule.count << ' ' << rule.method.toStdString() << '\n';
    }

    // A live task of the model that window `w` has in its store and may touch.
    std::optional<QString> pickTarget(int w, bool forDelete)
    {
        std::vector<QString> candidates;
        for (const auto &[id, task] : model) {
            if (task.deleted)
                continue;
            if (forDelete && (task.creator != w || task.editors.contains(1 - w)))
                continue;
            if (!forDelete && task.creator != w && roll(4) != 0)
                continue;
            if (runToEnd(windows[w]->cache->readOne(kTask, id)))
                candidates.push_back(id);
        }
        if (candidates.empty())
            return std::nullopt;
        return candidates[roll(int(candidates.size()))];
    }

    template <typename T> std::exception_ptr attempt(QCoro::Task<T> task)
    {
        try {
            runToEnd(std::move(task));
            return nullptr;
        } catch (...) {
            return std::current_exception();
        }
    }

    void record(int w, const char *what, const QString &id, const std::exception_ptr &failure)
    {
        log << elapsed.elapsed() << "ms w" << w << ' ' << what << ' ' << id.toStdString() << ' '
            << (!failure ? "done" : acknowledged(failure) ? "queued" : describe(failure)) << '\n';
    }

    void create(int w, int n)
    {
        const QString id = newId();
        const QString title = QStringLiteral("s%1 w%2 #%3").arg(GetParam()).arg(w).arg(n);
        CreateTaskRequest request;
        request.id = id;
        request.title = title;
        Task optimistic;
        optimistic.id = id;
        optimistic.title = title;
        optimistic.createdAt = optimistic.updatedAt = DateTime::utc(2026, 1, 1);
        const auto failure = attempt(windows[w]->repository->createTask(request, optimistic));
        record(w, "create", id, failure);
        if (acknowledged(failure))
            model[id] = Expected{.title = title, .creator = w};
        else
            unacknowledgedTitles.insert(title);
    }

    void edit(int w, int n)
    {
        const auto id = pickTarget(w, false);
        if (!id)
            return;
        const auto before = runToEnd(windows[w]->repository->cachedTask(*id));
        UpdateTaskRequest request;
        request.description = QStringLiteral("edit %1 by w%2").arg(n).arg(w);
        request.priority = TaskPriority(roll(4));
        request.editedFrom = before;
        // Guarded by the cached version, as the task mutations send it.
        if (before)
            request.expectedVersion = before->version;
        const auto failure = attempt(windows[w]->repository->updateTask(*id, request));
        record(w, "edit", *id, failure);
        auto &task = model[*id];
        task.editors.insert(w); // sent or not, the service may have applied it
        if (acknowledged(failure))
            task.description = request.description;
    }

    void complete(int w)
    {
        const auto id = pickTarget(w, false);
        if (!id)
            return;
        const auto failure = attempt(windows[w]->repository->completeTask(*id, std::nullopt));
        record(w, "complete", *id, failure);
        auto &task = model[*id];
        task.editors.insert(w);
        if (acknowledged(failure))
            task.completed = true;
    }

    void remove(int w)
    {
        const auto id = pickTarget(w, true);
        if (!id)
            return;
        const auto row = runToEnd(windows[w]->cache->readOne(kTask, *id));
        const qint64 version = row->value("version", qint64(1));
        const auto failure = attempt(windows[w]->repository->deleteTask(*id, version));
        record(w, "delete", *id, failure);
        if (acknowledged(failure))
            model[*id].deleted = true;
    }

    void syncOnce(int w)
    {
        windows[w]->reconnect();
        const auto failure = attempt(windows[w]->sync()->syncNowForced());
        log << elapsed.elapsed() << "ms w" << w << " sync " << (failure ? describe(failure) : "done") << '\n';
    }

    // Both windows online, outboxes empty, and each pulled the feed after the other's last replay.
    bool settle()
    {
        service.faults().clear();
        for (auto &window : windows) {
            if (!window->network->isOnline())
                window->network->setOnline(true);
        }
        for (int round = 0; round < 20; ++round) {
            for (int w : {0, 1})
                syncOnce(w);
            if (windows[0]->queue()->queue().empty() && windows[1]->queue()->queue().empty()) {
                for (int w : {0, 1})
                    syncOnce(w);
                return true;
            }
        }
        return false;
    }

    void run()
    {
        const QString email = QStringLiteral("seed%1@example.com").arg(GetParam());
        for (int w : {0, 1}) {
            directories[w].emplace();
            windows[w] = std::make_unique<FaultWindow>(scheduler, config, directories[w]->path(),
                                                       std::make_shared<InMemoryKeyStore>(),
                                                       QStringLiteral("device-%1").arg(w));
        }
        ASSERT_TRUE(runToEnd(windows[0]->auth().registerAccount(email, kPassword, QStringLiteral("Ada"))));
        ASSERT_TRUE(runToEnd(windows[1]->auth().signIn(email, kPassword)));
        for (auto &window : windows) {
            ASSERT_TRUE(spinUntil([&] { return window->sync()->completedCycles() >= 1; }, 10s));
            // The window shows its task list: the feed keeps a kind only once the whole list is stored.
            runToEnd(window->cache->replaceCollection(kTask, std::vector<Json>{}));
        }

        const int steps = 2 * opsPerWindow;
        for (int step = 0; step < steps; ++step) {
            const int w = roll(2);
            if (roll(7) == 0)
                windows[w]->network->setOnline(!windows[w]->network->isOnline());
            if (roll(3) == 0)
                armRandomFault();
            if (step == steps / 2) {
                log << "restart\n";
                service.restart();
            }
            const int op = model.size() < 3 ? 0 : roll(10);
            if (op < 4)
                create(w, step);
            else if (op < 7)
                edit(w, step);
            else if (op < 8)
                complete(w);
            else
                remove(w);
            if (roll(4) == 0)
                syncOnce(w);
        }
        ASSERT_TRUE(settle()) << "the outboxes drain once the faults stop";
        verify();
    }

    // The service's log of the writes to one task, for the failure message.
    std::string requestsFor(const QString &id) const
    {
        std::ostringstream out;
        for (const auto &request : service.requestLog()) {
            if (request.method == QLatin1String("GET") || !(request.path.contains(id) || request.body.contains(id.toUtf8())))
                continue;
            out << "  " << request.method.toStdString() << ' ' << request.path.toStdString() << '?'
                << request.query.toStdString() << " key=" << request.header("Idempotency-Key").toStdString()
                << " -> " << request.status << ' ' << request.body.left(200).toStdString() << '\n';
        }
        return out.str();
    }

    // On failure (or with QUELLORY_FAULT_LOG set) prints the seed and the run's steps with their times.
    void runAndReport()
    {
        run();
        if (HasFailure())
            ADD_FAILURE() << "seed " << GetParam() << ", the run:\n" << log.str();
        else if (qEnvironmentVariableIsSet("QUELLORY_FAULT_LOG"))
            std::cerr << "seed " << GetParam() << ", the run:\n" << log.str();
        windows[1].reset();
        windows[0].reset();
    }

    void verify()
    {
        const QString userId = *windows[0]->cache->userId();
        const auto serviceRows = service.entities().all(QStringLiteral("tasks"), userId);
        std::vector<Json> served(serviceRows.begin(), serviceRows.end());
        // The stores keep open tasks only: a completed one leaves the task list.
        std::vector<Json> open;
        std::copy_if(served.begin(), served.end(), std::back_inserter(open),
                     [](const Json &row) { return row.value("completed_at", Json()).is_null(); });
        const auto truth = taskDigests(open);
        for (int w : {0, 1}) {
            const auto rows = windows[w]->taskRows();
            ASSERT_TRUE(rows) << "window " << w << " keeps its task list";
            const auto differences = digestDiff(taskDigests(*rows), truth);
            EXPECT_TRUE(differences.empty()) << "window " << w << " (left) against the service (right):\n"
                                             << differences;
        }

        std::map<QString, int> titles;
        std::map<QString, Json> byId;
        for (const auto &row : served) {
            ++titles[QString::fromStdString(row.value("title", std::string()))];
            byId[QString::fromStdString(row.value("id", std::string()))] = row;
        }
        for (const auto &[title, count] : titles)
            EXPECT_EQ(count, 1) << "created once: " << title.toStdString();
        for (const auto &[id, expected] : model) {
            SCOPED_TRACE(id.toStdString() + " " + expected.title.toStdString() + "\n" + requestsFor(id));
            const auto found = byId.find(id);
            if (expected.deleted) {
                EXPECT_EQ(found, byId.end()) << "an acknowledged delete stays done";
                continue;
            }
            ASSERT_NE(found, byId.end()) << "an acknowledged create is kept";
            const Json &row = found->second;
            EXPECT_EQ(row.value("title", std::string()), expected.title.toStdString());
            if (expected.completed) {
                EXPECT_FALSE(row.value("completed_at", Json()).is_null()) << "an acknowledged completion holds";
            }
            if (expected.description && expected.editors.size() == 1) {
                EXPECT_EQ(row.value("description", Json()), Json(expected.description->toStdString()))
                    << "the last acknowledged edit wins";
            }
        }
        for (const auto &title : unacknowledgedTitles)
            EXPECT_LE(titles[title], 1) << title.toStdString();
    }

    StandInService service;
    SystemScheduler scheduler;
    std::shared_ptr<ApiConfig> config;
    std::mt19937 rng;
    std::optional<QTemporaryDir> directories[2];
    std::unique_ptr<FaultWindow> windows[2];
    std::map<QString, Expected> model;
    std::set<QString> unacknowledgedTitles;
    std::ostringstream log;
    QElapsedTimer elapsed;
    int opsPerWindow = 30;
};

TEST_P(NoWriteLost, everyAcknowledgedWriteSurvivesTheFaults)
{
    runAndReport();
}

// A longer run: more writes meet an earlier write of their task still waiting in the window's outbox
// (a guarded delete behind a queued edit, an edit made online behind a queued one).
TEST_P(NoWriteLost, writesBehindQueuedWritesOfTheSameTaskSurvive)
{
    opsPerWindow = 40;
    runAndReport();
}

INSTANTIATE_TEST_SUITE_P(Seeds, NoWriteLost, ::testing::Values(11u, 23u, 37u));

} // namespace
