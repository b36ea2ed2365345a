/*
 * Serves a user's action permissions from one JSON object per user, mapping action type to
 * permission. Each handler takes the user id from the bearer token and then works through
 * permissions() or setPermission(), which tests can also call directly. The PUT handler alone
 * checks the permission value; setPermission() stores what it is given.
 */
#include "tools/stand-in-service/action_permission_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/service_router.h"

namespace quellory {

namespace {

using nlohmann::ordered_json;

ordered_json entryJson(const QString &actionType, const QString &permission)
{
    return {{"action_type", actionType.toStdString()}, {"permission", permission.toStdString()}};
}

} // namespace

std::map<QString, QString> ActionPermissionRoutes::permissions(const QString &userId) const
{
    std::map<QString, QString> entries;
    // items() refers to the document it walks, so the document is held in a local that outlives
    // the loop.
    const ordered_json stored = m_stored.value(userId);
    for (const auto &[actionType, permission] : stored.items())
        entries.emplace(QString::fromStdString(actionType),
                        QString::fromStdString(permission.get<std::string>()));
    return entries;
}

void ActionPermissionRoutes::setPermission(const QString &userId, const QString &actionType,
                                           const QString &permission)
{
    // The whole object is read, edited and handed back, so the user's other entries go along with
    // the changed one.
    ordered_json entries = m_stored.value(userId);
    // Erasing a key the object lacks does nothing, so a repeated DELETE still answers 204.
    if (permission.isEmpty())
        entries.erase(actionType.toStdString());
    else
        entries[actionType.toStdString()] = permission.toStdString();
    m_stored.put(userId, entries);
}

void ActionPermissionRoutes::registerRoutes(ServiceRouter &router)
{
    const QString entryPath = QStringLiteral("/users/me/action-permissions/:type");
    router.add(QStringLiteral("GET"), QStringLiteral("/users/me/action-permissions"),
               [this](const ServiceRequest &request) {
                   ordered_json list = ordered_json::array();
                   for (const auto &[actionType, permission] : permissions(m_accounts.requireUser(request)))
                       list.push_back(entryJson(actionType, permission));
                   return ServiceResponse::json(list);
               });
    router.add(QStringLiteral("PUT"), entryPath, [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        const ordered_json body = request.json();
        // A body that is no object, or lacks the key, yields null. Null equals neither accepted
        // string, so both cases end in the 400 below.
        const ordered_json permission = body.is_object() ? body.value("permission", ordered_json()) : ordered_json();
        // Past this check the value is known to be a string, which the get<std::string>() below
        // relies on.
        if (permission != "always_allow" && permission != "always_deny")
            throw ServiceError(400, QStringLiteral("permission must be always_allow or always_deny"));
        const QString actionType = request.params.value(QStringLiteral("type"));
        const QString stored = QString::fromStdString(permission.get<std::string>());
        setPermission(userId, actionType, stored);
        return ServiceResponse::json(entryJson(actionType, stored));
    });
    router.add(QStringLiteral("DELETE"), entryPath, [this](const ServiceRequest &request) {
        setPermission(m_accounts.requireUser(request), request.params.value(QStringLiteral("type")), {});
        return ServiceResponse::noContent();
    });
}

} // namespace quellory
