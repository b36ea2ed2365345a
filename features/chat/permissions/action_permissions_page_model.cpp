/*
 * Turns the permissions state into keyed rows and a state word for the page, and passes the user's
 * choices on to the notifier. Each change the provider reports runs rebuild, which sets the rows
 * and emits changed only when the state word or the skeleton has to change. choose leaves the rows
 * alone: persist changes the provider's state, and the new level comes back through the listener.
 */
#include "features/chat/public/action_permissions_page_model.h"

#include "features/chat/permissions/action_permissions.h"
#include "platform/async/detach.h"
#include "platform/providers/provider_container.h"
#include "platform/ui/keyed_list_model.h"

namespace quellory {

namespace {

enum Role { kindRole = KeyedListModel::KeyRole + 1, titleRole, actionTypeRole, levelRole };

// The "group:" and "action:" prefixes keep the keys of the two kinds of row apart within one list.
KeyedItem groupRow(const QString &group)
{
    return KeyedItem{QStringLiteral("group:") + group,
                     {{kindRole, QStringLiteral("group")}, {titleRole, group}}};
}

KeyedItem actionRow(const ActionPermissionEntry &entry, ActionPermissionLevel level)
{
    return KeyedItem{QStringLiteral("action:") + entry.actionType,
                     {{kindRole, QStringLiteral("action")},
                      {titleRole, entry.label},
                      {actionTypeRole, entry.actionType},
                      {levelRole, enumName(level)}}};
}

// Rows follow the catalogue, not the list: an action without an entry shows as ask, and an entry
// for a type outside the catalogue gets no row. The result is the intro, "Tasks" with its four
// actions, "Notes" with its three and so on, 24 rows in all.
std::vector<KeyedItem> rowsFor(const ActionPermissionList &list)
{
    std::vector<KeyedItem> rows{KeyedItem{QStringLiteral("intro"),
                                          {{kindRole, QStringLiteral("intro")},
                                           {titleRole, ActionPermissionsPageModel::introText()}}}};
    QString group;
    for (const ActionPermissionEntry &entry : actionPermissionCatalogue()) {
        if (entry.group != group) {
            group = entry.group;
            rows.push_back(groupRow(group));
        }
        rows.push_back(actionRow(entry, actionPermissionLevelIn(list, entry.actionType)));
    }
    return rows;
}

} // namespace

ActionPermissionsPageModel::ActionPermissionsPageModel(ProviderContainer &container, ActionPermissionsPageSeams seams,
                                                       QObject *parent)
    : QObject(parent), m_container(container), m_seams(std::move(seams)),
      m_rows(new KeyedListModel({{kindRole, "kind"}, {titleRole, "title"}, {actionTypeRole, "actionType"},
                                 {levelRole, "level"}},
                                this))
{
    // The listener captures `this`, so the subscription is held as a member. The direct rebuild
    // below gives the page its rows without waiting for a first change.
    m_watch = std::make_shared<ProviderSubscription<ActionPermissionsNotifier::State>>(
        container.listen(actionPermissionsProvider, [this](const auto &, const auto &) { rebuild(); }));
    rebuild();
}

ActionPermissionsPageModel::~ActionPermissionsPageModel() = default;

QString ActionPermissionsPageModel::title()
{
    return QStringLiteral("Action permissions");
}

QString ActionPermissionsPageModel::errorText()
{
    return QStringLiteral("Could not load permissions.");
}

QString ActionPermissionsPageModel::introText()
{
    return QStringLiteral("Choose how the assistant handles each action. \"Ask each time\" pauses for your "
                          "confirmation in chat before it runs.");
}

QObject *ActionPermissionsPageModel::rows() const
{
    return m_rows;
}

void ActionPermissionsPageModel::rebuild()
{
    const ActionPermissionsNotifier::State &state = m_container.read(actionPermissionsProvider);
    QString next;
    // The error is tested first, so a state with both an error and a value shows as an error.
    if (state.hasError())
        next = QStringLiteral("error");
    else if (state.hasValue())
        next = QStringLiteral("data");
    else
        next = QStringLiteral("loading");
    // Set before the early return, so a changed level reaches the rows even while the state word
    // stays "data".
    m_rows->setItems(next == u"data" ? rowsFor(state.value()) : std::vector<KeyedItem>{});
    // The skeleton is compared too, so a loading state that has no skeleton yet still gets one.
    if (next == m_state && bool(m_loadingSkeleton) == (next == u"loading"))
        return;
    m_state = next;
    // The view lets go of the old shimmer before it goes.
    std::unique_ptr<SkeletonLoader> gone = std::move(m_loadingSkeleton);
    // `gone` keeps the old loader alive to the end of the function, past changed(), while the
    // member is already empty or holds a new one.
    if (gone)
        gone->retire();
    if (m_state == u"loading")
        m_loadingSkeleton = std::make_unique<SkeletonLoader>(m_container.scheduler(), QString(), false, this);
    emit changed();
}

void ActionPermissionsPageModel::choose(const QString &actionType, const QString &level)
{
    // `level` is the name that actionRow put into levelRole through enumName; a name that matches
    // no level is ignored.
    const std::optional<ActionPermissionLevel> chosen = enumFromName<ActionPermissionLevel>(level);
    // Needing "data" here is also what makes state.value() below valid.
    if (!chosen || m_state != u"data")
        return;
    const ActionPermissionsNotifier::State &state = m_container.read(actionPermissionsProvider);
    // Choosing the level already in force sends nothing. An action without an entry counts as ask,
    // so choosing ask for it causes no delete.
    if (actionPermissionLevelIn(state.value(), actionType) == *chosen)
        return;
    detach(m_container.notifier(actionPermissionsProvider).persist(actionType, *chosen),
           QStringLiteral("ActionPermissions.persist"));
}

void ActionPermissionsPageModel::back()
{
    if (m_seams.go)
        m_seams.go(QStringLiteral("/settings"));
}

} // namespace quellory
