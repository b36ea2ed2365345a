/*
 * Moves tasks between areas, projects and sections and reorders them, showing the result in the
 * loaded list ahead of the service's answer. A reorder builds a Reordering, which pairs the new
 * copies with the tasks as they were; sendReordering shows and sends it, with steps to adopt the
 * answer or put the old tasks back. A move to an area or section goes through movePlacement and
 * sendPlacement, which send a single task with the version they expect. Dropping a task at a place
 * in another section runs both in turn, the section first. The tasks stay in tasksProvider;
 * TaskOrganizer has no state of its own.
 */
#include "features/tasks/public/task_organizer.h"

#include "core/api/api_error.h"
#include "core/store/collections/collection_providers.h"
#include "core/sync/outbox/optimistic_runners.h"
#include "core/items/lists/task_days.h"
#include "features/tasks/public/task_mutations.h"
#include "features/tasks/repository/task_mutation_helpers.h"
#include "features/tasks/public/task_repository.h"

#include <QHash>

#include <algorithm>
#include <map>

namespace quellory {

namespace {

// For steps that must answer a task but have nothing to wait for.
QCoro::Task<> done()
{
    co_return;
}

template <typename T> QCoro::Task<T> readyValue(T value)
{
    co_return value;
}

// A 409 counts as a version conflict when its data names "version" or names no conflict at all; a
// 409 with another conflict code, and any other kind of failure, answers false and is not sent
// again.
bool isVersionConflict(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &error) {
        if (error.statusCode != 409)
            return false;
        const std::string code =
            error.data && error.data->is_object() ? error.data->value("conflict", std::string()) : std::string();
        return code.empty() || code == "version";
    } catch (...) {
    }
    return false;
}

// Position is left out on purpose: a task that was only reordered still sits in the same place for
// a move.
bool samePlacement(const Task &a, const Task &b)
{
    return a.areaId == b.areaId && a.projectId == b.projectId && a.sectionId == b.sectionId;
}

// A move refused because the task changed meanwhile (the feed brought a newer version between the
// drag and the send) is sent again on the service's copy when that copy still sits where the move
// found it. Moved elsewhere, the move is given up in the user's words.
QCoro::Task<Task> sendPlacement(std::shared_ptr<TaskRepository> repository, QString id, UpdateTaskRequest request,
                                Task base)
{
    // C++ allows no co_await inside a catch handler, so the failure is kept here and the task is
    // fetched after the handler has ended.
    std::exception_ptr refused;
    try {
        co_return co_await repository->updateTask(id, request);
    } catch (...) {
        refused = std::current_exception();
    }
    if (!isVersionConflict(refused))
        std::rethrow_exception(refused);
    const Task current = co_await repository->getTask(id);
    // A second try needs a newer version and an unchanged place. With the same version the request
    // would go out exactly as it was refused.
    if (current.version == request.expectedVersion || !samePlacement(current, base)) {
        ApiError changed(QStringLiteral("This task was moved on another device. It now shows where it is; move it "
                                        "again if you like."));
        changed.statusCode = 409;
        throw changed;
    }
    // For example, a move sent on version 4 while the service holds version 6 in the same place
    // goes out again expecting 6. There is one retry: a second refusal goes straight to the
    // caller.
    request.expectedVersion = current.version;
    co_return co_await repository->updateTask(id, request);
}

// The loaded list as it stands: shared entries, nothing copied (empty when not loaded).
DecodedList<Task> loadedList(ProviderContainer &container)
{
    const auto state = container.read(tasksProvider);
    return state.hasValue() ? state.value() : DecodedList<Task>();
}

void sortByPosition(std::vector<Task> &tasks)
{
    std::stable_sort(tasks.begin(), tasks.end(), compareTasksByPosition);
}

// Without a target this means the Inbox: a task with neither area nor project. A task directly in
// an area belongs to no target here.
bool belongsTo(const Task &task, const std::optional<QString> &target)
{
    if (target)
        return task.projectId == target;
    return !task.areaId && !task.projectId;
}

// An empty text stands for no project.
std::optional<QString> projectOrNone(const QString &target)
{
    return target.isEmpty() ? std::nullopt : std::optional<QString>(target);
}

// A reordering of a list, made from the tasks as the list holds them now.
struct Reordering {
    // Shared by the optimistic steps: the lists of a move into a large project are not copied for each.
    std::shared_ptr<std::vector<Task>> copies = std::make_shared<std::vector<Task>>();
    // Holds just the tasks found in the loaded list, as they were, so a rollback never puts in a
    // task the list did not have.
    std::shared_ptr<std::vector<Task>> before = std::make_shared<std::vector<Task>>();
    // The projects a task left or entered, whose counts are stale after the move. It stays empty
    // for a reorder in place.
    std::set<QString> affected;
    QStringList ids;
    // Three cases: none keeps each task in its project, an empty text takes the tasks out of any
    // project, and an id moves them into that project.
    std::optional<QString> projectId;

    // The task's copy goes into the section (none: out of any).
    void moveIntoSection(const QString &taskId, const std::optional<QString> &sectionId, const DateTime &now)
    {
        for (Task &copy : *copies) {
            if (copy.id == taskId) {
                copy.sectionId = sectionId;
                copy.updatedAt = now;
            }
        }
    }

    // The service's copy of a task in the list replaces what it showed before; answers its copy at
    // its new place.
    Task rebaseOn(const Task &answered)
    {
        // With the accepted move as the new "before", a refusal of the reorder that follows undoes
        // the positions alone and leaves the task in its new section.
        for (Task &task : *before) {
            if (task.id == answered.id)
                task = answered;
        }
        Task placed = answered;
        for (Task &copy : *copies) {
            // Keeps the position already shown and takes the rest from the answer, with the
            // version one higher. The stored copy and the returned one must be equal, because
            // restoreUnchanged compares the list with the stored copy.
            if (copy.id == answered.id)
                placed = copy = movedIntoProjectCopy(answered, copy.sortOrder, false, std::nullopt);
        }
        return placed;
    }
};

Reordering reorderingOf(ProviderContainer &container, std::vector<Task> ordered,
                        std::optional<QString> projectId)
{
    // Both values are read before projectId is moved into the reordering below.
    const bool into = projectId.has_value();
    const std::optional<QString> target = into ? projectOrNone(*projectId) : std::nullopt;
    Reordering reordering;
    reordering.projectId = std::move(projectId);

    // Each task as the list holds it now: a caller's copy may predate an earlier step of the same move.
    const TasksNotifier &loaded = container.notifier(tasksProvider);
    for (Task &task : ordered) {
        if (const auto found = loaded.loadedRecord(task.id)) {
            task = *found;
            reordering.before->push_back(*found);
        }
    }
    // Positions are taken after the refresh above, in the wanted order. Without a project, A at
    // 3000, B at 1000 and C at 2000, ordered A, B, C, become 1000, 2000 and 3000; into a project
    // they become 0, 1000 and 2000.
    std::vector<qint64> positions;
    for (const Task &task : ordered)
        positions.push_back(task.sortOrder);
    positions = renumberPositions(std::move(positions), into);

    reordering.copies->reserve(ordered.size());
    reordering.ids.reserve(qsizetype(ordered.size()));
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const Task &task = ordered[i];
        reordering.copies->push_back(movedIntoProjectCopy(task, positions[i], into, target));
        reordering.ids << task.id;
        // Tasks that already sat in the target change no count. Leaving P for Q marks both, and
        // leaving P for no project marks P alone.
        if (into && task.projectId != target) {
            if (task.projectId)
                reordering.affected.insert(*task.projectId);
            if (target)
                reordering.affected.insert(*target);
        }
    }
    return reordering;
}

// Sends the reordering, showing it first unless it already shows. A refusal puts back the tasks it
// changed (those nobody changed since) and is rethrown.
QCoro::Task<> sendReordering(ProviderContainer *container, Reordering reordering, bool show)
{
    auto repository = container->read(taskRepositoryProvider);
    // The organizer is read again at every step: the steps may outlive this call's frame.
    const auto organizer = [container]() -> TaskOrganizer & {
        return container->notifier(taskOrganizationProvider);
    };
    OptimisticCreateSteps<std::vector<Task>> steps;
    // The step does nothing when the caller has already put the copies in the list, as
    // moveTaskToSectionAt does.
    steps.apply = [organizer, show, copies = reordering.copies] {
        if (show)
            organizer().replaceTasks(*copies);
    };
    steps.send = [repository, ids = reordering.ids, projectId = reordering.projectId] {
        return repository->reorderTasks(ids, projectId);
    };
    steps.commit = [organizer, affected = reordering.affected](std::vector<Task> answered) {
        organizer().adoptAnswered(answered);
        organizer().invalidateMoveCounts(affected, answered);
        return done();
    };
    steps.keepQueued = [] { return readyValue(std::vector<Task>()); };
    // There is no answer to take goals from here, so the local copies tell which counts to
    // refresh, and what is shown stays as it is.
    steps.onUnreadable = [organizer, affected = reordering.affected, copies = reordering.copies] {
        organizer().invalidateMoveCounts(affected, *copies);
        return readyValue(std::vector<Task>());
    };
    steps.rollback = [organizer, copies = reordering.copies, before = reordering.before] {
        organizer().restoreUnchanged(*copies, *before);
    };
    co_await runOptimisticCreate<std::vector<Task>>(std::move(steps));
}

} // namespace

// Lifts each position that does not exceed the one before it, and the lift carries on down the
// list: 5, 5, 6 becomes 5, 6, 7. Positions already increasing are left alone.
std::vector<qint64> makePositionsIncreasing(std::vector<qint64> positions)
{
    for (std::size_t i = 1; i < positions.size(); ++i) {
        if (positions[i] <= positions[i - 1])
            positions[i] = positions[i - 1] + 1;
    }
    return positions;
}

// Renumbering ignores the given values and spaces the tasks 1000 apart from 0. Otherwise the tasks
// share out the positions they already held, sorted, with ties pushed apart, so 2000, 1000, 1000
// becomes 1000, 1001, 2000.
std::vector<qint64> renumberPositions(std::vector<qint64> positions, bool renumber)
{
    if (renumber) {
        for (std::size_t i = 0; i < positions.size(); ++i)
            positions[i] = qint64(i) * 1000;
        return positions;
    }
    std::sort(positions.begin(), positions.end());
    return makePositionsIncreasing(std::move(positions));
}

Task movedIntoProjectCopy(const Task &task, qint64 position, bool intoProject,
                          const std::optional<QString> &target)
{
    Task copy = task;
    copy.sortOrder = position;
    // Guesses the version the service will give the task, so that adoptAnswered accepts an answer
    // with that number and drops an older one.
    copy.version = task.version + 1;
    if (intoProject) {
        const bool alreadyThere = task.projectId == target;
        copy.projectId = target;
        copy.areaId.reset();
        // The section is kept when the task is only reordered within its project and dropped when
        // the project changes.
        if (!alreadyThere)
            copy.sectionId.reset();
    }
    return copy;
}

// The open tasks already at the target come first and the moved ones follow, each group by
// position. The result is the full order that reorder renumbers: two tasks staying take 0 and
// 1000, and the first one moved takes 2000.
std::vector<Task> orderForProjectMove(const std::vector<Task> &moved, const std::optional<QString> &target,
                                      const DecodedList<Task> &loaded)
{
    std::set<QString> movedIds;
    for (const Task &task : moved)
        movedIds.insert(task.id);
    std::vector<Task> staying;
    for (const auto &task : loaded) {
        // Leaving out the moved ids keeps a task that is already at the target from appearing
        // twice; it goes to the end with the others. Completed tasks take no part unless they are
        // among the moved.
        if (task && !task->completedAt && !movedIds.contains(task->id) && belongsTo(*task, target))
            staying.push_back(*task);
    }
    sortByPosition(staying);
    std::vector<Task> incoming = moved;
    sortByPosition(incoming);
    staying.insert(staying.end(), incoming.begin(), incoming.end());
    return staying;
}

// An absent area or project does not by itself ask for removal, so the clear flags say it, and
// only where the task has something to clear. Going from project P to area A sets areaId to A and
// clearProjectId.
UpdateTaskRequest TaskUpdate::forLocation(const Task &task, const std::optional<QString> &areaId,
                                          const std::optional<QString> &projectId, qint64 expectedVersion)
{
    UpdateTaskRequest request;
    request.areaId = areaId;
    request.projectId = projectId;
    if (!areaId && task.areaId)
        request.clearAreaId = true;
    if (!projectId && task.projectId)
        request.clearProjectId = true;
    request.expectedVersion = expectedVersion;
    return request;
}

// Copies every loaded task, so for a single one use loadedTask. A list that has not loaded gives
// an empty result, the same as a list without tasks.
std::vector<Task> loadedTasks(ProviderContainer &container)
{
    std::vector<Task> tasks;
    const auto state = container.read(tasksProvider);
    if (!state.hasValue())
        return tasks;
    for (const auto &task : state.value()) {
        if (task)
            tasks.push_back(*task);
    }
    return tasks;
}

std::optional<Task> loadedTask(ProviderContainer &container, const QString &id)
{
    if (const auto task = container.notifier(tasksProvider).loadedRecord(id))
        return *task;
    return std::nullopt;
}

std::map<QString, Task> loadedTasksById(ProviderContainer &container)
{
    std::map<QString, Task> byId;
    for (Task &task : loadedTasks(container))
        byId.emplace(task.id, std::move(task));
    return byId;
}

std::monostate TaskOrganizer::build(Ref &)
{
    return {};
}

void TaskOrganizer::replaceTasks(const std::vector<Task> &tasks)
{
    // The other entries stay shared: a move into a project of thousands touches only what it changed.
    if (!tasks.empty())
        ref().container().notifier(tasksProvider).replaceRecords(tasks);
}

// Adopts answers for tasks the list still holds and adds none. The comparison allows equality
// because the shown copy already has the guessed version: a task at 4 shows as 5 and takes an
// answer of 5, but if version 6 has arrived meanwhile, the answer is dropped.
void TaskOrganizer::adoptAnswered(const std::vector<Task> &answered)
{
    const TasksNotifier &loaded = ref().container().notifier(tasksProvider);
    std::vector<Task> newer;
    for (const Task &task : answered) {
        const auto local = loaded.loadedRecord(task.id);
        if (local && task.version >= local->version)
            newer.push_back(task);
    }
    replaceTasks(newer);
}

void TaskOrganizer::restoreUnchanged(const std::vector<Task> &applied, const std::vector<Task> &before)
{
    // A task changed by something else meanwhile (a completion, another move) keeps that change.
    std::map<QString, const Task *> appliedById;
    for (const Task &task : applied)
        appliedById[task.id] = &task;
    const TasksNotifier &loaded = ref().container().notifier(tasksProvider);
    std::vector<Task> restored;
    for (const Task &task : before) {
        const auto copy = appliedById.find(task.id);
        if (copy == appliedById.end())
            continue;
        const auto now = loaded.loadedRecord(task.id);
        // The whole task is compared, not just its version, so any difference from the copy that
        // was applied counts as a change by something else.
        if (now && *now == *copy->second)
            restored.push_back(task);
    }
    replaceTasks(restored);
}

// Refreshes the counts of each project left or entered, and the overall counts if there was one.
// Goals are refreshed from the tasks given, even when no project is affected, as in a plain
// reorder.
void TaskOrganizer::invalidateMoveCounts(const std::set<QString> &affectedProjects,
                                         const std::vector<Task> &tasks)
{
    ProviderContainer &container = ref().container();
    for (const QString &project : affectedProjects)
        container.invalidate(projectProgressCountsProvider(project));
    if (!affectedProjects.empty())
        container.invalidate(allProjectCountsProvider);
    std::set<QString> goals;
    for (const Task &task : tasks) {
        if (task.extras->goalId)
            goals.insert(*task.extras->goalId);
    }
    if (auto invalidateGoal = container.read(invalidateGoalTasksProvider)) {
        for (const QString &goal : goals)
            invalidateGoal(goal);
    }
}

// Here task is the state to return to and local the state to show. With callerShows the caller has
// already shown the move and places the answer itself, so the apply and commit steps leave the
// list alone; adopt and rollback still write to it.
QCoro::Task<std::optional<Task>> TaskOrganizer::movePlacement(Task task, Task local,
                                                              UpdateTaskRequest request, bool callerShows)
{
    ProviderContainer *container = &ref().container();
    auto repository = container->read(taskRepositoryProvider);
    const auto put = [container](const Task &value) {
        replaceTaskInListState(container->notifier(tasksProvider), value);
    };
    OptimisticUpdateSteps<Task> steps;
    steps.adopt = [put](Task fresh) {
        put(fresh);
        return done();
    };
    steps.apply = [put, local, callerShows] {
        if (!callerShows)
            put(local);
    };
    steps.commit = [put, container, callerShows, oldProject = task.projectId,
                    leaves = local.projectId != task.projectId](Task answered) {
        if (!callerShows)
            put(answered);
        // The callers here move to an area or a section, never into another project, so only the
        // project left behind can have stale counts.
        if (oldProject && leaves) {
            container->invalidate(projectProgressCountsProvider(*oldProject));
            container->invalidate(allProjectCountsProvider);
        }
        return done();
    };
    steps.send = [repository, id = task.id, request, task] { return sendPlacement(repository, id, request, task); };
    // A queued move answers the local copy, so a caller waiting for the moved task can carry on
    // with it.
    steps.keepQueued = [local] { return readyValue(std::optional<Task>(local)); };
    steps.refetch = [repository, id = task.id] { return repository->getTask(id); };
    steps.rollback = [put, task] { put(task); };
    co_return co_await runOptimisticUpdate<Task>(std::move(steps));
}

QCoro::Task<> TaskOrganizer::moveTaskToArea(Task task, QString areaId)
{
    Task local = task;
    local.areaId = areaId;
    local.projectId.reset();
    local.sectionId.reset();
    local.updatedAt = DateTime::now(ref().scheduler().clock());
    // Made from the task as it was, before it is moved away below: its old project decides the
    // clear flag, and its version is the one the service must still hold.
    const UpdateTaskRequest request = TaskUpdate::forLocation(task, areaId, std::nullopt, task.version);
    co_await movePlacement(std::move(task), std::move(local), request, false);
}

QCoro::Task<std::optional<Task>> TaskOrganizer::moveTaskToSection(Task task, std::optional<QString> sectionId)
{
    return moveIntoSection(std::move(task), std::move(sectionId), false);
}

QCoro::Task<std::optional<Task>> TaskOrganizer::moveIntoSection(Task task, std::optional<QString> sectionId,
                                                                bool callerShows)
{
    Task local = task;
    local.sectionId = sectionId;
    local.updatedAt = DateTime::now(ref().scheduler().clock());
    UpdateTaskRequest request;
    // No section is a real destination, out of any section, so it is sent as an explicit clear.
    if (sectionId)
        request.sectionId = sectionId;
    else
        request.clearSectionId = true;
    request.expectedVersion = task.version;
    co_return co_await movePlacement(std::move(task), std::move(local), request, callerShows);
}

QCoro::Task<> TaskOrganizer::moveTaskToSectionAt(Task task, int index, std::vector<Task> sectionTasks,
                                                 std::optional<QString> sectionId)
{
    const auto sameTask = [&task](const Task &other) { return other.id == task.id; };
    // A task already in the section needs no change of section, only the reorder.
    if (std::any_of(sectionTasks.begin(), sectionTasks.end(), sameTask)) {
        co_await reorderToIndex(std::move(task), index, std::move(sectionTasks));
        co_return;
    }
    // Taken before the first wait. After it, the organizer is reached again through the container
    // and this is no longer used.
    ProviderContainer *container = &ref().container();
    // The new section and the new order show as one change of the list, before the service is asked.
    std::vector<Task> order = std::move(sectionTasks);
    // The list does not hold the task yet, so the index needs no shift. It is clamped: index 9 in
    // a section of three appends.
    order.insert(order.begin() + std::clamp(index, 0, int(order.size())), task);
    // No project is passed, so the tasks keep theirs and share out the positions they have.
    Reordering reordering = reorderingOf(*container, std::move(order), std::nullopt);
    reordering.moveIntoSection(task.id, sectionId, DateTime::now(ref().scheduler().clock()));
    replaceTasks(*reordering.copies);
    QCoro::Task<std::optional<Task>> move = moveIntoSection(task, sectionId, true);
    std::optional<Task> moved;
    try {
        moved = co_await std::move(move);
    } catch (...) {
        // The rollback in movePlacement covers the moved task alone; its neighbours took new
        // positions too and are put back here.
        container->notifier(taskOrganizationProvider)
            .restoreUnchanged(*reordering.copies, *reordering.before);
        throw;
    }
    // None: the move left nothing to adopt and the list's copy holds the newest version.
    if (moved)
        container->notifier(taskOrganizationProvider).replaceTasks({reordering.rebaseOn(*moved)});
    // Sent after the section move has been settled and not shown again, since the list already has
    // these copies.
    co_await sendReordering(container, std::move(reordering), false);
}

// The index counts gaps with the task still in the list, so it drops by one when the task moves
// down. In A, B, C, D, moving B to index 3 gives target 2 and the order A, C, B, D. Indexes 1 and
// 2 both leave B where it is, and nothing is sent.
QCoro::Task<> TaskOrganizer::reorderToIndex(Task task, int index, std::vector<Task> list)
{
    const auto found = std::find_if(list.begin(), list.end(), [&task](const Task &t) { return t.id == task.id; });
    if (found == list.end())
        co_return;
    const int from = int(found - list.begin());
    const int target = from < index ? index - 1 : index;
    if (target == from)
        co_return;
    Task moving = *found;
    list.erase(found);
    list.insert(list.begin() + std::clamp(target, 0, int(list.size())), std::move(moving));
    co_await reorder(std::move(list), std::nullopt);
}

QCoro::Task<> TaskOrganizer::moveTasksToProject(std::vector<Task> tasks, std::optional<QString> projectId)
{
    if (tasks.empty())
        co_return;
    const std::vector<Task> order = orderForProjectMove(tasks, projectId, loadedList(ref().container()));
    // No project must become an empty text here, because reorder takes an absent project to mean
    // that the tasks stay where they are.
    co_await reorder(order, projectId.value_or(QString()));
}

// Here an absent project reorders in place, while an empty text takes the tasks out of any project
// and an id moves them into it.
QCoro::Task<> TaskOrganizer::reorder(std::vector<Task> ordered, std::optional<QString> projectId)
{
    ProviderContainer *container = &ref().container();
    co_await sendReordering(container, reorderingOf(*container, std::move(ordered), std::move(projectId)),
                            true);
}

const NotifierProvider<TaskOrganizer> taskOrganizationProvider(QStringLiteral("taskOrganizationProvider"),
                                                               KeepAlive::yes);

} // namespace quellory
