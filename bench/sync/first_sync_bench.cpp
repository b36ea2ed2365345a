// The first sync of a whole heavy account into an empty store, as a client on a new machine does it:
// the tasks' and the notes' catch-up sessions page "/sync/collections/..." into the store, and every
// other collection the store keeps (projects, areas, sections, tags and their associations, people,
// organisations, habits, goals, filters ...) is fetched whole, page after page, and stored. The account is
// the heavy-account generator's at a tenth (10,000 tasks) and at full size (100,000 tasks), served over HTTP
// on 127.0.0.1 by a stand-in service running on a thread of its own, so the client's thread does only the
// client's work; that thread's processor time is reported beside the wall time (client_cpu_ms). Beside it the
// floor: the same rows, as the service's JSON text, parsed and upserted with the SQLite C API, one prepared
// statement, one transaction.

#include "bench/bench_stats.h"
#include "bench/bench_targets.h"
#include "bench/raw_sqlite.h"
#include "bench/store/store_bench_rows.h"
#include "core/model/record_json.h"
#include "core/model/tasks_notes.h"
#include "core/store/catchup/collection_page_reader.h"
#include "core/store/catchup/collection_session.h"
#include "core/store/collections/collection_catalog.h"
#include "core/store/collections/collection_descriptor.h"
#include "core/store/entity_cache.h"
#include "features/tasks/integration/task_catch_up.h"
#include "platform/http/http_client.h"
#include "platform/http/network_transport.h"
#include "tests/support/run_task.h"
#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/heavy_account.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <QDate>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace quellory;

namespace {

// A stand-in service holding one heavy account, living and answering on its own thread.
class HeavyService {
public:
    explicit HeavyService(int divisor)
    {
        m_thread.start();
        m_anchor.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_anchor,
            [this, divisor] {
                m_service = std::make_unique<StandInService>();
                const IssuedTokens account = m_service->accounts().registerUser(
                    QStringLiteral("heavy@example.com"), QStringLiteral("correct horse battery"),
                    QStringLiteral("Heavy"), QStringLiteral("UTC"));
                const QString userId = QString::fromStdString(account.user.at("id").get<std::string>());
                m_written = fillHeavyAccount(*m_service, userId, HeavyAccountSize{}.dividedBy(divisor), 1,
                                             QDate::currentDate());
                m_token = account.accessToken;
                m_url = m_service->start().toString();
            },
            Qt::BlockingQueuedConnection);
    }
    ~HeavyService()
    {
        QMetaObject::invokeMethod(
            &m_anchor, [this] { m_service.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    // A client of the service, signed in as the account.
    std::shared_ptr<HttpClient> client() const
    {
        BaseOptions options;
        options.baseUrl = m_url;
        options.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + m_token);
        return std::make_shared<HttpClient>(std::make_shared<NetworkTransport>(), options);
    }
    int written(const char *collection) const { return m_written.at(QString::fromLatin1(collection)); }

private:
    QThread m_thread;
    QObject m_anchor;
    std::unique_ptr<StandInService> m_service;
    HeavyAccountRows m_written;
    QString m_token;
    QString m_url;
};

// Every row of a whole collection's list, page after page. Each feature reads its list's envelope
// ({"items": [...]}, {"people": [...]}, {"associations": [...]} ...): here the answer's array.
QCoro::Task<std::vector<Json>> wholeList(std::shared_ptr<HttpClient> client, const CollectionEntry &entry)
{
    std::vector<Json> rows;
    std::optional<std::string> cursor;
    do {
        QueryParameters query = entry.query;
        if (cursor)
            query.set(QStringLiteral("cursor"), QString::fromStdString(*cursor));
        const Response answer = co_await client->get(entry.path, query);
        const Json body = answer.json();
        const Json *list = body.is_array() ? &body : nullptr;
        for (auto member = body.begin(); !list && body.is_object() && member != body.end(); ++member) {
            if (member->is_array())
                list = &*member;
        }
        if (list)
            rows.insert(rows.end(), list->begin(), list->end());
        const std::optional<std::string> next =
            body.is_object() && body.value("next_cursor", Json()).is_string()
                ? std::optional(body.at("next_cursor").get<std::string>())
                : std::nullopt;
        cursor = next && !next->empty() && next != cursor ? next : std::nullopt;
    } while (cursor);
    co_return rows;
}

// The rows the first sync stored, by kind.
using StoredRows = std::map<QString, std::vector<Json>>;

QCoro::Task<StoredRows> firstSync(std::shared_ptr<HttpClient> client, EntityCache *cache)
{
    StoredRows stored;
    // A catch-up session goes on, run after run, until its collection is whole.
    const auto wholeCollection = [](auto fetch) -> QCoro::Task<std::vector<Json>> {
        const std::vector<CachedRow> rows = co_await fetch(RequestContext{});
        std::vector<Json> copies;
        copies.reserve(rows.size());
        for (const CachedRow &row : rows)
            copies.push_back(*row->json());
        co_return copies;
    };
    stored[QStringLiteral("task")] = co_await wholeCollection(taskCatchUpFetch(client, cache));
    CollectionSessionOptions notes;
    notes.cache = cache;
    notes.fetch = collectionFetchThrough(client);
    notes.kind = QStringLiteral("note");
    notes.endpoint = QStringLiteral("/sync/collections/notes");
    notes.fromJson = [](const Json &row) { static_cast<void>(fromJson<Note>(row)); };
    stored[QStringLiteral("note")] = co_await wholeCollection(collectionRowsFetch(std::move(notes)));
    for (const CollectionEntry &entry : collectionEntries()) {
        if (entry.path.isEmpty())
            continue;
        std::vector<Json> rows = co_await wholeList(client, entry);
        stored[entry.kind] = rows;
        co_await cache->replaceCollection(entry.kind, std::move(rows));
    }
    co_await cache->pendingWrites();
    co_return stored;
}

std::size_t rowCount(const StoredRows &stored)
{
    std::size_t rows = 0;
    for (const auto &[kind, list] : stored)
        rows += list.size();
    return rows;
}

// What the last first sync of each size stored, for the floor to store the same.
std::map<int, StoredRows> &syncedRows()
{
    static std::map<int, StoredRows> rows;
    return rows;
}

void BM_FirstSyncOfHeavyAccount(benchmark::State &state)
{
    const int tasks = int(state.range(0));
    const HeavyService service(HeavyAccountSize{}.tasks / tasks);
    const auto client = service.client();
    StoredRows stored;
    qint64 cpuNs = 0;
    int iterations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto cache = std::make_unique<EntityCache>(bench::benchCacheOptions(dir.path()));
        cache->setUser(QStringLiteral("bench_user"));
        const qint64 cpuBefore = threadCpuNs();
        state.ResumeTiming();

        stored = testing::runToEnd(firstSync(client, cache.get()));

        state.PauseTiming();
        cpuNs += threadCpuNs() - cpuBefore;
        const auto cachedTasks = testing::runToEnd(cache->readSnapshot(QStringLiteral("task")));
        const auto cachedPeople = testing::runToEnd(cache->readSnapshot(QStringLiteral("person")));
        testing::runToEnd(cache->close());
        cache.reset();
        // Every task and every person of the account is in the store.
        const int accountTasks = service.written("tasks");
        const int cached = cachedTasks ? int(cachedTasks->size()) : 0;
        if (iterations++ == 0)
            std::printf("cached tasks %d of %d after the first sync\n", cached, accountTasks);
        if (cached != accountTasks || !cachedPeople ||
            int(cachedPeople->size()) != service.written("people")) {
            state.SkipWithError("the first sync did not store the account's tasks and people");
            break;
        }
        state.ResumeTiming();
    }
    const std::size_t rows = rowCount(stored);
    state.counters["rows/s"] =
        benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["rows"] = double(rows);
    state.counters["client_cpu_ms"] =
        double(cpuNs) / 1e6 / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    syncedRows()[tasks] = std::move(stored);
}

// The floor: the rows the first sync stored, as JSON text, parsed and upserted into an empty table.
void BM_RawParseAndUpsertHeavyAccount(benchmark::State &state)
{
    const int tasks = int(state.range(0));
    const auto found = syncedRows().find(tasks);
    if (found == syncedRows().end()) {
        state.SkipWithError("the first sync of this size did not run");
        return;
    }
    std::vector<std::pair<std::string, std::string>> texts; // kind, the service's row text
    for (const auto &[kind, rows] : found->second) {
        for (const Json &row : rows)
            texts.emplace_back(kind.toStdString(), row.dump());
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        sqlite3 *db = bench::openRawStore(dir.filePath(QStringLiteral("raw.db")));
        state.ResumeTiming();

        std::vector<bench::RawRow> rows;
        rows.reserve(texts.size());
        for (const auto &[kind, text] : texts) {
            const Json row = Json::parse(text);
            rows.push_back(
                {kind, row.at("id").get<std::string>(), row.dump(), row.value("version", std::int64_t(1))});
        }
        bench::rawUpsertAll(db, rows);

        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(texts.size()), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

// The floor of a size runs after its figure, on the rows that figure stored.
[[maybe_unused]] const int kRegistered = [] {
    for (const int tasks : {10'000, 100'000}) {
        for (benchmark::internal::Benchmark *bench :
             {benchmark::RegisterBenchmark("BM_FirstSyncOfHeavyAccount", BM_FirstSyncOfHeavyAccount),
              benchmark::RegisterBenchmark("BM_RawParseAndUpsertHeavyAccount",
                                           BM_RawParseAndUpsertHeavyAccount)})
            bench->ArgName("tasks")->Arg(tasks)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
    }
    return 0;
}();

// The change feed's goal holds for the first sync too: at least 100,000 rows a second, and within 1.5
// times the floor.
QUELLORY_BENCH_TARGET({.figure = "BM_FirstSyncOfHeavyAccount",
                       .floor = "BM_RawParseAndUpsertHeavyAccount",
                       .goal = 100'000,
                       .counter = "rows/s",
                       .higherIsBetter = true,
                       .maxRatio = 1.5});
