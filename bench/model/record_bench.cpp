// Records driven by their field tables: decoding task records from JSON and comparing records.
// Each is set beside a limit measured in the same run: copying the same JSON objects (the least
// work that touches every value), comparing identifiers only and hashing identifiers only.

#include "bench/bench_targets.h"
#include "core/model/tasks_notes.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace quellory {
namespace {

constexpr int kDecoded = 10'000;
constexpr int kCompared = 5'000;

// A task as the service sends it: text, dates, integers, flags, nulls and a list.
Json taskJson(int n)
{
    const auto id = std::to_string(100000 + n);
    Json task = Json::object();
    task["id"] = "task-" + id + "-4a7b-9c1d";
    task["title"] = "Prepare the quarterly review with the team #" + id;
    task["description"] = n % 3 == 0 ? Json("Collect figures, draft slides and book a room.") : Json();
    task["description_delta"] = nullptr;
    task["due_date"] = n % 2 == 0 ? Json("2024-03-09T07:05:00.000Z") : Json();
    task["has_due_time"] = n % 4 == 0;
    task["duration_minutes"] = n % 5 == 0 ? Json(30) : Json();
    task["start_date"] = nullptr;
    task["priority"] = n % 3 == 0 ? "high" : "none";
    task["area_id"] = "area-" + std::to_string(n % 7);
    task["project_id"] = n % 2 == 0 ? Json("project-" + std::to_string(n % 31)) : Json();
    task["section_id"] = nullptr;
    task["sort_order"] = n * 10;
    task["created_at"] = "2024-01-02T03:04:05.123456Z";
    task["updated_at"] = "2024-03-01T10:00:00Z";
    task["completed_at"] = nullptr;
    task["reminder_offsets"] = Json::array({10, 30});
    task["is_recurring"] = n % 10 == 0;
    task["recurrence_frequency"] = n % 10 == 0 ? Json("weekly") : Json();
    task["recurrence_interval"] = n % 10 == 0 ? Json(1) : Json();
    task["recurrence_weekdays"] = n % 10 == 0 ? Json::array({1, 3, 5}) : Json();
    task["recurrence_completed_count"] = 0;
    task["recurrence_skipped_count"] = 0;
    task["version"] = 3;
    return task;
}

const std::vector<Json> &taskJsons()
{
    static const std::vector<Json> jsons = [] {
        std::vector<Json> result;
        for (int n = 0; n < kDecoded; ++n) {
            result.push_back(taskJson(n));
        }
        return result;
    }();
    return jsons;
}

// Pairs that are equal field for field but built separately, so no comparison stops at a shared
// pointer or an early difference: the worst case of a real change check.
const std::vector<Task> &tasksToCompare(int copy)
{
    static const std::vector<Task> first = [] {
        std::vector<Task> result;
        for (int n = 0; n < kCompared; ++n) {
            result.push_back(fromJson<Task>(taskJsons()[n]));
        }
        return result;
    }();
    static const std::vector<Task> second = [] {
        std::vector<Task> result;
        for (int n = 0; n < kCompared; ++n) {
            result.push_back(fromJson<Task>(taskJsons()[n]));
        }
        return result;
    }();
    return copy == 0 ? first : second;
}

void perRecord(benchmark::State &state, int records)
{
    state.SetItemsProcessed(state.iterations() * records);
    state.counters["per_record"] = benchmark::Counter(
        double(records), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void decodeTasks(benchmark::State &state)
{
    const auto &jsons = taskJsons();
    for (auto _ : state) {
        for (const auto &json : jsons) {
            benchmark::DoNotOptimize(fromJson<Task>(json));
        }
    }
    perRecord(state, kDecoded);
}
BENCHMARK(decodeTasks)->Unit(benchmark::kMillisecond);

void limitCopyTaskJson(benchmark::State &state)
{
    const auto &jsons = taskJsons();
    for (auto _ : state) {
        for (const auto &json : jsons) {
            Json copy = json;
            benchmark::DoNotOptimize(copy);
        }
    }
    perRecord(state, kDecoded);
}
BENCHMARK(limitCopyTaskJson)->Unit(benchmark::kMillisecond);

void compareTasks(benchmark::State &state)
{
    const auto &a = tasksToCompare(0);
    const auto &b = tasksToCompare(1);
    for (auto _ : state) {
        int equal = 0;
        for (int n = 0; n < kCompared; ++n) {
            equal += a[n] == b[n];
        }
        benchmark::DoNotOptimize(equal);
    }
    perRecord(state, kCompared);
}
BENCHMARK(compareTasks)->Unit(benchmark::kMicrosecond);

void limitCompareIdsOnly(benchmark::State &state)
{
    const auto &a = tasksToCompare(0);
    const auto &b = tasksToCompare(1);
    for (auto _ : state) {
        int equal = 0;
        for (int n = 0; n < kCompared; ++n) {
            equal += a[n].id == b[n].id;
        }
        benchmark::DoNotOptimize(equal);
    }
    perRecord(state, kCompared);
}
BENCHMARK(limitCompareIdsOnly)->Unit(benchmark::kMicrosecond);

void hashTasks(benchmark::State &state)
{
    const auto &a = tasksToCompare(0);
    for (auto _ : state) {
        std::size_t combined = 0;
        for (const auto &task : a) {
            combined ^= hashValue(task);
        }
        benchmark::DoNotOptimize(combined);
    }
    perRecord(state, kCompared);
}
BENCHMARK(hashTasks)->Unit(benchmark::kMicrosecond);

void limitHashIdsOnly(benchmark::State &state)
{
    const auto &a = tasksToCompare(0);
    for (auto _ : state) {
        std::size_t combined = 0;
        for (const auto &task : a) {
            combined ^= qHash(task.id);
        }
        benchmark::DoNotOptimize(combined);
    }
    perRecord(state, kCompared);
}
BENCHMARK(limitHashIdsOnly)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quellory

// Decoding a loaded list runs with the load, off the window's thread: within twice a copy of the
// same JSON.
QUELLORY_BENCH_TARGET({.figure = "decodeTasks", .floor = "limitCopyTaskJson", .maxRatio = 2});
// A changed list is compared and hashed on the window's thread as its providers update: a frame.
QUELLORY_BENCH_TARGET({.figure = "compareTasks", .floor = "limitCompareIdsOnly", .goal = 16});
QUELLORY_BENCH_TARGET({.figure = "hashTasks", .floor = "limitHashIdsOnly", .goal = 16});
