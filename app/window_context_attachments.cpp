// The attachments section of an item in this window: its tile menus and the delete confirmation
// show on the window's surfaces.

#include "app/window_context.h"

#include "features/attachments/attachments_panel_model.h"
#include "ui/surfaces/surfaces.h"

namespace quellory {

QObject *WindowContext::createAttachmentsPanel(QObject *owner, const QString &kind, const QString &id)
{
    return new AttachmentsPanelModel(providers(), kind, id, qobject_cast<Surfaces *>(m_surfaces.get()), owner);
}

} // namespace quellory
