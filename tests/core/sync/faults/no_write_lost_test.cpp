// Two main windows of one user, each on its own store with its realtime stream open, change the same
// tasks through the task mutations (titles, descriptions, priorities, due dates, completion, delete)
// while the service drops connections before and after applying, answers 503 and 408, answers late,
// answers bytes that are no HTTP, runs a request twice, serves a feed page again and restarts.
// After both settle, every write the windows reported kept is at the service, or was set aside as a
// conflict or reported on the failure stream with an expected reason; the stores and the service
// hold the same tasks; and the run proves it met enough writes and every kind of fault.
// QUELLORY_FAULT_LOG=1 prints every run's log; QUELLORY_FAULT_SOAK=<n> makes each run n times longer.
#include "tests/core/sync/faults/fault_run.h"
#include "tests/core/sync/faults/task_digests.h"

#include "core/api/api_error.h"
#include "core/sync/outbox/queued_change_text.h"
#include "core/types/enum_table.h"
#include "core/items/lists/task_days.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <sstream>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;

namespace {

using quellory::testing::describe;

// The least a run must have met to count as a proof.
constexpr int kLeastAcknowledged = 30;

enum class Write { Create, Edit, Complete, Delete };

const char *nameOf(Write write)
{
    switch (write) {
    case Write::Create:
        return "create";
    case Write::Edit:
        return "edit";
    case Write::Complete:
        return "complete";
    case Write::Delete:
        return "delete";
    }
    return "?";
}

// One write a window reported kept (done, or queued in its outbox).
struct Acknowledged {
    int step = 0;
    int window = 0;
    Write write = Write::Create;
    QString taskId;
    std::optional<QString> title;
    std::optional<QString> description; // every edit sets one of its own: it names the edit
    std::optional<TaskPriority> priority;
    std::optional<DateTime> dueDate;
};

QString priorityWord(TaskPriority priority)
{
    return enumName(priority);
}

std::optional<std::int64_t> instantOf(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    const auto parsed = DateTime::tryParse(value.get<std::string>());
    return parsed ? std::optional(parsed->microsecondsSinceEpoch()) : std::nullopt;
}

// The parts of a write: the one step of a create, completion or delete, or each field an edit set.
// An outbox merges queued edits of one task, so a request may carry some fields of several edits.
enum Part : unsigned { Whole = 1, Title = 2, Description = 4, Priority = 8, DueDate = 16 };

unsigned partsOf(const Acknowledged &write)
{
    if (write.write != Write::Edit)
        return Whole;
    return (write.title ? Title : 0u) | (write.description ? Description : 0u) | (write.priority ? Priority : 0u) |
           (write.dueDate ? DueDate : 0u);
}

// The parts of the write that a write request (logged by the service, or given up by an outbox)
// carries with the write's values (a queued edit may also ride in its task's queued create).
unsigned partsCarried(const Acknowledged &write, const QString &method, const QString &path, const Json &sent)
{
    const Json body = sent.is_object() ? sent : Json::object();
    const QString task = QStringLiteral("/tasks/") + write.taskId;
    const bool isCreate = method == QLatin1String("POST") && path == QLatin1String("/tasks") &&
                          textAt(body, "id") == write.taskId.toStdString();
    switch (write.write) {
    case Write::Create:
        return isCreate ? Whole : 0u;
    case Write::Complete:
        return method == QLatin1String("POST") && path == task + QStringLiteral("/complete") ? Whole : 0u;
    case Write::Delete:
        return method == QLatin1String("DELETE") && path == task ? Whole : 0u;
    case Write::Edit:
        break;
    }
    if (!isCreate && !((method == QLatin1String("PUT") || method == QLatin1String("PATCH")) && path == task))
        return 0;
    const auto text = [&](const char *key) { return QString::fromStdString(textAt(body, key)); };
    unsigned parts = 0;
    if (write.description && text("description") == *write.description)
        parts |= Description;
    if (write.title && text("title") == *write.title)
        parts |= Title;
    if (write.priority && text("priority") == priorityWord(*write.priority))
        parts |= Priority;
    if (write.dueDate && instantOf(body.value("due_date", Json())) == write.dueDate->microsecondsSinceEpoch())
        parts |= DueDate;
    return parts;
}

// The fields a write set, for a failure message.
std::string describe(const Acknowledged &write)
{
    std::string text;
    if (write.title)
        text += " title=\"" + write.title->toStdString() + '"';
    if (write.description)
        text += " description=\"" + write.description->toStdString() + '"';
    if (write.priority)
        text += " priority=" + enumName(*write.priority).toStdString();
    if (write.dueDate)
        text += " due=" + std::to_string(write.dueDate->microsecondsSinceEpoch());
    return text;
}

Json bodyOf(const QByteArray &text)
{
    return Json::parse(text.toStdString(), nullptr, false);
}

class NoWriteLost : public FaultRunFixture {
protected:
    // A date-only due date, as the editor sets one: the UTC midnight of its day.
    DateTime randomDueDay() { return taskDayStart(QDate(2027, 1, 1).addDays(roll(365))); }

    // A task of window `w`'s list; the other window's tasks less often, so both edit some of them.
    std::optional<QString> pickTarget(int w)
    {
        std::vector<QString> candidates;
        for (const QString &id : windows[w]->activeIds()) {
            const auto creator = creators.find(id);
            if (creator == creators.end())
                continue; // a conflict copy
            if (creator->second != w && roll(3) != 0)
                continue;
            candidates.push_back(id);
        }
        if (candidates.empty())
            return std::nullopt;
        return candidates[roll(int(candidates.size()))];
    }

    void settleWrite(Acknowledged write, const std::exception_ptr &failure)
    {
        log << elapsed.elapsed() << "ms w" << write.window << ' ' << nameOf(write.write) << ' '
            << write.taskId.toStdString() << ' ' << (failure ? describe(failure) : "kept") << '\n';
        if (!failure)
            acknowledged.push_back(std::move(write));
        else
            ++refused;
    }

    void create(int w, int step)
    {
        Acknowledged write{.step = step, .window = w, .write = Write::Create, .taskId = newId()};
        write.title = QStringLiteral("s%1 w%2 #%3").arg(GetParam()).arg(w).arg(step);
        CreateTaskRequest request;
        request.id = write.taskId;
        request.title = *write.title;
        if (roll(2) == 0) {
            write.priority = TaskPriority(roll(4));
            request.priority = *write.priority;
        }
        if (roll(2) == 0) {
            write.dueDate = randomDueDay();
            request.dueDate = write.dueDate;
        }
        creators[write.taskId] = w;
        settleWrite(write, attempt(windows[w]->mutations().createTaskOptimistically(request)));
    }

    void edit(int w, int step)
    {
        const auto id = pickTarget(w);
        if (!id)
            return;
        Acknowledged write{.step = step, .window = w, .write = Write::Edit, .taskId = *id};
        UpdateTaskRequest request;
        write.description = QStringLiteral("edit %1 by w%2").arg(step).arg(w);
        request.description = write.description;
        if (roll(3) == 0) {
            write.title = QStringLiteral("s%1 w%2 #%3 renamed").arg(GetParam()).arg(w).arg(step);
            request.title = write.title;
        }
        if (roll(2) == 0) {
            write.priority = TaskPriority(roll(4));
            request.priority = write.priority;
        }
        if (roll(2) == 0) {
            write.dueDate = randomDueDay();
            request.dueDate = write.dueDate;
            request.hasDueTime = false;
        }
        settleWrite(write, attempt(windows[w]->mutations().updateTask(*id, request)));
    }

    void complete(int w, int step)
    {
        const auto id = pickTarget(w);
        if (!id)
            return;
        settleWrite({.step = step, .window = w, .write = Write::Complete, .taskId = *id},
                    attempt(windows[w]->mutations().completeGuarded(*id)));
    }

    void remove(int w, int step)
    {
        const auto id = pickTarget(w);
        if (!id)
            return;
        settleWrite({.step = step, .window = w, .write = Write::Delete, .taskId = *id},
                    attempt(windows[w]->mutations().deleteTask(*id)));
    }

    void run()
    {
        for (int w : {0, 1})
            openWindow(w);
        signInBoth(QStringLiteral("seed%1@example.com").arg(GetParam()));
        if (HasFatalFailure())
            return;

        const int steps = stepsOf(opsPerWindow);
        for (int step = 0; step < steps; ++step) {
            const int w = roll(2);
            disturb(w, step, steps);
            const int op = creators.size() < 3 ? 0 : roll(10);
            if (op < 4)
                create(w, step);
            else if (op < 7)
                edit(w, step);
            else if (op < 8)
                complete(w, step);
            else
                remove(w, step);
            if (roll(4) == 0)
                syncOnce(w);
        }
        ASSERT_TRUE(settle()) << "the outboxes drain once the faults stop";
        verify();
        checkTheRunMetEnough();
    }

    unsigned partsApplied(const Acknowledged &write) const
    {
        unsigned parts = 0;
        for (const auto &request : service.requestLog()) {
            const bool applied = request.status >= 200 && request.status < 300;
            // A delete that finds its task gone already is done.
            const bool gone = write.write == Write::Delete && request.status == 404;
            if (applied || gone)
                parts |= partsCarried(write, request.method, request.path, bodyOf(request.body));
        }
        return parts;
    }

    unsigned partsReportedAsFailed(const Acknowledged &write) const
    {
        unsigned parts = 0;
        for (const auto &failure : failures[write.window]) {
            const auto &operation = failure.operation;
            parts |= partsCarried(write, operation.method, endpointPath(operation.endpoint),
                                  operation.body.value_or(Json()));
        }
        for (const auto &conflict : conflictsLeft[write.window])
            parts |= partsCarried(write, conflict.method, endpointPath(conflict.endpoint), conflict.local);
        return parts;
    }

    // The parts a later kept write of the same window replaced (a later edit of the same field, or a
    // delete of the task); that write is accounted for on its own.
    unsigned partsReplacedInItsWindow(const Acknowledged &write) const
    {
        unsigned parts = 0;
        for (const auto &later : acknowledged) {
            if (later.window != write.window || later.taskId != write.taskId || later.step <= write.step)
                continue;
            if (later.write == Write::Delete)
                return partsOf(write);
            if (write.write == Write::Edit && later.write == Write::Edit)
                parts |= partsOf(later);
        }
        return parts;
    }

    // Failures the run expects: a version conflict, or a task the other window deleted or completed.
    bool expected(const QueuedChangeFailure &failure, const std::set<QString> &goneOrDone) const
    {
        if (failure.reason == QueuedChangeFailureReason::VersionConflict)
            return true;
        const QStringList segments = pathSegments(failure.operation.endpoint);
        return failure.reason == QueuedChangeFailureReason::Refused && segments.size() >= 2 &&
               goneOrDone.contains(segments[1]);
    }

    void verify()
    {
        const QString userId = *windows[0]->cache->userId();
        const auto serviceRows = service.entities().all(QStringLiteral("tasks"), userId);
        std::vector<Json> served(serviceRows.begin(), serviceRows.end());
        std::map<QString, Json> byId;
        std::map<std::string, int> titles;
        for (const auto &row : served) {
            byId[QString::fromStdString(textAt(row, "id"))] = row;
            ++titles[textAt(row, "title")];
        }

        for (int w : {0, 1}) {
            const auto rows = runToEnd(windows[w]->cache->readSnapshot(QStringLiteral("task")));
            ASSERT_TRUE(rows) << "window " << w << " keeps its task list";
            // A store holds every open task; a completed one it may keep (from its completed list).
            const Digests stored = taskDigests(*rows);
            std::vector<Json> expectedRows;
            std::copy_if(served.begin(), served.end(), std::back_inserter(expectedRows), [&](const Json &row) {
                return row.value("completed_at", Json()).is_null() || stored.contains(textAt(row, "id"));
            });
            const auto differences = digestDiff(stored, taskDigests(expectedRows));
            EXPECT_TRUE(differences.empty()) << "window " << w << " (left) against the service (right):\n"
                                             << differences;
            conflictsLeft[w] = runToEnd(windows[w]->queue()->conflicts());
        }

        // A conflict copy stands for one edit set aside; two edits of a task set aside make two copies
        // of one title.
        int copies = 0;
        int keptConflicts = 0;
        for (const auto &[title, count] : titles) {
            if (QString::fromStdString(title).endsWith(QLatin1String(" (conflict)"))) {
                copies += count;
                continue;
            }
            EXPECT_EQ(count, 1) << "created once: " << title << '\n' << requestsFor(QString::fromStdString(title));
        }
        for (int w : {0, 1}) {
            keptConflicts += int(std::count_if(failures[w].begin(), failures[w].end(),
                                               [](const QueuedChangeFailure &failure) { return failure.conflictKept; }));
        }
        EXPECT_LE(copies, keptConflicts) << "no conflict copy without an edit set aside";

        std::set<QString> goneOrDone;
        for (const auto &write : acknowledged) {
            if (write.write == Write::Delete || write.write == Write::Complete)
                goneOrDone.insert(write.taskId);
        }
        for (int w : {0, 1}) {
            for (const auto &failure : failures[w]) {
                ++failuresReported;
                EXPECT_TRUE(expected(failure, goneOrDone))
                    << "window " << w << " gave up " << failure.operation.method.toStdString() << ' '
                    << failure.operation.endpoint.toStdString() << ": "
                    << failureReasonText(failure.reason).toStdString() << " (" << failure.message.toStdString()
                    << ")";
            }
        }

        // A kept delete wins over the changes of the task it removed, whichever window made them.
        std::set<QString> deletedByAKeptDelete;
        for (const auto &write : acknowledged) {
            if (write.write == Write::Delete && !byId.contains(write.taskId))
                deletedByAKeptDelete.insert(write.taskId);
        }
        for (const auto &write : acknowledged) {
            if (write.write != Write::Delete && deletedByAKeptDelete.contains(write.taskId))
                continue;
            SCOPED_TRACE("w" + std::to_string(write.window) + " " + nameOf(write.write) + " at step " +
                         std::to_string(write.step) + " of " + write.taskId.toStdString() + describe(write) +
                         "\n" + requestsFor(write.taskId));
            const unsigned failed = partsReportedAsFailed(write);
            if (failed)
                ++accountedAsFailed;
            const unsigned missing =
                partsOf(write) & ~(failed | partsApplied(write) | partsReplacedInItsWindow(write));
            EXPECT_EQ(missing, 0u) << "every part of a kept write reaches the service or is reported (parts "
                                   << "1 whole, 2 title, 4 description, 8 priority, 16 due date)";
        }
        verifyLastWritesOfOneWindowHold(byId);
    }

    // A task only its creator changed ends as that window's last kept writes left it, field by field.
    void verifyLastWritesOfOneWindowHold(const std::map<QString, Json> &byId)
    {
        std::map<QString, std::vector<const Acknowledged *>> byTask;
        std::set<QString> shared;
        for (const auto &write : acknowledged) {
            byTask[write.taskId].push_back(&write);
            if (write.window != creators.at(write.taskId))
                shared.insert(write.taskId);
        }
        for (const auto &[id, writes] : byTask) {
            if (shared.contains(id) || writes.front()->write != Write::Create)
                continue;
            const bool setAside = std::any_of(writes.begin(), writes.end(),
                                              [this](const Acknowledged *write) { return partsReportedAsFailed(*write) != 0; });
            if (setAside)
                continue;
            SCOPED_TRACE(id.toStdString() + "\n" + requestsFor(id));
            const auto found = byId.find(id);
            const bool deleted = writes.back()->write == Write::Delete;
            if (deleted) {
                EXPECT_EQ(found, byId.end()) << "a kept delete stays done";
                continue;
            }
            ASSERT_NE(found, byId.end()) << "a kept create is kept";
            const Json &row = found->second;
            std::optional<QString> title, description;
            std::optional<TaskPriority> priority;
            std::optional<DateTime> due;
            bool completed = false;
            for (const Acknowledged *write : writes) {
                title = write->title.value_or(title.value_or(QString()));
                if (write->description)
                    description = write->description;
                if (write->priority)
                    priority = write->priority;
                if (write->dueDate)
                    due = write->dueDate;
                completed = completed || write->write == Write::Complete;
            }
            EXPECT_EQ(QString::fromStdString(textAt(row, "title")), *title);
            if (description)
                EXPECT_EQ(row.value("description", Json()), Json(description->toStdString()));
            EXPECT_EQ(QString::fromStdString(textAt(row, "priority")),
                      priorityWord(priority.value_or(TaskPriority::none)));
            EXPECT_EQ(instantOf(row.value("due_date", Json())),
                      due ? std::optional(due->microsecondsSinceEpoch()) : std::nullopt);
            EXPECT_EQ(!row.value("completed_at", Json()).is_null(), completed);
        }
    }

    std::string figures()
    {
        std::map<Write, int> byWrite;
        for (const auto &write : acknowledged)
            ++byWrite[write.write];
        std::ostringstream out;
        out << "seed " << GetParam() << ": " << acknowledged.size() << " writes kept ("
            << byWrite[Write::Create] << " creates, " << byWrite[Write::Edit] << " edits, "
            << byWrite[Write::Complete] << " completions, " << byWrite[Write::Delete] << " deletes), "
            << refused << " refused; faults hit:" << faultCounts();
        out << "; restarts " << restarts << ", realtime streams " << realtimeStreams << ", failures reported "
            << failuresReported << " (" << accountedAsFailed << " kept writes among them), conflicts left "
            << conflictsLeft[0].size() + conflictsLeft[1].size();
        return out.str();
    }

    void checkTheRunMetEnough()
    {
        EXPECT_GE(int(acknowledged.size()), kLeastAcknowledged) << "too few kept writes to prove anything";
        checkTheFaultsWereMet();
    }

    // On failure prints the seed, the run's steps and the faults it met; the figures always.
    void runAndReport()
    {
        run();
        std::cerr << figures() << '\n';
        reportTheRun();
        windows[1].reset();
        windows[0].reset();
    }

    std::map<QString, int> creators; // task id → the window that created it
    std::vector<Acknowledged> acknowledged;
    std::vector<ConflictEntry> conflictsLeft[2];
    int refused = 0;
    int failuresReported = 0;
    int accountedAsFailed = 0;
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
