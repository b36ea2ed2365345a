// The people pages of a window: their models over this window's container, opening pages on the
// window's router and showing menus and the create dialog through the window's surfaces.
#include "app/window_context.h"

#include "app/pages/page_table.h"
#include "features/people/screen/people_list_model.h"
#include "features/people/screen/people_surfaces.h"
#include "platform/async/detach.h"
#include "platform/router/router.h"
#include "ui/surfaces/surfaces.h"

#include <QPointer>

namespace quellory {

namespace {

QCoro::Task<std::optional<QString>> peopleMenuOn(QPointer<Surfaces> surfaces, QRectF anchor,
                                                 QList<ChoiceMenuItem> entries, std::optional<QString> selected)
{
    if (!surfaces)
        co_return std::nullopt;
    co_return co_await surfaces->showChoiceMenu(anchor, std::move(entries), std::move(selected));
}

QCoro::Task<> createPersonOn(QPointer<Surfaces> surfaces, ProviderContainer *container,
                             std::function<void(const QString &)> push)
{
    const std::optional<Person> created = co_await showCreatePersonDialog(surfaces, container, std::move(push));
    Q_UNUSED(created);
}

} // namespace

QObject *WindowContext::createPeopleListModel(QObject *page)
{
    const QPointer<WindowContext> self(this);
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    ProviderContainer *container = m_providers.get();
    const auto push = [self](const QString &route) {
        if (self)
            if (Router *current = self->router())
                current->push(route);
    };
    PeopleListSeams seams;
    seams.push = push;
    seams.showMenu = [surfaces](QRectF anchor, QList<ChoiceMenuItem> entries, std::optional<QString> selected) {
        return peopleMenuOn(surfaces, anchor, std::move(entries), std::move(selected));
    };
    seams.hasScreen = [](const QString &route) { return routeHasScreen(route); };
    seams.createPerson = [surfaces, container, push] {
        detach(createPersonOn(surfaces, container, push), QStringLiteral("PeopleListScreen.addPerson"));
    };
    return new PeopleListModel(*container, std::move(seams), page);
}

} // namespace quellory
