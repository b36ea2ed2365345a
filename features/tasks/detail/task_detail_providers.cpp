/*
 * Answers questions about a task (its record, body, subtasks, progress and parent) by watching the
 * lists the providers hold, so that answers follow those lists. findTask is the base: the detail,
 * embedded and parent providers go through it, and the first two turn to the repository when no
 * list has the task or, for the detail, when its body is not at hand. ParentTally counts which
 * tasks have subtasks, once for the open list and once for the completed ones, and
 * parentTaskIdsProvider joins both. Completed history and scoped lists are read only where they
 * exist already.
 */
#include "features/tasks/public/task_detail_providers.h"

#include "core/api/api_decode.h"
#include "core/store/collections/record_memo.h"
#include "core/types/provider_names.h"
#include "features/tasks/public/completed_views.h"
#include "features/tasks/public/detail_seams.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/log/log.h"

#include <QHashFunctions>

#include <algorithm>

namespace quellory {

namespace {

using TaskListState = AsyncValue<DecodedList<Task>>;

// A selector picking the task with `id` from a list state (null when absent).
auto taskWithId(QString id)
{
    return [id = std::move(id)](const TaskListState &state) -> TaskRef {
        // A state without a value gives null just like an unknown id, so findTask moves on to its
        // next source in both cases.
        if (const auto *tasks = state.valueOrNull()) {
            const auto found =
                std::ranges::find_if(*tasks, [&](const TaskRef &t) { return t && t->id == id; });
            if (found != tasks->end())
                return *found;
        }
        return nullptr;
    };
}

// The current anchor's history provider when the anchor and its history are alive; the anchor is
// watched (never created) so that a change of anchor rebuilds `ref`.
std::optional<NotifierProviderFamily<CompletedHistory, DateTime>::Member> aliveHistory(Ref &ref)
{
    auto &container = ref.container();
    if (!container.exists(completedAnchorProvider))
        return std::nullopt;
    const auto anchor = ref.watch(completedAnchorProvider);
    // The check is for the history of this very anchor: one left over from an earlier anchor does
    // not count, and watching a missing one would create it.
    if (!anchor || !container.exists(completedHistoryProvider(*anchor)))
        return std::nullopt;
    return completedHistoryProvider(*anchor);
}

// Scoped lists alive now; pagedCompletedScopesProvider drops a scope once its list goes away.
std::vector<CompletedScope> aliveScopes(Ref &ref)
{
    std::vector<CompletedScope> alive;
    for (const auto &scope : ref.watch(pagedCompletedScopesProvider)) {
        if (ref.container().exists(scopedCompletedProvider(scope)))
            alive.push_back(scope);
    }
    return alive;
}

// Null entries are left out, so readers of the result, such as completedSubtasksForProvider, may
// dereference each task without a check.
void appendTasks(std::vector<TaskRef> &out, const TaskListState &state)
{
    if (const auto *tasks = state.valueOrNull())
        std::ranges::copy_if(*tasks, std::back_inserter(out), [](const TaskRef &t) { return bool(t); });
}

// The first source that has the task wins, so a task standing in both the open and a completed
// list resolves to the open record. Sources after the hit are not watched, while those before it
// are: if the task turns up in an earlier list, the lookup runs again and switches to it.
TaskRef findTask(Ref &ref, const QString &id)
{
    if (auto open = ref.watch(select(tasksProvider, taskWithId(id))))
        return open;
    if (auto completed = ref.watch(select(completedTasksProvider, taskWithId(id))))
        return completed;
    if (const auto history = aliveHistory(ref)) {
        if (auto older = ref.watch(select(*history, taskWithId(id))))
            return older;
    }
    for (const auto &scope : aliveScopes(ref)) {
        if (auto scoped = ref.watch(select(scopedCompletedProvider(scope), taskWithId(id))))
            return scoped;
    }
    return nullptr;
}

// A task the service does not know (404) is none.
QCoro::Task<std::optional<Task>> fetchTask(std::shared_ptr<TaskRepository> repository, QString id)
{
    std::optional<Task> task = co_await ignoreNotFound(repository->getTask(std::move(id)));
    co_return task;
}

// Wraps a value already at hand in a finished task, so the plain functions below can return the
// same type on each branch.
QCoro::Task<std::optional<Task>> answer(std::optional<Task> task)
{
    co_return task;
}

QCoro::Task<std::optional<Task>> hydrate(std::shared_ptr<TaskRepository> repository, Task loaded,
                                         std::function<void(const Task &)> remember)
{
    Task full =
        co_await TaskDetailById::hydrateBody(std::move(repository), std::move(loaded), std::move(remember));
    co_return full;
}

// This is deliberately no coroutine: the provider's Ref is gone once this returns, so everything
// that needs it is read first, and the coroutines started here take the repository, id and task by
// value. Sources are tried from cheap to costly: a record that carries its document, then a saved
// body, then a request.
QCoro::Task<std::optional<Task>> buildTaskDetail(Ref &ref, const QString &id)
{
    auto repository = ref.watch(taskRepositoryProvider);
    const TaskRef loaded = ref.watch(taskByIdProvider(id));
    if (!loaded)
        return fetchTask(std::move(repository), id);
    if (loaded->extras->descriptionDelta)
        return answer(*loaded);
    // Watching the saved bodies is what lets the result of `remember` below come back as a
    // rebuild.
    if (auto saved = TaskDetailById::savedBodyFor(*loaded, ref.watch(savedTaskBodiesProvider)))
        return answer(std::move(saved));
    // The saved body rebuilds this provider, which then answers from it; an answer of a provider
    // disposed meanwhile is dropped by the container.
    auto remember = [&container = ref.container(), alive = ref.aliveToken()](const Task &task) {
        if (alive.isAlive())
            rememberSavedTaskBody(container, task);
    };
    return hydrate(std::move(repository), *loaded, std::move(remember));
}

QCoro::Task<std::optional<Task>> buildEmbeddedTask(Ref &ref, const QString &id)
{
    const TaskRef loaded = ref.watch(taskByIdProvider(id));
    // The list record is enough even without its document; unlike buildTaskDetail, no body is
    // requested for it.
    if (loaded)
        return answer(*loaded);
    // A fetched task stays for a while, so a block shown again soon does not fetch it again.
    auto link = std::make_shared<KeepAliveLink>(ref.keepAlive());
    // The timer holds the link, and closing the link ends the extra stay. Disposal cancels the
    // timer, so its callback cannot run for a provider that is already gone.
    auto release = std::make_shared<Timer>(
        ref.container().scheduler().singleShot(kEmbeddedTaskKeptFor, [link] { link->close(); }));
    ref.onDispose([release] { release->cancel(); });
    return fetchTask(ref.watch(taskRepositoryProvider), id);
}

qint64 countWithParent(const TaskListState &state, const QString &parentId)
{
    const auto *tasks = state.valueOrNull();
    if (!tasks)
        return 0;
    return std::ranges::count_if(*tasks, [&](const TaskRef &t) { return t && t->parentId == parentId; });
}

// The ids of the tasks that have subtasks in a few loaded lists, kept with the provider: a change
// of one list counts again only the records that changed in it.
class ParentTally {
public:
    // Brings the list named `source` to `tasks`.
    void bring(const QString &source, TaskListSnapshot tasks)
    {
        // The memo reports added and removed records, and each report moves the count of one
        // parent. A record that changed its parent is counted out with the old value and in with
        // the new one.
        Source &kept = m_sources[source];
        kept.seen = true;
        kept.memo.update(
            std::move(tasks), [](const TaskRef &) { return Counted{}; },
            [this](Counted, const TaskRef &task) { count(*task, 1); },
            [this](Counted, const TaskRef &task) { count(*task, -1); });
    }
    void bring(const QString &source, const TaskListState &state)
    {
        static const DecodedList<Task> kNone;
        // A list that is loading or failed without a value is treated as empty, so its earlier
        // counts are taken out until it has a value again.
        const DecodedList<Task> &tasks = state.hasValue() ? state.value() : kNone;
        // Equal contents only mark the source as seen, which saves copying the list into a new
        // snapshot. The lookup may create the entry; its snapshot is then null and the list is
        // brought in full.
        const TaskListSnapshot &kept = m_sources[source].memo.list();
        if (kept && *kept == tasks)
            m_sources[source].seen = true;
        else
            bring(source, std::make_shared<const DecodedList<Task>>(tasks));
    }
    // Takes away the lists not brought since the last call: they are gone.
    void dropUnseen()
    {
        for (auto it = m_sources.begin(); it != m_sources.end();) {
            // Reads the mark and clears it in one step, so the next round starts with each list
            // unseen.
            if (!std::exchange(it->second.seen, false)) {
                // Bringing an empty list first subtracts all that the source had counted; erasing
                // the entry alone would leave its parents in the set. The call finds the existing
                // entry, so the iterator stays valid.
                bring(it->first, TaskListSnapshot());
                it = m_sources.erase(it);
            } else {
                ++it;
            }
        }
    }
    const QSet<QString> &parents() const { return m_parents; }

private:
    // Each record counts once, by its parent; the memo only tells which records are new or gone.
    struct Counted {};
    struct Source {
        RecordMemo<Task, Counted> memo;
        bool seen = false;
    };

    void count(const Task &task, int by)
    {
        // A null and an empty parent both mean a top-level task, which counts for nobody.
        if (!task.parentId || task.parentId->isEmpty())
            return;
        // An unknown parent starts at 0. With two subtasks arriving and leaving, the count goes 0
        // to 1 (parent added), 1 to 2 and 2 to 1 (no change), then 1 to 0 (parent removed). The
        // reference must not be used after the remove below, which deletes the entry behind it.
        int &children = m_children[*task.parentId];
        children += by;
        if (children == 0) {
            m_children.remove(*task.parentId);
            m_parents.remove(*task.parentId);
        } else if (children == by) {
            m_parents.insert(*task.parentId);
        }
    }

    std::map<QString, Source> m_sources;
    // Children per parent, summed over the sources. A task standing in two lists counts twice,
    // which does no harm: each list takes back its own share, and only zero or not zero matters.
    QHash<QString, int> m_children;
    // Mirrors the keys of m_children, so that parents() can hand out a ready set.
    QSet<QString> m_parents;
};

} // namespace

// A task that stands in several scopes appears several times; callers that need it once must sort
// that out.
std::vector<TaskRef> loadedScopedCompletedTasks(Ref &ref)
{
    std::vector<TaskRef> tasks;
    for (const auto &scope : aliveScopes(ref))
        appendTasks(tasks, ref.watch(scopedCompletedProvider(scope)));
    return tasks;
}

const ProviderFamily<TaskRef, QString> taskByIdProvider(QStringLiteral("taskByIdProvider"), findTask);

std::optional<Task> TaskDetailById::savedBodyFor(const Task &task, const SavedTaskBodies &bodies)
{
    const auto saved = bodies.find(task.id);
    // The version must be equal, not just close: a body saved for version 4 is refused for version
    // 5, since the description may have changed in between.
    if (saved == bodies.end() || saved->second.version != task.version)
        return std::nullopt;
    Task withBody = task;
    withBody.description = saved->second.description;
    withBody.extras.edit().descriptionDelta = saved->second.descriptionDelta;
    return withBody;
}

// Takes only the description and its document from the fetched task; title, version and the rest
// stay as loaded. A failed request, or a `remember` that throws, is logged and gives back the
// loaded task, so the caller still has something to show.
QCoro::Task<Task> TaskDetailById::hydrateBody(std::shared_ptr<TaskRepository> repository, Task loaded,
                                              std::function<void(const Task &)> remember)
{
    std::exception_ptr failure;
    try {
        const Task fetched = co_await repository->getTask(loaded.id);
        Task full = loaded;
        full.description = fetched.description;
        full.extras.edit().descriptionDelta = fetched.extras->descriptionDelta;
        if (remember)
            remember(full);
        co_return full;
    } catch (...) {
        failure = std::current_exception();
    }
    logLine(QStringLiteral("[TaskDetailById] Body hydration failed for ") + loaded.id + QStringLiteral(": ") +
            failureText(failure));
    co_return loaded;
}

const FutureProviderFamily<std::optional<Task>, QString> taskDetailByIdProvider(
    QStringLiteral("taskDetailByIdProvider"),
    [](Ref ref, QString id) -> QCoro::Task<std::optional<Task>> { return buildTaskDetail(ref, id); });

const FutureProviderFamily<std::optional<Task>, QString> embeddedTaskProvider(
    QStringLiteral("embeddedTaskProvider"),
    [](Ref ref, QString id) -> QCoro::Task<std::optional<Task>> { return buildEmbeddedTask(ref, id); });

const ProviderFamily<TaskListSelection, QString>
    subtasksForProvider(QStringLiteral("subtasksForProvider"), [](Ref &ref, const QString &parentId) {
        // The predicate dereferences its argument, so it relies on selectFromTasks passing no null
        // records.
        return TaskListSelection{selectFromTasks(
            ref, [parentId](const TaskRef &t) { return t->parentId == parentId && !t->completedAt; },
            compareTaskRefsByPosition)};
    });

const ProviderFamily<TaskListSelection, QString> completedSubtasksForProvider(
    QStringLiteral("completedSubtasksForProvider"), [](Ref &ref, const QString &parentId) {
        auto result = completedTasksMatching(
            ref, [parentId](const Task &t) { return t.parentId == parentId; }, std::nullopt, completedOrder);
        // Scoped lists can overlap with the completed list and with each other. Ids are added to
        // the set as tasks are appended, which keeps both kinds of duplicate out.
        QSet<QString> present;
        for (const auto &task : result.tasks)
            present.insert(task->id);
        bool added = false;
        for (const auto &task : loadedScopedCompletedTasks(ref)) {
            if (task->parentId == parentId && !present.contains(task->id)) {
                present.insert(task->id);
                result.tasks.push_back(task);
                added = true;
            }
        }
        // The tasks from the first step are already in order, so sorting is needed only after an
        // append. The stable sort keeps them ahead of appended ones that compare equal.
        if (added)
            std::ranges::stable_sort(
                result.tasks, [](const TaskRef &a, const TaskRef &b) { return completedOrder(*a, *b); });
        return result;
    });

namespace {

// The parents among the open tasks, kept while no screen shows task rows: the open list is kept for
// the session, and counting it anew at each visit of such a screen would read every task.
const Provider<TaskIdSelection> openTaskParentIdsProvider(
    QStringLiteral("openTaskParentIdsProvider"),
    [](Ref &ref) {
        const auto tally = ref.kept<ParentTally>();
        // There is one source and each build brings it, so dropUnseen is not needed here.
        tally->bring(QStringLiteral("open"), ref.watch(taskListSnapshotProvider));
        return TaskIdSelection{tally->parents()};
    },
    KeepAlive::yes);

} // namespace

const Provider<TaskIdSelection> parentTaskIdsProvider(QStringLiteral("parentTaskIdsProvider"), [](Ref &ref) {
    const TaskIdSelection &open = ref.watch(openTaskParentIdsProvider);
    const auto tally = ref.kept<ParentTally>();
    tally->bring(QStringLiteral("completed"), ref.watch(completedTasksProvider));
    if (const auto history = aliveHistory(ref))
        tally->bring(QStringLiteral("history"), ref.watch(*history));
    // Sources are named by place, not by scope. If the first of two scopes goes away, the second
    // becomes "scoped 0" and is compared with the list formerly there, while "scoped 1" is
    // dropped; the totals come out right either way.
    int place = 0;
    for (const auto &scope : aliveScopes(ref))
        tally->bring(QStringLiteral("scoped %1").arg(place++), ref.watch(scopedCompletedProvider(scope)));
    // This has to come after all lists were brought, since any list not marked by then is counted
    // out.
    tally->dropUnseen();
    if (tally->parents().isEmpty())
        return open;
    // The union goes into a copy; the tally's own set must hold only what it counted itself.
    TaskIdSelection parents{tally->parents()};
    parents.ids.unite(open.ids);
    return parents;
});

const ProviderFamily<bool, QString>
    hasSubtasksProvider(QStringLiteral("hasSubtasksProvider"), [](Ref &ref, const QString &id) {
        // Selecting the single flag keeps a row from depending on the whole set of parents.
        return ref.watch(
            select(parentTaskIdsProvider, [id](const TaskIdSelection &parents) { return parents.ids.contains(id); }));
    });

const ProviderFamily<TaskCounts, QString>
    subtaskProgressProvider(QStringLiteral("subtaskProgressProvider"), [](Ref &ref, const QString &parentId) {
        const auto service = ref.watch(parentTaskCountsProvider(parentId));
        // Counts from the service win, as the loaded lists may hold only some of the subtasks.
        // Without them, 2 open and 3 completed subtasks give TaskCounts{3, 5}: completed first,
        // then the total.
        if (const auto *counts = service.valueOrNull())
            return *counts;
        const auto byParent = [parentId](const TaskListState &state) {
            return countWithParent(state, parentId);
        };
        const qint64 open = ref.watch(select(tasksProvider, byParent));
        const qint64 completed = ref.watch(select(completedTasksProvider, byParent));
        return TaskCounts{completed, open + completed};
    });

QString providerArgText(const TaskParentKey &key)
{
    return recordArgumentText(key.parentId, key.noteId);
}

std::size_t hashValue(const TaskParentKey &key)
{
    // Hashing has_value as well keeps a missing id apart from an empty one, which value_or alone
    // would merge.
    return qHashMulti(0, key.parentId.value_or(QString()), key.parentId.has_value(),
                      key.noteId.value_or(QString()), key.noteId.has_value());
}

const ProviderFamily<std::optional<TaskParentRef>, TaskParentKey> taskParentProvider(
    QStringLiteral("taskParentProvider"),
    [](Ref &ref, const TaskParentKey &key) -> std::optional<TaskParentRef> {
        if (key.parentId) {
            // Selecting the title alone leaves out other changes of the parent. A parent found
            // with an empty title still counts as found; only a parent missing from the lists
            // falls through to the note.
            const auto title = ref.watch(select(taskByIdProvider(*key.parentId), [](const TaskRef &task) {
                return task ? std::optional<QString>(task->title) : std::nullopt;
            }));
            if (title)
                return TaskParentRef{*key.parentId, TaskParentRef::Kind::task,
                                     mentionTokensToPlainText(*title)};
        }
        if (key.noteId) {
            if (const auto name = ref.watch(noteNameProvider(*key.noteId)))
                return TaskParentRef{*key.noteId, TaskParentRef::Kind::note, mentionTokensToPlainText(*name)};
        }
        return std::nullopt;
    });

} // namespace quellory
