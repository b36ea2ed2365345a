/*
 * Builds the keys under which editor drafts are stored and the pair of callbacks through which a
 * form reaches them. The callbacks ask `live` for the container on every call instead of holding
 * on to it, so a form may outlast its container: reads then give no draft and writes do nothing.
 */
#include "features/organisation/editor/area_project_drafts.h"

#include "features/organisation/editor/area_project_editor.h"
#include "platform/providers/provider_container.h"

namespace quellory {

const NotifierProvider<AreaProjectFormDrafts> areaProjectFormDraftsProvider(QStringLiteral("areaProjectFormDraftsProvider"),
                                                                            KeepAlive::yes);

QString editorDraftKey(const AreaProjectEditorRequest &request)
{
    if (request.kind == ContainerKind::area)
        return request.id ? QStringLiteral("area:") + *request.id : QStringLiteral("area:new");
    if (request.id)
        return QStringLiteral("project:") + *request.id;
    // New projects are keyed by container, so unfinished input for container "a1"
    // ("project:new:a1") does not show up in "a2". Whether a subproject is meant plays no part in
    // the key.
    return QStringLiteral("project:new:") + request.containerId.value_or(QString());
}

AreaProjectDraftPort containerDraftPort(std::function<ProviderContainer *()> live)
{
    AreaProjectDraftPort port;
    port.read = [live](const QString &key) -> std::optional<AreaProjectDraft> {
        ProviderContainer *providers = live ? live() : nullptr;
        return providers ? providers->notifier(areaProjectFormDraftsProvider).read(key) : std::nullopt;
    };
    port.write = [live](const QString &key, std::optional<AreaProjectDraft> draft) {
        ProviderContainer *providers = live ? live() : nullptr;
        if (!providers)
            return;
        AreaProjectFormDrafts &drafts = providers->notifier(areaProjectFormDraftsProvider);
        if (draft)
            drafts.store(key, std::move(*draft));
        else
            drafts.remove(key);
    };
    return port;
}

} // namespace quellory
