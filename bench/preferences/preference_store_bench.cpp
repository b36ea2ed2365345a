// The preference store at 5,000 keys: loading the file (read, parse, typed values) and a prefix scan
// of one user's list preferences, each beside its floor measured in the same run: reading the same
// bytes alone, and the same scan over a bare std::map of strings. Both must stay under 10 ms.

#include "app/boot/file_preferences.h"
#include "bench/bench_targets.h"
#include "tests/support/run_task.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <string>

using namespace quellory;

namespace {

constexpr int kKeyCount = 5'000;
const QString kPrefix = QStringLiteral("list_pref_u_user7_");

// Ten users' list preferences and a few flags: typed values of every kind.
PreferenceStore::Values makeValues()
{
    PreferenceStore::Values values;
    for (int i = 0; i < kKeyCount; ++i) {
        const QString key = QStringLiteral("list_pref_u_user%1_view_%2").arg(i % 10).arg(i);
        switch (i % 4) {
        case 0:
            values.emplace(key, i % 3 == 0);
            break;
        case 1:
            values.emplace(key, QStringLiteral("sort_by_due_date_%1").arg(i));
            break;
        case 2:
            values.emplace(key, qint64(i));
            break;
        default:
            values.emplace(key, QStringList{QStringLiteral("a%1").arg(i), QStringLiteral("b")});
        }
    }
    return values;
}

struct File {
    QTemporaryDir directory;
    QString path = directory.filePath(QStringLiteral("preferences.json"));
    File()
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(FilePreferences::encode(makeValues()));
    }
};

void BM_LoadStore(benchmark::State &state)
{
    const File file;
    for (auto _ : state) {
        auto store = testing::runToEnd(FilePreferences::open(file.path));
        benchmark::DoNotOptimize(store->values().size());
    }
}
BENCHMARK(BM_LoadStore)->Unit(benchmark::kMillisecond);

void BM_ReadFileOnly(benchmark::State &state)
{
    const File file;
    for (auto _ : state) {
        QFile in(file.path);
        in.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(in.readAll().size());
    }
}
BENCHMARK(BM_ReadFileOnly)->Unit(benchmark::kMillisecond);

void BM_PrefixScan(benchmark::State &state)
{
    const PreferenceStore store(makeValues());
    for (auto _ : state)
        benchmark::DoNotOptimize(store.withPrefix(kPrefix).size());
}
BENCHMARK(BM_PrefixScan)->Unit(benchmark::kMicrosecond);

void BM_BareMapScan(benchmark::State &state)
{
    std::map<std::string, std::string> map;
    for (const auto &[key, value] : makeValues())
        map.emplace(key.toStdString(), PreferenceStore::typeName(value).toStdString());
    const std::string prefix = kPrefix.toStdString();
    for (auto _ : state) {
        std::size_t found = 0;
        for (auto it = map.lower_bound(prefix); it != map.end() && it->first.starts_with(prefix); ++it)
            ++found;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_BareMapScan)->Unit(benchmark::kMicrosecond);

} // namespace

// The store is loaded at start-up and scanned as a list opens, both waited for: under 10 ms each.
QUELLORY_BENCH_TARGET({.figure = "BM_LoadStore", .floor = "BM_ReadFileOnly", .goal = 10});
QUELLORY_BENCH_TARGET({.figure = "BM_PrefixScan", .floor = "BM_BareMapScan", .goal = 10});
