// The people pages of a window: their models over this window's container, opening pages on the
// window's router and showing menus and the create dialog through the window's surfaces.
#include "app/window_context.h"

#include "app/pages/page_table.h"
#include "features/map/graph_state.h"
#include "features/people/screen/organization_detail_model.h"
#include "features/people/screen/organization_list_model.h"
#include "features/people/screen/people_list_model.h"
#include "features/people/screen/people_surfaces.h"
#include "features/people/screen/person_detail_model.h"
#include "platform/async/detach.h"
#include "platform/router/router.h"
#include "ui/surfaces/surfaces.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QUrl>

namespace quellory {

namespace {

// Builds the models of the person and organization pages and of their two lists, each over the
// window's container with callbacks for navigation, menus and dialogs. Every menu goes through one
// coroutine, which tests the guarded surfaces pointer when it runs and answers no choice if they
// are gone. The detail pages take their id from the location. Callbacks that hold the container
// keep a plain pointer, so they may run only while it exists.
QCoro::Task<std::optional<QString>> peopleMenuOn(QPointer<Surfaces> surfaces, QRectF anchor,
                                                 QList<ChoiceMenuItem> entries, std::optional<QString> selected)
{
    if (!surfaces)
        co_return std::nullopt;
    co_return co_await surfaces->showChoiceMenu(anchor, std::move(entries), std::move(selected));
}

// Awaits the dialog and drops the person it returns, which leaves a task without a result that the
// people list can detach.
QCoro::Task<> createPersonOn(QPointer<Surfaces> surfaces, ProviderContainer *container,
                             std::function<void(const QString &)> push)
{
    const std::optional<Person> created = co_await showCreatePersonDialog(surfaces, container, std::move(push));
    Q_UNUSED(created);
}

// The last path segment of "/people/<id>", decoded.
QString pageIdOf(const QString &location)
{
    // Splitting "/people/a%20b?tab=1" at the slashes gives "", "people" and "a%20b?tab=1"; part 2
    // is cut at the question mark and decoded to "a b". Decoding comes last so that an encoded
    // slash or question mark stays inside the id. A location with no such part gives an empty id.
    return QUrl::fromPercentEncoding(
        location.section(QLatin1Char('/'), 2, 2).section(QLatin1Char('?'), 0, 0).toUtf8());
}

} // namespace

QObject *WindowContext::createPersonDetailModel(QObject *page, const QString &location)
{
    // The member is held as a plain QObject, so the cast recovers the type; if it does not match,
    // the pointer is null and menus answer with no choice.
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    ProviderContainer *container = m_providers.get();
    PersonDetailSeams seams;
    seams.push = navigator().pusher();
    seams.pop = navigator().backer(QStringLiteral("/people"));
    // The selected value is the entry to show as current; nullopt means none.
    seams.showMenu = [surfaces](QRectF anchor, QList<ChoiceMenuItem> entries, std::optional<QString> selected) {
        return peopleMenuOn(surfaces, anchor, std::move(entries), std::move(selected));
    };
    seams.selectOrganization = [surfaces, container](std::optional<QString> currentId) {
        return showSelectOrganizationSheet(surfaces, container, std::move(currentId));
    };
    seams.copyToClipboard = [](const QString &text) {
        // The clipboard can be null, and the copy is then skipped without notice.
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(text);
    };
    seams.hasScreen = [](const QString &route) { return routeHasScreen(route); };
    seams.focusInGraph = [container](const QString &entityKey) { focusEntityInGraph(*container, entityKey); };
    return new PersonDetailModel(*container, pageIdOf(location), std::move(seams), page);
}

QObject *WindowContext::createOrganizationDetailModel(QObject *page, const QString &location)
{
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    ProviderContainer *container = m_providers.get();
    // Fetched once and copied, since both the model and the create dialog need it; moving it into
    // the seams would leave the dialog's copy empty.
    const auto push = navigator().pusher();
    OrganizationDetailSeams seams;
    seams.push = push;
    seams.pop = navigator().backer(QStringLiteral("/organizations"));
    seams.showMenu = [surfaces](QRectF anchor, QList<ChoiceMenuItem> entries, std::optional<QString> selected) {
        return peopleMenuOn(surfaces, anchor, std::move(entries), std::move(selected));
    };
    // Passes the organization's id to the dialog, and returns the dialog's task so that the model
    // can await the person created.
    seams.createPerson = [surfaces, container, push](QString organizationId) {
        return showCreatePersonDialog(surfaces, container, push, std::move(organizationId));
    };
    seams.hasScreen = [](const QString &route) { return routeHasScreen(route); };
    seams.focusInGraph = [container](const QString &entityKey) { focusEntityInGraph(*container, entityKey); };
    return new OrganizationDetailModel(*container, pageIdOf(location), std::move(seams), page);
}

QObject *WindowContext::createOrganizationListModel(QObject *page)
{
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    ProviderContainer *container = m_providers.get();
    const auto push = navigator().pusher();
    OrganizationListSeams seams;
    seams.push = push;
    seams.showMenu = [surfaces](QRectF anchor, QList<ChoiceMenuItem> entries, std::optional<QString> selected) {
        return peopleMenuOn(surfaces, anchor, std::move(entries), std::move(selected));
    };
    // The dialog's task goes back to the model here too, unlike the people list's createPerson,
    // which detaches it.
    seams.createOrganization = [surfaces, container, push] {
        return showCreateOrganizationDialog(surfaces, container, push);
    };
    return new OrganizationListModel(*container, std::move(seams), page);
}

// Adds a screen check to the callbacks of the organization list, so the model can ask whether a
// route has a page before it opens it.
QObject *WindowContext::createPeopleListModel(QObject *page)
{
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    ProviderContainer *container = m_providers.get();
    const auto push = navigator().pusher();
    PeopleListSeams seams;
    seams.push = push;
    seams.showMenu = [surfaces](QRectF anchor, QList<ChoiceMenuItem> entries, std::optional<QString> selected) {
        return peopleMenuOn(surfaces, anchor, std::move(entries), std::move(selected));
    };
    seams.hasScreen = [](const QString &route) { return routeHasScreen(route); };
    seams.createPerson = [surfaces, container, push] {
        // The task runs on after this callback returns, so surfaces, container and push are copied
        // into it. The model gets neither the result nor a sign of completion.
        detach(createPersonOn(surfaces, container, push), QStringLiteral("PeopleListScreen.addPerson"));
    };
    return new PeopleListModel(*container, std::move(seams), page);
}

} // namespace quellory
