// The area page of a window: its model over this window's container, the area menu over the window's
// surfaces (a deletion decided on the page leaves it for Today before anything is sent) and Back on
// the window's router.
#include "app/window_context.h"

#include "features/organisation/areas/area_menu.h"
#include "features/organisation/pages/area_screen_model.h"
#include "platform/async/detach.h"
#include "platform/router/router.h"
#include "ui/surfaces/surfaces.h"
#include "ui/theme/theme.h"

#include <QPointer>
#include <QUrl>

namespace quellory {

namespace {

QCoro::Task<> runAreaMenu(ProviderContainer *providers, AreaMenuSeams seams, QString areaId, QRectF anchor)
{
    co_await openAreaMenu(*providers, std::move(seams), std::move(areaId), anchor);
}

} // namespace

QObject *WindowContext::createAreaModel(QObject *page, const QString &location)
{
    const QPointer<WindowContext> self(this);
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    const auto live = [self]() -> ProviderContainer * {
        return self && self->m_providers && !self->m_providers->isDisposed() ? self->m_providers.get() : nullptr;
    };
    AreaScreenSeams seams;
    seams.openAreaMenu = [surfaces, live, navigator = navigator()](const QString &areaId, QRectF anchor) {
        ProviderContainer *providers = live();
        if (!providers)
            return;
        AreaMenuSeams menu = surfaceAreaMenuSeams(surfaces, containerDraftPort(live));
        menu.openRoute = navigator.pusher();
        menu.contextAlive = [live] { return live() != nullptr; };
        menu.beforeDelete = navigator.goerTo(QStringLiteral("/tasks/today"));
        detach(runAreaMenu(providers, std::move(menu), areaId, anchor), QStringLiteral("AreaScreen"));
    };
    seams.back = navigator().backer(QStringLiteral("/tasks/today"));
    const QString areaId = QUrl::fromPercentEncoding(location.section(QLatin1Char('/'), 2, 2).toUtf8());
    auto *model = new AreaScreenModel(providers(), areaId, std::move(seams), page);
    model->setPaletteSource([theme = QPointer<Theme>(m_theme.get())]() -> const AppPalette * {
        return theme ? &theme->palette() : nullptr;
    });
    return model;
}

} // namespace quellory
