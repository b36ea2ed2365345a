/*
 * Counts tasks, notes, people, habits, queued operations and journal days, and publishes each
 * figure as a provider that follows the lists it watches. Open top-level tasks per project are
 * counted incrementally: KeptTaskCounts is kept between runs and applies the difference from one
 * task list to the next. Completed tasks per project are tallied separately and joined with the
 * open ones for the progress figures. The maps by id hold no entry for an id with nothing to
 * count, so a lookup must read a missing id as zero.
 */
#include "features/tasks/public/task_count_providers.h"

#include "core/items/lists/key_slots.h"
#include "core/items/lists/task_list_providers.h"
#include "core/items/lookups/item_lookups.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/collections/record_memo.h"
#include "features/tasks/public/completed_tasks.h"

#include <QHash>
#include <QSet>

#include <memory>

namespace quellory {

namespace {

using TaskListState = AsyncValue<DecodedList<Task>>;

// One provider's counts, brought from one task list to the next.
class KeptTaskCounts {
public:
    // Brings the counts to `list`; answers a number that moves on whenever they changed.
    quint64 bringTo(const TaskListSnapshot &list, TaskCountKey key)
    {
        // A task's result is the text of its key as the task holds it, null for a task not counted:
        // the first list of an account brings a hundred thousand tasks, which are read on several
        // threads at once, and the slot is then found by the address (KeySlots).
        const auto keyTextOf = [key](const TaskRef &task) -> const QChar * {
            // The pointer returned below leads into the string the task itself holds, so the key
            // function has to hand back a reference to the task's own field. As this runs on
            // several threads, it must only read the task and leave the slots and counts alone.
            const std::optional<QString> &id = key(*task);
            return id && !task->parentId && !task->completedAt ? id->constData() : nullptr;
        };
        // Builds the callbacks for tasks that arrive (+1) and tasks that leave (-1). When an open
        // task is completed, its earlier record takes 1 off the project, while the new record has
        // a null text and adds nothing.
        const auto add = [this, key](int delta) {
            return [this, key, delta](const QChar *text, const TaskRef &task) {
                if (text) {
                    m_counts[slotOf(text, task, key)] += delta;
                    m_stale = true;
                }
            };
        };
        m_memo.updateComputingInParallel(list, keyTextOf, add(1), add(-1));
        // The number moves on after any counted arrival or departure, even if the two cancel out.
        // m_stale starts as true, so the first call moves it from 0 to 1 even for an empty list.
        if (m_stale) {
            ++m_serial;
            m_result.clear();
            for (std::size_t i = 0; i < m_counts.size(); ++i) {
                // A slot stays after its last task has gone, with a count of 0, and is left out of
                // the result here.
                if (m_counts[i] > 0)
                    m_result.emplace(m_slots.keyOf(i), m_counts[i]);
            }
            m_stale = false;
        }
        return m_serial;
    }

    // Holds the result of the last bringTo, so that has to run first.
    const CountsById &counts() const { return m_result; }

private:
    // `text` is the data of key(*task).
    std::size_t slotOf(const QChar *text, const TaskRef &task, TaskCountKey key)
    {
        // The lookup by address comes first because it spares reading the text. An address not
        // known yet falls through to the lookup by text, which gives separate copies of one id the
        // same slot.
        if (const std::optional<std::size_t> known = m_slots.slotOfCopy(text))
            return *known;
        const std::size_t slot = m_slots.slotOf(*key(*task));
        // Slots are numbered in order, so a new key's slot equals the current size: with three
        // keys known, the fourth gets slot 3, and one push keeps m_counts in step with m_slots.
        if (slot == m_counts.size())
            m_counts.push_back(0);
        return slot;
    }

    RecordMemo<Task, const QChar *> m_memo;
    KeySlots m_slots;
    std::vector<int> m_counts; // by slot
    bool m_stale = true;
    CountsById m_result;
    quint64 m_serial = 0;
};

int lengthOf(const TaskListSelection &selection)
{
    return int(selection.tasks.size());
}

// Project id -> top-level tasks of that project in a list state, for a selector (map equality).
auto topLevelTasksByProject()
{
    // Completion isn't checked here; the provider it is used on decides which tasks are listed. A
    // state without a value gives an empty map.
    return [](const TaskListState &state) {
        CountsById counts;
        if (const auto *tasks = state.valueOrNull()) {
            for (const auto &task : *tasks) {
                if (task && task->projectId && !task->parentId)
                    ++counts[*task->projectId];
            }
        }
        return counts;
    };
}

// Items whose key is unset are skipped: keys A, A and none give a map with A at 2 and no other
// entry.
template <class T, class Key> CountsById countBy(const DecodedList<T> &items, Key key)
{
    CountsById counts;
    for (const auto &item : items) {
        if (const std::optional<QString> &id = key(*item))
            ++counts[*id];
    }
    return counts;
}

bool hasNonBlankNote(const JournalDay &day)
{
    // One note with text is enough; a note of spaces or line breaks alone doesn't make the day
    // count as written.
    return std::ranges::any_of(day.notes, [](const auto &note) {
        return note && note->content && !note->content->toString().trimmed().isEmpty();
    });
}

// Forwards the queue's changes, after a copy of the current list unless a change came first.
Stream<QueuedOperations> pendingOperations(Ref &ref)
{
    Stream<QueuedOperations> stream;
    const auto source = ref.watch(outboxQueueSourceProvider);
    // Without a queue source the stream never emits, and queuedOperationCountProvider stays at 0.
    if (!source)
        return stream;
    // Shared by the listener and the microtask below, so that the starting list isn't sent after a
    // change has already delivered a newer one.
    auto forwarded = std::make_shared<bool>(false);
    auto subscription = std::make_shared<StreamSubscription>(
        source->changes().listen([stream, forwarded](const QueuedOperations &queue) {
            *forwarded = true;
            if (!stream.isClosed())
                stream.add(queue);
        }));
    // The current list is sent from a microtask, after this function has returned the stream. The
    // provider may be disposed before then, hence the check of the alive token.
    ref.scheduler().microtask([stream, forwarded, source, alive = ref.aliveToken()] {
        if (alive.isAlive() && !*forwarded && !stream.isClosed())
            stream.add(source->current());
    });
    // The closure also owns the subscription until disposal. Cancelling before closing stops the
    // queue from delivering into a closed stream.
    ref.onDispose([stream, subscription] {
        subscription->cancel();
        stream.close();
    });
    return stream;
}

} // namespace

int journalStreak(const std::vector<JournalDay> &days, QDate today)
{
    // A set, so several entries for one day count once and the order of the days doesn't matter.
    QSet<QDate> written;
    for (const auto &day : days) {
        if (hasNonBlankNote(day))
            written.insert(day.day);
    }
    // A day not yet written today doesn't break the streak; counting then starts from yesterday.
    // With today the 10th, notes on the 7th, 8th and 9th give 3, a note on the 10th as well makes
    // it 4, and notes on only the 7th and 8th give 0.
    QDate day = written.contains(today) ? today : today.addDays(-1);
    int streak = 0;
    while (written.contains(day)) {
        ++streak;
        day = day.addDays(-1);
    }
    return streak;
}

const StreamProvider<QueuedOperations>
    pendingOperationsStreamProvider(QStringLiteral("pendingOperationsStreamProvider"), pendingOperations);

const Provider<int> todayCountProvider(QStringLiteral("todayCountProvider"),
                                       [](Ref &ref) { return lengthOf(ref.watch(todayTasksProvider)); });

const Provider<int> tomorrowCountProvider(QStringLiteral("tomorrowCountProvider"), [](Ref &ref) {
    return lengthOf(ref.watch(tomorrowTasksProvider));
});

// Selecting the length means a change to the overdue tasks that leaves their number the same
// doesn't recompute this provider.
const Provider<int> overdueCountProvider(QStringLiteral("overdueCountProvider"), [](Ref &ref) {
    return ref.watch(select(overdueTasksProvider, lengthOf));
});

// Adds up the selections of the separate days, so a task listed under two days would count twice.
const Provider<int> next7DaysCountProvider(QStringLiteral("next7DaysCountProvider"), [](Ref &ref) {
    int count = 0;
    for (const auto &[day, selection] : ref.watch(next7DaysTasksByDateProvider))
        count += lengthOf(selection);
    return count;
});

// The inbox figure covers both kinds of item: 4 tasks and 2 notes give 6.
const Provider<int> inboxCountProvider(QStringLiteral("inboxCountProvider"), [](Ref &ref) {
    return lengthOf(ref.watch(inboxTasksProvider)) + int(ref.watch(inboxNotesProvider).notes.size());
});

const Provider<int> notesCountProvider(QStringLiteral("notesCountProvider"),
                                       [](Ref &ref) { return int(ref.watch(activeNotesProvider).size()); });

const Provider<int> peopleCountProvider(QStringLiteral("peopleCountProvider"),
                                        [](Ref &ref) { return int(ref.watch(activePeopleProvider).size()); });

const Provider<int> queuedOperationCountProvider(QStringLiteral("queuedOperationCountProvider"),
                                                 [](Ref &ref) {
                                                     const auto queue =
                                                         ref.watch(pendingOperationsStreamProvider);
                                                     // Reads 0 until the stream has delivered its first
                                                     // list.
                                                     return queue.hasValue() ? int(queue.value().size()) : 0;
                                                 });

// Counts habits, not tasks: those whose period is marked complete. An unset mark counts as not
// complete.
const Provider<int> completedTodayCountProvider(QStringLiteral("completedTodayCountProvider"), [](Ref &ref) {
    const auto habits = ref.watch(activeHabitsProvider);
    return int(std::ranges::count_if(
        habits, [](const auto &habit) { return habit->periodComplete.value_or(false); }));
});

const Provider<int> journalStreakProvider(QStringLiteral("journalStreakProvider"), [](Ref &ref) {
    // Watching the day as well as the entries makes the streak recount when the date changes, even
    // if the journal doesn't.
    const QDate today = ref.watch(todayAnchorProvider);
    return journalStreak(ref.watch(journalDaysProvider), today);
});

CountsById countOpenTopLevelTasks(Ref &ref, TaskCountKey key)
{
    // The kept object carries the counts from one run to the next. The selector brings it up to
    // date and answers its serial number, so the provider reruns only when that number moves. The
    // counts must be read after the watch, which is what updates them.
    const auto kept = ref.kept<KeptTaskCounts>();
    ref.watch(select(taskListSnapshotProvider,
                     [kept, key](const TaskListSnapshot &list) { return kept->bringTo(list, key); }));
    return kept->counts();
}

const Provider<TaskCountByProject>
    projectTaskCountsProvider(QStringLiteral("projectTaskCountsProvider"), [](Ref &ref) {
        return TaskCountByProject{
            countOpenTopLevelTasks(ref, [](const Task &task) -> const auto & { return task.projectId; })};
    });

// The selector compares whole maps, so a change among completed tasks that leaves every project's
// number alone goes no further.
const Provider<TaskCountByProject>
    _completedProjectTallyProvider(QStringLiteral("_completedProjectTallyProvider"), [](Ref &ref) {
        return TaskCountByProject{ref.watch(select(completedTasksProvider, topLevelTasksByProject()))};
    });

const Provider<std::map<QString, TaskCounts>>
    projectTaskProgressProvider(QStringLiteral("projectTaskProgressProvider"), [](Ref &ref) {
        // Open tasks go in first as the total with 0 completed, then completed tasks raise both
        // numbers: 3 open and 2 completed give 2 of 5.
        std::map<QString, TaskCounts> progress;
        for (const auto &[project, open] : ref.watch(projectTaskCountsProvider).counts)
            progress[project] = TaskCounts{0, open};
        for (const auto &[project, completed] : ref.watch(_completedProjectTallyProvider).counts) {
            // Creates a zeroed entry for a project that has completed tasks but no open ones,
            // which then shows as fully done.
            auto &counts = progress[project];
            counts.completed += completed;
            counts.total += completed;
        }
        return progress;
    });

const Provider<CountsById>
    projectNoteCountsProvider(QStringLiteral("projectNoteCountsProvider"), [](Ref &ref) {
        return countBy(
            ref.watch(activeNotesProvider), [](const Note &note) -> const auto & { return note.projectId; });
    });

// Goes by the note's own area id, so a note that has both a project and an area is counted in both
// maps.
const Provider<CountsById> areaNoteCountsProvider(QStringLiteral("areaNoteCountsProvider"), [](Ref &ref) {
    return countBy(
        ref.watch(activeNotesProvider), [](const Note &note) -> const auto & { return note.areaId; });
});

// People without an organization appear in no entry, so these counts can add up to less than
// peopleCountProvider.
const Provider<CountsById>
    peopleCountByOrganizationProvider(QStringLiteral("peopleCountByOrganizationProvider"), [](Ref &ref) {
        return countBy(
            ref.watch(activePeopleProvider),
            [](const PersonWithOrg &person) -> const auto & { return person.organizationId; });
    });

} // namespace quellory
