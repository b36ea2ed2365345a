// The favourites page of a window: its model over this window's container, opening items on the
// window's router and showing its row menu through the window's surfaces.
#include "app/window_context.h"

#include "features/organisation/favorites/screen/favorites_screen_model.h"
#include "platform/router/router.h"
#include "ui/surfaces/surfaces.h"

#include <QPointer>

namespace quellory {

namespace {

QCoro::Task<std::optional<QString>> favoriteMenuOn(QPointer<Surfaces> surfaces, QRectF anchor,
                                                   QList<ChoiceMenuItem> entries)
{
    if (!surfaces)
        co_return std::nullopt;
    co_return co_await surfaces->showChoiceMenu(anchor, std::move(entries));
}

} // namespace

QObject *WindowContext::createFavoritesModel(QObject *page)
{
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    FavoritesScreenSeams seams;
    seams.push = navigator().pusher();
    seams.showMenu = [surfaces](QRectF anchor, QList<ChoiceMenuItem> entries) {
        return favoriteMenuOn(surfaces, anchor, std::move(entries));
    };
    return new FavoritesScreenModel(providers(), std::move(seams), page);
}

} // namespace quellory
