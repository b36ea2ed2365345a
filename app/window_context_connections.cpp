// The connections panel of an item in this window: rows open their item on the window's router,
// removals confirm through the window's dialog and menus.

#include "app/window_context.h"

#include "app/navigation/item_routes.h"
#include "features/connections/connections_panel_model.h"
#include "platform/http/request_options.h"
#include "platform/router/router.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"

#include <QPointer>
#include <QUrl>

namespace quellory {

namespace {

// A calendar day opens its day page; other kinds their item page, none when the kind has none.
std::optional<QString> linkedItemPath(const QString &kind, const QString &id,
                                      const std::optional<QString> &mentionOf)
{
    // For kind date, id x and mention a&b the result is /dates/x?mention=a%26b. The encoding keeps
    // the & from starting a second query parameter.
    std::optional<QString> path = kind == u"date" ? std::optional(QStringLiteral("/dates/") + encodePathSegment(id))
                                                  : itemPagePath(kind, id);
    // Starts the query with a question mark, so the path built above must not already carry one.
    if (path && mentionOf)
        *path += QStringLiteral("?mention=") + QString::fromLatin1(QUrl::toPercentEncoding(*mentionOf));
    return path;
}

// Missing surfaces answer false, the same as a refusal, so nothing is confirmed without the user
// having seen the question.
QCoro::Task<bool> confirmOn(QPointer<Surfaces> surfaces, QString title, QString message, QString confirmLabel)
{
    if (!surfaces)
        co_return false;
    // showConfirmDialog takes the label first and the title last, the reverse of this function's
    // parameters. All are strings, so a swap would still compile.
    co_return co_await showConfirmDialog(surfaces, std::move(confirmLabel), std::move(message), std::move(title), true);
}

// Gives none when the surfaces are gone, so the panel handles that like a menu closed without a
// choice.
QCoro::Task<std::optional<QString>> menuOn(QPointer<Surfaces> surfaces, QRectF anchor, QList<ChoiceMenuItem> entries)
{
    if (!surfaces)
        co_return std::nullopt;
    co_return co_await surfaces->showChoiceMenu(anchor, std::move(entries));
}

} // namespace

QObject *WindowContext::createConnectionsPanel(QObject *owner, const QString &kind, const QString &id)
{
    const QPointer<WindowContext> self(this);
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    ConnectionsPanelSeams seams;
    seams.open = [self](const QString &itemKind, const QString &itemId, const std::optional<QString> &mentionOf) {
        Router *current = self ? self->router() : nullptr;
        // The router is looked up at the click rather than when the panel is made. If it is gone,
        // or the kind has no page, the click does nothing.
        if (const auto path = linkedItemPath(itemKind, itemId, mentionOf); current && path)
            current->push(*path);
    };
    seams.confirm = [surfaces](QString title, QString message, QString confirmLabel) {
        return confirmOn(surfaces, std::move(title), std::move(message), std::move(confirmLabel));
    };
    seams.menu = [surfaces](QRectF anchor, QList<ChoiceMenuItem> entries) {
        return menuOn(surfaces, anchor, std::move(entries));
    };
    return new ConnectionsPanelModel(providers(), kind, id, std::move(seams), owner);
}

} // namespace quellory
