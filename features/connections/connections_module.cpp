/*
 * Registers the connections feature: two panel factories and the sheet for adding a connection. A
 * factory turns a PanelRequest into a model and, for the full panel, binds navigation, dialogs and
 * menus to it as callbacks, so that model never touches the window itself. The callbacks outlive
 * the request and therefore hold copies of what they need from it.
 */
#include "features/connections/connections_module.h"

#include "features/connections/connections_panel_model.h"
#include "features/connections/item_connections_section_model.h"
#include "features/connections/sheet/add_connection_sheet_model.h"
#include "platform/http/request_options.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"

#include <QUrl>

namespace quellory {

namespace {

// Parameters are taken by value because they must live in the coroutine's frame while the dialog
// is open. Note the changed order: the dialog takes the button's label first and the title last.
QCoro::Task<bool> confirmOn(QPointer<Surfaces> surfaces, QString title, QString message, QString confirmLabel)
{
    // With the window's surfaces gone nobody can agree, so the answer is no and nothing gets
    // removed.
    if (!surfaces)
        co_return false;
    co_return co_await showConfirmDialog(surfaces, std::move(confirmLabel), std::move(message),
                                         std::move(title), true);
}

// Rows open their item on the window's router (a calendar day its day page, with the mention that
// led there); removals confirm through the window's dialog and menus.
QObject *makeConnectionsPanel(const PanelRequest &request)
{
    const QPointer<Surfaces> surfaces = request.window.surfaces;
    ConnectionsPanelSeams seams;
    seams.open = [navigator = request.window.navigator,
                  itemPagePath = request.window.itemPagePath](const QString &itemKind, const QString &itemId,
                                                              const std::optional<QString> &mentionOf) {
        std::optional<QString> path =
            itemKind == u"date" ? std::optional(QStringLiteral("/dates/") + encodePathSegment(itemId))
                                : itemPagePath(itemKind, itemId);
        // A kind without a page of its own yields no path, and the row then does nothing.
        if (!path)
            return;
        // The id is percent-encoded so that it stays one query value: "a b" becomes
        // "?mention=a%20b".
        if (mentionOf)
            *path += QStringLiteral("?mention=") + QString::fromLatin1(QUrl::toPercentEncoding(*mentionOf));
        navigator.push(*path);
    };
    seams.confirm = [surfaces](QString title, QString message, QString confirmLabel) {
        return confirmOn(surfaces, std::move(title), std::move(message), std::move(confirmLabel));
    };
    seams.menu = [surfaces](QRectF anchor, QList<ChoiceMenuItem> entries) {
        return showChoiceMenuOn(surfaces, anchor, std::move(entries));
    };
    seams.addConnection = [surfaces, providers = request.window.providers, item = EntityReference{request.kind, request.id}] {
        openAddConnectionSheet(surfaces, providers, item);
    };
    return new ConnectionsPanelModel(*request.window.providers, request.kind, request.id, std::move(seams),
                                     request.owner);
}

QObject *makeConnectionsSection(const PanelRequest &request)
{
    return new ItemConnectionsSectionModel(*request.window.providers, EntityReference{request.kind, request.id},
                                           request.owner);
}

} // namespace

FeatureModule connectionsModule()
{
    FeatureModule module;
    module.name = QStringLiteral("connections");
    module.panels = {{QStringLiteral("connections"), makeConnectionsPanel},
                     {QStringLiteral("connectionsSection"), makeConnectionsSection}};
    module.overlays = {{QString::fromLatin1(kAddConnectionSheetComponent),
                        featureQmlFile(u"Quellory/Connections", u"AddConnectionSheet.qml")}};
    return module;
}

} // namespace quellory
