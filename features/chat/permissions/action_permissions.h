#pragma once

// The assistant's action permissions: for each kind of change the assistant may make (an action type
// such as "create_task"), whether the chat asks first, always allows it or always denies it. The
// service keeps the choices; "ask" is the absence of an entry.

#include "core/model/record.h"
#include "core/types/enums.h"
#include "platform/async/alive_flag.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class HttpClient;

// "ask", "always_allow", "always_deny".
QString actionPermissionWireWord(ActionPermissionLevel level);
// The level of a wire word; ask for a word that names none.
ActionPermissionLevel actionPermissionLevelOfWire(const QString &word);

// A permission's JSON form: its wire word. Any text reads (ask when it names no level); anything
// else does not.
std::optional<ActionPermissionLevel> readActionPermissionLevel(const Json &json);
Json writeActionPermissionLevel(const ActionPermissionLevel &level);

// One stored choice. Only these pages read it, so its generated functions are made where it is read.
struct ActionPermission {
    QString actionType;
    ActionPermissionLevel permission = ActionPermissionLevel::ask;

    static constexpr std::string_view typeName = "ActionPermission";
    static constexpr auto fields = FieldTable{
        field("actionType", &ActionPermission::actionType),
        field("permission", &ActionPermission::permission)
            .codec(readActionPermissionLevel, writeActionPermissionLevel),
    };
};

// Reads one element of the service's list; a missing action type or a permission that is not a
// text throws.
ActionPermission readActionPermission(const Json &json);

using ActionPermissionList = std::vector<ActionPermission>;

class ActionPermissionRepository {
public:
    explicit ActionPermissionRepository(std::shared_ptr<HttpClient> client);

    // GET "/users/me/action-permissions", in the service's order.
    QCoro::Task<ActionPermissionList> fetchAll() const;
    // Ask removes the entry (resetPermission); any other level is PUT
    // "/users/me/action-permissions/<type>" {"permission": wire word}. Both writes may wait in the
    // outbox without the service, and then fail with "OFFLINE_QUEUED".
    QCoro::Task<> setPermission(QString actionType, ActionPermissionLevel level) const;
    // DELETE "/users/me/action-permissions/<type>".
    QCoro::Task<> resetPermission(QString actionType) const;

private:
    std::shared_ptr<HttpClient> m_client;
};

// Over apiClientProvider; disposed when nothing needs it.
extern const Provider<std::shared_ptr<ActionPermissionRepository>> actionPermissionRepositoryProvider;

// The list without the entries of `actionType`, plus (actionType, level) unless level is ask, sorted
// by action type.
ActionPermissionList withActionPermission(ActionPermissionList list, const QString &actionType,
                                          ActionPermissionLevel level);

// The list the permissions page edits: fetched whenever a page starts watching it, changed at once by
// persist, and fetched again when the service refuses a change.
class ActionPermissionsNotifier final : public Notifier<AsyncValue<ActionPermissionList>> {
public:
    using State = AsyncValue<ActionPermissionList>;

    State build(Ref &ref) override;

    // Shows the change at once and sends it; a failure is logged, the service's list replaces the
    // state, and a save-failed toast offers Retry. Never throws.
    QCoro::Task<> persist(QString actionType, ActionPermissionLevel level);

private:
    static QCoro::Task<> load(ActionPermissionsNotifier *self, AliveToken alive,
                              std::shared_ptr<ActionPermissionRepository> repository, quint64 generation);
    static QCoro::Task<> send(ActionPermissionsNotifier *self, AliveToken alive,
                              std::shared_ptr<ActionPermissionRepository> repository, QString actionType,
                              ActionPermissionLevel level);
    void offerRetry(const QString &actionType, ActionPermissionLevel level);

    std::shared_ptr<ActionPermissionRepository> m_repository;
    quint64 m_generation = 0;
    AliveFlag m_alive;
};

// Disposed when no page watches it, so opening the page again fetches the list again.
extern const NotifierProvider<ActionPermissionsNotifier> actionPermissionsProvider;

// One action the permissions page offers: its type, its group and its row's phrase.
struct ActionPermissionEntry {
    QString actionType;
    QString group;
    QString label;
};

// The eighteen actions in the page's order; the groups show in the order of their first action.
const std::vector<ActionPermissionEntry> &actionPermissionCatalogue();

// The level the list holds for an action type; ask when it holds none.
ActionPermissionLevel actionPermissionLevelIn(const ActionPermissionList &list, const QString &actionType);

} // namespace quellory
