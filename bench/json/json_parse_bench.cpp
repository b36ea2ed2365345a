#include "bench/bench_targets.h"
#include "bench/json/simdjson_visit.h"
#include "platform/json/json.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace quellory {
namespace {

// snprintf rather than "literal" + std::string, which trips a false -Wrestrict in g++ 12 at -O3.
std::string formatted(const char *format, int value)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// A list page as the service returns it: task-like records with ids, text, dates, integers,
// reals, flags, nulls and nested arrays, about 200 kB in all.
Json taskRecord(int n)
{
    const auto id = [](const char *prefix, int value) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%s-%06d-4a7b-9c1d-%09d", prefix, 100000 + value,
                      700000000 + value * 7919);
        return std::string(buffer);
    };
    Json subtasks = Json::array();
    for (int s = 0; s < n % 4; ++s)
        subtasks.push_back({{"id", id("sub", n * 10 + s)},
                            {"title", formatted("Step %d of the plan", s + 1)},
                            {"completed", s % 2 == 0}});
    return {
        {"id", id("task", n)},
        {"title", formatted("Review the quarterly report draft #%d — notes «ü» ✓", n)},
        {"notes", n % 3 == 0 ? Json(nullptr) : Json(formatted("Follow up with the team about item %d", n))},
        {"project_id", id("proj", n % 17)},
        {"section_id", n % 5 == 0 ? Json(nullptr) : Json(id("sect", n % 40))},
        {"priority", n % 4},
        {"sort_order", n * 1.5},
        {"estimate_minutes", n % 7 == 0 ? Json(30.0) : Json(45)},
        {"completed", n % 6 == 0},
        {"due_date", formatted("2024-%02d-15", 1 + n % 12)},
        {"created_at", formatted("2024-03-%02dT09:30:00.000000Z", 1 + n % 28)},
        {"updated_at", formatted("2024-04-%02dT17:05:42.123456Z", 1 + n % 30)},
        {"tags", Json::array({"work", formatted("q%d", 1 + n % 4), n % 2 ? "urgent" : "later"})},
        {"reminders", Json::array({Json{{"offset_minutes", -15}, {"channel", "push"}}})},
        {"subtasks", subtasks},
        {"version", 1 + n % 9},
    };
}

const std::string &listPage()
{
    static const std::string page = [] {
        Json items = Json::array();
        std::string text;
        for (int n = 0; text.size() < 200 * 1024; ++n) {
            items.push_back(taskRecord(n));
            if (n % 10 == 0)
                text = Json{{"items", items}}.dump();
        }
        return Json{{"items", items}, {"next_cursor", "eyJvZmZzZXQiOjIwMH0="}, {"has_more", true}}.dump();
    }();
    return page;
}

// The project's path: the parse every service response goes through.
void BM_ParseJson_OrderedJson(benchmark::State &state)
{
    const std::string &page = listPage();
    for (auto _ : state) {
        Json value = parseJson(std::string_view(page));
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
    state.counters["page_bytes"] = double(page.size());
}

// nlohmann's own parse into plain (unordered) json, to show what the ordered map costs.
void BM_ParseJson_PlainNlohmann(benchmark::State &state)
{
    const std::string &page = listPage();
    for (auto _ : state) {
        nlohmann::json value = nlohmann::json::parse(page);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}

// The limit: simdjson's DOM parse of the same page plus a full traversal.
void BM_ParseJson_SimdjsonLimit(benchmark::State &state)
{
    bench::parseAndVisitEachIteration(state, listPage());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(listPage().size()));
}

BENCHMARK(BM_ParseJson_OrderedJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseJson_PlainNlohmann)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseJson_SimdjsonLimit)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quellory

// Bodies are parsed on a worker as they arrive: a 200 kB page within 10 ms (20 MB/s) keeps ahead of
// a fast connection.
QUELLORY_BENCH_TARGET({.figure = "BM_ParseJson_OrderedJson",
                       .floor = "BM_ParseJson_SimdjsonLimit",
                       .goal = 10});
QUELLORY_BENCH_TARGET({.figure = "BM_ParseJson_PlainNlohmann",
                       .floor = "BM_ParseJson_SimdjsonLimit",
                       .goal = 10});
