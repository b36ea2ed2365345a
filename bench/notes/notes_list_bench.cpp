// The notes list of 10,000 notes, as the screen reads it after a keystroke in its search field: the
// notes narrowed by the filter and the text (titles, plain text and the service's body matches),
// split into pinned and unpinned, and each group sorted by the list's option. Beside it the floor:
// std::sort of the same number of keys worked out beforehand.
#include "bench/bench_targets.h"
#include "core/store/collections/collection_providers.h"
#include "features/notes/list/note_list_view.h"
#include "features/notes/list/notes_filter.h"
#include "platform/async/scheduler.h"
#include "platform/providers/provider_container.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace quellory {
namespace {

constexpr int kNotes = 10000;

DecodedList<Note> manyNotes()
{
    std::mt19937 random(7);
    DecodedList<Note> notes;
    notes.reserve(kNotes);
    const DateTime start = DateTime::utc(2025, 1, 1);
    for (int n = 0; n < kNotes; ++n) {
        Note note;
        note.id = QStringLiteral("note-%1").arg(n);
        note.title = n % 25 == 0 ? QString()
                                 : QStringLiteral("Plan %1 for the @[Ann Lee](person:p%2) review")
                                       .arg(random() % 5000)
                                       .arg(n % 40);
        note.content = QStringLiteral("Meeting notes, item %1: milk, eggs and the quarterly figures").arg(n);
        note.createdAt = start.add(std::chrono::seconds(random() % 31536000));
        note.updatedAt = note.createdAt.add(std::chrono::seconds(random() % 86400));
        note.sortOrder = n;
        note.isPinned = n % 50 == 0;
        if (n % 3 == 0)
            note.areaId = QStringLiteral("a%1").arg(n % 7);
        notes.push_back(std::make_shared<const Note>(std::move(note)));
    }
    return notes;
}

const DecodedList<Note> &notesOfTheBench()
{
    static const DecodedList<Note> notes = manyNotes();
    return notes;
}

// The floor: 10,000 keys of the modified-first sort, worked out beforehand, sorted.
void BM_SortPrecomputedKeysFloor(benchmark::State &state)
{
    std::vector<std::pair<qint64, qint64>> keys;
    for (const auto &note : notesOfTheBench())
        keys.emplace_back(-note->updatedAt.millisecondsSinceEpoch(), note->sortOrder);
    for (auto _ : state) {
        std::vector<std::pair<qint64, qint64>> sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        benchmark::DoNotOptimize(sorted.data());
    }
    state.SetItemsProcessed(qint64(state.iterations()) * kNotes);
}
BENCHMARK(BM_SortPrecomputedKeysFloor)->Unit(benchmark::kMillisecond);

// One keystroke: the filter's text changes, the two groups are read again and sorted.
void BM_NotesListFilterSplitSort(benchmark::State &state)
{
    const auto option = NoteSortOption(state.range(0));
    VirtualScheduler scheduler;
    ProviderContainer container(
        scheduler, {notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data(notesOfTheBench()))});
    const auto shown = container.listen(filteredNotesForScreenProvider, [](const auto &, const auto &) {});
    // "milk" is in every note's text; "plan" in most titles.
    const QString queries[] = {QStringLiteral("milk"), QStringLiteral("plan")};
    int turn = 0;
    std::size_t listed = 0;
    for (auto _ : state) {
        container.notifier(noteFilterProvider).setSearchText(queries[turn++ % 2]);
        const std::vector<NoteListEntry> entries = noteListEntries(
            container.read(filteredPinnedNotesProvider).notes, container.read(filteredUnpinnedNotesProvider).notes,
            option, container.read(noteSearchTitlesProvider).get(),
            container.read(noteListKeysProvider).get());
        listed = entries.size();
        benchmark::DoNotOptimize(entries.data());
    }
    state.counters["listed"] = double(listed);
    state.SetItemsProcessed(qint64(state.iterations()) * kNotes);
}
BENCHMARK(BM_NotesListFilterSplitSort)
    ->ArgName("option")
    ->DenseRange(0, int(NoteSortOption::dateCreatedAsc))
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quellory

QUELLORY_BENCH_TARGET({.figure = "BM_NotesListFilterSplitSort",
                       .floor = "BM_SortPrecomputedKeysFloor",
                       .goal = 16});
