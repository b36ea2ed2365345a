#pragma once

// Creating areas: the new area shows in the tree at once, is sent to the service, waits in the outbox
// while offline, and leaves the tree again when the service refuses it. The "New area" flow wraps it
// with the editor and its toasts.

#include "core/model/organisation.h"
#include "core/time/date_time.h"
#include "features/organisation/editor/area_project_editor.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <variant>

namespace quellory {

class ProviderContainer;

inline constexpr qint64 kNewAreaSortOrder = 999;

// The tree entry a new area shows as until the tree is fetched again.
AreaWithProjects newAreaTreeEntry(const QString &id, const CreateAreaRequest &request);
// The row the outbox shows for the area while its create waits there.
Area newAreaQueuedRow(const QString &id, const CreateAreaRequest &request, const DateTime &now);

// "Area \"<name>\" created".
QString areaCreatedMessage(const QString &name);
// "/areas/<id>".
QString areaRoutePath(const QString &id);

// Opens a route of the window ("View" of a toast).
using OpenRoute = std::function<void(QString)>;

class AreaMutations final : public Notifier<std::monostate> {
public:
    std::monostate build(Ref &ref) override;

    // The optimistic create. Answers the service's area; none when the create was kept in the outbox
    // (the local entry stays). Any other failure removes the entry and reaches the caller.
    QCoro::Task<std::optional<Area>> create(CreateAreaRequest request);

    // "New area": the editor, the create, then a toast naming the area whose "View" opens it.
    // Answers none when the editor was cancelled, the create was kept offline, or it failed (shown
    // as an error toast).
    QCoro::Task<std::optional<Area>> createArea(ShowAreaProjectEditor showEditor, OpenRoute openRoute);

private:
    static QCoro::Task<std::optional<Area>> runCreateArea(AreaMutations *self, ProviderAliveToken alive,
                                                          ShowAreaProjectEditor showEditor,
                                                          OpenRoute openRoute);
};

// Not disposed while the container lives.
extern const NotifierProvider<AreaMutations> areaMutationsProvider;

// The sidebar's "Add area": runs AreaMutations.createArea of the container's areaMutationsProvider.
// `showEditor` opens the area editor (for example over the window's OverlayHost); `openRoute` is what
// the toast's "View" calls with "/areas/<id>".
QCoro::Task<std::optional<Area>> createAreaFlow(ProviderContainer &container,
                                                ShowAreaProjectEditor showEditor, OpenRoute openRoute = {});

} // namespace quellory
