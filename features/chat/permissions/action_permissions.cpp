/*
 * Reads and writes the user's action permissions over HTTP and keeps the list that the permissions
 * page shows. A change goes into the state first and to the service second; if sending fails, the
 * list is fetched again and a retry is offered. A generation counter, raised by build, persist and
 * send, decides whether a finished fetch may still set the state. The coroutines are free or
 * static functions that own their arguments, so they can outlast the object that started them.
 */
#include "features/chat/permissions/action_permissions.h"

#include "core/api/api_decode.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/model/record_json.h"
#include "platform/async/detach.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"
#include "platform/providers/provider_container.h"
#include "ui/toast/toast_controller.h"

#include <algorithm>
#include <array>

namespace quellory {

namespace {

const QString kPermissionsPath = QStringLiteral("/users/me/action-permissions");

struct LevelWord {
    ActionPermissionLevel level;
    QStringView word;
};

// One table serves both directions, so the words written and the words read stay in step. A new
// level needs a row here, or it is written as "ask".
constexpr std::array kLevelWords = {
    LevelWord{ActionPermissionLevel::ask, u"ask"},
    LevelWord{ActionPermissionLevel::alwaysAllow, u"always_allow"},
    LevelWord{ActionPermissionLevel::alwaysDeny, u"always_deny"},
};

QString pathOf(const QString &actionType)
{
    // The type is encoded as one path segment, so a "/" inside it cannot add a level to the path.
    // "create_task" gives "/users/me/action-permissions/create_task".
    return kPermissionsPath + QLatin1Char('/') + encodePathSegment(actionType);
}

// A free coroutine that takes the client by value: its frame shares ownership, so the request can
// finish after the repository is gone. A member coroutine would hold just `this`.
QCoro::Task<ActionPermissionList> fetchList(std::shared_ptr<HttpClient> client)
{
    RequestOptions options;
    options.path = kPermissionsPath;
    const Response response = co_await sendApiRequest(std::move(client), std::move(options));
    ActionPermissionList list =
        decodeApiList(response.json(), readActionPermission, QStringLiteral("ActionPermissionRepository.fetchAll"));
    co_return list;
}

QCoro::Task<> putLevel(std::shared_ptr<HttpClient> client, QString actionType, ActionPermissionLevel level)
{
    RequestOptions options;
    options.method = HttpMethod::put;
    options.path = pathOf(actionType);
    options.body = JsonBody{Json{{"permission", actionPermissionWireWord(level).toStdString()}}};
    co_await sendApiRequest(std::move(client), std::move(options));
}

QCoro::Task<> deleteEntry(std::shared_ptr<HttpClient> client, QString actionType)
{
    RequestOptions options;
    options.method = HttpMethod::del;
    options.path = pathOf(actionType);
    co_await sendApiRequest(std::move(client), std::move(options));
}

} // namespace

QString actionPermissionWireWord(ActionPermissionLevel level)
{
    for (const LevelWord &entry : kLevelWords) {
        if (entry.level == level)
            return entry.word.toString();
    }
    return QStringLiteral("ask");
}

ActionPermissionLevel actionPermissionLevelOfWire(const QString &word)
{
    for (const LevelWord &entry : kLevelWords) {
        if (entry.word == word)
            return entry.level;
    }
    return ActionPermissionLevel::ask;
}

std::optional<ActionPermissionLevel> readActionPermissionLevel(const Json &json)
{
    if (!json.is_string())
        return std::nullopt;
    return actionPermissionLevelOfWire(QString::fromStdString(json.get<std::string>()));
}

Json writeActionPermissionLevel(const ActionPermissionLevel &level)
{
    return actionPermissionWireWord(level).toStdString();
}

ActionPermission readActionPermission(const Json &json)
{
    return fromJson<ActionPermission>(json);
}

ActionPermissionRepository::ActionPermissionRepository(std::shared_ptr<HttpClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<ActionPermissionList> ActionPermissionRepository::fetchAll() const
{
    return fetchList(m_client);
}

QCoro::Task<> ActionPermissionRepository::setPermission(QString actionType, ActionPermissionLevel level) const
{
    // No coroutine itself, it returns the task of the helper it picks, so nothing refers to `this`
    // after the call. Ask is stored as no entry at all, hence the delete instead of a put.
    if (level == ActionPermissionLevel::ask)
        return resetPermission(std::move(actionType));
    return putLevel(m_client, std::move(actionType), level);
}

QCoro::Task<> ActionPermissionRepository::resetPermission(QString actionType) const
{
    return deleteEntry(m_client, std::move(actionType));
}

const Provider<std::shared_ptr<ActionPermissionRepository>> actionPermissionRepositoryProvider(
    QStringLiteral("actionPermissionRepositoryProvider"),
    [](Ref &ref) { return std::make_shared<ActionPermissionRepository>(ref.watch(apiClientProvider)); });

ActionPermissionList withActionPermission(ActionPermissionList list, const QString &actionType,
                                          ActionPermissionLevel level)
{
    // Erasing before adding leaves at most one entry for the type, even if the list came with
    // duplicates. With create_task at alwaysAllow, choosing alwaysDeny replaces that entry and
    // choosing ask just removes it.
    std::erase_if(list, [&](const ActionPermission &entry) { return entry.actionType == actionType; });
    if (level != ActionPermissionLevel::ask)
        list.push_back(ActionPermission{actionType, level});
    // Sorts the whole list, so one that was in the service's order is reordered by the first local
    // change.
    std::stable_sort(list.begin(), list.end(), [](const ActionPermission &a, const ActionPermission &b) {
        return a.actionType < b.actionType;
    });
    return list;
}

ActionPermissionsNotifier::State ActionPermissionsNotifier::build(Ref &ref)
{
    // Kept for persist, which runs outside build and has no Ref passed to it.
    m_repository = ref.watch(actionPermissionRepositoryProvider);
    // The load runs detached because build has to return a state at once. Raising the generation
    // makes the answer of a load from an earlier build stale.
    detach(load(this, m_alive.token(), m_repository, ++m_generation), QStringLiteral("ActionPermissions.load"));
    return State::loading();
}

QCoro::Task<> ActionPermissionsNotifier::load(ActionPermissionsNotifier *self, AliveToken alive,
                                              std::shared_ptr<ActionPermissionRepository> repository,
                                              quint64 generation)
{
    State state;
    // A failed fetch becomes an error state, so the exception does not leave the coroutine.
    try {
        state = State::data(co_await repository->fetchAll());
    } catch (...) {
        state = State::fromError(std::current_exception());
    }
    // `alive` must be tested first, since `self` may be destroyed by now. The generation drops
    // outdated answers: build starts a load as 1, persist raises the counter to 2, and the answer
    // for 1 is ignored, where it would otherwise undo the change on screen.
    if (alive && self->mounted() && self->m_generation == generation)
        self->setState(std::move(state));
}

QCoro::Task<> ActionPermissionsNotifier::persist(QString actionType, ActionPermissionLevel level)
{
    const State &current = state();
    // Copies the list out of the state, because setState below replaces what `current` refers to.
    ActionPermissionList shown = current.hasValue() && !current.hasError() ? current.value() : ActionPermissionList{};
    // A change made while the list loads wins over the answer still on its way.
    ++m_generation;
    setState(State::data(withActionPermission(std::move(shown), actionType, level)));
    // persist is not a coroutine, so the new state is already set when the caller gets this task.
    // The type is moved only here, after its last use above.
    return send(this, m_alive.token(), m_repository, std::move(actionType), level);
}

QCoro::Task<> ActionPermissionsNotifier::send(ActionPermissionsNotifier *self, AliveToken alive,
                                              std::shared_ptr<ActionPermissionRepository> repository,
                                              QString actionType, ActionPermissionLevel level)
{
    try {
        // On success nothing else is done: the state already holds the change, so the list is not
        // fetched again.
        co_await repository->setPermission(actionType, level);
        co_return;
    } catch (...) {
        logLine(QStringLiteral("[ActionPermissions] Persisting permission failed: ") +
                exceptionMessage(std::current_exception()));
    }
    // The recovery stands after the try block because C++ does not allow co_await inside a catch
    // handler. The notifier may have gone during the request, so it is checked before `self` is
    // used.
    if (!alive || !self->mounted())
        co_return;
    // A new generation lets this reload set the state and shuts out any fetch still running. If
    // persist is called meanwhile, it raises the counter again and this reload's list is dropped
    // in turn.
    const quint64 generation = ++self->m_generation;
    co_await load(self, alive, repository, generation);
    // Checked again, as the notifier can also go during the reload. Waiting for the reload first
    // means the toast comes once the fetched list or its error is in place.
    if (alive && self->mounted())
        self->offerRetry(actionType, level);
}

void ActionPermissionsNotifier::offerRetry(const QString &actionType, ActionPermissionLevel level)
{
    // The toast can outlive the notifier, so its callback tests this token before it touches
    // `this`. Retry goes through persist, which shows the change again, sends it again and on
    // another failure offers another retry.
    const ProviderAliveToken notifierAlive = aliveToken();
    showSaveFailedToast(ref().container().notifier(toastControllerProvider),
                        [this, notifierAlive, actionType, level] {
                            if (notifierAlive.isAlive())
                                detach(persist(actionType, level), QStringLiteral("ActionPermissions.retry"));
                        },
                        QStringLiteral("Couldn't save that permission, check your connection and try again."));
}

const NotifierProvider<ActionPermissionsNotifier> actionPermissionsProvider(QStringLiteral("actionPermissionsProvider"));

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. Entries of one group must stay next to each other: the page starts a heading wherever the
// group differs from the entry before, and a split group would get two headings with the same key.
const std::vector<ActionPermissionEntry> &actionPermissionCatalogue()
{
    static const std::vector<ActionPermissionEntry> catalogue = [] {
        const QString tasks = QStringLiteral("Tasks");
        const QString notes = QStringLiteral("Notes");
        const QString projects = QStringLiteral("Projects & Goals");
        const QString calendar = QStringLiteral("Calendar");
        const QString memory = QStringLiteral("Memory");
        return std::vector<ActionPermissionEntry>{
            {QStringLiteral("create_task"), tasks, QStringLiteral("Create task")},
            {QStringLiteral("update_task"), tasks, QStringLiteral("Update task")},
            {QStringLiteral("complete_task"), tasks, QStringLiteral("Complete task")},
            {QStringLiteral("delete_task"), tasks, QStringLiteral("Delete task")},
            {QStringLiteral("create_note"), notes, QStringLiteral("Create note")},
            {QStringLiteral("update_note"), notes, QStringLiteral("Update note")},
            {QStringLiteral("delete_note"), notes, QStringLiteral("Delete note")},
            {QStringLiteral("create_area"), projects, QStringLiteral("Create area")},
            {QStringLiteral("create_project"), projects, QStringLiteral("Create project")},
            {QStringLiteral("update_project"), projects, QStringLiteral("Update project")},
            {QStringLiteral("create_goal"), projects, QStringLiteral("Create goal")},
            {QStringLiteral("update_goal_progress"), projects, QStringLiteral("Update progress on goal")},
            {QStringLiteral("create_calendar_event"), calendar, QStringLiteral("Add event")},
            {QStringLiteral("update_calendar_event"), calendar, QStringLiteral("Update event")},
            {QStringLiteral("delete_calendar_event"), calendar, QStringLiteral("Remove event")},
            {QStringLiteral("save_to_memory"), memory, QStringLiteral("Save to your memory")},
            {QStringLiteral("update_memory"), memory, QStringLiteral("Update in your memory")},
            {QStringLiteral("delete_memory"), memory, QStringLiteral("Forget memory")},
        };
    }();
    return catalogue;
}

// A linear search in which the first match wins. A missing entry reads as ask, the counterpart of
// withActionPermission, which stores none for ask.
ActionPermissionLevel actionPermissionLevelIn(const ActionPermissionList &list, const QString &actionType)
{
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const ActionPermission &entry) { return entry.actionType == actionType; });
    return found == list.end() ? ActionPermissionLevel::ask : found->permission;
}

} // namespace quellory
