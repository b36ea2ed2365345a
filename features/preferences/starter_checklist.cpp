/*
 * Sets up a starter task with two subtasks and records in the account's sidebar config which
 * subtask stands for which action. The writing side picks the subtask ids first, saves the map
 * from id to action word, then creates the parent task, the subtasks and their order. The reading
 * side watches the preferences document and turns the saved map back into ids and words, so it
 * follows later changes of the document.
 */
#include "features/preferences/public/starter_checklist.h"

#include "core/model/tasks_notes.h"
#include "core/time/date_time.h"
#include "features/preferences/public/server_preferences.h"
#include "core/items/lists/task_list_providers.h"
#include "features/tasks/public/task_mutations.h"
#include "features/tasks/public/task_repository.h"
#include "platform/providers/provider_container.h"

#include <QUuid>

#include <stdexcept>

namespace quellory {

namespace {

constexpr auto kActionsKey = "starter_actions";

QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

CreateTaskRequest starterRequest(QString id, QString title, std::optional<QString> parent)
{
    CreateTaskRequest request;
    request.id = std::move(id);
    request.title = std::move(title);
    request.parentId = std::move(parent);
    return request;
}

} // namespace

const Provider<std::map<QString, QString>> starterChecklistProvider(
    QStringLiteral("starterChecklistProvider"), [](Ref &ref) {
        std::map<QString, QString> actions;
        const auto value = ref.watch(serverPreferencesProvider);
        const Json *document = value.valueOrNull();
        // A document that is not there yet, or a level of the wrong type, gives an empty map
        // instead of an error.
        if (!document || !document->is_object() || !document->contains(kSidebarConfigKey))
            return actions;
        const Json &config = (*document)[kSidebarConfigKey];
        if (!config.is_object() || !config.contains(kActionsKey) || !config[kActionsKey].is_object())
            return actions;
        for (const auto &[id, word] : config[kActionsKey].items()) {
            // Unknown words are left out. A value that is not a string equals neither word, so the
            // string conversion below is reached with strings only.
            if (word == "create_area" || word == "create_project")
                actions.emplace(QString::fromStdString(id), QString::fromStdString(word.get<std::string>()));
        }
        return actions;
    });

const NotifierProvider<StarterChecklist> starterChecklistControllerProvider(
    QStringLiteral("starterChecklistControllerProvider"), KeepAlive::yes);

QCoro::Task<std::optional<QString>> StarterChecklist::create() { return createWith(ref()); }

QCoro::Task<std::optional<QString>> StarterChecklist::createWith(Ref ref)
{
    // Each id serves twice, as a key in the saved map and as the id of the subtask created below,
    // so both must exist before either step.
    const QString areaStep = newId();
    const QString projectStep = newId();
    Json actions = Json::object();
    actions[kActionsKey] = Json{{areaStep.toStdString(), "create_area"}, {projectStep.toStdString(), "create_project"}};
    // Saved before the first task is created: if this is refused, the throw leaves no starter task
    // whose subtasks have no action.
    if (!co_await patchSidebarConfigDocument(ref, std::move(actions), QStringLiteral("StarterChecklist")))
        throw std::runtime_error("the starter actions could not be recorded");

    const QDate today = ref.read(todayAnchorProvider);
    CreateTaskRequest starter = starterRequest(newId(), QString::fromLatin1(kStarterTaskTitle), std::nullopt);
    starter.description = QString::fromLatin1(kStarterTaskDescription);
    // The calendar day is carried as midnight UTC: 9 March becomes 9 March 00:00 UTC, whatever the
    // local zone is.
    starter.dueDate = DateTime::utc(today.year(), today.month(), today.day());
    TaskMutations &mutations = ref.container().notifier(taskMutationsProvider);
    const Task task = co_await mutations.createTaskOptimistically(std::move(starter));
    const QString taskId = task.id;
    // The notifier is looked up again after each wait, so no reference to it is used across one.
    const Task area = co_await ref.container().notifier(taskMutationsProvider).createTaskOptimistically(
        starterRequest(areaStep, QString::fromLatin1(kStarterAreaSubtask), taskId));
    const Task project = co_await ref.container().notifier(taskMutationsProvider).createTaskOptimistically(
        starterRequest(projectStep, QString::fromLatin1(kStarterProjectSubtask), taskId));
    // "Create an area" before "Create a project".
    co_await ref.read(taskRepositoryProvider)->reorderTasks(QStringList{area.id, project.id}, std::nullopt);
    co_return taskId;
}

} // namespace quellory
