// The attachments section of an item in this window: the delete confirmation and the tile menu go
// through the window's dialogs and menus.

#include "app/window_context.h"

#include "features/attachments/attachments_panel_model.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"

#include <QPointer>

namespace quellory {

namespace {

QCoro::Task<bool> confirmDelete(QPointer<Surfaces> surfaces, QString title, QString message, QString confirmLabel)
{
    if (!surfaces)
        co_return false;
    co_return co_await showConfirmDialog(surfaces, std::move(confirmLabel), std::move(message), std::move(title), true);
}

QCoro::Task<std::optional<QString>> tileMenu(QPointer<Surfaces> surfaces, QRectF anchor, QList<ChoiceMenuItem> entries)
{
    if (!surfaces)
        co_return std::nullopt;
    co_return co_await surfaces->showChoiceMenu(anchor, std::move(entries));
}

} // namespace

QObject *WindowContext::createAttachmentsPanel(QObject *owner, const QString &kind, const QString &id)
{
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    AttachmentsPanelSeams seams;
    seams.confirm = [surfaces](QString title, QString message, QString confirmLabel) {
        return confirmDelete(surfaces, std::move(title), std::move(message), std::move(confirmLabel));
    };
    seams.menu = [surfaces](QRectF anchor, QList<ChoiceMenuItem> entries) {
        return tileMenu(surfaces, anchor, std::move(entries));
    };
    return new AttachmentsPanelModel(providers(), kind, id, std::move(seams), owner);
}

} // namespace quellory
