#include "features/attachments/attachments_module.h"

#include "features/attachments/attachments_panel_model.h"
#include "ui/surfaces/surfaces.h"

namespace quellory {

namespace {

// Its tile menus and the delete confirmation show on the window's surfaces.
QObject *makeAttachmentsPanel(const PanelRequest &request)
{
    return new AttachmentsPanelModel(*request.window.providers, request.kind, request.id,
                                     request.window.surfaces.data(), request.owner);
}

} // namespace

FeatureModule attachmentsModule()
{
    FeatureModule module;
    module.name = QStringLiteral("attachments");
    module.panels = {{QStringLiteral("attachments"), makeAttachmentsPanel}};
    return module;
}

} // namespace quellory
