#include "features/attachments/attachments_module.h"

#include "core/session/auth/auth_state_notifier.h"
#include "features/attachments/public/attachment_repository.h"
#include "features/attachments/attachments_panel_model.h"
#include "features/attachments/private_image_store.h"
#include "ui/surfaces/surfaces.h"

#include <QUuid>

namespace quellory {

namespace {

// Its tile menus and the delete confirmation show on the window's surfaces.
QObject *makeAttachmentsPanel(const PanelRequest &request)
{
    return new AttachmentsPanelModel(*request.window.providers, request.kind, request.id,
                                     request.window.surfaces.data(), request.owner);
}

// The main window's own; the main window's sign-out deletes the folders of the user signing out,
// and no one else's.
std::shared_ptr<WindowImageCaches> windowImageCachesOf(Ref &ref)
{
    return makeWindowImageCaches(
        ref.read(isMainWindowStorageProvider)
            ? PrivateImageCaches::primaryOwner()
            : PrivateImageCaches::windowOwner(QUuid::createUuid().toString(QUuid::WithoutBraces)));
}

} // namespace

std::shared_ptr<WindowImageCaches> makeWindowImageCaches(const QString &ownerLabel)
{
    const QString directory = PrivateImageCaches::defaultDirectory();
    return std::make_shared<WindowImageCaches>(ownerLabel, directory, [directory](const QString &key) {
        return std::make_shared<PrivateImageStore>(directory, key);
    });
}

FeatureModule attachmentsModule()
{
    FeatureModule module;
    module.name = QStringLiteral("attachments");
    module.panels = {{QStringLiteral("attachments"), makeAttachmentsPanel}};
    module.overrides = [](WindowServicesSource) {
        return std::vector<Override>{windowImageCachesProvider.overrideWith(windowImageCachesOf)};
    };
    module.refreshes = registerAttachmentProviders;
    return module;
}

} // namespace quellory
