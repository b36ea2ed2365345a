// A client process queues task writes offline, then is killed (SIGKILL) twice while replaying them
// against a slow service, and once more between the service applying a write and the client
// settling it. Started again on the same store each time, it finishes the replay: its store and the
// service then hold the same tasks, every acknowledged write is there exactly once, and the writes
// sent again were answered as already applied rather than applied twice.
#include "tests/core/sync/faults/every_kind.h"
#include "tests/core/sync/faults/listed_rows.h"
#include "tests/core/sync/faults/task_digests.h"
#include "tools/stand-in-service/fault_injection.h"
#include "tools/stand-in-service/raw_statement.h"
#include "tools/stand-in-service/stand_in_service.h"
#include "tools/stand-in-service/stored_documents.h"

#include "platform/json/json.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <iostream>
#include <sstream>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;

namespace {

// How long one driver process may take before the test gives up on it.
constexpr auto kDriverLimit = 30s;
// Each request waits this long at the slow service; a kill comes this long after a reported replay.
constexpr auto kServiceDelay = 150ms;
constexpr auto kSettleGrace = 60ms;

bool spinUntil(const std::function<bool()> &done, std::chrono::milliseconds limit)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > limit.count())
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// When a replaying driver is killed.
struct KillRule {
    int afterReplayed = 0;            // this many replayed operations reported (0: never)
    bool onAppliedAndDropped = false; // the moment the armed drop-after-apply fault has been applied
    QString inStoreWrite;             // "<step>:<n>": the driver kills itself inside that store write
    const char *onLineWith = nullptr; // the first line the driver prints with this key
};

struct DriverRun {
    std::vector<Json> lines;
    bool killed = false;
    int exitCode = -1;
    bool crashed = false;

    int replayed() const
    {
        return int(std::count_if(lines.begin(), lines.end(),
                                 [](const Json &line) { return line.contains("replayed"); }));
    }
    std::optional<Json> last(const char *key) const
    {
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            if (line->contains(key))
                return *line;
        }
        return std::nullopt;
    }
};

// What the acknowledged writes say a task must look like at the end.
struct Expected {
    QString title;
    std::optional<std::string> description;
    bool completed = false;
    bool deleted = false;
};

class CrashDuringReplay : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override
    {
        service.start();
        ASSERT_TRUE(folder.isValid());
        elapsed.start();
    }

    unsigned seed() const { return GetParam(); }

    DriverRun runDriver(const QString &mode, KillRule kill = {})
    {
        const QString credentials = QStringLiteral("seed%1@example.com:correct horse").arg(seed());
        QProcess process;
        process.setProgram(QStringLiteral(QUELLORY_CRASH_DRIVER));
        QStringList arguments = {service.baseUrl().toString(), folder.path(),          credentials, mode,
                                 QString::number(seed()),      QString::number(writes)};
        if (!kill.inStoreWrite.isEmpty())
            arguments << kill.inStoreWrite;
        process.setArguments(arguments);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        DriverRun run;
        QByteArray buffer;
        bool killScheduled = false;
        const auto killNow = [&] {
            if (run.killed || process.state() == QProcess::NotRunning)
                return;
            process.kill();
            run.killed = true;
            log << elapsed.elapsed() << "ms   SIGKILL\n";
        };
        const auto readLines = [&] {
            buffer += process.readAllStandardOutput();
            for (qsizetype end = buffer.indexOf('\n'); end >= 0; end = buffer.indexOf('\n')) {
                const QByteArray line = buffer.left(end);
                buffer.remove(0, end + 1);
                log << elapsed.elapsed() << "ms " << mode.toStdString() << ": "
                    << line.left(300).toStdString() << '\n';
                run.lines.push_back(Json::parse(line.toStdString(), nullptr, false));
            }
            // A little after the reported replay, so that its settlement is on disk and the kill lands
            // while the next write waits at the slow service.
            if (kill.onLineWith && run.last(kill.onLineWith))
                killNow();
            if (kill.afterReplayed > 0 && run.replayed() >= kill.afterReplayed && !killScheduled) {
                killScheduled = true;
                QTimer::singleShot(kSettleGrace, &process, killNow);
            }
        };
        QObject::connect(&process, &QProcess::readyReadStandardOutput, readLines);
        // The service answers on this thread, so the kill lands before the client can hear of the write.
        const auto watch = QObject::connect(&service, &StandInService::requestLogged, [&] {
            if (kill.onAppliedAndDropped && !service.faults().isArmed())
                killNow();
        });
        log << elapsed.elapsed() << "ms start " << mode.toStdString() << '\n';
        process.start();
        const bool ended = spinUntil([&] { return process.state() == QProcess::NotRunning; }, kDriverLimit);
        QObject::disconnect(watch);
        if (!ended) {
            log << "  timed out\n";
            process.kill();
            process.waitForFinished();
        }
        readLines();
        run.exitCode = process.exitCode();
        run.crashed = process.exitStatus() == QProcess::CrashExit;
        return run;
    }

    // A last replay, which must run to its end and empty the outbox, then the store's dump; none
    // when either failed.
    std::optional<Json> replayToTheEndAndDump()
    {
        const DriverRun last = runDriver(QStringLiteral("replay"));
        EXPECT_FALSE(last.crashed);
        EXPECT_EQ(last.exitCode, 0) << "the last replay empties the outbox";
        const DriverRun dumped = runDriver(QStringLiteral("dump"));
        EXPECT_EQ(dumped.exitCode, 0);
        const auto store = dumped.last("tasks");
        EXPECT_TRUE(store) << "the store was read";
        if (last.crashed || last.exitCode != 0 || dumped.exitCode != 0)
            return std::nullopt;
        return store;
    }

    void armDelayOnEveryRequest()
    {
        FaultRule rule;
        rule.kind = FaultKind::Delay;
        rule.count = 0;
        rule.delay = kServiceDelay;
        service.faults().arm(rule);
    }

    void armDropAfterApplying(const QString &method, const QString &path)
    {
        FaultRule rule;
        rule.kind = FaultKind::DropAfterApply;
        rule.method = method;
        rule.path = path;
        service.faults().arm(rule);
    }

    // An acknowledged edit followed by another guarded write (edit or delete) of the same task: once
    // the edit is applied, that write's guard is only right if the replay learns the new version.
    static std::optional<QString> editWithGuardedFollowUp(const DriverRun &queued)
    {
        const auto &lines = queued.lines;
        for (auto edit = lines.begin(); edit != lines.end(); ++edit) {
            if (edit->value("op", std::string()) != "edit")
                continue;
            const auto followUp = std::find_if(std::next(edit), lines.end(), [&](const Json &line) {
                const std::string op = line.value("op", std::string());
                return line.value("id", std::string()) == edit->value("id", std::string()) &&
                       (op == "edit" || op == "delete");
            });
            if (followUp != lines.end())
                return QString::fromStdString(edit->value("id", std::string()));
        }
        return std::nullopt;
    }

    void buildModel(const DriverRun &queued)
    {
        for (const auto &line : queued.lines) {
            if (!line.contains("op"))
                continue;
            const QString id = QString::fromStdString(line.value("id", std::string()));
            const std::string op = line.value("op", std::string());
            EXPECT_TRUE(line.value("ack", false)) << "an offline write is queued: " << line.dump();
            if (!line.value("ack", false))
                continue;
            if (op == "create")
                model[id].title = QString::fromStdString(line.value("title", std::string()));
            else if (op == "edit")
                model[id].description = line.value("description", std::string());
            else if (op == "complete")
                model[id].completed = true;
            else if (op == "delete")
                model[id].deleted = true;
        }
    }

    void run()
    {
        const DriverRun queued = runDriver(QStringLiteral("queue"));
        ASSERT_EQ(queued.exitCode, 0);
        buildModel(queued);
        const auto queuedCount = queued.last("queued");
        ASSERT_TRUE(queuedCount);
        ASSERT_GE(queuedCount->value("queued", 0), 4) << "enough queued writes to kill the replay twice";

        // The first queued write is a create: the service applies it and the client dies before it hears.
        armDropAfterApplying(QStringLiteral("POST"), QStringLiteral("/tasks"));
        const DriverRun dropped = runDriver(QStringLiteral("replay"), {.onAppliedAndDropped = true});
        service.faults().clear();
        EXPECT_TRUE(dropped.killed) << "the client was killed after the service applied a create";
        if (dropAnEditBeforeAGuardedWrite) {
            // The same for an edit that a later guarded write of its task follows.
            const auto edited = editWithGuardedFollowUp(queued);
            ASSERT_TRUE(edited) << "the seed's writes edit a task and then edit or delete it again";
            log << "  dropping the edit of " << edited->toStdString() << '\n';
            armDropAfterApplying(QStringLiteral("PUT"), QStringLiteral("/tasks/") + *edited);
            const DriverRun droppedEdit = runDriver(QStringLiteral("replay"), {.onAppliedAndDropped = true});
            service.faults().clear();
            EXPECT_TRUE(droppedEdit.killed) << "the client was killed after the service applied an edit";
        }
        armDelayOnEveryRequest();
        const DriverRun first = runDriver(QStringLiteral("replay"), {.afterReplayed = int(1 + seed() % 2)});
        const DriverRun second = runDriver(QStringLiteral("replay"), {.afterReplayed = 1});
        service.faults().clear();
        EXPECT_TRUE(first.killed && second.killed) << "both slow replays were killed part-way";
        for (const DriverRun *killed : {&first, &second}) {
            if (!killed->killed) {
                EXPECT_EQ(killed->exitCode, 0) << "a replay that ran to its end emptied the outbox";
            }
        }

        if (const auto store = replayToTheEndAndDump())
            verify(*store);
    }

    void verify(const Json &dump)
    {
        EXPECT_EQ(dump.value("unsynced", Json()), Json(0)) << "nothing is left unsynced";
        ASSERT_TRUE(dump["tasks"].is_array()) << "the store keeps its task list";
        const QString userId = QString::fromStdString(dump.value("user", std::string()));
        const Json served(service.entities().all(QStringLiteral("tasks"), userId));
        // The store holds every open task; a completed one it may keep (as its answer left it) or drop.
        const Digests stored = taskDigests(dump["tasks"]);
        Json expected = Json::array();
        for (const auto &row : served) {
            if (row.value("completed_at", Json()).is_null() ||
                stored.contains(row.value("id", std::string())))
                expected.push_back(row);
        }
        const auto differences = digestDiff(stored, taskDigests(expected));
        EXPECT_TRUE(differences.empty()) << "the store against the service:\n" << differences;

        std::map<std::string, int> titles;
        std::map<QString, Json> byId;
        for (const auto &row : served) {
            ++titles[row.value("title", std::string())];
            byId[QString::fromStdString(row.value("id", std::string()))] = row;
        }
        for (const auto &[title, count] : titles)
            EXPECT_EQ(count, 1) << "created once: " << title;
        for (const auto &[id, expected] : model) {
            SCOPED_TRACE(id.toStdString() + " " + expected.title.toStdString());
            const auto found = byId.find(id);
            if (expected.deleted) {
                EXPECT_EQ(found, byId.end()) << "an acknowledged delete stays done";
                continue;
            }
            ASSERT_NE(found, byId.end()) << "an acknowledged create is kept";
            const Json &row = found->second;
            EXPECT_EQ(row.value("title", std::string()), expected.title.toStdString());
            if (expected.completed) {
                EXPECT_FALSE(row.value("completed_at", Json()).is_null())
                    << "an acknowledged completion holds";
            }
            if (expected.description) {
                EXPECT_EQ(row.value("description", Json()), Json(*expected.description))
                    << "the last edit holds";
            }
        }
        verifyRepeatsWereNotApplied();
    }

    std::set<QByteArray> ledgerKeys()
    {
        std::set<QByteArray> keys;
        RawStatement rows(service.store().handle(), "SELECT key FROM idempotency_keys");
        while (rows.next())
            keys.insert(rows.text(0).toUtf8());
        return keys;
    }

    // Every write sent again under a key the service had already applied is answered as applied.
    void verifyRepeatsWereNotApplied()
    {
        std::map<QByteArray, std::vector<LoggedRequest>> byKey;
        for (const auto &request : service.requestLog()) {
            const QByteArray key = request.header("Idempotency-Key");
            if (!key.isEmpty() && request.method != QLatin1String("GET"))
                byKey[key].push_back(request);
        }
        const std::set<QByteArray> ledger = ledgerKeys();
        int answeredAsApplied = 0;
        for (const auto &[key, requests] : byKey) {
            const auto applied =
                std::find_if(requests.begin(), requests.end(), [](const LoggedRequest &request) {
                    return request.status >= 200 && request.status < 300;
                });
            for (auto repeat = applied == requests.end() ? applied : std::next(applied);
                 repeat < requests.end(); ++repeat) {
                SCOPED_TRACE(key.toStdString() + " " + repeat->method.toStdString() + ' ' +
                             repeat->path.toStdString());
                if (repeat->status == 0)
                    continue; // dropped before it ran
                if (repeat->header("X-Idempotency-Accept-Applied") == "1") {
                    EXPECT_EQ(repeat->status, 409) << "a repeat is answered as already applied";
                    EXPECT_TRUE(ledger.contains(key)) << "the ledger, not the id check, answered the repeat";
                    ++answeredAsApplied;
                } else {
                    EXPECT_EQ(repeat->status, applied->status) << "a repeat gets the first answer again";
                }
            }
        }
        if (expectRepeatOfAnAppliedWrite) {
            EXPECT_GE(answeredAsApplied, 1) << "the write applied before the kill was sent again";
        }
    }

    void runAndReport()
    {
        run();
        if (HasFailure())
            ADD_FAILURE() << "seed " << seed() << ", the run:\n" << log.str();
        else if (qEnvironmentVariableIsSet("QUELLORY_FAULT_LOG"))
            std::cerr << "seed " << seed() << ", the run:\n" << log.str();
    }

    int writes = 14;
    bool dropAnEditBeforeAGuardedWrite = false;
    bool expectRepeatOfAnAppliedWrite = true;
    StandInService service;
    QTemporaryDir folder;
    std::map<QString, Expected> model;
    std::ostringstream log;
    QElapsedTimer elapsed;
};

TEST_P(CrashDuringReplay, noAcknowledgedWriteIsLostOrDoubled)
{
    runAndReport();
}

// A file attached to a task while the service reads slowly: the client is killed while it uploads,
// then started again, killed once more when the service has just taken the file, and started again. The
// service ends with the one attachment, with the file's bytes, and the client keeps nothing more to send.
TEST_P(CrashDuringReplay, anAttachmentCutByAKillReachesTheServiceOnce)
{
    writes = 1024; // KiB of the file
    const auto stored = [this](const std::string &task) {
        std::vector<Json> files;
        for (const auto &[key, file] : StoredDocuments(service.store(), QStringLiteral("attachments")).all())
            if (file.value("entity_id", std::string()) == task)
                files.push_back(file);
        return files;
    };
    service.setReadRate(96 * 1024);
    const DriverRun cut = runDriver(QStringLiteral("attach"), {.onLineWith = "uploading"});
    service.setReadRate(0);
    ASSERT_TRUE(cut.killed) << "killed while the file went up";
    const auto kept = cut.last("kept");
    ASSERT_TRUE(kept) << "the upload was kept before it started";
    const std::string task = kept->value("task", std::string());
    EXPECT_TRUE(stored(task).empty()) << "a cut upload leaves nothing at the service";

    // Sent again: the service takes the file, and the client dies before it hears.
    armDropAfterApplying(QStringLiteral("POST"), QStringLiteral("/attachments"));
    const DriverRun applied = runDriver(QStringLiteral("resume"), {.onAppliedAndDropped = true});
    service.faults().clear();
    EXPECT_TRUE(applied.killed) << "killed once the service had the file";
    EXPECT_EQ(stored(task).size(), 1u) << "the service took the file before the kill";

    const DriverRun resumed = runDriver(QStringLiteral("resume"));
    EXPECT_EQ(resumed.exitCode, 0);
    const auto uploaded = resumed.last("uploaded");
    ASSERT_TRUE(uploaded) << "the upload was sent again";
    EXPECT_EQ(resumed.last("kept_left").value_or(Json::object()).value("kept_left", -1), 0);
    const auto files = stored(task);
    ASSERT_EQ(files.size(), 1u) << "made once";
    const Json record = files.front().at("record");
    EXPECT_EQ(record.value("id", std::string()), uploaded->value("attachment", std::string()))
        << "the repeat was answered with the attachment the service made";
    EXPECT_EQ(record.value("size_bytes", 0), kept->value("size", -1));
    QByteArray bytes;
    const QString suffix = u'/' + QString::fromStdString(record.value("id", std::string()));
    for (const auto &[key, document] :
         StoredDocuments(service.store(), QStringLiteral("attachment-bytes")).all())
        if (key.endsWith(suffix))
            bytes = QByteArray::fromBase64(QByteArray::fromStdString(document.value("bytes", std::string())));
    EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString(),
              kept->value("digest", std::string()));
    if (HasFailure())
        ADD_FAILURE() << "seed " << seed() << ", the run:\n" << log.str();
}

// Seeds whose writes edit no task twice (their guarded follow-ups are deletes): see below.
INSTANTIATE_TEST_SUITE_P(Seeds, CrashDuringReplay, ::testing::Values(2u, 5u, 11u));

// Seeds whose writes edit a task and then edit it again, killed also after the service applied the
// first edit: the restarted replay hears the edit was applied, and the next edit must go out with the
// version that edit produced, not its stale queued guard (else a version conflict sets it aside).
class CrashAfterAnAppliedEdit : public CrashDuringReplay {};

TEST_P(CrashAfterAnAppliedEdit, theNextGuardedEditIsKept)
{
    dropAnEditBeforeAGuardedWrite = true;
    runAndReport();
}

INSTANTIATE_TEST_SUITE_P(Seeds, CrashAfterAnAppliedEdit, ::testing::Values(7u, 18u, 29u));

// When the driver that is killed runs: queueing its writes offline, replaying them, or pulling the
// changes of another device once its outbox is empty (so every store write is the pull's).
enum class KilledWhile { Queueing, Replaying, Pulling };

// A store write that sync relies on, and whether a write the service applied is sent again after the
// kill.
struct DurableStep {
    const char *name;
    KilledWhile phase;
    const char *kill; // the driver's "<step>:<n>"
    bool repeatsAnAppliedWrite;
};

const DurableStep kDurableSteps[] = {
    {"enqueue", KilledWhile::Queueing, "enqueue:5", false},
    {"settle", KilledWhile::Replaying, "settle:2", true},
    {"pull", KilledWhile::Pulling, "pull:2", false},
    {"cursorSave", KilledWhile::Pulling, "cursor-save:1", false},
    {"afterCursorSave", KilledWhile::Pulling, "after-cursor-save:1", false},
};

// The client is killed inside one durable step (SIGKILL before that write commits, or right after
// the cursor's save committed) and started again on the same store: the replay that follows
// finishes, and no acknowledged write is lost, doubled or left behind.
class CrashAtADurableStep : public CrashDuringReplay {
protected:
    const DurableStep &step() const { return kDurableSteps[GetParam() % std::size(kDurableSteps)]; }

    // Another device of the user changes tasks, so that the next pull has rows to bring.
    void changeTasksElsewhere()
    {
        const QString email = QStringLiteral("seed%1@example.com").arg(seed());
        const IssuedTokens tokens = service.accounts().signIn(email, QStringLiteral("correct horse"));
        for (int n = 0; n < 3; ++n) {
            ServiceRequest request;
            request.method = QStringLiteral("POST");
            request.path = QStringLiteral("/tasks");
            request.headers = {qMakePair(QByteArray("Authorization"), "Bearer " + tokens.accessToken.toUtf8()),
                               qMakePair(QByteArray("Content-Type"), QByteArray("application/json"))};
            request.body = QByteArray::fromStdString(
                Json{{"title", QStringLiteral("seed %1 elsewhere %2").arg(seed()).arg(n).toStdString()}}.dump());
            ASSERT_LT(service.handle(request).status, 300);
        }
    }

    void runStep()
    {
        const KillRule killHere{.inStoreWrite = QString::fromLatin1(step().kill)};
        const bool queueing = step().phase == KilledWhile::Queueing;
        const DriverRun queued = runDriver(QStringLiteral("queue"), queueing ? killHere : KillRule{});
        buildModel(queued);
        if (queueing) {
            ASSERT_TRUE(queued.crashed && queued.last("killed_at")) << "killed while queueing a write";
        } else {
            ASSERT_EQ(queued.exitCode, 0);
            if (step().phase == KilledWhile::Pulling)
                ASSERT_EQ(runDriver(QStringLiteral("replay")).exitCode, 0);
            changeTasksElsewhere();
            const DriverRun killed = runDriver(QStringLiteral("replay"), killHere);
            ASSERT_TRUE(killed.crashed && killed.last("killed_at")) << "killed at " << step().name;
        }
        if (const auto store = replayToTheEndAndDump())
            verify(*store);
    }
};

TEST_P(CrashAtADurableStep, noAcknowledgedWriteIsLostOrDoubled)
{
    expectRepeatOfAnAppliedWrite = step().repeatsAnAppliedWrite;
    runStep();
    if (HasFailure())
        ADD_FAILURE() << "killed at " << step().name << ", seed " << seed() << ", the run:\n" << log.str();
    else if (qEnvironmentVariableIsSet("QUELLORY_FAULT_LOG"))
        std::cerr << "killed at " << step().name << ", seed " << seed() << ", the run:\n" << log.str();
}

// One seed per step: the seed's index picks the step.
INSTANTIATE_TEST_SUITE_P(Steps, CrashAtADurableStep, ::testing::Values(40u, 41u, 42u, 43u, 44u),
                         [](const ::testing::TestParamInfo<unsigned> &info) {
                             return std::string(kDurableSteps[info.param % std::size(kDurableSteps)].name);
                         });

// The same kills while the outbox holds writes of every other kind of item: habits, people,
// organisations, goals, tags, saved filters and notes, written offline through each kind's mutations.
// Started again on the same store, the client finishes its replay, and every acknowledged write is at
// the service exactly once, in the state the last acknowledged write left its item, and the store
// holds what the service holds.
struct KindsKill {
    const char *name;
    KilledWhile phase;
    const char *kill; // the driver's "<step>:<n>"; none: killed once the service applied a create
    bool repeatsAnAppliedWrite;
};

const KindsKill kKindsKills[] = {
    {"enqueue", KilledWhile::Queueing, "enqueue:16", false},
    {"settle", KilledWhile::Replaying, "settle:3", true},
    {"appliedCreate", KilledWhile::Replaying, nullptr, true},
};

class CrashWithEveryKind : public CrashDuringReplay {
protected:
    const KindsKill &kill() const { return kKindsKills[GetParam() % std::size(kKindsKills)]; }

    // The state the last acknowledged write left each item in, by kind and id (a create the client
    // knows by its name only, by "name:" and that name).
    void buildKindsModel(const DriverRun &queued)
    {
        for (const auto &line : queued.lines) {
            if (!line.contains("kind") || !line.value("ack", false))
                continue;
            const std::string id = line.value("id", std::string());
            kindsModel[line.value("kind", std::string())][id.empty() ? "name:" + textAt(line, "name") : id] =
                line;
            ++acknowledged;
        }
    }

    std::string ours(const Kind &kind) const
    {
        return std::string(kind.name) + " s" + std::to_string(seed()) + ' ';
    }

    // Name, archive and pin of a row, as the store and the service should agree on them.
    static std::string rowText(const Kind &kind, const Json &row)
    {
        return '"' + textAt(row, kind.nameField) + '"' + (kind.archivedOf(row) ? " archived" : "") +
               (kind.pinnedOf(row) ? " pinned" : "");
    }

    void verifyKinds(const Json &dump)
    {
        EXPECT_EQ(dump.value("unsynced", Json()), Json(0)) << "nothing is left unsynced";
        const QString userId = QString::fromStdString(dump.value("user", std::string()));
        for (const Kind &kind : everyKind()) {
            SCOPED_TRACE(kind.name);
            std::map<std::string, Json> byId;
            std::map<std::string, Json> byName;
            for (const Json &row : service.entities().all(kind.serviceTable, userId)) {
                const std::string name = textAt(row, kind.nameField);
                if (name.rfind(ours(kind), 0) != 0)
                    continue; // made by the service for the new account
                EXPECT_FALSE(byName.contains(name)) << "created once: " << name;
                byName[name] = row;
                byId[textAt(row, "id")] = row;
            }
            for (const auto &[key, state] : kindsModel[kind.name]) {
                SCOPED_TRACE(key + ' ' + state.dump());
                const bool byItsName = key.rfind("name:", 0) == 0;
                const auto &index = byItsName ? byName : byId;
                const auto found = index.find(byItsName ? key.substr(5) : key);
                if (state.value("deleted", false)) {
                    EXPECT_EQ(found, index.end()) << "an acknowledged delete stays done";
                    continue;
                }
                ASSERT_NE(found, index.end()) << "an acknowledged create is kept";
                const Json &row = found->second;
                EXPECT_EQ(textAt(row, kind.nameField), textAt(state, "name"));
                EXPECT_EQ(kind.archivedOf(row), state.value("archived", false));
                EXPECT_EQ(kind.pinnedOf(row), state.value("pinned", false));
                for (const Detail &detail : kind.details) {
                    if (const auto value = state["details"].find(detail.name);
                        value != state["details"].end())
                        EXPECT_EQ(detail.read(row, service.entities(), userId), *value) << detail.name;
                }
            }
            const Json &stored = dump["kinds"][kind.name];
            ASSERT_TRUE(stored.is_array()) << "the store keeps the kind";
            for (const Json &row : stored) {
                if (textAt(row, kind.nameField).rfind(ours(kind), 0) != 0)
                    continue;
                const auto served = byId.find(textAt(row, "id"));
                if (served == byId.end()) {
                    ADD_FAILURE() << "the store holds what the service does not: " << rowText(kind, row);
                    continue;
                }
                EXPECT_EQ(rowText(kind, row), rowText(kind, served->second))
                    << "the stored row against the service";
            }
        }
        verifyRepeatsWereNotApplied();
    }

    // The service's path of the first write queued: the create of the run's first item made offline.
    static QString firstCreatePath(const DriverRun &queued)
    {
        for (const auto &line : queued.lines) {
            if (line.value("op", std::string()) != "create" || !line.value("ack", false) ||
                line.value("online", false))
                continue;
            for (const Kind &kind : everyKind()) {
                if (kind.name == line.value("kind", std::string()))
                    return QLatin1Char('/') + kind.serviceTable;
            }
        }
        return {};
    }

    void runKill()
    {
        const bool queueing = kill().phase == KilledWhile::Queueing;
        const KillRule inStore{.inStoreWrite = kill().kill ? QString::fromLatin1(kill().kill) : QString()};
        const DriverRun queued = runDriver(QStringLiteral("queue-kinds"), queueing ? inStore : KillRule{});
        buildKindsModel(queued);
        if (queueing) {
            ASSERT_TRUE(queued.crashed && queued.last("killed_at")) << "killed while queueing a write";
        } else {
            ASSERT_EQ(queued.exitCode, 0);
            ASSERT_GE(queued.last("queued")->value("queued", 0), 4)
                << "enough queued writes to kill the replay";
        }
        if (kill().phase == KilledWhile::Replaying && kill().kill) {
            const DriverRun killed = runDriver(QStringLiteral("replay"), inStore);
            ASSERT_TRUE(killed.crashed && killed.last("killed_at")) << "killed at " << kill().name;
        } else if (kill().phase == KilledWhile::Replaying) {
            const QString path = firstCreatePath(queued);
            ASSERT_FALSE(path.isEmpty());
            armDropAfterApplying(QStringLiteral("POST"), path);
            const DriverRun dropped = runDriver(QStringLiteral("replay"), {.onAppliedAndDropped = true});
            service.faults().clear();
            ASSERT_TRUE(dropped.killed) << "the client was killed after the service applied the create";
        }
        if (const auto store = replayToTheEndAndDump())
            verifyKinds(*store);
        EXPECT_GE(acknowledged, 10) << "too few acknowledged writes to prove anything";
    }

    std::map<std::string, std::map<std::string, Json>> kindsModel;
    int acknowledged = 0;
};

TEST_P(CrashWithEveryKind, noAcknowledgedWriteOfAnyKindIsLostOrDoubled)
{
    writes = 28;
    expectRepeatOfAnAppliedWrite = kill().repeatsAnAppliedWrite;
    runKill();
    std::cerr << "killed at " << kill().name << ", seed " << seed() << ": items written";
    for (const auto &[kind, items] : kindsModel)
        std::cerr << ' ' << kind << '=' << items.size();
    std::cerr << "; " << acknowledged << " acknowledged writes\n";
    if (HasFailure())
        ADD_FAILURE() << "killed at " << kill().name << ", seed " << seed() << ", the run:\n" << log.str();
    else if (qEnvironmentVariableIsSet("QUELLORY_FAULT_LOG"))
        std::cerr << "killed at " << kill().name << ", seed " << seed() << ", the run:\n" << log.str();
}

// One seed per kill: the seed's index picks it.
INSTANTIATE_TEST_SUITE_P(Kills, CrashWithEveryKind, ::testing::Values(60u, 61u, 62u),
                         [](const ::testing::TestParamInfo<unsigned> &info) {
                             return std::string(kKindsKills[info.param % std::size(kKindsKills)].name);
                         });

} // namespace
